#pragma once

#include "render/FrameSnapshot.h"
#include "script/GameError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Marrowvane
{

// The error screen: a panel across the top of the window, over the game's
// last frame, drawn with the engine's own text (the built-in font). It says
// what went wrong, where in the game's code, how often, and what to do:
// rebuild to reload, F5 to restart the game, Esc to quit.
//
// Game errors and a failed reload stay until a reload or a restart succeeds
// (Clear). A script host that does not answer a frame is shown while it does
// not; one that ended until it is started again.
class ErrorScreen
{
public:
    enum class Cause : std::uint8_t
    {
        None,
        GameError,        // game code threw (GAME_ERROR)
        ReloadFailed,     // the new code could not be loaded; the old runs on
        HostEnded,        // the script host ended or closed its output
        HostNotAnswering, // the script host did not answer this frame
    };

    // Text longer than this is cut (with "...") before it is wrapped.
    static constexpr std::size_t kMaxMessageBytes = 600;
    // Text sizes in pixels.
    static constexpr float kTitleSize = 20.0f;
    static constexpr float kTextSize = 15.0f;
    // The panel's colour, opaque, so that drawing it again over a kept frame
    // gives the same pixels.
    static constexpr std::uint32_t kPanelColor = 0xFF2A1016u;
    static constexpr std::uint32_t kEdgeColor = 0xFFE04040u;

    // Whether rebuilding reloads the game (watching is on); changes the advice.
    void SetWatching(bool on) { watching = on; }

    void ShowGameError(const GameError& error);
    void ShowReloadFailure(const std::string& message);
    void ShowHostEnded(const std::string& reason);
    void ShowHostNotAnswering(std::int64_t frame);
    // The host answered again: a not-answering screen goes back to what was
    // shown before it.
    void HostAnswered();
    // A reload or restart succeeded.
    void Clear();

    Cause GetCause() const { return cause; }
    bool IsShown() const { return cause != Cause::None; }
    // The game draws nothing new: the screen goes over the last frame.
    bool CoversHostFault() const { return cause == Cause::HostEnded || cause == Cause::HostNotAnswering; }

    // The lines the screen shows, in order: title, message, place, count,
    // advice (the ones that apply).
    std::vector<std::string> Lines() const;
    // The panel and its text for a window of width by height pixels, in
    // screen space; empty when nothing is shown.
    std::vector<DrawCommand> Draws(std::int32_t width, std::int32_t height) const;

private:
    std::string Title() const;
    std::string Advice() const;

    Cause cause = Cause::None;
    Cause beforeNotAnswering = Cause::None;
    bool watching = false;
    std::string message;
    std::string place;
    std::int32_t count = 0;
};

} // namespace Marrowvane
