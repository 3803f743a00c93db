/*
 * Turns an input recording held in memory into ReplayFrame values, one frame per call to
 * ReplayReader::Next. The reader keeps a cursor over the unread text, a count of physical lines,
 * the number of frames read, and the first error. The header is checked lazily on the first Next.
 * Each Next then gathers event lines into the frame until a FRAME line, which supplies the time
 * step and held state. The END line, any error or the end of the text makes Next return false.
 * CheckReplay runs a reader to the end and returns only its error text, which is empty when the
 * whole file is right.
 */
#include "app/ReplayReader.h"

#include "app/ReplayFormat.h"
#include "script/ScriptProtocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>

namespace Marrowvane
{

namespace
{

// What a line carries after its tag; each shape is read by one case below.
enum class Shape : std::uint8_t
{
    Bare,      // nothing
    Key,       // key
    Button,    // button|x|y
    Wheel,     // dx|dy
    Text,      // text (rest of line)
    Resize,    // width|height
    // The order is relied on: Next sends every shape from PadAdded onward to ReadPadEvent and the
    // rest to ReadEvent, so a new pad shape must stay after PadAdded.
    PadAdded,  // id|name (rest of line)
    PadId,     // id
    PadButton, // id|button
    PadAxes,   // id|lx|ly|rx|ry|lt|rt
};

struct LineForm
{
    // Next compares the whole tag, bar included, so a line whose fields are present or absent
    // against its form, such as "MOUSE_ENTER|1", matches no form and is reported as an unknown
    // line.
    std::string_view tag; // with its '|' when fields follow
    InputEventKind kind;
    Shape shape;
    std::string_view usage; // for the error message
};

// Searched front to back for each event line; usage is quoted in the error when a line's fields
// are wrong.
constexpr std::array<LineForm, 17> kForms{{
    {ProtocolTag::kKeyDown, InputEventKind::KeyDown, Shape::Key, "KEY_DOWN|key (key 0 to 255)"},
    {ProtocolTag::kKeyRepeat, InputEventKind::KeyRepeat, Shape::Key, "KEY_REPEAT|key (key 0 to 255)"},
    {ProtocolTag::kKeyUp, InputEventKind::KeyUp, Shape::Key, "KEY_UP|key (key 0 to 255)"},
    {ProtocolTag::kButtonDown, InputEventKind::ButtonDown, Shape::Button,
     "BUTTON_DOWN|button|x|y (button 0 to 7)"},
    {ProtocolTag::kButtonUp, InputEventKind::ButtonUp, Shape::Button, "BUTTON_UP|button|x|y (button 0 to 7)"},
    {ProtocolTag::kWheel, InputEventKind::Wheel, Shape::Wheel, "WHEEL|dx|dy"},
    {ProtocolTag::kText, InputEventKind::Text, Shape::Text, "TEXT|text"},
    {ProtocolTag::kMouseEnter, InputEventKind::MouseEnter, Shape::Bare, "MOUSE_ENTER"},
    {ProtocolTag::kMouseLeave, InputEventKind::MouseLeave, Shape::Bare, "MOUSE_LEAVE"},
    {ProtocolTag::kFocusGained, InputEventKind::FocusGained, Shape::Bare, "FOCUS_GAINED"},
    {ProtocolTag::kFocusLost, InputEventKind::FocusLost, Shape::Bare, "FOCUS_LOST"},
    {ProtocolTag::kResize, InputEventKind::Resize, Shape::Resize, "RESIZE|width|height (0 or more)"},
    {ProtocolTag::kPadAdded, InputEventKind::PadAdded, Shape::PadAdded, "PAD_ADDED|id|name"},
    {ProtocolTag::kPadRemoved, InputEventKind::PadRemoved, Shape::PadId, "PAD_REMOVED|id"},
    {ProtocolTag::kPadDown, InputEventKind::PadDown, Shape::PadButton, "PAD_DOWN|id|button (button 0 to 14)"},
    {ProtocolTag::kPadUp, InputEventKind::PadUp, Shape::PadButton, "PAD_UP|id|button (button 0 to 14)"},
    // Not an event: the kind is unused.
    {ProtocolTag::kPad, InputEventKind::PadDown, Shape::PadAxes, "PAD|id|lx|ly|rx|ry|lt|rt"},
}};

constexpr std::string_view kFrameUsage =
    "FRAME|dt|keys|x,y|buttons (dt 0 to 3600; keys 0 to 255 and buttons 0 to 7, ascending, comma-separated)";
constexpr std::string_view kEndUsage = "END|frames";
// Error messages quote at most this many bytes of a line, then "...".
constexpr std::size_t kQuotedBytes = 60;

// Splits text at '|' into exactly N fields.
template <std::size_t N>
bool SplitFields(std::string_view text, std::array<std::string_view, N>& fields)
{
    // Every field but the last must end at a bar and the last must have none. With N = 3, "1|2|3"
    // splits; "1|2" fails at i = 1, and "1|2|3|4" fails at i = 2. Empty fields pass here and are
    // rejected by ParseNumber.
    for (std::size_t i = 0; i < N; ++i)
    {
        const std::size_t bar = text.find('|');
        if ((bar == std::string_view::npos) != (i + 1 == N))
        {
            return false;
        }
        fields[i] = text.substr(0, bar);
        text.remove_prefix(bar == std::string_view::npos ? text.size() : bar + 1);
    }
    return true;
}

// The whole field as a number, nothing before or after it.
template <typename Number>
bool ParseNumber(std::string_view field, Number& value)
{
    // from_chars takes no leading '+' or blanks, so " 5" or "+5" fail, as does an integer that
    // overflows Number.
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    if (result.ec != std::errc{} || result.ptr != field.data() + field.size() || field.empty())
    {
        return false;
    }
    if constexpr (std::is_floating_point_v<Number>)
    {
        // from_chars reads "inf" and "nan", which no field may hold.
        return std::isfinite(value);
    }
    return true;
}

bool ParseInRange(std::string_view field, std::int32_t low, std::int32_t high, std::int32_t& value)
{
    return ParseNumber(field, value) && value >= low && value <= high;
}

// A comma list of distinct codes below N in ascending order, or nothing.
template <std::size_t N>
bool ParseHeld(std::string_view field, std::array<bool, N>& held)
{
    held.fill(false);
    std::int32_t last = -1;
    while (!field.empty())
    {
        const std::size_t comma = field.find(',');
        std::int32_t code = 0;
        // The lower bound last + 1 enforces strict ascent. "3,5" sets 3 and 5, while "5,3" fails
        // because 3 is below 6, and so does "3,3". An empty field means nothing is held.
        if (!ParseInRange(field.substr(0, comma), last + 1, static_cast<std::int32_t>(N) - 1, code))
        {
            return false;
        }
        held[static_cast<std::size_t>(code)] = true;
        last = code;
        if (comma == std::string_view::npos)
        {
            break;
        }
        field.remove_prefix(comma + 1);
        if (field.empty())
        {
            return false; // a trailing comma
        }
    }
    return true;
}

// A linear scan over the connected pads, of which ReadPadEvent allows at most kMaxPads.
bool IsConnected(const InputEvents& events, std::int32_t pad)
{
    const auto pads = events.Pads();
    return std::any_of(pads.begin(), pads.end(), [pad](const PadAxes& axes) { return axes.pad == pad; });
}

std::string Quoted(std::string_view line)
{
    std::string text = "\"";
    text += line.substr(0, kQuotedBytes);
    text += line.size() > kQuotedBytes ? "...\"" : "\"";
    return text;
}

std::string Usage(const LineForm& form, std::string_view line)
{
    return Quoted(line) + " is not " + std::string(form.usage);
}

// Reads the fields of an event line into events: true when they are right.
bool ReadEvent(const LineForm& form, std::string_view fields, InputEvents& events)
{
    // Scratch values for the shapes below; each case fills only the slots it uses.
    std::array<std::int32_t, 3> whole{};
    std::array<float, 2> real{};
    switch (form.shape)
    {
    case Shape::Bare: events.Add(form.kind); return true;
    case Shape::Key:
        if (!ParseInRange(fields, 0, 255, whole[0]))
        {
            return false;
        }
        events.AddKey(form.kind, static_cast<std::uint32_t>(whole[0]));
        return true;
    case Shape::Button:
    {
        std::array<std::string_view, 3> three;
        if (!SplitFields(fields, three) || !ParseInRange(three[0], 0, 7, whole[0]) ||
            !ParseNumber(three[1], whole[1]) || !ParseNumber(three[2], whole[2]))
        {
            return false;
        }
        // Only the button index is range-checked; the position may be any 32-bit integer.
        events.AddButton(form.kind, static_cast<std::uint32_t>(whole[0]), whole[1], whole[2]);
        return true;
    }
    case Shape::Wheel:
    {
        std::array<std::string_view, 2> two;
        if (!SplitFields(fields, two) || !ParseNumber(two[0], real[0]) || !ParseNumber(two[1], real[1]))
        {
            return false;
        }
        events.AddWheel(real[0], real[1]);
        return true;
    }
    // Everything after the tag, bars included, is the text, unparsed.
    case Shape::Text: events.AddText(fields); return true;
    case Shape::Resize:
    {
        std::array<std::string_view, 2> two;
        if (!SplitFields(fields, two) || !ParseInRange(two[0], 0, INT32_MAX, whole[0]) ||
            !ParseInRange(two[1], 0, INT32_MAX, whole[1]))
        {
            return false;
        }
        events.AddResize(whole[0], whole[1]);
        return true;
    }
    // Pad shapes never arrive here, since Next dispatches them to ReadPadEvent.
    default: return false;
    }
}

// Reads the fields of a pad line into events: empty when they are right,
// else what is wrong (usage when they are malformed).
std::string ReadPadEvent(const LineForm& form, std::string_view line, std::string_view fields,
                         InputEvents& events)
{
    const std::size_t bar = fields.find('|');
    std::int32_t pad = 0;
    // A bar must follow the id for every pad shape except PAD_REMOVED, which must end at the id.
    // The id itself may be any 32-bit integer, negative included.
    if (!ParseNumber(fields.substr(0, bar), pad) ||
        (bar == std::string_view::npos) != (form.shape == Shape::PadId))
    {
        return Usage(form, line);
    }
    const std::string_view after =
        bar == std::string_view::npos ? std::string_view{} : fields.substr(bar + 1);
    const bool connected = IsConnected(events, pad);
    if (form.shape == Shape::PadAdded)
    {
        // Duplicates and the connection limit are told in words rather than by usage, as the line
        // itself is well formed.
        if (connected)
        {
            return "pad " + std::to_string(pad) + " is added a second time";
        }
        if (events.Pads().size() >= ReplayFormat::kMaxPads)
        {
            return "more than " + std::to_string(ReplayFormat::kMaxPads) + " pads connected at once";
        }
        // The name is the rest of the line, bars included, and may be empty.
        events.AddPad(pad, after);
        return {};
    }
    if (!connected)
    {
        return "pad " + std::to_string(pad) + " is not connected (no PAD_ADDED before)";
    }
    switch (form.shape)
    {
    case Shape::PadId: events.RemovePad(pad); return {};
    case Shape::PadButton:
    {
        std::int32_t button = 0;
        if (!ParseInRange(after, 0, ReplayFormat::kPadButtonCount - 1, button))
        {
            return Usage(form, line);
        }
        events.AddPadButton(form.kind, pad, static_cast<std::uint32_t>(button));
        return {};
    }
    default:
    {
        std::array<std::string_view, 6> six;
        std::array<float, 6> axis{};
        if (!SplitFields(after, six))
        {
            return Usage(form, line);
        }
        for (std::size_t i = 0; i < six.size(); ++i)
        {
            if (!ParseNumber(six[i], axis[i]))
            {
                return Usage(form, line);
            }
        }
        // Axis values are not range-checked, only required to be finite.
        events.SetPadAxes(PadAxes{pad, axis[0], axis[1], axis[2], axis[3], axis[4], axis[5]});
        return {};
    }
    }
}

} // namespace

ReplayReader::ReplayReader(std::string_view text) : rest(text) {}

bool ReplayReader::Next(ReplayFrame& frame)
{
    // headerRead is set inside ReadHeader, so the header is checked once; after END or an error
    // every later call returns false at once.
    if (finished || !error.empty() || (!headerRead && !ReadHeader()))
    {
        return false;
    }
    // Only this frame's events are cleared; the connected pads that IsConnected looks up in the
    // same record are carried into the next frame.
    frame.events.ClearEvents();
    std::string_view line;
    while (NextLine(line))
    {
        const std::size_t bar = line.find('|');
        // The tag runs through the first bar, or is the whole line when there is none; for
        // "KEY_DOWN|65" it is "KEY_DOWN|" and the fields are "65".
        const std::string_view tag = line.substr(0, bar == std::string_view::npos ? line.size() : bar + 1);
        const std::string_view fields = line.substr(tag.size());
        if (tag == ProtocolTag::kFrame)
        {
            // Fail always returns false, so this returns true only when the FRAME line reads.
            return ReadFrameLine(fields, frame) || Fail(Quoted(line) + " is not " + std::string(kFrameUsage));
        }
        if (tag == ReplayFormat::kEnd)
        {
            // Events read since the last FRAME would belong to no frame, so END must come straight
            // after a FRAME line or the header.
            if (!frame.events.Events().empty() || !frame.events.PadEvents().empty())
            {
                return Fail("END follows events that no FRAME line ends");
            }
            return ReadEnd(fields);
        }
        const auto form = std::find_if(kForms.begin(), kForms.end(),
                                       [tag](const LineForm& known) { return known.tag == tag; });
        if (form == kForms.end())
        {
            return Fail("unknown line " + Quoted(line));
        }
        // Checked before the event is added, so a frame holds at most kMaxEventsPerFrame events.
        const std::size_t events = frame.events.Events().size() + frame.events.PadEvents().size();
        if (events >= InputEvents::kMaxEventsPerFrame)
        {
            return Fail("more than " + std::to_string(InputEvents::kMaxEventsPerFrame) +
                        " events in one frame");
        }
        if (form->shape >= Shape::PadAdded)
        {
            const std::string problem = ReadPadEvent(*form, line, fields, frame.events);
            if (!problem.empty())
            {
                return Fail(problem);
            }
        }
        else if (!ReadEvent(*form, fields, frame.events))
        {
            return Fail(Usage(*form, line));
        }
    }
    // NextLine returned false with no error, so the text ran out before END. The count moves past
    // the last line so the message names where END was due.
    if (error.empty())
    {
        ++lineNumber;
        // A run that crashed leaves whole frames behind: say how to play them.
        const bool betweenFrames = frame.events.Events().empty() && frame.events.PadEvents().empty();
        // With 2 whole frames read and no events pending, the message ends "end it with the line
        // END|2".
        Fail(frames > 0 && betweenFrames
                 ? "the file ends without its END line (it was cut short; to replay what it holds, end it "
                   "with the line END|" +
                       std::to_string(frames) + ")"
                 : std::string("the file ends without its END line (it was cut short)"));
    }
    return false;
}

bool ReplayReader::NextLine(std::string_view& line)
{
    while (!rest.empty())
    {
        // Counted for each physical line, blank and comment lines included, so error numbers match
        // the file as an editor shows it.
        ++lineNumber;
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos)
        {
            // Every line, the last included, must end in LF.
            return Fail("the file ends inside a line (it was cut short)");
        }
        line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // Measured before a trailing CR is dropped, so the CR counts toward the limit.
        if (line.size() > ReplayFormat::kMaxLineBytes)
        {
            return Fail("the line is longer than " + std::to_string(ReplayFormat::kMaxLineBytes) + " bytes");
        }
        if (line.ends_with('\r'))
        {
            line.remove_suffix(1);
        }
        if (!line.empty() && !line.starts_with('#'))
        {
            return true;
        }
    }
    return false;
}

