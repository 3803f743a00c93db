#pragma once

#include "script/ScriptHostConfig.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Marrowvane
{

// What is started as the script host: the program and its argument vector
// (the program's own name first).
struct ScriptHostLaunch
{
    std::filesystem::path program;
    std::vector<std::string> arguments;
};

// The seven arguments every script host gets after its command, in order:
// the game assembly, the main class, the project directory, the start scene,
// then the fixed time step, x and y with six decimals ("0.016667",
// "0.000000"). Each is its text as it is: paths in their native form, names
// byte for byte.
std::vector<std::string> GameArguments(const ScriptHostConfig& config);

// The nine arguments the .NET script host is started with: dotnet, the
// script host assembly, then GameArguments. dotnet runs argument 2 and hands
// it arguments 3 to 9.
std::vector<std::string> ScriptHostArguments(const std::filesystem::path& dotnetHost,
                                             const ScriptHostConfig& config);

// The project's own script host (config.command not empty): its program, and
// as arguments the program, the command's arguments as written, then
// GameArguments. A program with a folder in it (./host, tools/host,
// /usr/bin/python3) is resolved against the project directory; a bare name
// (python3) stays as it is, for the PATH search of process creation.
ScriptHostLaunch ProjectCommandLaunch(const ScriptHostConfig& config);

// The one line that says the project's own script host could not be started.
std::string ProjectCommandStartError(const ScriptHostConfig& config, const ScriptHostLaunch& launch);

// The command-line text a Windows backend hands to process creation: every
// argument in double quotes, single blanks between them, nothing escaped and
// nothing before the first quote or after the last.
std::string ComposeQuotedCommandLine(const std::vector<std::string>& arguments);

} // namespace Marrowvane
