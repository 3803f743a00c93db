// The engine's sound end to end: the real executable, headless (the null
// sink), the stand-in script host answering every frame with audio lines,
// and --record-audio writing the mix.
#include "app/EngineRunTest.h"
#include "support/WavBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Marrowvane
{
namespace
{

using Testing::Describe;
using Testing::EngineRun;
using Testing::ReadFile;
using Testing::WriteFile;

constexpr const char* kAnswer = "SOUND_PLAY|1|0.8|-0.5|1.5|0|beep.wav\n"
                                "MUSIC_PLAY|1|0.01|hum.wav\n"
                                "SOUND_PLAY|2|1|0|1|0|missing.wav\n"
                                "VOLUME|1|0.5|1\n";
constexpr int kFrames = 8;
constexpr std::size_t kSamplesPerFrame = 2400; // 0.05 s at 48 kHz

std::vector<std::int16_t> Sine(int rate, double hertz, int frames, int channels)
{
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            samples.push_back(static_cast<std::int16_t>(12000 * std::sin(6.283185307 * hertz * i / rate)));
        }
    }
    return samples;
}

class AudioRecordingTest : public Testing::EngineRunTest
{
protected:
    void SetUp() override
    {
        EngineRunTest::SetUp();
        WriteFile(project / "beep.wav", Testing::Pcm16Wav(1, 44100, Sine(44100, 880.0, 4410, 1)));
        WriteFile(project / "hum.wav", Testing::Pcm16Wav(2, 22050, Sine(22050, 110.0, 22050, 2)));
        WriteFile(root / "answer.txt", kAnswer);
        launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
    }

    // Runs the engine recording into name; the run and the file's bytes.
    std::pair<EngineRun, std::string> Record(const std::string& name)
    {
        const auto path = root / "out" / name;
        launch.arguments = {"--headless", "--frames=" + std::to_string(kFrames), "--fixed-dt=0.05",
                            "--record-audio=" + path.string(), project.string()};
        EngineRun run = Testing::RunEngine(launch);
        return {std::move(run), ReadFile(path)};
    }
};

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

TEST_F(AudioRecordingTest, AFixedStepRecordsTheSameBytesOnEveryRun)
{
    launch.environment[StandIn::kExtensions] = "audio";
    const auto [first, firstBytes] = Record("first.wav");
    ASSERT_EQ(first.exitCode, 0) << Describe(first);
    const auto [second, secondBytes] = Record("second.wav");
    ASSERT_EQ(second.exitCode, 0) << Describe(second);

    ASSERT_EQ(firstBytes.size(), 44 + kFrames * kSamplesPerFrame * 4);
    EXPECT_EQ(firstBytes.substr(0, 4), "RIFF");
    EXPECT_TRUE(firstBytes == secondBytes) << "the two recordings differ";
    EXPECT_NE(firstBytes.find_first_not_of('\0', 44), std::string::npos) << "the recording is silent";

    // The null sink says so once; the missing sound is named once, though
    // played every frame.
    EXPECT_EQ(Occurrences(first.out, "Audio: headless run; sound is mixed but not played."), 1u) << first.out;
    EXPECT_EQ(Occurrences(first.out, "missing.wav"), 1u) << first.out;
    EXPECT_NE(first.out.find("[Warn] Sound cannot be played (the file was not found): "), std::string::npos)
        << first.out;
}

TEST_F(AudioRecordingTest, WithoutTheExtensionTheLinesAreTextAndTheRecordingSilent)
{
    const auto [run, bytes] = Record("silent.wav");
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find("[ScriptHost] SOUND_PLAY|1|0.8|-0.5|1.5|0|beep.wav"), std::string::npos)
        << run.out;
    ASSERT_EQ(bytes.size(), 44 + kFrames * kSamplesPerFrame * 4);
    EXPECT_EQ(bytes.find_first_not_of('\0', 44), std::string::npos);
}

// The largest step from one sample to the next on either side of a
// recording's 16-bit stereo data.
int LargestStep(const std::string& wav)
{
    const auto sample = [&wav](std::size_t index)
    {
        const auto low = static_cast<unsigned char>(wav[44 + 2 * index]);
        const auto high = static_cast<unsigned char>(wav[44 + 2 * index + 1]);
        return static_cast<int>(static_cast<std::int16_t>(low | (high << 8)));
    };
    int largest = 0;
    const std::size_t samples = (wav.size() - 44) / 2;
    for (std::size_t i = 2; i < samples; ++i)
    {
        largest = std::max(largest, std::abs(sample(i) - sample(i - 2)));
    }
    return largest;
}

