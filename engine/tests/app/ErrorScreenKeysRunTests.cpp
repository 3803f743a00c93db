// The error screen's keys from end to end: a replay presses F5 and then Esc
// while a game error holds the screen up, in the engine executable run
// headless against the stand-in script host.
#include "app/EngineRunTest.h"

#include <gtest/gtest.h>

namespace Marrowvane::Testing
{
namespace
{

// Ten frames: F5 (0x74) goes down in frame 3, Esc (0x1B) in frame 7.
const char* const kKeys = "MARROWVANE_REPLAY|1\n"
                          "FRAME|0.01||0,0|\n"
                          "FRAME|0.01||0,0|\n"
                          "KEY_DOWN|116\n"
                          "FRAME|0.01|116|0,0|\n"
                          "KEY_UP|116\n"
                          "FRAME|0.01||0,0|\n"
                          "FRAME|0.01||0,0|\n"
                          "FRAME|0.01||0,0|\n"
                          "KEY_DOWN|27\n"
                          "FRAME|0.01|27|0,0|\n"
                          "FRAME|0.01|27|0,0|\n"
                          "FRAME|0.01|27|0,0|\n"
                          "FRAME|0.01|27|0,0|\n"
                          "END|10\n";

class ErrorScreenKeysRun : public EngineRunTest
{
};

TEST_F(ErrorScreenKeysRun, OnTheErrorScreenF5RestartsTheScriptHostAndEscEndsTheRun)
{
    // Every frame of every host throws, so the screen is up from frame 1 on.
    WriteFile(root / "answer.txt", "GAME_ERROR|1|Main.cs:7 (Game.Main.Update)|Boom\n");
    WriteFile(root / "keys.replay", kKeys);
    launch.environment[StandIn::kExtensions] = "errors";
    launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
    launch.arguments = {"--headless", "--replay=" + (root / "keys.replay").string(), project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find("[Info] Restarting the script host: the game starts afresh.\n"), std::string::npos)
        << Describe(run);
    // Two hosts, each shut down: the first by F5, the second by Esc.
    EXPECT_EQ(ReadFile(record / StandIn::kEventsFile), "shutdown\nshutdown\n");
    // The second host (its record started afresh) drew frames 3 to 6: Esc
    // ended the run in frame 7, before the replay's end.
    EXPECT_EQ(FrameLines().size(), 4u) << ReadFile(record / StandIn::kReceivedFile);
}

} // namespace
} // namespace Marrowvane::Testing
