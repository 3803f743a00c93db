#include "core/FileSystem.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Marrowvane
{
namespace
{

using namespace std::string_literals;

namespace fs = std::filesystem;

// The message of the std::runtime_error that ReadTextFile raises, or
// "no error" when it returns.
std::string ReadError(const fs::path& path)
{
    try
    {
        ReadTextFile(path);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "no error";
}

std::string AllByteValues()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
    {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

class FileSystemTest : public ::testing::Test
{
protected:
    Testing::TemporaryDirectory directory;
};

TEST_F(FileSystemTest, ReadTextFileReturnsEveryByteUnchanged)
{
    const std::string bigger(200 * 1024 + 17, '\0'); // spans several read chunks
    const std::string contents[] = {
        "",
        "{\"mainClass\": \"Game\"}",
        "\xEF\xBB\xBF{}",       // byte-order mark kept
        "line\r\nline\rline\n", // no line-end translation
        "a\0b\0\0"s,            // NUL bytes kept
        AllByteValues(),
        bigger,
    };
    for (const std::string& content : contents)
    {
        SCOPED_TRACE(content.size());
        const fs::path file = directory.Write("file.bin", content);
        EXPECT_EQ(ReadTextFile(file), content);
    }
}

TEST_F(FileSystemTest, ReadTextFileRejectsWhatIsNotAReadableFile)
{
    const fs::path missing = directory.Path() / "missing.json";
    const fs::path folder = directory.Path() / "folder";
    fs::create_directory(folder);
    const fs::path underAFile = directory.Write("plain.txt", "x") / "project.json";
    const fs::path tooLong = directory.Path() / std::string(5000, 'n');
    const fs::path deep = directory.Path() / []
    {
        std::string path;
        for (int i = 0; i < 2000; ++i)
        {
            path += "abc/";
        }
        return path + "project.json";
    }();
    const fs::path unicode = directory.Path() / fs::u8path("sp\xC3\xA4t") / fs::u8path("\xE2\x82\xAC.json");
    std::vector<fs::path> paths{missing, folder, underAFile, tooLong, deep, unicode, fs::path()};
#ifndef _WIN32
    // POSIX special files (Windows has no named pipes in the file system).
    const fs::path fifo = directory.Path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0); // opening it would block forever
    paths.push_back(fifo);
    paths.push_back("/dev/zero"); // would never end
#endif

    for (const fs::path& path : paths)
    {
        SCOPED_TRACE(PathToUtf8(path).substr(0, 200));
        EXPECT_EQ(ReadError(path), "Could not open file: " + PathToUtf8(path));
    }
}

TEST_F(FileSystemTest, ReadTextFileRefusesFilesOverTheSizeLimit)
{
    const fs::path file = directory.Write("huge.json", "");
    fs::resize_file(file, kMaxTextFileBytes + 1); // sparse: costs no disk space
    EXPECT_EQ(ReadError(file), "File is too large (over " + std::to_string(kMaxTextFileBytes) +
                                   " bytes): " + PathToUtf8(file));

    fs::resize_file(file, 3);
    EXPECT_EQ(ReadTextFile(file), std::string(3, '\0'));
}

TEST_F(FileSystemTest, ReadTextFileReportsAFileThatCannotBeRead)
{
    // Opens as a regular file, and reading it from offset 0 fails (EIO): the
    // read error must not come back as an empty text.
    const fs::path memory = "/proc/self/mem";
    if (fs::exists(memory))
    {
        EXPECT_EQ(ReadError(memory), "Could not open file: /proc/self/mem");
    }
#ifndef _WIN32
    // POSIX permissions; on Windows "no permissions" is only the read-only
    // attribute, which leaves the file readable.
    if (geteuid() != 0) // root opens every file whatever its permissions
    {
        const fs::path file = directory.Write("locked.json", "{}");
        fs::permissions(file, fs::perms::none);
        EXPECT_EQ(ReadError(file), "Could not open file: " + PathToUtf8(file));
    }
#endif
}

TEST_F(FileSystemTest, ResolvePathJoinsRelativePathsToTheBase)
{
    const fs::path base = directory.Path();
    fs::create_directories(base / "assets");
    directory.Write("assets/hero.png", "png");
    const fs::path root = base.root_path(); // "/" on POSIX, a drive's root on Windows
    struct Case
    {
        fs::path path;
        fs::path expected;
    };
    const Case cases[] = {
        {"assets/hero.png", base / "assets" / "hero.png"},    // exists
        {"assets/ghost.png", base / "assets" / "ghost.png"},  // does not
        {"missing/dir/../x.png", base / "missing" / "x.png"}, // normalised past the existing part
        {"./assets/./hero.png", base / "assets" / "hero.png"},
        {"assets/../assets/hero.png", base / "assets" / "hero.png"},
        {"", base}, // the base directory itself, without a trailing separator
        {".", base},
        {root / "opt/nowhere/../game.dll", root / "opt" / "game.dll"}, // absolute: the base is ignored
        {root, root},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.path);
        EXPECT_EQ(ResolvePath(base, item.path), item.expected);
    }
}

// Symbolic links and POSIX's "name too long": libstdc++ for mingw-w64 makes
// no symbolic links (Windows allows them only to administrators or in
// developer mode), and Windows reports an overlong name as absent.
#ifndef _WIN32
TEST_F(FileSystemTest, ResolvePathFollowsSymbolicLinksInTheExistingPart)
{
    fs::create_directories(directory.Path() / "real");
    fs::create_directory_symlink(directory.Path() / "real", directory.Path() / "link");
    EXPECT_EQ(ResolvePath(directory.Path(), "link/hero.png"), directory.Path() / "real" / "hero.png");
}

TEST_F(FileSystemTest, ResolvePathAndPathExistsPassFileSystemErrorsOn)
{
    const fs::path tooLong = directory.Path() / std::string(5000, 'n');
    EXPECT_THROW(ResolvePath(directory.Path(), tooLong.filename()), fs::filesystem_error);
    EXPECT_THROW(ResolvePath(directory.Path(), tooLong), fs::filesystem_error);
    EXPECT_THROW(PathExists(tooLong), fs::filesystem_error);
}
#endif

TEST_F(FileSystemTest, PathExistsIsTrueForAnyExistingEntry)
{
    const fs::path file = directory.Write("a.txt", "");
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(PathExists(directory.Path()));
    EXPECT_FALSE(PathExists(directory.Path() / "b.txt"));
    EXPECT_FALSE(PathExists(directory.Path() / "a.txt" / "below-a-file"));
    EXPECT_FALSE(PathExists(fs::path()));
#ifndef _WIN32 // no symbolic links there (see above)
    fs::create_symlink(directory.Path() / "nowhere", directory.Path() / "dangling");
    EXPECT_FALSE(PathExists(directory.Path() / "dangling")); // the link's target counts
#endif
}

TEST(PathToUtf8Test, GivesThePathsTextInUtf8)
{
    EXPECT_EQ(PathToUtf8(fs::path()), "");
    EXPECT_EQ(PathToUtf8("games/Pong/project.json"), "games/Pong/project.json");
    EXPECT_EQ(PathToUtf8(fs::path(u8"sp\u00e4t/\u20ac.png")), "sp\xC3\xA4t/\xE2\x82\xAC.png");
#ifndef _WIN32
    // Native bytes that are not UTF-8 pass through as they are (POSIX: paths
    // are bytes).
    EXPECT_EQ(PathToUtf8(fs::path("bad\xff")), "bad\xff");
#endif
}

TEST(PathFromUtf8Test, NamesTheFileTheTextSays)
{
    // Valid UTF-8 comes back as it went in, on every platform.
    for (const char* text : {"", "games/Pong/project.json", "sp\xC3\xA4t/\xE2\x82\xAC.png",
                             "\xF0\x9F\x8E\xAE/\xE6\xBC\xA2\xE5\xAD\x97.ogg", "C:\\Games\\x.png"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(PathToUtf8(PathFromUtf8(text)), text);
    }
    EXPECT_EQ(PathFromUtf8("sp\xC3\xA4t"), fs::path(u8"sp\u00e4t"));
    EXPECT_EQ(PathFromUtf8("\xF0\x9F\x8E\xAE"), fs::path(u8"\U0001F3AE"));
}

TEST(PathFromUtf8Test, MalformedTextNeverThrows)
{
    struct Case
    {
        std::string text;
        std::string utf16Reading; // where paths are UTF-16: U+FFFD for each bad sequence
    };
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"bad\xFF", "bad" + bad},
        {"\x80x", bad + "x"},      // a stray continuation byte
        {"\xC3", bad},             // cut short at the end
        {"\xE2\x82x", bad + "x"},  // cut short before another character
        {"\xC0\xAF", bad},         // overlong '/'
        {"\xED\xA0\x80", bad},     // a surrogate
        {"\xF4\x90\x80\x80", bad}, // past U+10FFFF
        {"a\0b"s, "a\0b"s},        // NUL is a character like any other here
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.text);
        const fs::path path = PathFromUtf8(item.text);
        if constexpr (kPathTextIsUtf8)
        {
            EXPECT_EQ(PathToUtf8(path), item.text); // POSIX keeps the bytes
        }
        else
        {
            EXPECT_EQ(PathToUtf8(path), item.utf16Reading);
        }
    }
}

