/*
 * Turns the process arguments into run options, the project location, warnings and at most one
 * error. Each argument is tried in a fixed order: the exact flags first, then the "--name="
 * prefixes of the value options, then any other "--" text as an unknown option, and anything else
 * as the project location. A value option written without "=" is caught before the prefix tests by
 * an exact match against kValueOptions. The first bad value stops the reading; after the loop the
 * replay and record paths are checked against each other and --fixed-dt is dropped under --replay.
 * Usage holds the help text for the same options.
 */
#include "app/RunOptions.h"

#include "core/FileSystem.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace Marrowvane
{

namespace
{

// Each prefix ends in "=", so a bare "--frames" never matches it and falls to the kValueOptions
// warning instead.
constexpr std::string_view kFramesPrefix = "--frames=";
// "--screenshot-at=120:a.png" does not start with "--screenshot=" because '-' differs from '=', so
// the two options cannot be confused; the same holds for "--record=" and "--record-audio=".
constexpr std::string_view kScreenshotPrefix = "--screenshot=";
constexpr std::string_view kFixedDtPrefix = "--fixed-dt=";
constexpr std::string_view kRecordAudioPrefix = "--record-audio=";
constexpr std::string_view kScreenshotAtPrefix = "--screenshot-at=";
constexpr std::string_view kRecordPrefix = "--record=";
constexpr std::string_view kReplayPrefix = "--replay=";

// The options that take a value after "=", with the value's name in the usage.
struct ValueOption
{
    std::string_view name;
    std::string_view valueName;
};
// The names carry no "=", and each must match a prefix above without it. They are matched only
// exactly, to spot a value option given as two arguments.
constexpr std::array<ValueOption, 7> kValueOptions{{
    {"--frames", "N"},
    {"--screenshot", "PATH"},
    {"--fixed-dt", "SECONDS"},
    {"--record-audio", "PATH"},
    {"--screenshot-at", "FRAME:PATH"},
    {"--record", "PATH"},
    {"--replay", "PATH"},
}};

// A largest accepted time step: anything longer is surely a typo, and
// keeping it finite keeps the script host's arithmetic finite.
constexpr float kMaxFixedDeltaTime = 3600.0f;

// True only when from_chars read the whole text without error: "10" passes, while "", " 10", "10x"
// and a number out of range fail. A leading '-' is read, so "-5" passes here and is refused by the
// callers' own range checks.
template <typename Number>
bool ParseWhole(std::string_view text, Number& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// A value option written with a blank ("--frames 10"): the next argument is
// read as the project location, so the warning says so.
std::string BlankInsteadOfEquals(const ValueOption& option, int next, int argc, const char* const* argv)
{
    // A following argument that starts with "--" is taken for another option, so "--frames
    // --headless" suggests "--frames=N" with the placeholder. "--frames 10" gives "--frames takes
    // its value after "=": write --frames=10", followed by the note that "10" is read as the
    // project directory, which the loop then really does.
    const bool hasValue =
        next < argc && argv[next] != nullptr && !std::string_view(argv[next]).starts_with("--");
    const std::string value = hasValue ? argv[next] : std::string(option.valueName);
    std::string warning = std::string(option.name) + " takes its value after \"=\": write " +
                          std::string(option.name) + "=" + value;
    if (hasValue)
    {
        warning += " (\"" + value + "\" is read as the project directory)";
    }
    return warning;
}

// "FRAME:PATH" of --screenshot-at: a frame of 1 or more, a colon, a path
// (which may hold colons of its own).
bool ParseFrameScreenshot(std::string_view value, FrameScreenshot& shot)
{
    // The first colon splits the value, so the frame holds none and the path may:
    // "120:out/a:b.png" gives frame 120 and path "out/a:b.png". "120:" (empty path), ":a.png"
    // (empty frame, which ParseWhole refuses) and "0:a.png" are all refused.
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon + 1 == value.size() ||
        !ParseWhole(value.substr(0, colon), shot.frame) || shot.frame < 1)
    {
        return false;
    }
    shot.path = std::filesystem::path(std::string(value.substr(colon + 1)));
    return true;
}

std::string Unknown(std::string_view argument)
{
    return "Unknown option ignored: " + std::string(argument) + " (--help lists the options)";
}

} // namespace

RunOptionsResult ReadRunOptions(int argc, const char* const* argv)
{
    RunOptionsResult result;
    RunOptions& options = result.options;
    CommandLine& commandLine = result.commandLine;
    // Element 0, the program, is skipped, and a null argv reads as no arguments.
    for (int i = 1; argv != nullptr && i < argc; ++i)
    {
        // A null element is passed over without a warning.
        if (argv[i] == nullptr)
        {
            continue;
        }
        const std::string_view argument = argv[i];
        // Only an exact match counts, so "--frames=10" finds nothing here and reaches its prefix
        // branch. The result is used only if no flag tested before it matches.
        const auto valueOption =
            std::find_if(kValueOptions.begin(), kValueOptions.end(),
                         [&](const ValueOption& option) { return argument == option.name; });
        if (argument == "--project" && i + 1 < argc)
        {
            // The value is the project location whatever it looks like, even "--preview".
            ++i;
            if (argv[i] != nullptr)
            {
                const std::filesystem::path value = PathFromUtf8(argv[i]);
                // A path whose last element is project.json names its directory:
                // "games/x/project.json" becomes "games/x". Any other path is kept as given.
                commandLine.projectPath = value.filename() == "project.json" ? value.parent_path() : value;
            }
        }
        else if (argument == "--project")
        {
            // Reached only when "--project" is the last argument.
            result.warnings.push_back("--project needs a path after it; it was ignored");
        }
        else if (argument == "--preview")
        {
            commandLine.preview = true;
        }
        else if (valueOption != kValueOptions.end())
        {
            result.warnings.push_back(BlankInsteadOfEquals(*valueOption, i + 1, argc, argv));
        }
        else if (argument == "--headless")
        {
            options.headless = true;
        }
        else if (argument == "--watch" || argument == "--no-watch")
        {
            // Both spellings set the one optional, so the last of them wins. Left unset, Watching
            // falls back to the window/headless default.
            options.watch = argument == "--watch";
        }
        else if (argument == "--help")
        {
            options.help = true;
        }
        else if (argument == "--pace")
        {
            options.pace = true;
        }
        else if (argument == "--print-project")
        {
            options.printProject = true;
        }
        else if (argument.starts_with(kFramesPrefix))
        {
            std::int64_t frames = 0;
            // Zero and negative counts are refused, so "--frames=0" is an error, not a run of no
            // frames.
            if (!ParseWhole(argument.substr(kFramesPrefix.size()), frames) || frames < 1)
            {
                result.error =
                    "--frames needs a whole number of frames of 1 or more: " + std::string(argument);
                // Reading stops at the first bad value: later arguments are not read, and the
                // warnings gathered so far stay in the result.
                return result;
            }
            options.frames = frames;
        }
        else if (argument.starts_with(kScreenshotPrefix))
        {
            const std::string_view path = argument.substr(kScreenshotPrefix.size());
            if (path.empty())
            {
                result.error = "--screenshot needs a file path: " + std::string(argument);
                return result;
            }
            options.screenshot = PathFromUtf8(path);
        }
        else if (argument.starts_with(kFixedDtPrefix))
        {
            float seconds = 0.0f;
            // from_chars also reads "inf", "nan" and "1e3", so isfinite rejects the first two and
            // the range check rejects the third. The bounds 0 and 3600 are both accepted.
            if (!ParseWhole(argument.substr(kFixedDtPrefix.size()), seconds) || !std::isfinite(seconds) ||
                seconds < 0.0f || seconds > kMaxFixedDeltaTime)
            {
                result.error =
                    "--fixed-dt needs a time step in seconds from 0 to 3600: " + std::string(argument);
                return result;
            }
            options.fixedDeltaTime = seconds;
        }
        else if (argument.starts_with(kRecordAudioPrefix))
        {
            const std::string_view path = argument.substr(kRecordAudioPrefix.size());
            if (path.empty())
            {
                result.error = "--record-audio needs a file path: " + std::string(argument);
                return result;
            }
            // --record-audio fills the field named recording, while --record below fills
            // inputRecording.
            options.recording = PathFromUtf8(path);
        }
        else if (argument.starts_with(kScreenshotAtPrefix))
        {
            FrameScreenshot shot;
            if (!ParseFrameScreenshot(argument.substr(kScreenshotAtPrefix.size()), shot))
            {
                result.error = "--screenshot-at needs a frame of 1 or more and a file path, as in "
                               "--screenshot-at=120:shot.png: " +
                               std::string(argument);
                return result;
            }
            // Kept in command-line order; ScreenshotSchedule sorts them by frame.
            options.screenshotsAt.push_back(shot);
        }
        else if (argument.starts_with(kRecordPrefix) || argument.starts_with(kReplayPrefix))
        {
            // The branch accepts both prefixes, so it tests again which one this argument has,
            // both to pick the field and to name the option in the error.
            const bool record = argument.starts_with(kRecordPrefix);
            const std::string_view path =
                argument.substr(record ? kRecordPrefix.size() : kReplayPrefix.size());
            if (path.empty())
            {
                result.error = std::string(record ? "--record" : "--replay") +
                               " needs a file path: " + std::string(argument);
                return result;
            }
            (record ? options.inputRecording : options.replay) = std::filesystem::path(std::string(path));
        }
        else if (argument.starts_with("--"))
        {
            // Unknown options only warn, and reading goes on.
            result.warnings.push_back(Unknown(argument));
        }
        else
        {
            // A bare argument replaces any earlier project setting, including one from --project.
            commandLine.projectPath = PathFromUtf8(argument);
        }
    }
    // Runs after the loop, so the two options may come in either order. std::filesystem::path
    // compares lexically, so "a.rec" and "./a.rec" count as different files.
    if (options.replay && options.inputRecording && *options.replay == *options.inputRecording)
    {
        result.error = "--record and --replay name the same file: " + options.replay->string();
        return result;
    }
    // Done after the loop so that the order of --fixed-dt and --replay does not matter. Resetting
    // the value also keeps a non-headless replay from being treated as a --fixed-dt run anywhere
    // the option is read.
    if (options.replay && options.fixedDeltaTime)
    {
        result.warnings.push_back(
            "--fixed-dt is ignored with --replay: the time steps come from the recording");
        options.fixedDeltaTime.reset();
    }
    return result;
}

// The option lines mirror the branches of ReadRunOptions, and nothing ties the two together, so an
// option added there needs its line added here.
std::string Usage()
{
    return "Usage: marrowvane [options] [project directory]\n"
           "\n"
           "Runs the game in the project directory (default samples/BasicGame).\n"
           "\n"
           "Options:\n"
           "  --project PATH        the project directory, or the path of its project.json\n"
           "  --preview             announce preview mode\n"
           "  --headless            run without a display (SDL's offscreen video driver)\n"
           "  --frames=N            end the run after N frames, as if the window was closed\n"
           "  --screenshot=PATH     write the last presented frame to PATH as a PNG\n"
           "  --fixed-dt=SECONDS    use this time step for every frame instead of the measured one\n"
           "  --record-audio=PATH   write the mixed sound to PATH as a WAV file (48 kHz stereo)\n"
           "  --screenshot-at=FRAME:PATH\n"
           "                        write frame FRAME (1 is the first) to PATH as a PNG; may be\n"
           "                        given several times\n"
           "  --record=PATH         write every frame's time step and input to PATH\n"
           "  --replay=PATH         play a recording back instead of the keyboard, mouse and pads;\n"
           "                        the run ends with it (exit code 0)\n"
           "  --watch               reload the game's code and assets when they change on disk\n"
           "                        (the default in a window; headless runs need it)\n"
           "  --no-watch            do not watch for changes\n"
           "  --pace                hold targetFps also in a --replay run or a headless\n"
           "                        --fixed-dt run (these run as fast as they can otherwise)\n"
           "  --print-project       print the project directory the engine would run and end\n"
           "                        (exit code 0; no window, no script host)\n"
           "  --help                print this text\n"
           "\n"
           "Exit codes:\n"
           "  0  the window was closed, the game quit, the --frames count was reached, or the\n"
           "     --replay recording ended\n"
           "  1  a bad option value, a start-up failure, a lost display, a screenshot that\n"
           "     could not be written (or whose frame never came), a bad replay file, a\n"
           "     script host that ended during a --frames or --replay run, or one that did\n"
           "     not answer a frame within 30 s in a --replay or headless --fixed-dt run\n"
           "\n"
           "project.json keys (default in brackets):\n"
           "  mainClass           the game's main class, namespace included (required)\n"
           "  mainAssembly        the game's .dll, relative to the project directory\n"
           "                      (required without scriptHost)\n"
           "  name                the name the console shows [the project directory's name]\n"
           "  startScene          the scene the game starts in [\"\": the game picks]\n"
           "  title               the window title [\"Marrowvane\"]\n"
           "  width, height       the window size in pixels [1280, 720]\n"
           "  backgroundColor     \"#rrggbb\", drawn under everything [\"#12141a\"]\n"
           "  pixelPerfect        round positions to whole pixels [true]\n"
           "  targetFps           the frame rate the limiter holds, 0 for no limit [240]\n"
           "  enableFrameLimiter  hold targetFps [true]\n"
           "  maxDeltaTime        the longest time step in seconds [0.05]\n"
           "  fixedPhysicsFps     FixedUpdate calls per second [60]\n"
           "  fixedDeltaTime      FixedUpdate's step in seconds, read only when\n"
           "                      fixedPhysicsFps is 0 [0.0166667]\n"
           "  x, y                the camera's first top-left world point [0, 0]\n"
           "  scriptHost          [\"program\", \"argument\", ...]: a script host of the project's\n"
           "                      own, in place of the .NET one (docs/protocol.md) [none]\n"
           "The script host checks the file at start and warns once per problem.\n";
}

} // namespace Marrowvane
