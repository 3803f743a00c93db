// The polling file watch behind hot reload: a change counts once it has
// settled, once.
#include "core/FileChangeWatch.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Marrowvane
{
namespace
{

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(FileChangeWatch, AChangeCountsOnceItHasSettled)
{
    const fs::path folder =
        fs::temp_directory_path() /
        ("marrowvane-watch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    const fs::path file = folder / "Game.dll";
    Write(file, "one");
    FileChangeWatch watch;
    watch.Watch(file);
    // The clock is the caller's: each look is one interval after the last.
    auto now = std::chrono::steady_clock::now() + FileChangeWatch::kPollInterval;
    const auto look = [&]
    {
        now += FileChangeWatch::kPollInterval;
        return watch.Poll(now);
    };
    EXPECT_FALSE(look()); // nothing changed
    Write(file, "two, longer");
    EXPECT_FALSE(look()); // seen, not settled
    const auto seen = watch.ChangeSeenAt();
    Write(file, "two, longer still"); // still being written
    EXPECT_FALSE(look());
    EXPECT_TRUE(look()); // the same for one interval
    EXPECT_EQ(watch.ChangeSeenAt(), seen);
    EXPECT_FALSE(look());          // once
    EXPECT_FALSE(watch.Poll(now)); // no look within the interval
    fs::remove(file);
    EXPECT_FALSE(look()); // gone: waited for
    EXPECT_FALSE(look());
    Write(file, "three!");
    EXPECT_FALSE(look());
    EXPECT_TRUE(look());
    fs::remove_all(folder);
}

TEST(FileChangeWatch, AStampOfAMissingFileIsNone)
{
    EXPECT_FALSE(ReadFileStamp("/nonexistent/marrowvane/Game.dll").exists);
    FileChangeWatch idle;
    EXPECT_FALSE(idle.Poll(std::chrono::steady_clock::now() + std::chrono::hours(1)));
}

} // namespace
} // namespace Marrowvane
