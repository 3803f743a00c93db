#pragma once

#include <filesystem>
#include <string>

namespace Marrowvane
{

// The project the command line names and whether it asks for preview mode
// (read with the other options by ReadRunOptions, app/RunOptions.h). The
// project path stays as written: it is neither checked nor resolved here (the
// project loader does that).
struct CommandLine
{
    std::filesystem::path projectPath{"samples/BasicGame"};
    bool preview = false;
};

// The console line that announces preview mode, line end included.
std::string PreviewLine(const std::filesystem::path& projectPath);

// Writes PreviewLine straight to standard output and flushes it.
void WritePreviewLine(const std::filesystem::path& projectPath);

// What --print-project prints: the project directory the engine would run,
// as the command line names it ("." for an empty one), line end included.
std::string ProjectLine(const std::filesystem::path& projectPath);

} // namespace Marrowvane
