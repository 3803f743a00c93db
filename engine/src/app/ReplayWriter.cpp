/*
 * Turns one run's input into the text lines of a recording: a header line, then for each frame the
 * lines of both event lists, one line per pad's axes and a closing FRAME line, then an end line
 * carrying the frame count. Every function only appends to the caller's string and ends each line
 * with a newline, so the caller sets the order: the header once, one frame per step, the end once,
 * with a count it keeps in step with the frames written.
 */
#include "app/ReplayWriter.h"

#include "app/ReplayFormat.h"
#include "script/ProtocolNumbers.h"
#include "script/ScriptProtocol.h"

#include <array>
#include <charconv>
#include <span>
#include <string_view>

namespace Marrowvane
{

namespace
{

// Writes the indices of the entries that are true, split by commas, and nothing at all when none
// is set: entries true at 3 and 7 give "3,7".
template <std::size_t N>
void AppendHeld(std::string& text, const std::array<bool, N>& entries)
{
    // Keeps the comma off the front, so a comma only ever stands between two indices.
    bool first = true;
    for (std::size_t i = 0; i < N; ++i)
    {
        if (entries[i])
        {
            if (!first)
            {
                text += ',';
            }
            AppendDecimal(text, static_cast<std::int32_t>(i));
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
    // The shortest text that reads back to the same float: a replay must hand
    // the engine the very time steps and axes it had.
    for (const std::span<const InputEvent> list : {events.Events(), events.PadEvents()})
    {
        for (const InputEvent& event : list)
        {
            AppendInputEventLine(text, event, events.TextOf(event), FloatNotation::Shortest);
            text += '\n';
        }
    }
    for (const PadAxes& axes : events.Pads())
    {
        AppendPadLine(text, axes, FloatNotation::Shortest);
        text += '\n';
    }
    // The FRAME line comes after the frame's event and pad lines, so it closes the frame; its
    // fields, split by '|', are dt, the held keys, the mouse position as x,y and the held mouse
    // buttons.
    text += ProtocolTag::kFrame;
    AppendShortestNotation(text, dt);
    text += '|';
    AppendHeld(text, held.keys);
    text += '|';
    AppendDecimal(text, held.mouseX);
    text += ',';
    AppendDecimal(text, held.mouseY);
    text += '|';
    AppendHeld(text, held.mouseButtons);
    text += '\n';
}

void AppendReplayEnd(std::string& text, std::int64_t frames)
{
    text += ReplayFormat::kEnd;
    // Any int64 fits here: the longest, the most negative value, is a sign and 19 digits.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, frames);
    text.append(digits, result.ptr);
    text += '\n';
}

} // namespace Marrowvane
