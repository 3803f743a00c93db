/*
 * Builds what is started as the script host: either dotnet with the script host assembly, or the
 * project's own command from project.json. Both forms end with the same seven arguments from
 * GameArguments. ProjectCommandLaunch decides from the program's spelling whether it is looked up
 * on PATH or joined to the project directory. ProjectCommandStartError applies the same test to
 * the finished launch, so its message matches how the program was looked up.
 * ComposeQuotedCommandLine turns an argument vector into one command-line string.
 */
#include "script/ScriptHostCommand.h"

#include "core/FileSystem.h"
#include "script/ProtocolNumbers.h"

#include <system_error>

namespace Marrowvane
{

namespace
{

// Whether the program is named with a folder (or a drive): it is then a file
// of its own, not a name for the PATH search.
bool HasFolder(const std::filesystem::path& program)
{
    // "./host" and "tools/host" have a parent path, "/usr/bin/python3" has a root directory, and a
    // Windows "C:host" has a root name; a bare "python3" has none of them.
    return program.has_parent_path() || program.has_root_name() || program.has_root_directory();
}

// A test that fails for another reason than absence counts as "there": the
// message then says the file could not be run, which is true.
bool MayExist(const std::filesystem::path& path)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // std::filesystem::exists reports false with error set when it cannot check the file; the
    // non-zero error_code converts to true here.
    return exists || error;
}

} // namespace

std::vector<std::string> GameArguments(const ScriptHostConfig& config)
{
    return {
        PathToUtf8(config.gameAssemblyPath),
        config.mainClass,
        PathToUtf8(config.projectDirectory),
        config.startScene,
        FormatFixedSixDecimals(config.fixedDeltaTime),
        FormatFixedSixDecimals(config.x),
        FormatFixedSixDecimals(config.y),
    };
}

std::vector<std::string> ScriptHostArguments(const std::filesystem::path& dotnetHost,
                                             const ScriptHostConfig& config)
{
    std::vector<std::string> arguments{PathToUtf8(dotnetHost), PathToUtf8(config.scriptHostPath)};
    for (std::string& argument : GameArguments(config))
    {
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

ScriptHostLaunch ProjectCommandLaunch(const ScriptHostConfig& config)
{
    ScriptHostLaunch launch;
    if (config.command.empty())
    {
        // With no command, program and arguments both stay empty.
        return launch;
    }
    launch.program = PathFromUtf8(config.command.front());
    if (HasFolder(launch.program))
    {
        try
        {
            // If this resolution throws, the plain join below is used instead, so a folder-named
            // program still ends up with a path the start error can report.
            launch.program = ResolvePath(config.projectDirectory, launch.program);
        }
        catch (const std::filesystem::filesystem_error&)
        {
            // operator/ drops the project directory when the right side is absolute: "/proj" /
            // "/usr/bin/python3" gives "/usr/bin/python3", while "/proj" / "./host" gives
            // "/proj/./host".
            launch.program = config.projectDirectory / launch.program;
        }
    }
    // Argument 0 is the resolved program text, not the command's first word as written.
    launch.arguments.push_back(PathToUtf8(launch.program));
    // begin() + 1 is in range because the empty command returned above.
    launch.arguments.insert(launch.arguments.end(), config.command.begin() + 1, config.command.end());
    for (std::string& argument : GameArguments(config))
    {
        launch.arguments.push_back(std::move(argument));
    }
    return launch;
}

std::string ProjectCommandStartError(const ScriptHostConfig& config, const ScriptHostLaunch& launch)
{
    const std::string start = "Could not start the script host \"" +
                              (config.command.empty() ? std::string() : config.command.front()) +
                              "\" that project.json's \"scriptHost\" names: ";
    // A bare name went to the PATH search, so there is no single file to report.
    if (!HasFolder(launch.program))
    {
        return start +
               "no program of that name on PATH could be run (one in the project folder is written \"./" +
               config.command.front() + "\").";
    }
    const std::string file = PathToUtf8(launch.program);
    // An existing file reaches the last message, as does one whose existence could not be checked.
    if (!MayExist(launch.program))
    {
        return start + file + " does not exist.";
    }
    return start + file +
           " could not be run: it is not a program this system can start, or it may not be executed.";
}

std::string ComposeQuotedCommandLine(const std::vector<std::string>& arguments)
{
    std::string command;
    for (const std::string& argument : arguments)
    {
        if (!command.empty())
        {
            command += ' ';
        }
        command += '"';
        command += argument;
        command += '"';
    }
    return command;
}

} // namespace Marrowvane
