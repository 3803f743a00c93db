#include "core/FileVersion.h"

namespace Marrowvane
{

void FileVersion::Take(const std::filesystem::path& path)
{
    taken = ReadFileStamp(path);
    pending = {};
    looksAway = 0;
}

FileLook FileVersion::Look(const std::filesystem::path& path)
{
    const FileStamp now = ReadFileStamp(path);
    if (!now.exists)
    {
        pending = {};
        // A file that was never there is not gone; one replaced by delete
        // and write is back by the next look.
        if (!taken.exists || looksAway > 1)
        {
            return FileLook::Same;
        }
        ++looksAway;
        return looksAway == 2 ? FileLook::Gone : FileLook::Same;
    }
    looksAway = 0;
    if (now == taken)
    {
        pending = {};
        return FileLook::Same;
    }
    if (now != pending)
    {
        pending = now;
        return FileLook::Same;
    }
    taken = now;
    pending = {};
    return FileLook::Changed;
}

} // namespace Marrowvane
