// The error screen in runs without --frames, through the stand-in script host:
// a host that ends or stops answering leaves the window open on the screen,
// drawn over the last frame the game drew.
#include "app/EngineRunTest.h"

#include <gtest/gtest.h>

namespace Marrowvane::Testing
{
namespace
{

using namespace std::chrono_literals;

const Pixel kPanel{0x2A, 0x10, 0x16};

class ErrorScreenRun : public EngineRunTest
{
protected:
    void SetUp() override
    {
        EngineRunTest::SetUp();
        WriteFile(project / "project.json", R"({
  "name": "Game",
  "mainClass": "Game.Main",
  "mainAssembly": "Game.dll",
  "width": 400,
  "height": 300,
  "backgroundColor": "#102030",
  "targetFps": 120
})");
        // The game's frame: a red square low in the window, below the panel.
        WriteFile(root / "answer.txt", "RECT|20|250|20|20|255|0|0\n");
        launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
        launch.arguments = {"--headless", "--screenshot=" + (root / "shot.png").string(), project.string()};
    }
};

TEST_F(ErrorScreenRun, AHostThatEndsLeavesTheScreenOverTheLastFrame)
{
    launch.environment[StandIn::kExitAt] = "frame:3";
    launch.environment[StandIn::kExitCode] = "3";
    launch.terminateWhenPrinted = "Script host exited with code 3.";
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.err, "[Error] Script host exited with code 3.\n");
    const Picture picture(root / "shot.png");
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Count(20, 250, 20, 20, Pixel{255, 0, 0}), 400); // the last frame, kept
    EXPECT_GT(picture.Count(0, 0, 400, 40, kPanel), 400 * 10);
    EXPECT_GT(picture.Count(0, 0, 400, 150, Pixel{255, 255, 255}), 50);
}

TEST_F(ErrorScreenRun, AHostThatStopsAnsweringShowsTheScreen)
{
    launch.environment[StandIn::kStopAt] = "frame:3";
    // The run ends once frame 3 was missed, however long the start took.
    launch.terminateWhenPrinted = "Script host did not answer frame 3 within 500 ms.";
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    const Picture picture(root / "shot.png");
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Count(20, 250, 20, 20, Pixel{255, 0, 0}), 400);
    EXPECT_GT(picture.Count(0, 0, 400, 40, kPanel), 400 * 10);
}

TEST_F(ErrorScreenRun, AHealthyHostShowsNoScreen)
{
    launch.arguments.insert(launch.arguments.begin(), "--frames=10");
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    const Picture picture(root / "shot.png");
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Count(0, 0, 400, 40, kPanel), 0);
}

} // namespace
} // namespace Marrowvane::Testing
