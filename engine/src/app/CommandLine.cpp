/*
 * Builds the console lines for preview mode and for --print-project. Only WritePreviewLine writes
 * anything, straight to standard output with a flush.
 */
#include "app/CommandLine.h"

#include "core/FileSystem.h"

#include <cstdio>

namespace Marrowvane
{

std::string PreviewLine(const std::filesystem::path& projectPath)
{
    return "[Info] Preview mode enabled for project: " + PathToUtf8(projectPath) + "\n";
}

std::string ProjectLine(const std::filesystem::path& projectPath)
{
    // An empty path prints as "." rather than as an empty line.
    return (projectPath.empty() ? std::string(".") : PathToUtf8(projectPath)) + "\n";
}

void WritePreviewLine(const std::filesystem::path& projectPath)
{
    const std::string line = PreviewLine(projectPath);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace Marrowvane
