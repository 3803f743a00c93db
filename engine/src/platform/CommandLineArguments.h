#pragma once

#include <string>
#include <vector>

namespace Marrowvane
{

// The program's arguments, its own name first, as UTF-8 text: what the
// engine reads paths and options from. On POSIX they are argv's bytes as
// given; on Windows, where argv is in the ANSI code page, they come from the
// UTF-16 command line, so that any path can be named. The binding lives in
// platform/<binding>/CommandLineArguments.cpp.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

} // namespace Marrowvane
