// Record and replay from end to end: the engine executable, headless, with
// the stand-in script host, whose record shows what the game was sent.
#include "app/EngineRunTest.h"
#include "app/ReplayReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using namespace Testing;

// Two frames with input of every device: keys, mouse, text, a pad.
const std::string kRecording = "MARROWVANE_REPLAY|1\n"
                               "FOCUS_GAINED\n"
                               "KEY_DOWN|65\n"
                               "TEXT|a\n"
                               "BUTTON_DOWN|0|10|20\n"
                               "PAD_ADDED|0|Pad\n"
                               "PAD_DOWN|0|3\n"
                               "PAD|0|0.5|-0.25|0|0|0|1\n"
                               "FRAME|0.25|65|10,20|0\n"
                               "KEY_UP|65\n"
                               "PAD|0|0.5|-0.25|0|0|0|1\n"
                               "FRAME|0.125||11,21|0\n"
                               "END|2\n";

class ReplayRunTest : public EngineRunTest
{
public:
    // Path of the recording written in SetUp; tests may delete or overwrite it.
    std::filesystem::path recording;

    void SetUp() override
    {
        EngineRunTest::SetUp();
        recording = root / "game.replay";
        WriteFile(recording, kRecording);
        launch.environment[StandIn::kExtensions] = "input,gamepad";
    }

    // What the game was sent after START, up to SHUTDOWN.
    std::vector<std::string> GameInput() const
    {
        // If START is missing, start is end() and the range is empty. The range is also empty when
        // SHUTDOWN comes before START. If SHUTDOWN alone is missing, everything after START is
        // returned.
        std::vector<std::string> lines = ReceivedLines();
        const auto start = std::find(lines.begin(), lines.end(), "START");
        const auto end = std::find(lines.begin(), lines.end(), "SHUTDOWN");
        return start < end ? std::vector<std::string>(start + 1, end) : std::vector<std::string>{};
    }
};

TEST_F(ReplayRunTest, TheGameGetsTheRecordedFramesAndTheRunEndsWithThem)
{
    // Only the replay and the project are given, so frames and time steps come from kRecording
    // alone.
    launch.arguments = {"--headless", "--replay=" + recording.string(), project.string()};
    const EngineRun run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.err, "");
    // The window's own events (a headless window has some) are not sent:
    // only what was recorded, and the pad still connected in frame 2.
    EXPECT_EQ(GameInput(),
              (std::vector<std::string>{"FOCUS_GAINED", "KEY_DOWN|65", "TEXT|a", "BUTTON_DOWN|0|10|20",
                                        "PAD_ADDED|0|Pad", "PAD_DOWN|0|3", "PAD|0|0.5|-0.25|0|0|0|1",
                                        "FRAME|0.25|65|10,20|0", "KEY_UP|65", "PAD|0|0.5|-0.25|0|0|0|1",
                                        "FRAME|0.125||11,21|0"}));
}

TEST_F(ReplayRunTest, ARecordingOfAReplayIsTheSameRecording)
{
    const auto again = root / "out" / "again.replay";
    // Replaying while recording must write back the very same bytes, including the PAD line that
    // frame 2 repeats. Nothing in the test creates the out folder first.
    launch.arguments = {"--headless", "--replay=" + recording.string(), "--record=" + again.string(),
                        project.string()};
    const EngineRun run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(ReadFile(again), kRecording);
}

TEST_F(ReplayRunTest, AHeadlessRecordingReplaysToTheSameLines)
{
    const auto recorded = root / "headless.replay";
    // --frames=4 ends the run after four frames. There is no --fixed-dt, so the time steps are
    // measured, and the replay must still send the same lines.
    launch.arguments = {"--headless", "--frames=4", "--record=" + recorded.string(), project.string()};
    EngineRun run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    const std::vector<std::string> sent = GameInput();
    // Four frame lines match the END|4 checked below.
    ASSERT_EQ(FrameLines().size(), 4u);
    const std::string text = ReadFile(recorded);
    EXPECT_EQ(CheckReplay(text), "");
    EXPECT_TRUE(text.starts_with("MARROWVANE_REPLAY|1\n")) << text;
    EXPECT_TRUE(text.ends_with("\nEND|4\n")) << text;

    // Measured time steps and all: the replay sends the same lines.
    launch.arguments = {"--headless", "--replay=" + recorded.string(), project.string()};
    // The same launch runs again with only the replay, so GameInput now reads what this second run
    // sent.
    run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(GameInput(), sent);
}

