// Win32 binding: the executable's own path.
// Binds to: GetModuleFileNameW(nullptr), in UTF-16, with a buffer that grows
// until the whole path fits (paths past MAX_PATH included); falls back to the
// current directory when the call fails.
#include "platform/ExecutableDirectory.h"

#include <windows.h>

#include <string>

namespace Marrowvane
{

std::filesystem::path ExecutableDirectory()
{
    // The longest path Windows gives (\\?\ paths): 32,767 UTF-16 units.
    constexpr DWORD kLongestPath = 32'768;
    std::wstring self(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0)
        {
            return std::filesystem::current_path();
        }
        if (length < self.size())
        {
            self.resize(length);
            return std::filesystem::path(self).parent_path();
        }
        if (self.size() >= kLongestPath)
        {
            return std::filesystem::current_path();
        }
        self.resize(self.size() * 2);
    }
}

} // namespace Marrowvane
