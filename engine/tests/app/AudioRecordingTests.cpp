// The engine's sound end to end: the real executable, headless (the null
// sink), the stand-in script host answering every frame with audio lines,
// and --record-audio writing the mix.
#include "app/EngineRunTest.h"
#include "support/WavBytes.h"

#include <cmath>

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