TEST_F(ReplayRunTest, ABadRecordingIsOneErrorLineBeforeTheGameStarts)
{
    struct Case
    {
        std::string content; // none: the file is missing
        std::string err;
    };
    // The same path SetUp wrote, which each case rewrites or removes.
    const std::string name = (root / "game.replay").string();
    const std::vector<Case> cases = {
        {"MARROWVANE_REPLAY|1\nFRAME|0.1||0,0|\nKEY_DOWN|300\nFRAME|0.1||0,0|\nEND|2\n",
         "[Error] Replay file " + name + ", line 3: \"KEY_DOWN|300\" is not KEY_DOWN|key (key 0 to 255)\n"},
        {"MARROWVANE_REPLAY|1\nFRAME|0.1||0,0|\nFRAME|0.1|",
         "[Error] Replay file " + name + ", line 3: the file ends inside a line (it was cut short)\n"},
        {"", "[Error] Could not read the replay file: " + name + "\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content);
        // Both the host's record and the recording are removed at the start of each case, so
        // nothing left from the previous case can count for this one.
        std::filesystem::remove_all(record);
        std::filesystem::remove(recording);
        // Empty content writes nothing, leaving the file missing for the third case.
        if (!c.content.empty())
        {
            WriteFile(recording, c.content);
        }
        launch.arguments = {"--headless", "--replay=" + recording.string(), project.string()};
        const EngineRun run = RunEngine(launch);
        EXPECT_EQ(run.exitCode, 1) << Describe(run);
        EXPECT_EQ(run.err, c.err);
        // No received file means the replay was checked and refused before the script host was
        // started.
        EXPECT_FALSE(std::filesystem::exists(record / StandIn::kReceivedFile))
            << "the script host was started";
    }
}

TEST_F(ReplayRunTest, ScreenshotsAtFramesAndOneWhoseFrameNeverCame)
{
    const auto first = root / "shots" / "first.png";
    const auto second = root / "second.png";
    const auto never = root / "never.png";
    // Frames are listed out of order. Frame 3 is past the two-frame recording, so the run ends
    // with exit 1, yet the screenshots of frames 1 and 2 are still written.
    launch.arguments = {"--headless",
                        "--replay=" + recording.string(),
                        "--screenshot-at=2:" + second.string(),
                        "--screenshot-at=1:" + first.string(),
                        "--screenshot-at=3:" + never.string(),
                        project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err,
              "[Error] No screenshot of frame 3 (" + never.string() + "): the run ended after frame 2.\n");
    EXPECT_TRUE(Picture(first).Loaded());
    EXPECT_TRUE(Picture(second).Loaded());
    EXPECT_FALSE(std::filesystem::exists(never));
}

TEST_F(ReplayRunTest, AScreenshotAtTheLastFrameIsTheEndOfRunScreenshot)
{
    const auto at = root / "at.png";
    const auto last = root / "last.png";
    launch.arguments = {"--headless", "--frames=3", "--screenshot-at=3:" + at.string(),
                        "--screenshot=" + last.string(), project.string()};
    const EngineRun run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    // With --frames=3, both files show the same last frame and must be byte-identical. The check
    // for an empty file keeps two failed reads from passing as equal.
    EXPECT_EQ(ReadFile(at), ReadFile(last));
    EXPECT_FALSE(ReadFile(at).empty());
}

TEST_F(ReplayRunTest, ARecordingThatCannotBeCreatedStopsTheRun)
{
    // A regular file named blocker stands where the recording's folder would have to be, so the
    // recording cannot be created and the run stops with exit 1.
    WriteFile(root / "blocker", "a file, not a folder");
    const auto path = root / "blocker" / "game.replay";
    launch.arguments = {"--headless", "--frames=1", "--record=" + path.string(), project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "[Error] Could not create the input recording: " + path.string() + "\n");
}

// A kept recording survives a run that cannot write its own: the disk fills
// after 4 KiB (a file size limit), and the run is long enough to need more.
TEST_F(ReplayRunTest, ARecordingThatCannotBeWrittenKeepsTheOneThatWasThere)
{
    const auto path = root / "kept.replay";
    WriteFile(path, kRecording);
    launch.environment[StandIn::kRecordDir] = std::nullopt;
    // Sets the limit on the size of files the engine process may write, in bytes.
    launch.fileSizeLimit = 4096;
    launch.arguments = {"--headless", "--frames=600", "--fixed-dt=0.01", "--record=" + path.string(),
                        project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "[Error] Could not write the input recording: " + path.string() +
                           " (is the disk full?); the file that was there is kept.\n");
    EXPECT_EQ(ReadFile(path), kRecording);
    // Both the original bytes and the absence of kept.replay.partial are checked. A failed run may
    // neither overwrite the target nor leave that side file behind.
    EXPECT_FALSE(std::filesystem::exists(root / "kept.replay.partial"));
}

// A run that fails before its first frame records nothing over the kept one.
TEST_F(ReplayRunTest, ARunThatFailsToStartKeepsTheRecordingThatWasThere)
{
    const auto path = root / "kept.replay";
    WriteFile(path, kRecording);
    // With Game.dll gone from the project, the run fails before its first frame, so nothing may
    // replace the recording.
    std::filesystem::remove(project / "Game.dll");
    launch.arguments = {"--headless", "--frames=2", "--record=" + path.string(), project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(ReadFile(path), kRecording);
    EXPECT_FALSE(std::filesystem::exists(root / "kept.replay.partial"));
}

} // namespace
} // namespace Marrowvane
