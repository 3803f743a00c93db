/*
 * Writes a file under a .partial name through stdio, then renames it over the target on Commit or
 * removes it on Abandon. After the first failed Write or Flush, later calls do nothing. Commit
 * combines that flag, the stream's error state and the result of fclose before it renames.
 * WriteFileWhole runs Open, Write and Commit in that order.
 */
#include "core/PartialFile.h"

#include <system_error>

namespace Marrowvane
{

std::filesystem::path PartialFile::PartialPath(const std::filesystem::path& path)
{
    std::filesystem::path partial = path;
    partial += ".partial";
    return partial;
}

bool PartialFile::Open(const std::filesystem::path& path)
{
    // Abandoning first removes any earlier partial file and closes its stream before the target
    // changes.
    Abandon();
    target = path;
    failed = false;
#ifdef _WIN32
    file = _wfopen(PartialPath(path).c_str(), L"wb");
#else
    file = std::fopen(PartialPath(path).c_str(), "wb");
#endif
    return file != nullptr;
}

void PartialFile::Write(std::span<const std::byte> bytes)
{
    if (file != nullptr && !failed && !bytes.empty())
    {
        // A short write sets failed; every later write is then skipped.
        failed = std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size();
    }
}

void PartialFile::Write(std::string_view text)
{
    Write(std::as_bytes(std::span(text.data(), text.size())));
}

void PartialFile::Flush()
{
    if (file != nullptr && !failed)
    {
        failed = std::fflush(file) != 0;
    }
}

bool PartialFile::Commit()
{
    if (file == nullptr)
    {
        return false;
    }
    const bool written = !failed && std::ferror(file) == 0;
    // fclose may write out buffered bytes and fail, so its result also decides the commit.
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    std::error_code error;
    if (written && closed)
    {
        // Replaces an existing file in one step on both systems (rename(2);
        // MoveFileExW with MOVEFILE_REPLACE_EXISTING under Windows).
        std::filesystem::rename(PartialPath(target), target, error);
        if (!error)
        {
            return true;
        }
    }
    // Reached on every failing path, including a failed rename.
    std::filesystem::remove(PartialPath(target), error);
    return false;
}

void PartialFile::Abandon()
{
    if (file == nullptr)
    {
        return;
    }
    std::fclose(file);
    file = nullptr;
    std::error_code ignored;
    std::filesystem::remove(PartialPath(target), ignored);
}

bool WriteFileWhole(const std::filesystem::path& path, std::span<const std::byte> bytes)
{
    PartialFile file;
    if (!file.Open(path))
    {
        return false;
    }
    file.Write(bytes);
    return file.Commit();
}

} // namespace Marrowvane
