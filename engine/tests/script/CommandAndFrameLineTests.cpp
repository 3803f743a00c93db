/*
 * Checks three things. First, the FRAME line built from the global input state. Second, the event
 * lines appended for each agreed extension. Third, the argument lists, launch programs and
 * start-failure messages for the script host process. The frame-line fixture resets the input
 * state around each test, so key, mouse and button state set in one test cannot reach another.
 * ScriptHostArguments yields nine arguments, and GameArguments yields the last seven of them.
 * ProjectCommandLaunch puts a project's own command, with its program resolved, in front of those
 * seven. ProjectCommandStartError turns a launch that cannot start into one message.
 */
#include "core/FileSystem.h"
#include "platform/InputState.h"
#include "script/ScriptHostCommand.h"
#include "script/ScriptProtocol.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

class FrameLineTest : public ::testing::Test
{
protected:
    // The input state is held outside the fixture, so it is cleared both before and after each
    // test.
    void SetUp() override { ResetInputStateForTests(); }
    void TearDown() override { ResetInputStateForTests(); }

    static std::string Compose(float dt)
    {
        // The string starts with other text, so the expectations show that ComposeFrameLine
        // replaces its content instead of appending to it.
        std::string line = "left over";
        ComposeFrameLine(dt, line);
        return line;
    }
};

TEST_F(FrameLineTest, NothingHeldLeavesEmptyFieldsAndEndsInTheSeparator)
{
    // The fields are time step, held keys, mouse position and held buttons. With nothing held, the
    // key and button fields are empty, the position is 0,0, and the line ends in the separator
    // before the empty button field. The time step keeps at most six significant digits and
    // switches to exponent form for tiny values, so 0.00001 becomes 1e-05.
    EXPECT_EQ(Compose(0.05f), "FRAME|0.05||0,0|");
    EXPECT_EQ(Compose(0.0f), "FRAME|0||0,0|");
    EXPECT_EQ(Compose(0.00001f), "FRAME|1e-05||0,0|");
}

TEST_F(FrameLineTest, CarriesTimeStepKeysMouseAndButtons)
{
    // Keys are set as 65 then 37 but listed ascending as "37,65", and 1/60 prints as 0.0166667.
    SetKeyState(65, true);
    SetKeyState(37, true);
    SetMouseButtonState(0, true);
    SetMousePosition(640, 360);
    EXPECT_EQ(Compose(1.0f / 60.0f), "FRAME|0.0166667|37,65|640,360|0");
    // Negative and large positions are written as they are. A second held button joins the first
    // in ascending order ("0,2"), and 0.016666668 prints the same as 1/60.
    SetMousePosition(-5, 70000);
    SetMouseButtonState(2, true);
    EXPECT_EQ(Compose(0.016666668f), "FRAME|0.0166667|37,65|-5,70000|0,2");
}

// Each extension contributes only its own kinds of event, in the order they were recorded. Input
// lines always come before gamepad lines, whatever order the set names them in. Extensions without
// event lines (Quit, Draw) add nothing. The six pad axes print in the same short float form as the
// frame's time step.
TEST(InputLines, GoInTheirOrderAndOnlyForTheAgreedExtensions)
{
    InputEvents record;
    record.AddPad(4, "Pad");
    record.AddKey(InputEventKind::KeyDown, 65);
    record.AddPadButton(InputEventKind::PadDown, 4, 9);
    record.AddText("hi");
    record.SetPadAxes(PadAxes{4, 0.25f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f});
    record.Add(InputEventKind::FocusLost);
    const std::string inputLines = "KEY_DOWN|65\nTEXT|hi\nFOCUS_LOST\n";
    const std::string padLines = "PAD_ADDED|4|Pad\nPAD_DOWN|4|9\nPAD|4|0.25|0|0|1|0|0.5\n";
    struct Case
    {
        ExtensionSet agreed;
        std::string lines;
    };
    using enum ProtocolExtension;
    const Case cases[] = {
        {{}, ""},
        {{Quit, Draw}, ""},
        {{Input}, inputLines},
        {{Gamepad}, padLines},
        {{Gamepad, Input}, inputLines + padLines},
    };
    for (const Case& c : cases)
    {
        // The text starts non-empty to show that AppendInputLines adds after what is already
        // there.
        std::string text = "before\n";
        AppendInputLines(text, record, c.agreed);
        EXPECT_EQ(text, "before\n" + c.lines);
    }
}

ScriptHostConfig ExampleConfig()
{
    ScriptHostConfig config;
    // Paths with a blank in them, used to check that arguments are passed whole.
    config.projectDirectory = "/games/My Game";
    config.gameAssemblyPath = "/games/My Game/bin/Game.dll";
    config.scriptHostPath = "/opt/marrowvane/ScriptHost/Marrowvane.ScriptHost.dll";
    config.mainClass = "Game.Main";
    config.startScene = "Main";
    config.fixedDeltaTime = 1.0f / 60.0f;
    return config;
}

// The order is: program, host assembly, game assembly, main class, project directory, start scene,
// fixed time step, x, y. The floats use six fixed decimals, so 1/60 becomes 0.016667, and the
// unset x and y become 0.000000.
TEST(ScriptHostCommand, NineArgumentsInTheirOrderAndNotation)
{
    const std::vector<std::string> arguments = ScriptHostArguments("dotnet", ExampleConfig());
    const std::vector<std::string> expected = {
        "dotnet",
        "/opt/marrowvane/ScriptHost/Marrowvane.ScriptHost.dll",
        "/games/My Game/bin/Game.dll",
        "Game.Main",
        "/games/My Game",
        "Main",
        "0.016667",
        "0.000000",
        "0.000000",
    };
    EXPECT_EQ(arguments, expected);
}