bool ReplayReader::ReadHeader()
{
    // Set first so that Next never calls this again, even after a failure.
    headerRead = true;
    std::string_view line;
    if (!NextLine(line))
    {
        ++lineNumber;
        // If NextLine already failed (a cut-short first line), that error is kept and this one
        // dropped.
        return error.empty() && Fail("the file is empty; an input recording starts with " +
                                     std::string(ReplayFormat::kHeader));
    }
    if (line == ReplayFormat::kHeader)
    {
        return true;
    }
    // The header up to and including its bar; a line that starts with it is a recording of another
    // version rather than another kind of file.
    const std::string_view name = ReplayFormat::kHeader.substr(0, ReplayFormat::kHeader.find('|') + 1);
    if (line.starts_with(name))
    {
        return Fail("version " + Quoted(line.substr(name.size())) +
                    " of the input recording format is not known; this engine reads " +
                    std::string(ReplayFormat::kHeader));
    }
    return Fail("this is not an input recording: it starts with " + Quoted(line) + ", not " +
                std::string(ReplayFormat::kHeader));
}

bool ReplayReader::ReadFrameLine(std::string_view fields, ReplayFrame& frame)
{
    std::array<std::string_view, 4> four;
    // The four fields are dt|keys|x,y|buttons; dt must be finite and within 0 to kMaxTimeStep.
    if (!SplitFields(fields, four) || !ParseNumber(four[0], frame.dt) || frame.dt < 0.0f ||
        frame.dt > ReplayFormat::kMaxTimeStep || !ParseHeld(four[1], frame.held.keys) ||
        !ParseHeld(four[3], frame.held.mouseButtons))
    {
        return false;
    }
    const std::size_t comma = four[2].find(',');
    // The position is split at its first comma; a second comma leaves text after the y number,
    // which ParseNumber rejects.
    if (comma == std::string_view::npos || !ParseNumber(four[2].substr(0, comma), frame.held.mouseX) ||
        !ParseNumber(four[2].substr(comma + 1), frame.held.mouseY))
    {
        return false;
    }
    // Counted only once the whole line has read, for the END check.
    ++frames;
    return true;
}

