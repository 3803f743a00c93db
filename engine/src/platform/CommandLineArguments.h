#pragma once

#include <string>
#include <vector>

namespace Marrowvane
{

// The engine's command-line arguments as UTF-8 text, the program first.
// Where the system hands main its arguments in a code page that cannot hold
// every name (Windows), they are read again from the system's UTF-16
// command line; elsewhere argv is taken as it is.
// The binding lives in platform/<binding>/CommandLineArguments.cpp.
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);

} // namespace Marrowvane
