#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace Marrowvane
{

// What tells one version of a file from the next: whether it exists, when it
// was last written and its size.
struct FileStamp
{
    bool exists = false;
    std::filesystem::file_time_type writeTime{};
    std::uintmax_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path now; a file that cannot be read has none
// (exists false). Never throws.
FileStamp ReadFileStamp(const std::filesystem::path& path);

// Watches one file for changes by polling its stamp, which works on every
// platform and every file system (inotify and ReadDirectoryChangesW miss
// files replaced by rename on some). A change is reported once the new
// stamp has held for one poll interval, so a file a build is still writing
// is waited for; a file that is gone is waited for too.
class FileChangeWatch
{
public:
    static constexpr std::chrono::milliseconds kPollInterval{50};

    // Starts watching path; its stamp now is the known one.
    void Watch(const std::filesystem::path& path);
    // Looks at the file when kPollInterval has passed since the last look;
    // true once for each change that has settled, which becomes the known
    // stamp.
    bool Poll(std::chrono::steady_clock::time_point now);
    // When the last settled change was first seen (at most one poll
    // interval after it happened). A build may copy a file with its old
    // time stamp, so the stamp does not tell.
    std::chrono::steady_clock::time_point ChangeSeenAt() const { return seenAt; }
    bool IsWatching() const { return watching; }

private:
    std::filesystem::path path;
    FileStamp known;
    FileStamp candidate;
    bool changing = false;
    bool watching = false;
    std::chrono::steady_clock::time_point lastPoll{};
    std::chrono::steady_clock::time_point seenAt{};
};

} // namespace Marrowvane
