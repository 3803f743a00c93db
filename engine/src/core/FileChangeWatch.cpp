/*
 * Reads a file's existence, write time and size without throwing, and polls them to find settled
 * changes. Poll looks at most once per kPollInterval. It reports a change only when the same new
 * stamp is seen on two polls in a row, and that stamp then becomes the known one.
 */
#include "core/FileChangeWatch.h"

#include <system_error>

namespace Marrowvane
{

FileStamp ReadFileStamp(const std::filesystem::path& path)
{
    std::error_code error;
    FileStamp stamp;
    stamp.writeTime = std::filesystem::last_write_time(path, error);
    if (error)
    {
        // Any error gives an empty stamp with exists false.
        return {};
    }
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
    {
        return {};
    }
    stamp.exists = true;
    return stamp;
}

void FileChangeWatch::Watch(const std::filesystem::path& watched)
{
    path = watched;
    known = ReadFileStamp(path);
    changing = false;
    watching = true;
    lastPoll = std::chrono::steady_clock::now();
}

bool FileChangeWatch::Poll(std::chrono::steady_clock::time_point now)
{
    if (!watching || now - lastPoll < kPollInterval)
    {
        return false;
    }
    lastPoll = now;
    const FileStamp stamp = ReadFileStamp(path);
    // A missing file keeps any change in progress, so a file briefly gone while being replaced
    // does not restart the wait. Going back to the known stamp cancels the change.
    if (stamp == known || !stamp.exists)
    {
        changing = stamp.exists ? false : changing;
        return false;
    }
    // For example, if one poll sees stamp B and the next sees C, C becomes the candidate while
    // seenAt keeps B's time. A third poll that still sees C reports the change.
    if (!changing || stamp != candidate)
    {
        if (!changing)
        {
            seenAt = now;
        }
        candidate = stamp;
        changing = true;
        return false;
    }
    known = stamp;
    changing = false;
    return true;
}

} // namespace Marrowvane
