#pragma once

#include <filesystem>
#include <string>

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
};

} // namespace Marrowvane
