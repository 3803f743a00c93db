// Runs with no real-time duty (a replay, a headless run with --fixed-dt):
// every answer of the script host is waited for, so their pictures do not
// depend on the machine's load, and they run unpaced unless --pace is given.
// The engine executable, headless, against the stand-in script host.
#include "app/EngineRunTest.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Marrowvane::Testing
{
namespace
{

using namespace std::chrono_literals;

const char* const kFourFrames = "MARROWVANE_REPLAY|1\n"
                                "FRAME|0.01||0,0|\n"
                                "FRAME|0.01||0,0|\n"
                                "FRAME|0.01||0,0|\n"
                                "FRAME|0.01||0,0|\n"
                                "END|4\n";

class UnhurriedRun : public EngineRunTest
{
protected:
    void SetUp() override
    {
        EngineRunTest::SetUp();
        WriteFile(root / "answer.txt", "RECT|4|4|8|8|255|0|0\n");
        launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
        WriteFile(root / "four.replay", kFourFrames);
    }

    // Frames 2 and 3 of a run with these arguments, the host answering frame 2
    // after delayMs, as PNG bytes; the run must exit with 0.
    std::string Pictures(std::vector<std::string> arguments, int delayMs)
    {
        launch.environment[StandIn::kDelayFrame] = "2:" + std::to_string(delayMs);
        arguments.push_back("--screenshot-at=2:" + (root / "2.png").string());
        arguments.push_back("--screenshot-at=3:" + (root / "3.png").string());
        arguments.push_back(project.string());
        launch.arguments = arguments;
        const EngineRun run = RunEngine(launch);
        EXPECT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.out.find("did not answer"), std::string::npos) << Describe(run);
        const Picture picture(root / "2.png");
        EXPECT_TRUE(picture.Loaded());
        if (picture.Loaded())
        {
            EXPECT_EQ(picture.At(6, 6), (Pixel{255, 0, 0})) << "frame 2 shows its own answer";
        }
        return ReadFile(root / "2.png") + ReadFile(root / "3.png");
    }
};

TEST_F(UnhurriedRun, AHeldUpAnswerChangesNoPictureOfAFixedStepOrReplayRun)
{
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--fixed-dt=0.01", "--frames=4"},
        {"--headless", "--replay=" + (root / "four.replay").string()},
    };
    for (const auto& arguments : runs)
    {
        SCOPED_TRACE(arguments[1]);
        const std::string unhindered = Pictures(arguments, 0);
        const std::string heldUp = Pictures(arguments, 800); // past the usual 500 ms
        EXPECT_FALSE(unhindered.empty());
        EXPECT_TRUE(unhindered == heldUp) << "the held-up run drew other pictures";
    }
}

// At targetFps 1, eleven paced frames take at least ten seconds; unpaced
// they take what the stand-in needs.
TEST_F(UnhurriedRun, RunsUnpacedUnlessAskedToKeepPace)
{
    WriteFile(project / "project.json", R"({
  "name": "Game",
  "mainClass": "Game.Main",
  "mainAssembly": "Game.dll",
  "width": 64,
  "height": 48,
  "targetFps": 1
})");
    launch.arguments = {"--headless", "--fixed-dt=0.01", "--frames=11", project.string()};
    auto start = std::chrono::steady_clock::now();
    EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    WriteFile(project / "project.json", R"({
  "name": "Game",
  "mainClass": "Game.Main",
  "mainAssembly": "Game.dll",
  "width": 64,
  "height": 48,
  "targetFps": 4
})");
    launch.arguments = {"--headless", "--fixed-dt=0.01", "--frames=5", "--pace", project.string()};
    start = std::chrono::steady_clock::now();
    run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s) << "five frames at 4 per second";
}

// Waiting long for an answer does not make Ctrl+C wait with it: the run ends
// in order at once, as a close request, not on the answer limit.
TEST_F(UnhurriedRun, CtrlCEndsAWaitForAHeldUpAnswerAtOnce)
{
    launch.environment[StandIn::kDelayFrame] = "2:60000";
    launch.arguments = {"--headless", "--fixed-dt=0.01", "--frames=100", project.string()};
    launch.terminateWhenPrinted = "Running project";
    launch.terminateSignal = SIGINT;
    launch.timeout = 20s; // below the 30 s answer limit
    const EngineRun run = RunEngine(launch);
    EXPECT_FALSE(run.timedOut) << Describe(run);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.err.find("did not answer"), std::string::npos) << Describe(run);
}

} // namespace
} // namespace Marrowvane::Testing
