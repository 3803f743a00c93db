// The engine's entry point: reads the command line and runs one Application.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/RunOptions.h"
#include "core/Log.h"
#include "platform/CommandLineArguments.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** systemArgv)
{
    using namespace Marrowvane;

    // The arguments in UTF-8 on every platform (Windows gives argv in its
    // ANSI code page), as a NUL-terminated argv of the same shape.
    std::vector<std::string> arguments = CommandLineArguments(argc, systemArgv);
    std::vector<char*> argvUtf8;
    for (std::string& argument : arguments)
    {
        argvUtf8.push_back(argument.data());
    }
    argvUtf8.push_back(nullptr);
    argc = static_cast<int>(arguments.size());
    char** argv = argvUtf8.data();

    const RunOptionsResult runOptions = ReadRunOptions(argc, argv);
    if (!runOptions.error.empty())
    {
        LogError(runOptions.error);
        return 1;
    }
    if (runOptions.options.printProject)
    {
        std::fputs(ProjectLine(runOptions.commandLine.projectPath).c_str(), stdout);
        return 0;
    }
    for (const std::string& warning : runOptions.warnings)
    {
        LogWarn(warning);
    }
    if (runOptions.options.help)
    {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }

    const CommandLine& commandLine = runOptions.commandLine;
    if (commandLine.preview)
    {
        WritePreviewLine(commandLine.projectPath);
    }

    std::int32_t exitCode = 1;
    try
    {
        // The Application is destroyed before the handler runs, so the
        // script host has been shut down by the time the error is logged.
        Application application(runOptions.options);
        exitCode = application.Run(commandLine.projectPath);
    }
    catch (const std::exception& error)
    {
        LogError(error.what());
        exitCode = 1;
    }
    catch (...)
    {
        LogError("The engine stopped on an unexpected error.");
        exitCode = 1;
    }
    return exitCode;
}
