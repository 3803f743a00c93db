#include "script/ScriptHostCommand.h"

#include "core/FileSystem.h"
#include "script/ProtocolNumbers.h"

namespace Marrowvane
{

std::vector<std::string> ScriptHostArguments(const std::filesystem::path& dotnetHost,
                                             const ScriptHostConfig& config)
{
    return {
        PathToUtf8(dotnetHost),
        PathToUtf8(config.scriptHostPath),
        PathToUtf8(config.gameAssemblyPath),
        config.mainClass,
        PathToUtf8(config.projectDirectory),
        config.startScene,
        FormatFixedSixDecimals(config.fixedDeltaTime),
        FormatFixedSixDecimals(config.x),
        FormatFixedSixDecimals(config.y),
    };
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
