/*
 * Keeps one frame's input record. Keyboard, mouse and window events go to one list and pad events
 * to another, while the UTF-8 bytes of Text and PadAdded events sit in one shared text buffer that
 * each event indexes by start and size. Both lists share the one cap checked by HasRoom; AddPad
 * and RemovePad skip that check but still count toward it. LoseFocus reads and writes the
 * process-wide InputState to release what is held. ClearEvents empties the lists and the text once
 * a frame, and leaves the connected pads and the overflow flag as they are.
 */
#include "platform/InputEvents.h"

#include "core/Log.h"
#include "platform/InputState.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace Marrowvane
{

namespace
{

// SDL's text events carry at most 31 bytes; room for a frame full of them.
constexpr std::size_t kTextBytesReserved = InputEvents::kMaxEventsPerFrame * 32;

// How many bytes of a UTF-8 control character start at text[0]: C0 and DEL
// take one, C1 (U+0080..U+009F, C2 80..C2 9F) two; 0 for anything else.
std::size_t ControlCharacterLength(std::string_view text)
{
    // Callers pass a non-empty view: Store calls this only with at below the text's size.
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x20 || first == 0x7F)
    {
        return 1;
    }
    // A C1 character needs both bytes, so a lone 0xC2 at the end, or one followed by 0xA0 or above
    // (C2 A9), is kept as ordinary text.
    if (first == 0xC2 && text.size() > 1 && static_cast<unsigned char>(text[1]) < 0xA0 &&
        static_cast<unsigned char>(text[1]) >= 0x80)
    {
        return 2;
    }
    return 0;
}

} // namespace

InputEvents::InputEvents()
{
    events.reserve(kMaxEventsPerFrame);
    padEvents.reserve(kMaxEventsPerFrame);
    text.reserve(kTextBytesReserved);
}

void InputEvents::AddKey(InputEventKind kind, std::uint32_t code)
{
    Push(events, InputEvent{.kind = kind, .code = static_cast<std::int32_t>(code)});
}

void InputEvents::AddButton(InputEventKind kind, std::uint32_t button, std::int32_t x, std::int32_t y)
{
    Push(events, InputEvent{.kind = kind, .code = static_cast<std::int32_t>(button), .x = x, .y = y});
}

void InputEvents::AddWheel(float x, float y)
{
    Push(events, InputEvent{.kind = InputEventKind::Wheel, .wheelX = x, .wheelY = y});
}

void InputEvents::AddText(std::string_view utf8)
{
    // Room is checked before Store, so a text event dropped for lack of room leaves no bytes
    // behind in the buffer.
    if (!HasRoom())
    {
        return;
    }
    InputEvent event{.kind = InputEventKind::Text};
    Store(event, utf8);
    // A text of nothing but control characters, such as "\r", stores zero bytes and records no
    // event; room was already checked, so push_back is used directly.
    if (event.textSize > 0)
    {
        events.push_back(event);
    }
}

void InputEvents::Add(InputEventKind kind)
{
    Push(events, InputEvent{.kind = kind});
}

void InputEvents::AddResize(std::int32_t width, std::int32_t height)
{
    Push(events, InputEvent{.kind = InputEventKind::Resize, .x = width, .y = height});
}

void InputEvents::LoseFocus()
{
    // Walks every key code and button index of InputState, so the KeyUp events come out in
    // ascending code order; each state is cleared before its event is recorded.
    for (std::uint32_t code = 0; code < std::tuple_size_v<decltype(InputState::keys)>; ++code)
    {
        if (IsKeyDown(code))
        {
            SetKeyState(code, false);
            AddKey(InputEventKind::KeyUp, code);
        }
    }
    for (std::uint32_t button = 0; button < std::tuple_size_v<decltype(InputState::mouseButtons)>; ++button)
    {
        if (IsMouseButtonDown(button))
        {
            SetMouseButtonState(button, false);
            AddButton(InputEventKind::ButtonUp, button, GetMouseX(), GetMouseY());
        }
    }
    // Recorded after every release. Like the releases, it goes through Push and shares the frame's
    // cap.
    Add(InputEventKind::FocusLost);
}

