// --watch and --no-watch: hot reload is on in a window, off headless, and
// either may be asked for.
#include "app/RunOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// Watching is on by default and off with --headless. The last of --watch or --no-watch decides,
// whatever --headless says.
TEST(WatchOption, OnInAWindowOffHeadlessUnlessGiven)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool watching;
    };
    const std::vector<Case> cases = {
        {{}, true},
        {{"--headless"}, false},
        {{"--headless", "--watch"}, true},
        {{"--no-watch"}, false},
        {{"--watch", "--no-watch"}, false},
        {{"--no-watch", "--headless", "--watch"}, true},
    };
    for (const Case& c : cases)
    {
        // A copy, because the cases are const and argv[0] must go in front.
        std::vector<const char*> arguments = c.arguments;
        arguments.insert(arguments.begin(), "marrowvane");
        const RunOptionsResult result = ReadRunOptions(static_cast<int>(arguments.size()), arguments.data());
        SCOPED_TRACE(arguments.size());
        EXPECT_TRUE(result.error.empty());
        EXPECT_TRUE(result.warnings.empty());
        // The parsed arguments must also produce no error and no warning.
        EXPECT_EQ(result.options.Watching(), c.watching);
    }
    EXPECT_NE(Usage().find("--watch"), std::string::npos);
    EXPECT_NE(Usage().find("--no-watch"), std::string::npos);
}

} // namespace
} // namespace Marrowvane
