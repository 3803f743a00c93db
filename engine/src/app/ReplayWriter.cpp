#include "app/ReplayWriter.h"

#include "app/ReplayFormat.h"
#include "script/ScriptProtocol.h"

#include <array>
#include <charconv>
#include <span>
#include <string_view>

namespace Marrowvane
{

namespace
{

// The shortest text that reads back to the same float: a replay must hand
// the engine the very time steps and axes it had.
void AppendField(std::string& text, float value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

void AppendField(std::string& text, std::int32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

void AppendField(std::string& text, std::string_view value)
{
    text += value;
}

// A line: the tag (which ends in '|'), the fields joined by '|', LF.
template <typename First, typename... Rest>
void AppendLine(std::string& text, std::string_view tag, const First& first, const Rest&... rest)
{
    text += tag;
    AppendField(text, first);
    ((text += '|', AppendField(text, rest)), ...);
    text += '\n';
}

void AppendBare(std::string& text, std::string_view tag)
{
    text += tag;
    text += '\n';
}

void AppendEvent(std::string& text, const InputEvent& event, std::string_view eventText)
{
    using namespace ProtocolTag;
    switch (event.kind)
    {
    case InputEventKind::KeyDown: AppendLine(text, kKeyDown, event.code); break;
    case InputEventKind::KeyRepeat: AppendLine(text, kKeyRepeat, event.code); break;
    case InputEventKind::KeyUp: AppendLine(text, kKeyUp, event.code); break;
    case InputEventKind::ButtonDown: AppendLine(text, kButtonDown, event.code, event.x, event.y); break;
    case InputEventKind::ButtonUp: AppendLine(text, kButtonUp, event.code, event.x, event.y); break;
    case InputEventKind::Wheel: AppendLine(text, kWheel, event.wheelX, event.wheelY); break;
    case InputEventKind::Text: AppendLine(text, kText, eventText); break;
    case InputEventKind::MouseEnter: AppendBare(text, kMouseEnter); break;
    case InputEventKind::MouseLeave: AppendBare(text, kMouseLeave); break;
    case InputEventKind::FocusGained: AppendBare(text, kFocusGained); break;
    case InputEventKind::FocusLost: AppendBare(text, kFocusLost); break;
    case InputEventKind::Resize: AppendLine(text, kResize, event.x, event.y); break;
    case InputEventKind::PadAdded: AppendLine(text, kPadAdded, event.pad, eventText); break;
    case InputEventKind::PadRemoved: AppendLine(text, kPadRemoved, event.pad); break;
    case InputEventKind::PadDown: AppendLine(text, kPadDown, event.pad, event.code); break;
    case InputEventKind::PadUp: AppendLine(text, kPadUp, event.pad, event.code); break;
    }
}

template <std::size_t N>
void AppendHeld(std::string& text, const std::array<bool, N>& entries)
{
    bool first = true;
    for (std::size_t i = 0; i < N; ++i)
    {
        if (entries[i])
        {
            if (!first)
            {
                text += ',';
            }
            AppendField(text, static_cast<std::int32_t>(i));
            first = false;
        }
    }
}

} // namespace

void AppendReplayHeader(std::string& text)
{
    text += ReplayFormat::kHeader;
    text += '\n';
}

void AppendReplayFrame(std::string& text, float dt, const InputState& held, const InputEvents& events)
{
    for (const std::span<const InputEvent> list : {events.Events(), events.PadEvents()})
    {
        for (const InputEvent& event : list)
        {
            AppendEvent(text, event, events.TextOf(event));
        }
    }
    for (const PadAxes& axes : events.Pads())
    {
        AppendLine(text, ProtocolTag::kPad, axes.pad, axes.leftX, axes.leftY, axes.rightX, axes.rightY,
                   axes.leftTrigger, axes.rightTrigger);
    }
    text += ProtocolTag::kFrame;
    AppendField(text, dt);
    text += '|';
    AppendHeld(text, held.keys);
    text += '|';
    AppendField(text, held.mouseX);
    text += ',';
    AppendField(text, held.mouseY);
    text += '|';
    AppendHeld(text, held.mouseButtons);
    text += '\n';
}

void AppendReplayEnd(std::string& text, std::int64_t frames)
{
    text += ReplayFormat::kEnd;
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, frames);
    text.append(digits, result.ptr);
    text += '\n';
}

} // namespace Marrowvane
