#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Marrowvane
{

// What happened to the keyboard, the mouse, the window and the game
// controllers during one frame, in order, as the window binding saw it. The
// held state stays in InputState; this is the record of edges that a host
// of the "input" and "gamepad" extensions gets (docs/protocol.md).
enum class InputEventKind : std::uint8_t
{
    KeyDown,     // code: virtual-key code
    KeyRepeat,   // code
    KeyUp,       // code
    ButtonDown,  // code: mouse button (0 left, 1 right, 2 middle); x, y: client pixels
    ButtonUp,    // code, x, y
    Wheel,       // wheelX, wheelY: notches, y positive away from the user
    Text,        // text: UTF-8 without control characters
    MouseEnter,  // nothing
    MouseLeave,  // nothing
    FocusGained, // nothing
    FocusLost,   // nothing
    Resize,      // x, y: the client area's new width and height in pixels
    PadAdded,    // pad: its id; text: its name
    PadRemoved,  // pad
    PadDown,     // pad; code: pad button (numbered as docs/protocol.md lists)
    PadUp,       // pad, code
};

struct InputEvent
{
    InputEventKind kind = InputEventKind::KeyDown;
    std::int32_t code = 0;
    std::int32_t pad = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float wheelX = 0.0f;
    float wheelY = 0.0f;
    // Text and PadAdded: the bytes in the record's text buffer (TextOf).
    std::uint32_t textStart = 0;
    std::uint32_t textSize = 0;
};

// The axes of one connected pad as the binding last read them: raw, no dead
// zone. Sticks -1..1 with x right and y down, triggers 0..1.
struct PadAxes
{
    std::int32_t pad = 0;
    float leftX = 0.0f;
    float leftY = 0.0f;
    float rightX = 0.0f;
    float rightY = 0.0f;
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
};

class InputEvents
{
public:
    // Events one frame keeps; later ones are dropped (with one warning per
    // record), so a flood cannot grow the frame without bound. Pads coming
    // and going are always kept: they are few, and a lost PAD_ADDED would
    // leave the host with a pad it never heard of.
    static constexpr std::size_t kMaxEventsPerFrame = 1024;

    // Reserves room for a frame, so that a frame allocates nothing.
    InputEvents();

    // Keys, mouse buttons and the window's events.
    void AddKey(InputEventKind kind, std::uint32_t code);
    void AddButton(InputEventKind kind, std::uint32_t button, std::int32_t x, std::int32_t y);
    void AddWheel(float x, float y);
    // Control characters (C0, DEL, C1) are removed; nothing is recorded
    // when nothing is left.
    void AddText(std::string_view utf8);
    void Add(InputEventKind kind); // MouseEnter, MouseLeave, FocusGained, FocusLost
    void AddResize(std::int32_t width, std::int32_t height);
    // Releases every key and mouse button held in InputState, recording
    // their KeyUp and ButtonUp (at the current mouse position), then records
    // FocusLost.
    void LoseFocus();

    // Game controllers. A pad that is added starts with its axes at rest and
    // stays in Pads() until it is removed.
    void AddPad(std::int32_t pad, std::string_view name); // name: control characters removed
    void RemovePad(std::int32_t pad);
    void AddPadButton(InputEventKind kind, std::int32_t pad, std::uint32_t button);
    // Ignored for a pad that was not added.
    void SetPadAxes(const PadAxes& axes);

    // Keyboard, mouse and window events, in order.
    std::span<const InputEvent> Events() const { return events; }
    // Pads added and removed, their buttons, in order.
    std::span<const InputEvent> PadEvents() const { return padEvents; }
    // The connected pads, in the order they were added.
    std::span<const PadAxes> Pads() const { return pads; }
    std::string_view TextOf(const InputEvent& event) const;

    // Forgets the frame's events; the connected pads stay.
    void ClearEvents();

private:
    bool HasRoom();
    void Push(std::vector<InputEvent>& list, const InputEvent& event);
    // Appends bytes to the text buffer without their control characters
    // and notes where they lie in event.
    void Store(InputEvent& event, std::string_view text);

    std::vector<InputEvent> events;
    std::vector<InputEvent> padEvents;
    std::vector<PadAxes> pads;
    std::string text;
    bool overflowReported = false;
};

// The record the window binding fills and the script bridge sends and
// clears, once a frame.
InputEvents& FrameInputEvents();

} // namespace Marrowvane