bool ReplayReader::ReadEnd(std::string_view fields)
{
    // Read as 64 bits so that a large or negative count still parses and is reported as a mismatch
    // rather than a malformed line.
    std::int64_t count = 0;
    if (!ParseNumber(fields, count))
    {
        return Fail("\"END|" + std::string(fields.substr(0, kQuotedBytes)) + "\" is not " +
                    std::string(kEndUsage));
    }
    if (count != frames)
    {
        return Fail("END counts " + std::to_string(count) + " frames, but the file holds " +
                    std::to_string(frames) + " (a FRAME line is missing or one too many)");
    }
    std::string_view line;
    // Only blank or comment lines may follow END.
    if (NextLine(line))
    {
        return Fail("a line after END: " + Quoted(line));
    }
    // NextLine may have failed on a cut-short trailing line, so the file is finished only when no
    // error was set. Returning false ends the iteration either way.
    finished = error.empty();
    return false;
}

// The first error sticks; later ones are dropped so the message names the first bad line.
// Returning false lets callers write "return Fail(...)".
bool ReplayReader::Fail(const std::string& what)
{
    if (error.empty())
    {
        error = "line " + std::to_string(lineNumber) + ": " + what;
    }
    return false;
}

// Reads every frame and discards it; the result is empty when the whole recording is well formed,
// else its first error with the line number.
std::string CheckReplay(std::string_view text)
{
    ReplayReader reader(text);
    ReplayFrame frame;
    while (reader.Next(frame))
    {
    }
    return reader.Error();
}

} // namespace Marrowvane
