#include "core/FileVersion.h"

namespace Marrowvane
{

void FileVersion::Take(const std::filesystem::path& path)
{
    taken = ReadFileStamp(path);
    pending = {};
}

bool FileVersion::Changed(const std::filesystem::path& path)
{
    const FileStamp now = ReadFileStamp(path);
    if (!now.exists || now == taken)
    {
        pending = {};
        return false;
    }
    if (now != pending)
    {
        pending = now;
        return false;
    }
    taken = now;
    pending = {};
    return true;
}

} // namespace Marrowvane
