#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace Marrowvane
{

// The largest file ReadTextFile reads. Project files are a few hundred bytes;
// the cap keeps a stray multi-gigabyte file from exhausting memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 256u * 1024u * 1024u;

// Reads a whole file as raw bytes (NUL bytes and byte-order marks included).
// Throws std::runtime_error("Could not open file: <path>") when the file cannot
// be opened or read: missing, unreadable, a directory, or not a regular file
// (a pipe or a device would block or never end). A file larger than
// kMaxTextFileBytes throws std::runtime_error("File is too large (over
// <kMaxTextFileBytes> bytes): <path>").
std::string ReadTextFile(const std::filesystem::path& path);

// An absolute path, or a relative one joined to base, in weakly canonical
// form. File-system errors other than absence (a name too long, a folder that
// cannot be searched) pass on as std::filesystem::filesystem_error.
std::filesystem::path ResolvePath(const std::filesystem::path& base, const std::filesystem::path& path);

// The path's text in UTF-8, for log lines, cache keys and sort keys. Where
// paths are UTF-16 (Windows), an unpaired surrogate becomes U+FFFD.
std::string PathToUtf8(const std::filesystem::path& path);

// The path named by UTF-8 text: a protocol line, a project.json value, the
// command line. Never throws on bad text. Where paths keep bytes (POSIX) the
// bytes are kept as they are; where paths are UTF-16 (Windows) each malformed
// sequence becomes U+FFFD, which names no file the user has.
std::filesystem::path PathFromUtf8(std::string_view text);

// True where std::filesystem::path keeps its text as UTF-8 bytes (POSIX);
// false on Windows, where it keeps UTF-16.
inline constexpr bool kPathTextIsUtf8 = std::is_same_v<std::filesystem::path::value_type, char>;

// The path's own UTF-8 text, without a copy, where kPathTextIsUtf8: for hot
// paths inside `if constexpr (kPathTextIsUtf8)`. A template, so that the
// branch compiles away where paths are UTF-16; there it gives an empty view.
template <typename Path>
std::string_view PathTextView(const Path& path)
{
    if constexpr (std::is_same_v<typename Path::value_type, char>)
    {
        return path.native();
    }
    else
    {
        return {};
    }
}

// Empty when path names a regular file (through links); else why it is not
// one, for a warning: "the file was not found", "it is a folder, not a
// regular file", "it is a FIFO, not a regular file", "it is a device, not a
// regular file", ... Never throws.
std::string WhyNotARegularFile(const std::filesystem::path& path);

// True for any existing entry, directories included; false when absent.
// Other file-system errors pass on as std::filesystem::filesystem_error.
bool PathExists(const std::filesystem::path& path);

} // namespace Marrowvane
