#pragma once

#include "app/AudioOutput.h"
#include "app/DeveloperLoop.h"
#include "app/FrameClock.h"
#include "app/FrameLimiter.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/ProjectConfig.h"
#include "app/RunOptions.h"
#include "app/ScreenshotSchedule.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "script/ScriptRuntime.h"

#include <cstdint>
#include <filesystem>

namespace Marrowvane
{

// The one top-level object: loads the project, opens the window, starts the
// script host and runs one frame per loop iteration until the window closes.
class Application
{
public:
    // timeouts: the script host's waits; the engine's own unless a test
    // shortens them (waitForEveryAnswer is set from the options).
    explicit Application(RunOptions options = {}, ScriptBridgeTimeouts timeouts = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // 0 after the window was closed (or the --frames count was reached, or
    // the --replay recording ended);
    // 1 after a start-up failure (a close request during start-up too), a
    // lost display, a screenshot that could not be written (or whose frame
    // never came), a bad replay file, an input recording that could not be
    // written, or, in a run with --frames or --replay, a script host that can
    // no longer answer, or, in an unhurried run (RunOptions::Unhurried), one
    // that did not answer a frame within ScriptBridgeTimeouts::answerLimit.
    std::int32_t Run(const std::filesystem::path& projectPath);

    // For tests of a run in the test's own process.
    const Window& GetWindow() const { return window; }

private:
    // One frame; false, before drawing, when a run with --frames or
    // --replay must end because the script host can no longer answer, or an
    // unhurried run because it did not answer within the limit.
    bool RunFrame(const ProjectConfig& config);
    // The run is a test of the game: it ends on its own, and fails when the
    // script host can no longer answer.
    bool IsCountedRun() const { return options.frames.has_value() || replay.IsOpen(); }
    // Typed text on or off as the current script host agreed.
    void FollowHostTextInput();

    // Declared in construction order; destroyed in reverse, so the script
    // host stops first and the window goes last.
    Window window;
    Renderer renderer;
    FrameClock clock;
    SteadyFramePacer pacer;
    FrameLimiter limiter;
    AudioOutput audio;
    ScriptRuntime scriptRuntime;
    RunOptions options;
    // --record, --replay and --screenshot-at.
    InputRecorder recorder;
    InputReplay replay;
    ScreenshotSchedule screenshots;
    // Hot reload and the error screen.
    DeveloperLoop developerLoop;
    // The script host whose agreement set text input (a restart makes a new one).
    const ScriptBridge* textInputHost = nullptr;
};

} // namespace Marrowvane
