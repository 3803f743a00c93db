#pragma once

#include "app/CommandLine.h"
#include "app/FrameScreenshot.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Marrowvane
{

// Options beyond the project location, each a single "--name" or
// "--name=value" argument so that every other argument keeps its meaning.
struct RunOptions
{
    bool headless = false;                               // --headless: SDL's offscreen video driver
    std::optional<std::int64_t> frames;                  // --frames=N: end after the N-th frame
    std::optional<std::filesystem::path> screenshot;     // --screenshot=PATH: PNG of the last frame
    std::optional<float> fixedDeltaTime;                 // --fixed-dt=SECONDS: every frame's time step
    std::optional<std::filesystem::path> recording;      // --record-audio=PATH: the mixed sound as a WAV file
    std::vector<FrameScreenshot> screenshotsAt;          // --screenshot-at=FRAME:PATH, any number of times
    std::optional<std::filesystem::path> inputRecording; // --record=PATH: every frame's time step and input
    std::optional<std::filesystem::path> replay; // --replay=PATH: input and time steps from a recording
    std::optional<bool> watch;                   // --watch, --no-watch: hot reload (default: in a window)
    bool pace = false;                           // --pace: hold targetFps also in an unhurried run
    bool help = false;                           // --help
    bool printProject = false;                   // --print-project: print the project and end

    // Whether the game assembly and the assets are watched for changes.
    bool Watching() const { return watch.value_or(!headless); }
    // A run with no real-time duty, whose pictures must not depend on the
    // machine's load: a replay, or a headless run with --fixed-dt. Every
    // answer of the script host is waited for, and frames follow each other
    // unpaced unless --pace is given.
    bool Unhurried() const { return replay.has_value() || (headless && fixedDeltaTime.has_value()); }
};

struct RunOptionsResult
{
    CommandLine commandLine; // the project location and --preview
    RunOptions options;
    std::string error;                 // one line naming the bad argument; empty when all is well
    std::vector<std::string> warnings; // one line per argument that is ignored
};

// Reads the whole command line, the one reader of the process arguments
// (element 0, the program, is skipped; argv may be null, as may an element):
//   --project <dir>              the project directory
//   --project <dir>/project.json the same project, named by its file
//   --preview                    preview mode (only announced on the console)
//   <dir>                        any argument not starting with "--"
//   --<option>, --<option>=value the run options above
// Comparisons are exact and case-sensitive; the last project setting wins.
// An unknown "--" option, a value option written with a blank instead of "="
// (whose value then reads as the project) and a "--project" with nothing
// after it each give one warning and are ignored. The first bad option value
// is the error, and the reading stops there.
RunOptionsResult ReadRunOptions(int argc, const char* const* argv);

// The text --help prints: the options, the exit codes and the project.json keys.
std::string Usage();

} // namespace Marrowvane
