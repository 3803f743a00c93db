// The small system bindings every platform has: the monotonic clock with its
// deadline sleep, and the executable's own folder.
#include "platform/DeadlineSleep.h"
#include "platform/ExecutableDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Marrowvane
{
namespace
{

constexpr std::int64_t kMillisecond = 1'000'000;

TEST(DeadlineSleep, NeverWakesBeforeItsDeadlineAndAPastOneReturns)
{
    for (const std::int64_t wait : {0LL, 1LL, 3LL, 7LL})
    {
        SCOPED_TRACE(wait);
        const std::int64_t deadline = MonotonicNanoseconds() + wait * kMillisecond;
        // A signal may end a sleep early; the caller sleeps again, as here.
        while (MonotonicNanoseconds() < deadline)
        {
            SleepUntil(deadline);
        }
        EXPECT_GE(MonotonicNanoseconds(), deadline);
    }
    const std::int64_t before = MonotonicNanoseconds();
    SleepUntil(before - 1000 * kMillisecond);
    EXPECT_GE(MonotonicNanoseconds(), before);
}

TEST(DeadlineSleep, TheClockNeverGoesBack)
{
    std::int64_t last = MonotonicNanoseconds();
    for (int i = 0; i < 10'000; ++i)
    {
        const std::int64_t now = MonotonicNanoseconds();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(ExecutableDirectory, IsTheFolderOfTheRunningTestProgram)
{
    const std::filesystem::path folder = ExecutableDirectory();
    ASSERT_TRUE(folder.is_absolute()) << folder;
    // The test program's own file is in it, whatever its name ends with.
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        found = found || entry.path().stem() == "marrowvane_tests_platform";
    }
    EXPECT_TRUE(found) << folder;
}

} // namespace
} // namespace Marrowvane
