// Hot reload and the error screen from end to end: the engine executable, the
// real .NET script host, and a small game (data/ReloadGame) copied to a
// temporary folder and built there with dotnet build, once for the fixture and
// again during the runs.
#include "app/EngineProcess.h"
#include "app/Picture.h"
#include "support/RealScriptHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <thread>

namespace Marrowvane
{
namespace
{

namespace fs = std::filesystem;

const Testing::Pixel kBlue{60, 110, 230};
const Testing::Pixel kGreen{60, 200, 80};
const Testing::Pixel kPanel{0x2A, 0x10, 0x16};

class HotReload : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!Testing::DotnetOnPath() || !fs::exists(Testing::BuiltScriptHost()))
        {
            return;
        }
        game = Testing::MakeTempFolder("reloadgame");
        const fs::path data = fs::path(MARROWVANE_TEST_DATA_DIR) / "ReloadGame";
        fs::copy_file(data / "project.json", game / "project.json");
        std::string project = Testing::ReadFile(data / "ReloadGame.csproj.in");
        const fs::path api =
            Testing::SourceDirectory() / "engine/csharp/Marrowvane/bin/Debug/net8.0/Marrowvane.dll";
        project.replace(project.find("@API@"), 5, api.string());
        Testing::WriteFile(game / "ReloadGame.csproj", project);
        built = Use("Main.cs.txt", false);
        if (built)
        {
            // The first version, kept to go back to between the runs.
            fs::copy(game / "bin", game / "bin-first", fs::copy_options::recursive);
        }
    }

    static void TearDownTestSuite()
    {
        if (!game.empty())
        {
            fs::remove_all(game);
        }
    }

    void SetUp() override
    {
        if (!Testing::DotnetOnPath())
        {
            GTEST_SKIP() << "dotnet is not installed, so the .NET script host cannot run here";
        }
        ASSERT_TRUE(built) << "the test game did not build; see its output above";
        fs::remove_all(game / "bin");
        fs::copy(game / "bin-first", game / "bin", fs::copy_options::recursive);
    }

    // Puts this version of Main.cs in place and builds it; true when it built.
    static bool Use(const std::string& source, bool noRestore)
    {
        fs::copy_file(fs::path(MARROWVANE_TEST_DATA_DIR) / "ReloadGame" / source, game / "Main.cs",
                      fs::copy_options::overwrite_existing);
        const std::string command =
            "cd '" + game.string() + "' && MSBUILDDISABLENODEREUSE=1 DOTNET_NOLOGO=1 " +
            "DOTNET_CLI_TELEMETRY_OPTOUT=1 dotnet build -nologo -v q -nodeReuse:false "
            "-p:UseSharedCompilation=false" +
            (noRestore ? " --no-restore" : "") + " > '" + (game / "build.log").string() + "' 2>&1";
        const bool ok = std::system(command.c_str()) == 0;
        if (!ok)
        {
            std::fprintf(stderr, "%s\n", Testing::ReadFile(game / "build.log").c_str());
        }
        return ok;
    }

    static Testing::EngineLaunch Launch(const fs::path& shot)
    {
        Testing::EngineLaunch launch;
        launch.workingDirectory = Testing::SourceDirectory();
        launch.arguments = {"--headless", "--watch", "--screenshot=" + shot.string(), game.string()};
        launch.timeout = std::chrono::milliseconds(90000);
        return launch;
    }

    static inline fs::path game;
    static inline bool built = false;
};

TEST_F(HotReload, ARebuildSwitchesToTheNewCodeKeepingTheStateAndClearsTheErrorScreen)
{
    const fs::path shot = game / "reloaded.png";
    Testing::EngineLaunch launch = Launch(shot);
    // The first version runs (and has thrown for a while); then the second is
    // built, which quits by itself three frames after its reload.
    launch.terminateAfter = std::chrono::milliseconds(1500);
    bool rebuilt = false;
    launch.action = [&] { rebuilt = Use("Main.v2.cs.txt", true); };
    const Testing::EngineRun run = Testing::RunEngine(launch);
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_FALSE(run.timedOut);

    std::smatch kept;
    ASSERT_TRUE(std::regex_search(run.out, kept,
                                  std::regex(R"(Kept: frames=(\d+) counter=(\d+) steps=(\d+) added=7)")))
        << run.out;
    EXPECT_GT(std::stoi(kept[1]), 10);
    EXPECT_EQ(kept[1], kept[2]);
    EXPECT_GT(std::stoi(kept[3]), 10);
    std::smatch figure;
    ASSERT_TRUE(std::regex_search(
        run.out, figure, std::regex(R"(Reloaded the game's code: (\d+) ms from the new assembly on disk)")))
        << run.out;
    std::printf("Reload, new assembly on disk to the first frame of its code: %s ms\n",
                figure[1].str().c_str());
    // The first version's error was written once, then counted.
    const std::string written = "Main.Update: System.InvalidOperationException: the first version fails\n";
    EXPECT_NE(run.err.find(written), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(written), run.err.rfind(written)) << run.err;
    EXPECT_NE(run.err.find("more times;"), std::string::npos) << run.err;

    // The new code drew green (the state came over), and the error screen is gone.
    const Testing::Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Count(100, 300, 60, 60, kGreen), 3600);
    EXPECT_EQ(picture.Count(0, 0, 480, 40, kPanel), 0);
}

TEST_F(HotReload, AFailedReloadKeepsTheOldCodeAndShowsTheError)
{
    const fs::path shot = game / "failed.png";
    Testing::EngineLaunch launch = Launch(shot);
    launch.terminateAfter = std::chrono::milliseconds(1000);
    launch.signalAfterAction = true;
    bool rebuilt = false;
    launch.action = [&]
    {
        rebuilt = Use("Main.broken.cs.txt", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    };
    const Testing::EngineRun run = Testing::RunEngine(launch);
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("[Error] Reload failed: Main class 'ReloadGame.Main' could not be created: its "
                           "constructor threw System.InvalidOperationException: this build is broken"),
              std::string::npos)
        << run.err;

    // The old code still draws its blue square, under the error screen's panel.
    const Testing::Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Count(100, 300, 60, 60, kBlue), 3600);
    EXPECT_GT(picture.Count(0, 0, 480, 40, kPanel), 480 * 10);
    EXPECT_GT(picture.Count(0, 0, 480, 200, Testing::Pixel{255, 255, 255}), 50);
}

TEST_F(HotReload, AGameThatThrowsEveryFrameShowsTheErrorScreenInACountedRun)
{
    const fs::path shot = game / "throws.png";
    Testing::EngineLaunch launch;
    launch.workingDirectory = Testing::SourceDirectory();
    launch.arguments = {"--headless", "--fixed-dt=0.0166667", "--frames=40", "--screenshot=" + shot.string(),
                        game.string()};
    const Testing::EngineRun run = Testing::RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Watching the game assembly"), std::string::npos);
    // Thrown in frames 10 to 40: written once with the game's own stack (no
    // frame of the script host), then counted when the game stops.
    EXPECT_NE(run.err.find("[Error]    at ReloadGame.Main.Update(Single dt) in "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("at Marrowvane."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the first version fails (thrown 30 more times; 31 times in all)"),
              std::string::npos)
        << run.err;

    const Testing::Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Count(100, 300, 60, 60, kBlue), 3600);
    EXPECT_GT(picture.Count(0, 0, 480, 40, kPanel), 480 * 10);
    EXPECT_GT(picture.Count(0, 0, 480, 200, Testing::Pixel{255, 255, 255}), 50);
}

} // namespace
} // namespace Marrowvane
