// Win32 binding of the command line: the UTF-16 command line split as the C
// runtime splits it, in UTF-8.
//
// Binds to: GetCommandLineW, CommandLineToArgvW (shell32) and
// WideCharToMultiByte(CP_UTF8); an unpaired surrogate becomes U+FFFD.
// Falls back to argv (ANSI) when the command line cannot be split.
#include "platform/CommandLineArguments.h"

#include <windows.h>
#include <shellapi.h>

namespace Marrowvane
{
namespace
{

std::string Utf8FromWide(const wchar_t* text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
    {
        return {};
    }
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(bytes) - 1); // the terminating NUL
    return out;
}

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr && count == argc)
    {
        arguments.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            arguments.push_back(Utf8FromWide(wide[i]));
        }
    }
    else
    {
        for (int i = 0; i < argc; ++i)
        {
            arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
        }
    }
    if (wide != nullptr)
    {
        LocalFree(wide);
    }
    return arguments;
}

} // namespace Marrowvane
