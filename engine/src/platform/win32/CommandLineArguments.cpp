// Windows binding: the command line. main's argv is in the ANSI code page,
// which turns characters outside it into '?'; the UTF-16 command line
// (GetCommandLineW) is converted to UTF-8 and split by the C runtime's rules
// (platform/WindowsCommandLine.h).
#include "platform/CommandLineArguments.h"

#include "platform/WindowsCommandLine.h"

#include <windows.h>

#include <string_view>

namespace Marrowvane
{

namespace
{

std::string WideToUtf8(std::wstring_view text)
{
    if (text.empty())
    {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int count = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

} // namespace

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv)
{
    const wchar_t* commandLine = ::GetCommandLineW();
    if (commandLine != nullptr)
    {
        std::vector<std::string> arguments = SplitWindowsCommandLine(WideToUtf8(commandLine));
        // The same count as the C runtime's split, else the runtime's own.
        if (static_cast<int>(arguments.size()) == argc)
        {
            return arguments;
        }
    }
    std::vector<std::string> arguments;
    for (int i = 0; argv != nullptr && i < argc; ++i)
    {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return arguments;
}

} // namespace Marrowvane