TEST(PathFromUtf8Test, NamesTheFileTheTextNamesAndComesBackAsTheSameText)
{
    for (const std::string text : {"", "games/Pong/project.json", "sp\xC3\xA4t/\xE2\x82\xAC.png",
                                   "\xE6\xB8\xB8\xE6\x88\xB2/\xF0\x9F\x8E\xAE.wav"})
    {
        EXPECT_EQ(PathToUtf8(PathFromUtf8(text)), text);
    }
    EXPECT_EQ(PathFromUtf8("sp\xC3\xA4t"), fs::path(u8"sp\u00e4t"));
#ifndef _WIN32
    // Where paths are bytes, bytes that are not UTF-8 stay as they are.
    EXPECT_EQ(PathFromUtf8("bad\xff").native(), "bad\xff");
#endif
}

TEST(PathFromUtf8Test, ANonAsciiFileIsFoundAndReadThroughItsUtf8Name)
{
    Testing::TemporaryDirectory directory;
    const fs::path folder = directory.Path() / PathFromUtf8("d\xC3\xA9j\xC3\xA0 \xE6\xB8\xB8");
    fs::create_directories(folder);
    {
        std::ofstream(folder / PathFromUtf8("\xE2\x82\xAC.json"), std::ios::binary) << "{}";
    }
    const fs::path file = PathFromUtf8(PathToUtf8(folder) + "/\xE2\x82\xAC.json");
    EXPECT_TRUE(PathExists(file));
    EXPECT_EQ(ReadTextFile(file), "{}");
}

} // namespace
} // namespace Marrowvane
