#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Marrowvane
{

// What the script runtime needs to start the script host.
struct ScriptHostConfig
{
    std::filesystem::path projectDirectory;
    std::filesystem::path gameAssemblyPath;
    std::filesystem::path scriptHostPath;
    std::string mainClass;
    std::string startScene;
    float fixedDeltaTime = 1.0f / 60.0f;
    float x = 0.0f;
    float y = 0.0f;
    // The project's own script host: its program and arguments, as
    // project.json's "scriptHost" gives them. Empty: the .NET script host,
    // dotnet with scriptHostPath.
    std::vector<std::string> command;
};

} // namespace Marrowvane
