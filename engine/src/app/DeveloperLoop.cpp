/*
 * Wraps each frame with the developer tools: the file watch, the script runtime and the error
 * screen. BeforeFrame handles the screen's keys and a settled assembly change. AfterExchange turns
 * the host's reload answer, game error and state into the screen. AfterPresent logs the reload
 * time. Shared flags carry a reload through these calls: reloadRequested runs from BeforeFrame to
 * the next answer, and reloadDrawn runs from a Reloaded answer to AfterPresent, which measures
 * from changeSeenAt.
 */
#include "app/DeveloperLoop.h"

#include "app/AudioOutput.h"
#include "core/Log.h"
#include "platform/InputEvents.h"
#include "render/Renderer.h"
#include "script/ScriptRuntime.h"

#include <cstdio>

namespace Marrowvane
{
namespace
{

// Whether the frame's input holds a key press of code.
bool Pressed(std::uint32_t code)
{
    // Scans only the events gathered for this frame, so a key counts through a KeyDown event, not
    // by being held.
    for (const InputEvent& event : FrameInputEvents().Events())
    {
        if (event.kind == InputEventKind::KeyDown && static_cast<std::uint32_t>(event.code) == code)
        {
            return true;
        }
    }
    return false;
}

} // namespace

DeveloperLoop::DeveloperLoop(bool watching, bool counted) : watching(watching), counted(counted)
{
    screen.SetWatching(watching);
}

void DeveloperLoop::Watch(const std::filesystem::path& gameAssembly)
{
    if (watching)
    {
        watch.Watch(gameAssembly);
        LogInfo("Watching the game assembly: rebuild the game to reload its code.");
    }
}

bool DeveloperLoop::BeforeFrame(ScriptRuntime& runtime)
{
    // Esc and F5 act only while the error screen is shown; Esc is checked first, so both in one
    // frame end the run.
    if (screen.IsShown() && Pressed(kQuitKey))
    {
        return false;
    }
    if (screen.IsShown() && Pressed(kRestartKey))
    {
        Restart(runtime);
        return true;
    }
    // Without a settled change there is nothing more to do this frame.
    if (!watch.Poll(Clock::now()))
    {
        return true;
    }
    // Kept for AfterPresent, which measures the reload time from this poll.
    changeSeenAt = watch.ChangeSeenAt();
    // A host that can no longer answer cannot reload, so it is started again, and so picks up the
    // new assembly.
    if (!runtime.GetBridge().CanAnswer())
    {
        Restart(runtime);
        return true;
    }
    // Stays true until AfterExchange gets any answer, so only a reload asked for here is timed.
    reloadRequested = runtime.RequestReload();
    // cannotReloadReported is never reset, so the warning appears at most once per DeveloperLoop.
    if (!reloadRequested && !cannotReloadReported)
    {
        cannotReloadReported = true;
        LogWarn("The game assembly changed, but this script host cannot reload it; press F5 on the error "
                "screen or start the game again.");
    }
    return true;
}

void DeveloperLoop::Restart(ScriptRuntime& runtime)
{
    LogInfo("Restarting the script host: the game starts afresh.");
    // A successful restart clears the screen because the game starts afresh; a failed one shows
    // the host as ended.
    if (runtime.Restart())
    {
        screen.Clear();
    }
    else
    {
        screen.ShowHostEnded("It could not be started again; the console says why.");
    }
}

void DeveloperLoop::AfterExchange(ScriptRuntime& runtime)
{
    const ScriptBridge& bridge = runtime.GetBridge();
    // Kind::None means no reload answer this frame, and the request stays open.
    const ReloadAnswer answer = runtime.TakeReloadAnswer();
    if (answer.kind == ReloadAnswer::Kind::Reloaded)
    {
        screen.Clear();
        // Only a reload this loop asked for sets reloadDrawn, which makes AfterPresent log the
        // figure after this frame is shown.
        reloadDrawn = reloadRequested;
    }
    else if (answer.kind == ReloadAnswer::Kind::Failed)
    {
        LogError("Reload failed: " + answer.message + " The old code runs on.");
        screen.ShowReloadFailure(answer.message);
    }
    // Any answer, Reloaded or Failed, closes the request.
    if (answer.kind != ReloadAnswer::Kind::None)
    {
        reloadRequested = false;
    }
    // This comes after the reload answer, so a failed reload shown above is kept: ShowGameError
    // gives way to it.
    if (bridge.Frame().HasFrameGameError() && bridge.Frame().GetGameError())
    {
        screen.ShowGameError(*bridge.Frame().GetGameError());
    }
    if (counted)
    {
        return; // a --frames run ends when the host stops (Application)
    }
    // Without the cause check, a failed Restart's message would be replaced every frame by the
    // bridge's end reason.
    if (!bridge.CanAnswer())
    {
        if (screen.GetCause() != ErrorScreen::Cause::HostEnded)
        {
            screen.ShowHostEnded(bridge.GetEndReason());
        }
    }
    else if (!bridge.Frame().IsEndFrameReceived())
    {
        // The host can answer but this frame's end was not received.
        screen.ShowHostNotAnswering(bridge.Frame().FramesSent());
    }
    else
    {
        // Restores what was shown before a spell of not answering.
        screen.HostAnswered();
    }
}

void DeveloperLoop::Draw(Renderer& renderer, std::int32_t width, std::int32_t height) const
{
    if (screen.IsShown())
    {
        renderer.DrawCommands(screen.Draws(width, height));
    }
}

void DeveloperLoop::PollAssets(Renderer& renderer, AudioOutput& audio, ScriptRuntime& runtime)
{
    const Clock::time_point now = Clock::now();
    // Assets are checked at most once per kAssetPollInterval, and never while watching is off.
    if (!watching || now - lastAssetPoll < kAssetPollInterval)
    {
        return;
    }
    lastAssetPoll = now;
    // The renderer's reloaded fonts go to the runtime in the same step, before the frame that
    // draws them.
    runtime.SendFontsChanged(renderer.ReloadChangedAssets());
    audio.ReloadChangedSounds();
}

void DeveloperLoop::AfterPresent()
{
    if (!reloadDrawn)
    {
        return;
    }
    // Cleared first so each reload is logged once.
    reloadDrawn = false;
    const auto total = Clock::now() - changeSeenAt;
    const double milliseconds = std::chrono::duration<double, std::milli>(total).count();
    char figure[32];
    // %.0f rounds to whole milliseconds, e.g. 1234.6 ms is logged as 1235.
    std::snprintf(figure, sizeof figure, "%.0f", milliseconds);
    LogInfo(std::string("Reloaded the game's code: ") + figure +
            " ms from the new assembly on disk to the first frame drawn by it.");
}

} // namespace Marrowvane
