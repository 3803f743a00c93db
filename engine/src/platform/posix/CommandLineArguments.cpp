// POSIX binding of the command line: argv's bytes as given (UTF-8 on every
// system the engine runs on).
#include "platform/CommandLineArguments.h"

namespace Marrowvane
{

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    arguments.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 0);
    for (int i = 0; i < argc; ++i)
    {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return arguments;
}

} // namespace Marrowvane
