// The Windows command-line rules: any text splits without a fault, and any
// argument vector (the input cut at NUL bytes) comes back from its composed
// command line byte for byte, the program's double quotes aside.
#include "platform/WindowsCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Larger than the longest command line Windows takes (32,767 UTF-16 units).
constexpr std::size_t kMaxInputBytes = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Marrowvane;
    if (size > kMaxInputBytes)
    {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SplitWindowsCommandLine(text);

    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string_view::npos; start = end + 1)
    {
        arguments.emplace_back(text.substr(start, end - start));
    }
    arguments.emplace_back(text.substr(start));
    std::string program;
    for (const char byte : arguments[0])
    {
        if (byte != '"')
        {
            program += byte;
        }
    }
    arguments[0] = program;
    if (SplitWindowsCommandLine(ComposeWindowsCommandLine(arguments)) != arguments)
    {
        std::abort();
    }
    return 0;
}