void InputEvents::AddPad(std::int32_t pad, std::string_view name)
{
    InputEvent event{.kind = InputEventKind::PadAdded, .pad = pad};
    Store(event, name);
    // Pushed directly rather than through Push, so that it is never dropped, although it still
    // counts toward HasRoom for the events that follow.
    padEvents.push_back(event);
    pads.push_back(PadAxes{.pad = pad});
}

void InputEvents::RemovePad(std::int32_t pad)
{
    padEvents.push_back(InputEvent{.kind = InputEventKind::PadRemoved, .pad = pad});
    // Removes every entry with that id, and does nothing to Pads() when the id was never added.
    std::erase_if(pads, [pad](const PadAxes& axes) { return axes.pad == pad; });
}

void InputEvents::AddPadButton(InputEventKind kind, std::int32_t pad, std::uint32_t button)
{
    // Pad buttons go through Push, so unlike pads coming and going they can be dropped.
    Push(padEvents, InputEvent{.kind = kind, .code = static_cast<std::int32_t>(button), .pad = pad});
}

void InputEvents::SetPadAxes(const PadAxes& axes)
{
    const auto known = std::find_if(pads.begin(), pads.end(),
                                    [&axes](const PadAxes& connected) { return connected.pad == axes.pad; });
    if (known != pads.end())
    {
        *known = axes;
    }
}

std::string_view InputEvents::TextOf(const InputEvent& event) const
{
    // Valid only for an event of the current frame, because ClearEvents empties the buffer that
    // these offsets point into.
    return std::string_view(text).substr(event.textStart, event.textSize);
}

void InputEvents::ClearEvents()
{
    events.clear();
    padEvents.clear();
    text.clear();
}

bool InputEvents::HasRoom()
{
    // Both lists count together: 1000 key events plus 24 pad events fill the 1024.
    if (events.size() + padEvents.size() < kMaxEventsPerFrame)
    {
        return true;
    }
    if (!overflowReported)
    {
        LogWarn("More than " + std::to_string(kMaxEventsPerFrame) +
                " input events in one frame; the rest of that frame's events were dropped.");
        // Nothing shown here clears this flag, ClearEvents included.
        overflowReported = true;
    }
    return false;
}

void InputEvents::Push(std::vector<InputEvent>& list, const InputEvent& event)
{
    if (HasRoom())
    {
        list.push_back(event);
    }
}

void InputEvents::Store(InputEvent& event, std::string_view bytes)
{
    // A line end inside would end the line on the wire too. Taking a control
    // character out can join the bytes around it into another one ("\xC2",
    // NUL, "\x80" becomes U+0080), so the text is cleaned in place until
    // nothing more goes: a stored text stored again stays the same.
    const std::size_t start = text.size();
    // The bytes are appended first and cleaned in place from start, so bytes stored by earlier
    // events are never touched.
    text += bytes;
    // For C2, 00, 80, the first pass drops the 00 and leaves C2 80. The second pass drops that
    // pair, and the third finds nothing and ends the loop.
    for (bool removed = true; removed;)
    {
        removed = false;
        std::size_t kept = start;
        for (std::size_t at = start; at < text.size();)
        {
            const std::size_t control = ControlCharacterLength(std::string_view(text).substr(at));
            if (control == 0)
            {
                // kept never passes at, so each byte is read before its slot can be overwritten.
                text[kept++] = text[at];
            }
            removed = removed || control != 0;
            // A kept byte advances by one; a control character is skipped over its whole length,
            // one or two bytes.
            at += std::max<std::size_t>(control, 1);
        }
        text.resize(kept);
    }
    // The offsets are stored in 32 bits.
    event.textStart = static_cast<std::uint32_t>(start);
    event.textSize = static_cast<std::uint32_t>(text.size() - start);
}

InputEvents& FrameInputEvents()
{
    // A function-local static, constructed on the first call.
    static InputEvents record;
    return record;
}

} // namespace Marrowvane
