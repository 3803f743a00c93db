/*
 * Checks ReadRunOptions and Usage from the outside. Each test builds an argument list, has Read
 * put a program name in front of it, and inspects the parsed options, the single error string and
 * the list of warnings. Bad values give an error that quotes the argument as written. Unknown
 * options and values split off by a blank give warnings instead, and parsing goes on. Usage is
 * checked for option names, exit codes and project.json defaults.
 */
#include "app/RunOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// Takes the list by value, so adding argv[0] never changes the caller's list.
RunOptionsResult Read(std::vector<const char*> arguments)
{
    // The parser treats index 0 as the program name, so the listed arguments must start at index
    // 1.
    arguments.insert(arguments.begin(), "marrowvane");
    // The pointers stay valid for the call because the vector outlives it.
    return ReadRunOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(RunOptions, NoneGiven)
{
    // A project path and the flags --preview and --verbose leave every checked option unset and
    // give no error.
    const RunOptionsResult result = Read({"samples/BasicGame", "--preview", "--verbose"});
    EXPECT_TRUE(result.error.empty());
    EXPECT_FALSE(result.options.headless);
    EXPECT_FALSE(result.options.help);
    EXPECT_FALSE(result.options.frames);
    EXPECT_FALSE(result.options.screenshot);
    EXPECT_FALSE(result.options.fixedDeltaTime);
}

TEST(RunOptions, EachOptionIsOneArgument)
{
    // Each value is joined to its option by "=" in the same argument, and the project path may
    // come after the options.
    const RunOptionsResult result =
        Read({"--headless", "--frames=300", "--screenshot=out/shot.png", "--fixed-dt=0.016", "games/A"});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.frames, 300);
    EXPECT_EQ(result.options.screenshot, std::filesystem::path("out/shot.png"));
    // An exact float comparison: "0.016" must parse to the same float as the literal.
    EXPECT_EQ(result.options.fixedDeltaTime, 0.016f);
}

TEST(RunOptions, TheProjectValueIsNeverReadAsAnOption)
{
    // "--project" takes the next argument as its path, even when that argument looks like an
    // option.
    const RunOptionsResult result = Read({"--project", "--headless"});
    EXPECT_FALSE(result.options.headless);
}

TEST(RunOptions, BadValuesAreOneClearError)
{
    // Covers empty values, zero, negative numbers, trailing characters, words, NaN, infinity, an
    // oversized step and a unit suffix.
    for (const char* argument : {"--frames=", "--frames=0", "--frames=-3", "--frames=12x", "--frames=abc",
                                 "--screenshot=", "--fixed-dt=", "--fixed-dt=-0.1", "--fixed-dt=nan",
                                 "--fixed-dt=inf", "--fixed-dt=1e9", "--fixed-dt=0.1s"})
    {
        const RunOptionsResult result = Read({argument});
        // The error must contain the whole argument as typed, so the user can see which one
        // failed.
        EXPECT_NE(result.error.find(argument), std::string::npos) << argument << ": " << result.error;
    }
}

TEST(RunOptions, KnownArgumentsGiveNoWarning)
{
    // Every known option, two project paths and --help together still give no warning.
    const RunOptionsResult result = Read({"--project", "games/A", "--preview", "--headless", "--frames=3",
                                          "--screenshot=a.png", "--fixed-dt=0.02", "--help", "games/B"});
    EXPECT_TRUE(result.warnings.empty());
}

TEST(RunOptions, AnUnknownOptionIsOneWarningNamingIt)
{
    // Option names are case-sensitive, so --Headless=1 is unknown. There is one warning per
    // unknown argument, in command-line order, and the plain path adds none.
    const RunOptionsResult result = Read({"--bogus", "games/A", "--Headless=1"});
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.warnings, (std::vector<std::string>{
                                   "Unknown option ignored: --bogus (--help lists the options)",
                                   "Unknown option ignored: --Headless=1 (--help lists the options)",
                               }));
}

TEST(RunOptions, ABlankInsteadOfEqualsSaysHowToWriteIt)
{
    struct Case
    {
        std::vector<const char*> arguments;
        std::string warning;
    };
    // When the next word is usable, the hint writes it after "=" and says that word became the
    // project directory. When there is no next word, or it is another option, the hint uses N or
    // SECONDS instead. A bare --project at the end is a warning, not an error.
    const Case cases[] = {
        {{"--frames", "10"},
         R"(--frames takes its value after "=": write --frames=10 ("10" is read as the project directory))"},
        {{"--screenshot", "a.png"},
         R"(--screenshot takes its value after "=": write --screenshot=a.png ("a.png" is read as the project directory))"},
        {{"--fixed-dt"}, R"(--fixed-dt takes its value after "=": write --fixed-dt=SECONDS)"},
        {{"--frames", "--headless"}, R"(--frames takes its value after "=": write --frames=N)"},
        {{"--project"}, "--project needs a path after it; it was ignored"},
    };
    for (const Case& each : cases)
    {
        const RunOptionsResult result = Read(each.arguments);
        EXPECT_TRUE(result.error.empty());
        EXPECT_EQ(result.warnings, std::vector<std::string>{each.warning}) << each.arguments[0];
        // The split-off value is never taken as the frame count.
        EXPECT_FALSE(result.options.frames);
    }
}

TEST(RunOptions, ReplaysAndHeadlessFixedStepRunsAreUnhurriedAndPaceKeepsTheirPace)
{
    // Unhurried needs either a replay, or headless together with --fixed-dt. Pace stays off unless
    // --pace is given.
    EXPECT_TRUE(Read({"--replay=a.replay"}).options.Unhurried());
    EXPECT_TRUE(Read({"--headless", "--fixed-dt=0.01"}).options.Unhurried());
    EXPECT_FALSE(Read({"--fixed-dt=0.01"}).options.Unhurried()); // a window has a player
    EXPECT_FALSE(Read({"--headless"}).options.Unhurried());
    EXPECT_FALSE(Read({"--headless", "--fixed-dt=0.01"}).options.pace);
    EXPECT_TRUE(Read({"--headless", "--fixed-dt=0.01", "--pace"}).options.pace);
    EXPECT_NE(Usage().find("--pace"), std::string::npos);
}

TEST(RunOptions, HelpAndUsage)
{
    EXPECT_TRUE(Read({"--help"}).options.help);
    EXPECT_TRUE(Read({"--print-project"}).options.printProject);
    // --help and --print-project set separate flags.
    EXPECT_FALSE(Read({"--help"}).options.printProject);
    const std::string usage = Usage();
    for (const char* option : {"--headless", "--frames=N", "--screenshot=PATH", "--fixed-dt=SECONDS",
                               "--project", "--print-project"})
    {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // The exit-code lines and the default lines are matched with their exact spacing.
    for (const char* text :
         {"Exit codes:", "  0  ", "  1  ", "width, height       the window size in pixels [1280, 720]",
          "maxDeltaTime        the longest time step in seconds [0.05]"})
    {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}

} // namespace
} // namespace Marrowvane
