// POSIX binding: the command line. Arguments are bytes, passed on as they
// are (UTF-8 on any current system).
#include "platform/CommandLineArguments.h"

namespace Marrowvane
{

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; argv != nullptr && i < argc; ++i)
    {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return arguments;
}

} // namespace Marrowvane
