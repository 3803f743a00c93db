// The command line of record and replay: --record, --replay, --screenshot-at.
#include "app/RunOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// Takes the vector by value so the program name can be put at the front without touching the
// caller's list. data() then gives the array of const char* that ReadRunOptions takes.
RunOptionsResult Read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "marrowvane");
    return ReadRunOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ReplayOptions, RecordReplayAndScreenshotsAtFrames)
{
    // A bare argument such as games/A is read as the project directory (the warning case below
    // shows this), so it adds neither an error nor a warning here.
    const RunOptionsResult result =
        Read({"--record=out/new.replay", "--replay=old.replay", "--screenshot-at=240:b.png",
              "--screenshot-at=120:shots/a:1.png", "--screenshot=last.png", "games/A"});
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(result.options.inputRecording, std::filesystem::path("out/new.replay"));
    EXPECT_EQ(result.options.replay, std::filesystem::path("old.replay"));
    // In the order given; a path may hold colons of its own.
    EXPECT_EQ(result.options.screenshotsAt,
              (std::vector<FrameScreenshot>{{240, "b.png"}, {120, "shots/a:1.png"}}));
    // --screenshot fills its own single end-of-run path, apart from the per-frame list.
    EXPECT_EQ(result.options.screenshot, std::filesystem::path("last.png"));
}

TEST(ReplayOptions, PlainScreenshotKeepsAnyPath)
{
    // A path that looks like FRAME:PATH is still a path for --screenshot.
    const RunOptionsResult result = Read({"--screenshot=120:a.png"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.screenshot, std::filesystem::path("120:a.png"));
    EXPECT_TRUE(result.options.screenshotsAt.empty());
}

TEST(ReplayOptions, BadValuesAreOneClearError)
{
    struct Case
    {
        std::vector<const char*> arguments;
        std::string error;
    };
    const std::string atUsage = "--screenshot-at needs a frame of 1 or more and a file path, as in "
                                "--screenshot-at=120:shot.png: ";
    // Each case holds one wrong value. The expected error is the usage text followed by the
    // argument exactly as written, so a missing frame, frame 0, a negative frame, a missing path
    // and a trailing non-digit all fail with the same message.
    const std::vector<Case> cases = {
        {{"--record="}, "--record needs a file path: --record="},
        {{"--replay="}, "--replay needs a file path: --replay="},
        {{"--screenshot-at="}, atUsage + "--screenshot-at="},
        {{"--screenshot-at=a.png"}, atUsage + "--screenshot-at=a.png"},
        {{"--screenshot-at=0:a.png"}, atUsage + "--screenshot-at=0:a.png"},
        {{"--screenshot-at=-1:a.png"}, atUsage + "--screenshot-at=-1:a.png"},
        {{"--screenshot-at=12:"}, atUsage + "--screenshot-at=12:"},
        {{"--screenshot-at=1x:a.png"}, atUsage + "--screenshot-at=1x:a.png"},
        {{"--record=x.replay", "--replay=x.replay"}, "--record and --replay name the same file: x.replay"},
    };
    for (const Case& test : cases)
    {
        // Only the error is compared here; the options read along with it are not checked.
        EXPECT_EQ(Read(test.arguments).error, test.error);
    }
}

TEST(ReplayOptions, WarningsForWhatIsIgnored)
{
    struct Case
    {
        std::vector<const char*> arguments;
        std::string warning;
    };
    // A value given as a separate word instead of after "=" is a warning, not an error. With
    // --record the next word becomes the project directory, as the message says.
    const std::vector<Case> cases = {
        {{"--replay=a.replay", "--fixed-dt=0.02"},
         "--fixed-dt is ignored with --replay: the time steps come from the recording"},
        {{"--record", "a.replay"},
         "--record takes its value after \"=\": write --record=a.replay (\"a.replay\" is read as the project "
         "directory)"},
        {{"--replay"}, "--replay takes its value after \"=\": write --replay=PATH"},
        {{"--screenshot-at"},
         "--screenshot-at takes its value after \"=\": write --screenshot-at=FRAME:PATH"},
    };
    for (const Case& test : cases)
    {
        const RunOptionsResult result = Read(test.arguments);
        // Compared against a one-element vector, so each case must give exactly one warning.
        EXPECT_EQ(result.warnings, std::vector<std::string>{test.warning});
        // fixedDeltaTime stays unset in every case: in the first because --replay makes --fixed-dt
        // ignored, and in the others because it was never given.
        EXPECT_FALSE(result.options.fixedDeltaTime);
    }
}

TEST(ReplayOptions, UsageNamesThem)
{
    for (const char* option : {"--record=PATH", "--replay=PATH", "--screenshot-at=FRAME:PATH"})
    {
        // Usage must spell each option with its placeholder; the option is streamed on failure to
        // name the missing one.
        EXPECT_NE(Usage().find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace Marrowvane
