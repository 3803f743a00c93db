// End to end: project.json's "scriptHost", through the engine executable: the
// stand-in script host as a project's own command, and a script host written
// in Python from docs/protocol.md alone (data/python-host).
#include "app/EngineRunTest.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace Marrowvane
{
namespace
{

using namespace Testing;
namespace fs = std::filesystem;

// The project.json of the fixture's game with a "scriptHost" value.
std::string ProjectWithCommand(const std::string& command)
{
    std::string json = defaultProject;
    json.insert(json.find('{') + 1, "\n  \"scriptHost\": " + command + ",");
    return json;
}

// A JSON string of text that holds no control character.
std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<std::string> RecordedArguments(const fs::path& file)
{
    std::vector<std::string> arguments;
    const std::string text = ReadFile(file);
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
    {
        arguments.push_back(text.substr(start, end - start));
    }
    return arguments;
}

// The folder of PATH that holds an executable of that name, if any.
std::optional<fs::path> FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty())
    {
        const std::size_t colon = folders.find(':');
        const fs::path candidate = fs::path(std::string(folders.substr(0, colon))) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
        {
            return candidate;
        }
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
    }
    return std::nullopt;
}

TEST_F(EngineRunTest, AProjectsOwnScriptHostGetsTheSevenArgumentsAndNeedsNoDotnetOrAssemblies)
{
    // No .NET script host, no game assembly, no dotnet: none of them is used.
    fs::remove(scriptHost);
    fs::remove(project / "Game.dll");
    launch.environment["DOTNET_ROOT"] = (root / "no-dotnet").string();
    fs::create_directories(project / "bin" / "my host");
    fs::copy_file(MARROWVANE_STAND_IN_HOST, project / "bin" / "my host" / "host");
    const std::string odd = "a \"quoted\" word\\";
    struct Case
    {
        std::string command;
        std::string program; // argument 0 as the host sees it
    };
    const Case cases[] = {
        // A program with a folder: relative to the project directory.
        {"[\"./bin/my host/host\", \"one\", " + Quoted(odd) + ", \"\"]",
         (project / "bin/my host/host").string()},
        {"[" + Quoted(MARROWVANE_STAND_IN_HOST) + ", \"one\", " + Quoted(odd) + ", \"\"]",
         MARROWVANE_STAND_IN_HOST},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.command);
        WriteFile(project / "project.json", ProjectWithCommand(item.command));
        launch.arguments = {"--headless", "--frames=2", project.string()};
        const EngineRun run = RunEngine(launch);
        ASSERT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_NE(run.out.find("[Info] Script host started.\n"), std::string::npos) << run.out;
        const std::vector<std::string> expected = {item.program, "one", odd, "",
                                                   // The seven: game assembly (as project.json names it,
                                                   // found or not), main class, project directory, start
                                                   // scene, fixed time step, x and y.
                                                   (project / "Game.dll").string(), "Game.Main",
                                                   project.string(), "", "0.016667", "0.000000", "0.000000"};
        EXPECT_EQ(RecordedArguments(record / StandIn::kArgvFile), expected);
        EXPECT_EQ(ReadFile(record / StandIn::kCwdFile), project.string());
        EXPECT_EQ(FrameLines().size(), 2u);
    }
}

TEST_F(EngineRunTest, AScriptHostThatCannotStartIsNamedInOneLine)
{
    struct Case
    {
        std::string command;
        std::string error;
    };
    const std::string start = "[Error] Could not start the script host \"";
    const std::string names = "\" that project.json's \"scriptHost\" names: ";
    const Case cases[] = {
        {"[\"./missing\"]",
         start + "./missing" + names + (project / "missing").string() + " does not exist.\n"},
        {"[\"marrowvane-no-such-program\", \"x\"]",
         start + "marrowvane-no-such-program" + names +
             "no program of that name on PATH could be run (one in the project folder is written "
             "\"./marrowvane-no-such-program\").\n"},
        {"\"python3 host.py\"",
         "[Error] project.json: \"scriptHost\" must be an array of strings (the program, "
         "then its arguments), not a string.\n"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.command);
        WriteFile(project / "project.json", ProjectWithCommand(item.command));
        launch.arguments = {"--headless", "--frames=1", project.string()};
        const EngineRun run = RunEngine(launch);
        EXPECT_EQ(run.exitCode, 1) << Describe(run);
        EXPECT_EQ(run.err, item.error);
        EXPECT_FALSE(fs::exists(record / StandIn::kArgvFile)); // dotnet was not started instead
    }
}

TEST_F(EngineRunTest, AScriptHostInPythonWrittenFromTheProtocolPageDrawsItsFrames)
{
    if (!FindOnPath("python3"))
    {
        GTEST_SKIP() << "python3 is not on PATH: the Python script host was not run.";
    }
    const fs::path data = fs::path(MARROWVANE_TEST_DATA_DIR) / "python-host";
    const fs::path game = root / "python-host";
    fs::create_directories(game);
    for (const char* file : {"project.json", "host.py"})
    {
        fs::copy_file(data / file, game / file);
    }
    // Nothing of .NET is there to be used.
    launch.environment["DOTNET_ROOT"] = (root / "no-dotnet").string();
    const fs::path shot = root / "shot.png";
    launch.arguments = {"--headless", "--frames=4", "--fixed-dt=0.05", "--screenshot=" + shot.string(),
                        game.string()};
    const EngineRun run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.err, "");
    // What it wrote to standard error is on the console.
    EXPECT_NE(run.out.find("[Info] [ScriptHost] hello from standard error, main class host.Game\n"),
              std::string::npos)
        << run.out;

    const Picture picture(shot);
    const Picture expected(data / "expected.png");
    ASSERT_TRUE(picture.Loaded());
    ASSERT_TRUE(expected.Loaded());
    // The camera the host set from project.json's x (100) and y (50): the
    // fill at world (100, 50) is at the window's top-left; the bar that grows
    // with game time is 4 pixels long after four steps of 0.05 s.
    EXPECT_EQ(picture.At(0, 0), (Pixel{255, 0, 0}));
    EXPECT_EQ(picture.At(3, 30), (Pixel{255, 255, 255}));
    EXPECT_EQ(picture.At(4, 30), (Pixel{16, 32, 48}));
    EXPECT_EQ(picture.At(63, 47), (Pixel{0, 0, 255}));
    ASSERT_EQ(picture.Width(), expected.Width());
    ASSERT_EQ(picture.Height(), expected.Height());
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
    {
        for (int x = 0; x < picture.Width(); ++x)
        {
            if (picture.At(x, y) != expected.At(x, y) && differing++ == 0)
            {
                ADD_FAILURE() << "first difference at " << x << ", " << y << ": " << picture.At(x, y)
                              << " where the expected picture has " << expected.At(x, y);
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace Marrowvane