// A sound that rises slowly (0 to 0.3 over a second) cut off every frame: a
// sound played again under its handle, music switched for the same file, and
// with "crossfade" music crossfaded. Each cut fades out over 5 ms, so the
// recording never steps by more than a small bound; cut at once, the steps
// were the level reached in a frame, 0.015 (491).
TEST_F(AudioRecordingTest, SoundCutEveryFrameNeverStepsPastTheBound)
{
    std::vector<std::int16_t> rise;
    for (int i = 0; i < 48000; ++i)
    {
        rise.push_back(static_cast<std::int16_t>(i * 0.3 * 32767 / 48000));
    }
    WriteFile(project / "rise.wav", Testing::Pcm16Wav(1, 48000, rise));
    // The step a cut of 0.015 makes over the 240-frame ramp, twice (sound and
    // music), and the rise itself: well under 1% of full scale.
    constexpr int kBound = 16;
    const struct
    {
        const char* extensions;
        const char* answer;
    } cases[] = {
        {"audio", "SOUND_PLAY|1|1|0|1|0|rise.wav\nMUSIC_PLAY|1|0|rise.wav\n"},
        {"audio,crossfade", "MUSIC_CROSSFADE|1|0|0.01|rise.wav\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        WriteFile(root / "answer.txt", c.answer);
        launch.environment[StandIn::kExtensions] = c.extensions;
        const auto [run, bytes] = Record("cut.wav");
        ASSERT_EQ(run.exitCode, 0) << Describe(run);
        ASSERT_EQ(bytes.size(), 44 + kFrames * kSamplesPerFrame * 4);
        EXPECT_NE(bytes.find_first_not_of('\0', 44), std::string::npos) << "the recording is silent";
        EXPECT_LE(LargestStep(bytes), kBound);
        EXPECT_EQ(run.out.find("[ScriptHost] MUSIC_CROSSFADE"), std::string::npos) << run.out;
    }
}

// A host that did not agree to "crossfade" is served as before: its
// MUSIC_CROSSFADE line is text, and plays nothing.
TEST_F(AudioRecordingTest, ACrossfadeLineWithoutTheExtensionIsText)
{
    WriteFile(root / "answer.txt", "MUSIC_CROSSFADE|1|0|0.5|hum.wav\n");
    launch.environment[StandIn::kExtensions] = "audio";
    const auto [run, bytes] = Record("text.wav");
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find("[ScriptHost] MUSIC_CROSSFADE|1|0|0.5|hum.wav"), std::string::npos) << run.out;
    EXPECT_EQ(bytes.find_first_not_of('\0', 44), std::string::npos);
}

TEST_F(AudioRecordingTest, ARecordingThatCannotBeCreatedFailsTheRun)
{
    WriteFile(root / "blocker", "a file, not a folder");
    launch.arguments = {"--headless", "--frames=1", "--record-audio=" + (root / "blocker" / "a.wav").string(),
                        project.string()};
    const EngineRun run = Testing::RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Could not create the audio recording: "), std::string::npos) << Describe(run);
}

// A kept recording survives a run that cannot write its own: the disk fills
// after 4 KiB (a file size limit), well before the 8 frames' 77 kB.
TEST_F(AudioRecordingTest, ARecordingThatCannotBeWrittenKeepsTheOneThatWasThere)
{
    const auto path = root / "kept.wav";
    const std::string kept = Testing::Pcm16Wav(2, 48000, Sine(48000, 440.0, 480, 2));
    WriteFile(path, kept);
    launch.environment[StandIn::kRecordDir] = std::nullopt;
    launch.fileSizeLimit = 4096;
    launch.arguments = {"--headless", "--frames=" + std::to_string(kFrames), "--fixed-dt=0.05",
                        "--record-audio=" + path.string(), project.string()};
    const EngineRun run = Testing::RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "[Error] Could not write the audio recording: " + path.string() +
                           " (is the disk full?); the file that was there is kept.\n");
    EXPECT_TRUE(ReadFile(path) == kept) << "the kept recording changed";
    EXPECT_FALSE(std::filesystem::exists(root / "kept.wav.partial"));
}

// A run that fails before its first frame records nothing over the kept one.
TEST_F(AudioRecordingTest, ARunThatFailsToStartKeepsTheRecordingThatWasThere)
{
    const auto path = root / "kept.wav";
    const std::string kept = Testing::Pcm16Wav(2, 48000, Sine(48000, 440.0, 480, 2));
    WriteFile(path, kept);
    std::filesystem::remove(project / "Game.dll");
    launch.arguments = {"--headless", "--frames=2", "--record-audio=" + path.string(), project.string()};
    const EngineRun run = Testing::RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_TRUE(ReadFile(path) == kept) << "the kept recording changed";
    EXPECT_FALSE(std::filesystem::exists(root / "kept.wav.partial"));
}

} // namespace
} // namespace Marrowvane