// Quotes, backslashes, blanks and non-ASCII bytes pass through unchanged because each argument is
// its own vector element. In six fixed decimals, 1e-7 rounds to 0.000000 and -2.5 becomes
// -2.500000.
TEST(ScriptHostCommand, ArgumentsKeepBlanksQuotesAndBytesAsTheyAre)
{
    ScriptHostConfig config = ExampleConfig();
    config.mainClass = "My \"Quoted\" Game.Main";
    config.startScene = "Scène \\ 1";
    config.x = -2.5f;
    config.y = 1e-7f;
    const std::vector<std::string> arguments = ScriptHostArguments("/home/a b/.dotnet/dotnet", config);
    ASSERT_EQ(arguments.size(), 9u);
    EXPECT_EQ(arguments[0], "/home/a b/.dotnet/dotnet");
    EXPECT_EQ(arguments[3], "My \"Quoted\" Game.Main");
    EXPECT_EQ(arguments[5], "Scène \\ 1");
    EXPECT_EQ(arguments[7], "-2.500000");
    EXPECT_EQ(arguments[8], "0.000000");
}

// GameArguments is the nine-argument list without its first two (program and host assembly). A
// project command's launch is its resolved program, then the command's own later elements (an
// empty one kept), then those seven. A bare name is left for the PATH search. A name with a folder
// is joined to the project directory and normalised, so "tools/../bin/host" becomes bin/host. An
// absolute name stays as it is.
TEST(ScriptHostCommand, AProjectsOwnCommandGetsTheSameSevenArgumentsAfterIt)
{
    Testing::TemporaryDirectory directory;
    ScriptHostConfig config = ExampleConfig();
    config.projectDirectory = directory.Path();
    const std::vector<std::string> nine = ScriptHostArguments("dotnet", config);
    const std::vector<std::string> seven(nine.begin() + 2, nine.end());
    EXPECT_EQ(GameArguments(config), seven);
    struct Case
    {
        std::vector<std::string> command;
        std::filesystem::path program; // what is started
    };
    const Case cases[] = {
        // A bare name is left to the PATH search.
        {{"python3", "host.py", "a \"b\" c\\"}, "python3"},
        // A folder in the name: relative to the project directory.
        {{"./host"}, ResolvePath(directory.Path(), "host")},
        {{"tools/../bin/host", ""}, ResolvePath(directory.Path(), "bin/host")},
        {{PathToUtf8(directory.Path() / "abs")}, directory.Path() / "abs"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.command.front());
        config.command = item.command;
        const ScriptHostLaunch launch = ProjectCommandLaunch(config);
        EXPECT_EQ(launch.program, item.program);
        // Argument zero is the resolved program in UTF-8, not the text the command wrote.
        std::vector<std::string> expected{PathToUtf8(item.program)};
        expected.insert(expected.end(), item.command.begin() + 1, item.command.end());
        expected.insert(expected.end(), seven.begin(), seven.end());
        EXPECT_EQ(launch.arguments, expected);
    }
}

// Three failures are covered: a bare name that nothing on PATH runs, a folder name whose file is
// missing, and an existing file whose content is not a program. Each message quotes the command as
// written. The last two also give the resolved path.
TEST(ScriptHostCommand, AProgramThatCannotStartIsNamedInOneLine)
{
    Testing::TemporaryDirectory directory;
    directory.Write("host", "not a program");
    ScriptHostConfig config = ExampleConfig();
    config.projectDirectory = directory.Path();
    const std::string start = "Could not start the script host \"";
    const std::string names = "\" that project.json's \"scriptHost\" names: ";
    struct Case
    {
        std::string program;
        std::string message;
    };
    const Case cases[] = {
        {"python3", start + "python3" + names +
                        "no program of that name on PATH could be run (one in the project folder is written "
                        "\"./python3\")."},
        {"./gone",
         start + "./gone" + names + PathToUtf8(ResolvePath(directory.Path(), "gone")) + " does not exist."},
        {"./host",
         start + "./host" + names + PathToUtf8(ResolvePath(directory.Path(), "host")) +
             " could not be run: it is not a program this system can start, or it may not be executed."},
    };
    for (const Case& item : cases)
    {
        config.command = {item.program};
        EXPECT_EQ(ProjectCommandStartError(config, ProjectCommandLaunch(config)), item.message);
    }
}

// Each argument is wrapped in double quotes and the arguments are joined by single blanks.
TEST(ScriptHostCommand, QuotedCommandLineForProcessCreation)
{
    EXPECT_EQ(
        ComposeQuotedCommandLine(ScriptHostArguments("dotnet", ExampleConfig())),
        "\"dotnet\" \"/opt/marrowvane/ScriptHost/Marrowvane.ScriptHost.dll\" \"/games/My Game/bin/Game.dll\" "
        "\"Game.Main\" \"/games/My Game\" \"Main\" \"0.016667\" \"0.000000\" \"0.000000\"");
    // Nothing inside an argument is escaped.
    EXPECT_EQ(ComposeQuotedCommandLine({"a\"b", "c\\", ""}), "\"a\"b\" \"c\\\" \"\"");
    // An empty list gives an empty line, without quotes.
    EXPECT_EQ(ComposeQuotedCommandLine({}), "");
}

} // namespace
} // namespace Marrowvane
