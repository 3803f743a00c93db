/*
 * Tests for ComposeWindowsCommandLine and SplitWindowsCommandLine. Each table is checked in a loop
 * or as parameters. Arguments must survive a compose-then-split round trip byte for byte. Composed
 * lines must match exactly. Split must follow the C runtime's rules, including the separate rule
 * for the program name.
 */
#include "platform/WindowsCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using Arguments = std::vector<std::string>;

// Arguments that must come back byte for byte through the command line.
const Arguments kRoundTrip[] = {
    {"C:\\Program Files\\dotnet\\dotnet.exe", "C:\\games\\ScriptHost\\Marrowvane.ScriptHost.dll"},
    {"dotnet", "with blank", "with\ttab", ""},
    {"dotnet", "q\"uote", "\"", "\"\"", "a\\\"b", "a\\\\\"b"},
    {"dotnet", "trail\\", "trail\\\\", "C:\\", "\\\\server\\share\\"},
    {"dotnet", "Sc\xC3\xA8ne", "\xE6\xB8\xB8\xE6\x88\xB2", "\xF0\x9F\x8E\xAE"},
    {"dotnet", "  ", "'single'", "%PATH%", "a&b|c<d>e^f"},
    {"C:\\with blank\\dotnet.exe", "0.016667", "0.000000"},
};

// The parameterized fixture adds nothing; it only binds each argument list from kRoundTrip to one
// test.
class WindowsCommandLineRoundTrip : public ::testing::TestWithParam<Arguments>
{
};

// The split of the composed line must equal the input, so quotes, trailing backslashes, empty
// arguments and UTF-8 all come back unchanged.
TEST_P(WindowsCommandLineRoundTrip, SplitsBackIntoTheSameArguments)
{
    EXPECT_EQ(SplitWindowsCommandLine(ComposeWindowsCommandLine(GetParam())), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsCommandLineRoundTrip, ::testing::ValuesIn(kRoundTrip));

struct Composed
{
    Arguments arguments;
    std::string commandLine;
};

// What the line looks like: every argument quoted, escapes only where the
// rules need them (plain arguments read as the unescaped form would).
const Composed kComposed[] = {
    {{"dotnet", "host.dll", "Game.Main", "0.016667"}, R"("dotnet" "host.dll" "Game.Main" "0.016667")"},
    {{"C:\\dotnet\\dotnet.exe", "C:\\a b\\"}, R"("C:\dotnet\dotnet.exe" "C:\a b\\")"},
    {{"x", "a\"b", "a\\b", "a\\\"b", ""}, R"("x" "a\"b" "a\b" "a\\\"b" "")"},
    {{"pro\"gram"}, R"("program")"},
    {{}, ""},
};

TEST(WindowsCommandLine, ComposesEveryArgumentQuotedAndEscapedOnlyWhereNeeded)
{
    for (const Composed& example : kComposed)
    {
        EXPECT_EQ(ComposeWindowsCommandLine(example.arguments), example.commandLine);
    }
}

struct Split
{
    std::string commandLine;
    Arguments arguments;
};

// CommandLineToArgvW's documented examples and the program's own rule.
const Split kSplit[] = {
    {R"(prog "a b c" d e)", {"prog", "a b c", "d", "e"}},
    {R"(prog "ab\"c" "\\" d)", {"prog", "ab\"c", "\\", "d"}},
    {R"(prog a\\\b d"e f"g h)", {"prog", "a\\\\\\b", "de fg", "h"}},
    {R"(prog a\\\"b c d)", {"prog", "a\\\"b", "c", "d"}},
    {R"(prog a\\\\"b c" d e)", {"prog", "a\\\\b c", "d", "e"}},
    {R"(prog "a""b" c)", {"prog", "a\"b", "c"}},
    {R"("C:\dir\prog.exe" x)", {"C:\\dir\\prog.exe", "x"}},
    {R"(C:\dir\prog.exe	x   y )", {"C:\\dir\\prog.exe", "x", "y"}},
    {R"("C:\with blank\prog.exe)", {"C:\\with blank\\prog.exe"}},
    {"", {""}},
};

// In the program name, quotes only toggle and backslashes stay literal, and an unclosed quote runs
// to the end. A doubled quote inside quotes gives one quote ("a""b" gives a"b). Tabs separate
// arguments. An empty line gives one empty argument.
TEST(WindowsCommandLine, SplitsAsTheCRuntimeDoes)
{
    for (const Split& example : kSplit)
    {
        EXPECT_EQ(SplitWindowsCommandLine(example.commandLine), example.arguments) << example.commandLine;
    }
}

} // namespace
} // namespace Marrowvane
