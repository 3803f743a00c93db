// The lines of the "audio" extension: what each reads, which are dropped, and
// that without the extension they are text, as for a version 1 engine.
#include "script/AudioLines.h"
#include "script/FrameAssembler.h"
#include "script/ScriptProtocol.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

constexpr ExtensionSet kAudio{ProtocolExtension::Audio};

TEST(AudioLineTest, WellFormedLinesReadTheirFields)
{
    const ScriptRecord play = DecodeScriptLine("SOUND_PLAY|3|0.5|-0.25|2|1|sounds/a|b.wav", kAudio);
    ASSERT_TRUE(std::holds_alternative<AudioRecord>(play));
    const AudioRecord& record = std::get<AudioRecord>(play);
    EXPECT_EQ(record.command.kind, AudioCommand::Kind::Play);
    EXPECT_EQ(record.command.handle, 3);
    EXPECT_EQ(record.command.params.volume, 0.5f);
    EXPECT_EQ(record.command.params.pan, -0.25f);
    EXPECT_EQ(record.command.params.pitch, 2.0f);
    EXPECT_TRUE(record.command.loop);
    EXPECT_EQ(record.path, "sounds/a|b.wav"); // the rest of the line

    const ScriptRecord stop = DecodeScriptLine("MUSIC_STOP|1.5", kAudio);
    ASSERT_TRUE(std::holds_alternative<AudioRecord>(stop));
    EXPECT_EQ(std::get<AudioRecord>(stop).command.kind, AudioCommand::Kind::StopMusic);
    EXPECT_EQ(std::get<AudioRecord>(stop).command.seconds, 1.5f);
}

TEST(AudioLineTest, MalformedLinesAreDropped)
{
    for (const char* line : {
             "SOUND_PLAY|1|1|0|1|0|",      // empty path
             "SOUND_PLAY|1|1|0|1|2|a.wav", // loop neither 0 nor 1
             "SOUND_PLAY|x|1|0|1|0|a.wav", // handle not a number
             "SOUND_SET|1|1|0",            // a field missing
             "SOUND_SET|1|1|0|1|9",        // a field too many
             "SOUND_STOP|",                // no handle
             "SOUND_STOP|99999999999",     // not 32-bit
             "MUSIC_PLAY|1|0.5",           // no path
             "MUSIC_STOP|0|0",             // a field too many
             "VOLUME|1|1",                 // a field missing
         })
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::holds_alternative<DroppedRecord>(DecodeScriptLine(line, kAudio)));
    }
}

TEST(AudioLineTest, WithoutTheExtensionTheyAreText)
{
    for (const char* line : {"SOUND_PLAY|1|1|0|1|0|a.wav", "MUSIC_STOP|0", "VOLUME|1|1|1"})
    {
        SCOPED_TRACE(line);
        const ScriptRecord record =
            DecodeScriptLine(line, {ProtocolExtension::Draw, ProtocolExtension::Quit});
        ASSERT_TRUE(std::holds_alternative<OtherRecord>(record));
        EXPECT_EQ(std::get<OtherRecord>(record).line, line);
    }
    // Other text stays text with the extension too.
    EXPECT_TRUE(std::holds_alternative<OtherRecord>(DecodeScriptLine("SOUNDS|1", kAudio)));
}

// MUSIC_CROSSFADE is a line of "crossfade": with "audio" alone it is text, as
// for an engine before it; agreed, it is a PlayMusic with the seconds over
// which the music playing fades out.
TEST(AudioLineTest, ACrossfadeIsReadOnlyWhenAgreed)
{
    constexpr const char* kLine = "MUSIC_CROSSFADE|1|0.5|2|music/b|c.ogg";
    const ScriptRecord text = DecodeScriptLine(kLine, kAudio);
    ASSERT_TRUE(std::holds_alternative<OtherRecord>(text));
    EXPECT_EQ(std::get<OtherRecord>(text).line, kLine);

    const ExtensionSet both{ProtocolExtension::Audio, ProtocolExtension::Crossfade};
    const ScriptRecord play = DecodeScriptLine(kLine, both);
    ASSERT_TRUE(std::holds_alternative<AudioRecord>(play));
    const AudioRecord& record = std::get<AudioRecord>(play);
    EXPECT_EQ(record.command.kind, AudioCommand::Kind::PlayMusic);
    EXPECT_TRUE(record.command.loop);
    EXPECT_EQ(record.command.seconds, 0.5f);
    EXPECT_EQ(record.command.crossFade, 2.0f);
    EXPECT_EQ(record.path, "music/b|c.ogg");
    const ScriptRecord plain = DecodeScriptLine("MUSIC_PLAY|1|0.5|a.ogg", both);
    ASSERT_TRUE(std::holds_alternative<AudioRecord>(plain));
    EXPECT_EQ(std::get<AudioRecord>(plain).command.crossFade, 0.0f);
    for (const char* line :
         {"MUSIC_CROSSFADE|1|0.5|2|", "MUSIC_CROSSFADE|1|0.5|a.ogg", "MUSIC_CROSSFADE|2|0|1|a"})
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::holds_alternative<DroppedRecord>(DecodeScriptLine(line, both)));
    }
    // Without "audio" neither is read.
    EXPECT_TRUE(std::holds_alternative<OtherRecord>(DecodeScriptLine(kLine, {ProtocolExtension::Crossfade})));
}

TEST(AudioLineTest, TheBridgeKeepsCommandsUntilTheyAreTakenWithPathsResolved)
{
    Testing::TemporaryDirectory project;
    FrameAssembler frame;
    frame.SetProjectDirectory(project.Path());
    frame.HandleLine("EXTENSIONS|audio");
    frame.HandleLine("READY");
    frame.HandleLine("MUSIC_PLAY|1|2|music/theme.ogg");
    frame.ClearFrame(); // a frame begins: the commands of the answer to START stay
    frame.HandleLine("SOUND_STOP|4");
    const std::vector<AudioCommand> commands = frame.TakeAudioCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].path, project.Path() / "music/theme.ogg");
    EXPECT_EQ(commands[1].kind, AudioCommand::Kind::Stop);
    EXPECT_TRUE(frame.TakeAudioCommands().empty());
}

} // namespace
} // namespace Marrowvane
