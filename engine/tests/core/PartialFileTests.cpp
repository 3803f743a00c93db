// Files written beside their name and moved into place: the old file stays
// until the new one is complete, and nothing is left beside it.
#include "core/PartialFile.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Marrowvane
{
namespace
{

namespace fs = std::filesystem;

// Reads every byte; a file that cannot be opened gives an empty string, since the iterator starts
// at end of stream.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The order matters: after Open and Write, Flush puts the bytes at PartialPath while the target
// still holds "old"; only Commit moves them into place.
TEST(PartialFile, CommitReplacesTheOldFileAndLeavesNothingBeside)
{
    Testing::TemporaryDirectory folder;
    const fs::path path = folder.Write("take.replay", "old");
    PartialFile file;
    ASSERT_TRUE(file.Open(path));
    file.Write(std::string_view("new, "));
    // Without this flush the partial file might not hold "new, " yet when read.
    file.Flush();
    EXPECT_EQ(ReadBytes(path), "old"); // not until Commit
    EXPECT_EQ(ReadBytes(PartialFile::PartialPath(path)), "new, ");
    file.Write(std::string_view("whole"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadBytes(path), "new, whole");
    EXPECT_FALSE(fs::exists(PartialFile::PartialPath(path)));
}

TEST(PartialFile, WithoutCommitTheOldFileStays)
{
    Testing::TemporaryDirectory folder;
    const fs::path path = folder.Write("take.replay", "old");
    {
        PartialFile file;
        ASSERT_TRUE(file.Open(path));
        file.Write(std::string_view("new"));
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_FALSE(fs::exists(PartialFile::PartialPath(path)));
}

TEST(PartialFile, AMoveThatCannotReplaceKeepsWhatIsThere)
{
    Testing::TemporaryDirectory folder;
    // The target is a directory, so moving a file over it fails; Commit returns false and the
    // directory stays.
    const fs::path path = folder.Path() / "a folder";
    fs::create_directory(path);
    PartialFile file;
    ASSERT_TRUE(file.Open(path));
    file.Write(std::string_view("new"));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(PartialFile::PartialPath(path)));
}

#ifndef _WIN32
// A full disk: the partial file is the full device, every write fails.
TEST(PartialFile, AFailedWriteKeepsTheOldFileAndRemovesThePartialOne)
{
    Testing::TemporaryDirectory folder;
    const fs::path path = folder.Write("take.wav", "old");
    // Making the partial path a link to /dev/full beforehand means Open writes through it, and
    // every write fails for lack of space.
    fs::create_symlink("/dev/full", PartialFile::PartialPath(path));
    PartialFile file;
    ASSERT_TRUE(file.Open(path));
    file.Write(std::string(100000, 'x'));
    file.Flush();
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadBytes(path), "old");
    // symlink_status looks at the link itself rather than /dev/full, so this proves the link was
    // removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(PartialFile::PartialPath(path))));
}
#endif

} // namespace
} // namespace Marrowvane
