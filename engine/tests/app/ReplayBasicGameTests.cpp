// Record and replay through the real .NET script host: BasicGame played in a
// window on an X server of the test's own (Xvfb, keys and mouse from
// xdotool), then replayed headless. The pictures must be the same bytes.
#include "app/EngineProcess.h"
#include "app/Picture.h"
#include "support/RealScriptHost.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Marrowvane
{
namespace
{

using namespace std::chrono_literals;
using namespace Testing;

TEST(ReplayBasicGame, ASessionRecordedInAWindowReplaysHeadlessToTheSamePicture)
{
    if (!DotnetOnPath())
    {
        GTEST_SKIP() << "dotnet is not installed, so the .NET script host cannot run here";
    }
    if (!XvfbServer::IsInstalled() || std::system("command -v xdotool >/dev/null") != 0)
    {
        GTEST_SKIP() << "Xvfb or xdotool is not installed; ./test.sh installs them";
    }
    ASSERT_TRUE(std::filesystem::exists(BuiltBasicGame())) << "build it with scripts/build-csharp.sh";
    XvfbServer server;
    std::string reason;
    ASSERT_TRUE(server.Start(reason)) << reason;

    const auto folder = MakeTempFolder("replay-basicgame");
    const auto recording = folder / "session.replay";
    const auto recorded = folder / "recorded.png";
    const auto replayed = folder / "replayed.png";

    // Played in a window at the measured time steps: the mouse moves in,
    // the player walks down and right, then the window is closed.
    EngineLaunch play;
    play.workingDirectory = SourceDirectory();
    play.arguments = {"--record=" + recording.string(), "--screenshot=" + recorded.string()};
    play.environment["SDL_VIDEODRIVER"] = std::nullopt;
    play.environment["DISPLAY"] = server.Display();
    // Late enough that the game runs when the keys come, even on a loaded machine.
    play.terminateAfter = 4000ms;
    const std::string command =
        "DISPLAY=" + server.Display() +
        " xdotool search --sync --name '^Marrowvane - BasicGame$' windowfocus --sync %1"
        " mousemove --window %1 400 300 keydown Down sleep 0.5 keyup Down"
        " keydown Right sleep 0.5 keyup Right sleep 0.2 windowclose %1 >/dev/null 2>&1";
    play.action = [command] { EXPECT_EQ(std::system(command.c_str()), 0); };
    const EngineRun played = RunEngine(play);
    ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
    const std::string session = ReadFile(recording);
    // VK_DOWN (40) and VK_RIGHT (39) were held in some frames.
    EXPECT_NE(session.find("KEY_DOWN|40\n"), std::string::npos) << session.substr(0, 2000);
    EXPECT_NE(session.find("|40|"), std::string::npos);
    EXPECT_NE(session.find("|39|"), std::string::npos);

    EngineLaunch replay;
    replay.workingDirectory = SourceDirectory();
    replay.arguments = {"--headless", "--replay=" + recording.string(), "--screenshot=" + replayed.string()};
    const EngineRun run = RunEngine(replay);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(replayed), ReadFile(recorded)) << "the replayed picture differs: " << folder;

    // The player left its first tile (its blue shirt is not there any more).
    const Picture picture(replayed);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Count(48, 48, 48, 48, Pixel{60, 110, 230}), 0);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Marrowvane
