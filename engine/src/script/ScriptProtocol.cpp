/*
 * Writes the engine's lines to the script host and reads each script host line into one
 * ScriptRecord alternative. On the engine side these are the FRAME line, the input and gamepad
 * event lines, and the pad axes. DecodeScriptLine picks a decoder by the line's first letter and
 * tag, and accepts extension tags only when that extension is in the agreed set. Each data decoder
 * reads its fields in one FieldReader pass, and any failed read, out-of-range value or leftover
 * field turns its result into DroppedRecord. The writers append to a caller's string; FieldWriter
 * fixes the float notation at compile time, and the public Append functions pick one of its two
 * instantiations at run time.
 */
#include "script/ScriptProtocol.h"

#include "platform/InputState.h"
#include "script/AudioLines.h"
#include "script/FieldReader.h"
#include "script/LineFields.h"
#include "script/ProtocolNumbers.h"

#include <cstdint>
#include <span>

namespace Marrowvane
{

namespace
{

// Any other spelling, such as "TRUE" or "1", reads as false.
bool IsTrueWord(std::string_view field)
{
    return field == "True" || field == "true";
}

// Colours on the wire are decimal integers cut to their low 8 bits.
Color3 LowBits(std::int32_t r, std::int32_t g, std::int32_t b)
{
    // The cast to uint8_t keeps the value modulo 256: 300 becomes 44 and -1 becomes 255.
    return Color3{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

ScriptRecord DecodeLog(std::string_view fields)
{
    const std::size_t bar = fields.find('|');
    if (bar == std::string_view::npos)
    {
        // A LOG line without a level field is dropped.
        return DroppedRecord{};
    }
    const std::string_view level = fields.substr(0, bar);
    LogRecord record;
    // Only the first bar separates the level, so "Warn|a|b" gives the message "a|b".
    record.message = fields.substr(bar + 1);
    // An unknown level such as "Debug" leaves the level at Info.
    if (level == "Warn")
    {
        record.level = LogRecord::Level::Warn;
    }
    else if (level == "Error")
    {
        record.level = LogRecord::Level::Error;
    }
    return record;
}

// The data decoders get the fields after the tag and read them in one pass:
// the record stands only when every field read and no field is left over.
// Each is written in place inside the result: a copy of a record just
// written field by field reads its colour bytes back as one word before
// their stores have landed, which costs more than reading a number. They
// stay out of DecodeScriptLine, where the compiler would no longer inline
// the field reads into them.

// RECT and DEBUG_RECT, which differ only in their tag.
template <typename Record>
[[gnu::noinline]] ScriptRecord DecodeRect(std::string_view fields)
{
    ScriptRecord decoded;
    // The record is built inside the variant, and the fields are read straight into it.
    RectCommand& rect = decoded.emplace<Record>().rect;
    FieldReader reader(fields);
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    if (reader.Float(rect.x) && reader.Float(rect.y) && reader.Float(rect.width) &&
        reader.Float(rect.height) && reader.Int(r) && reader.Int(g) && reader.Int(b) && reader.AtEnd())
    {
        // The colour is stored only once every field has read and none is left.
        rect.color = LowBits(r, g, b);
    }
    else
    {
        // Overwriting with DroppedRecord discards the fields already written.
        decoded = DroppedRecord{};
    }
    return decoded;
}

// 9 fields in all, or 11 with the two flips.
bool ReadSprite(FieldReader& reader, SpriteRecord& record)
{
    RectCommand& box = record.box;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    if (!reader.Float(box.x) || !reader.Float(box.y) || !reader.Float(box.width) ||
        !reader.Float(box.height) || !reader.Int(r) || !reader.Int(g) || !reader.Int(b) ||
        !reader.Text(record.texture))
    {
        return false;
    }
    box.color = LowBits(r, g, b);
    // After the texture, the line either ends or carries exactly two more fields, the flip words.
    if (reader.AtEnd())
    {
        return true;
    }
    std::string_view flipX;
    std::string_view flipY;
    if (!reader.Text(flipX) || !reader.Text(flipY) || !reader.AtEnd())
    {
        return false;
    }
    record.flipX = IsTrueWord(flipX);
    record.flipY = IsTrueWord(flipY);
    return true;
}

[[gnu::noinline]] ScriptRecord DecodeSprite(std::string_view fields)
{
    ScriptRecord decoded;
    FieldReader reader(fields);
    if (!ReadSprite(reader, decoded.emplace<SpriteRecord>()))
    {
        decoded = DroppedRecord{};
    }
    return decoded;
}

// The whole line: field 0 is the tag.
[[gnu::noinline]] ScriptRecord DecodeCamera(std::string_view line)
{
    // Field 0 is "CAMERA", so the values start at index 1.
    const LineFields fields(line);
    // Fewer than three fields means not even the tag, x and y are there.
    if (fields.Count() < 3)
    {
        return DroppedRecord{};
    }
    // x and y; zoom and the view only when the line has room for all three.
    const std::size_t present = fields.Count() >= 6 ? CameraRecord::kFields.size() : 2;
    CameraRecord record;
    // Reading stops at the first field that does not parse, and the fields before it are kept.
    // Fields past the present count are not looked at.
    while (record.storedFields < present &&
           ParseFloatField(fields[record.storedFields + 1],
                           record.camera.*CameraRecord::kFields[record.storedFields]))
    {
        ++record.storedFields;
    }
    // If x itself fails, nothing holds and the line is dropped.
    if (record.storedFields == 0)
    {
        return DroppedRecord{};
    }
    return record;
}

[[gnu::noinline]] ScriptRecord DecodeCollider(std::string_view fields)
{
    ScriptRecord decoded;
    ColliderInfo& collider = decoded.emplace<ColliderRecord>().collider;
    FieldReader reader(fields);
    // Exactly five fields: the integer id, then four floats.
    if (!reader.Int(collider.id) || !reader.Float(collider.x) || !reader.Float(collider.y) ||
        !reader.Float(collider.width) || !reader.Float(collider.height) || !reader.AtEnd())
    {
        decoded = DroppedRecord{};
    }
    return decoded;
}

std::uint32_t PackColor(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a)
{
    // The result is ARGB with alpha in the top byte: r=255, g=128, b=0, a=255 gives 0xFFFF8000.
    return (std::uint32_t{static_cast<std::uint8_t>(a)} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(r)} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(g)} << 8) | std::uint32_t{static_cast<std::uint8_t>(b)};
}

// layer|space|x|y|w|h|r|g|b|a, the start of FILL and IMAGE.
bool ReadPlacedBox(FieldReader& reader, DrawCommand& draw)
{
    std::int32_t space = 0;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t a = 0;
    // The space check comes right after it is read, so a bad space stops the reading before the
    // remaining fields.
    if (!reader.Int(draw.layer) || !reader.Int(space) || (space != 0 && space != 1) ||
        !reader.Float(draw.x) || !reader.Float(draw.y) || !reader.Float(draw.width) ||
        !reader.Float(draw.height) || !reader.Int(r) || !reader.Int(g) || !reader.Int(b) || !reader.Int(a))
    {
        return false;
    }
    draw.space = space == 0 ? DrawSpace::World : DrawSpace::Screen;
    draw.color = PackColor(r, g, b, a);
    return true;
}

[[gnu::noinline]] ScriptRecord DecodeFill(std::string_view fields)
{
    ScriptRecord decoded;
    FieldReader reader(fields);
    // FILL has nothing after the placed box, so any further field drops the line.
    if (!ReadPlacedBox(reader, decoded.emplace<FillRecord>().draw) || !reader.AtEnd())
    {
        decoded = DroppedRecord{};
    }
    return decoded;
}

// ...|fr|fg|fb|sx|sy|sw|sh|rotation|px|py|flips|path, after the placed box.
bool ReadImage(FieldReader& reader, ImageRecord& record)
{
    DrawCommand& draw = record.draw;
    // The kind is set here because ReadPlacedBox does not touch it.
    draw.kind = DrawKind::Image;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t flips = 0;
    // The second r, g, b is the fallback colour. Source sizes must be non-negative. flips is a
    // two-bit mask, so 0 to 3. The texture comes last, read with Rest.
    if (!ReadPlacedBox(reader, draw) || !reader.Int(r) || !reader.Int(g) || !reader.Int(b) ||
        !reader.Int(draw.sourceX) || !reader.Int(draw.sourceY) || !reader.Int(draw.sourceWidth) ||
        !reader.Int(draw.sourceHeight) || draw.sourceWidth < 0 || draw.sourceHeight < 0 ||
        !reader.Float(draw.rotation) || !reader.Float(draw.pivotX) || !reader.Float(draw.pivotY) ||
        !reader.Int(flips) || flips < 0 || flips > 3 || !reader.Rest(record.texture))
    {
        return false;
    }
    draw.fallback = LowBits(r, g, b);
    // flips 1 flips X, 2 flips Y, 3 flips both.
    draw.flipX = (flips & 1) != 0;
    draw.flipY = (flips & 2) != 0;
    return true;
}

[[gnu::noinline]] ScriptRecord DecodeImage(std::string_view fields)
{
    ScriptRecord decoded;
    FieldReader reader(fields);
    if (!ReadImage(reader, decoded.emplace<ImageRecord>()))
    {
        decoded = DroppedRecord{};
    }
    return decoded;
}

// layer|space|x|y|size|r|g|b|a|align|wrap|flags|font|text
bool ReadText(FieldReader& reader, TextRecord& record)
{
    DrawCommand& draw = record.draw;
    draw.kind = DrawKind::Text;
    std::int32_t space = 0;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t a = 0;
    std::int32_t align = 0;
    std::int32_t flags = 0;
    // Space must be 0 or 1, align 0 to 2 and flags 0 or 1. The font is one field, and the text is
    // read with Rest as the last one.
    if (!reader.Int(draw.layer) || !reader.Int(space) || (space != 0 && space != 1) ||
        !reader.Float(draw.x) || !reader.Float(draw.y) || !reader.Float(draw.textSize) || !reader.Int(r) ||
        !reader.Int(g) || !reader.Int(b) || !reader.Int(a) || !reader.Int(align) || align < 0 || align > 2 ||
        !reader.Float(draw.wrapWidth) || !reader.Int(flags) || flags < 0 || flags > 1 ||
        !reader.Text(record.font) || !reader.Rest(record.text))
    {
        return false;
    }
    draw.space = space == 0 ? DrawSpace::World : DrawSpace::Screen;
    draw.color = PackColor(r, g, b, a);
    // The cast only sees 0, 1 or 2 because of the range check above.
    draw.align = static_cast<TextAlign>(align);
    draw.pixelMode = flags == 1;
    return true;
}

[[gnu::noinline]] ScriptRecord DecodeText(std::string_view fields)
{
    ScriptRecord decoded;
    FieldReader reader(fields);
    if (!ReadText(reader, decoded.emplace<TextRecord>()))
    {
        decoded = DroppedRecord{};
    }
    return decoded;
}

// The fields of a data line, floats in the notation N.
template <FloatNotation N>
struct FieldWriter
{
    static void Append(std::string& text, std::int32_t value) { AppendDecimal(text, value); }

    static void Append(std::string& text, float value)
    {
        if constexpr (N == FloatNotation::Default)
        {
            // The notation is fixed per instantiation, so the choice costs nothing at run time.
            AppendDefaultNotation(text, value);
        }
        else
        {
            AppendShortestNotation(text, value);
        }
    }

    static void Append(std::string& text, std::string_view value) { text += value; }

    // A data line: the tag (which ends in '|') and the fields joined by '|'.
    template <typename First, typename... Rest>
    static void Line(std::string& text, std::string_view tag, const First& first, const Rest&... rest)
    {
        text += tag;
        Append(text, first);
        ((text += '|', Append(text, rest)), ...);
    }
};

template <FloatNotation N>
void AppendEventLine(std::string& text, const InputEvent& event, std::string_view eventText)
{
    using namespace ProtocolTag;
    using W = FieldWriter<N>;
    switch (event.kind)
    {
    case InputEventKind::KeyDown: W::Line(text, kKeyDown, event.code); break;
    case InputEventKind::KeyRepeat: W::Line(text, kKeyRepeat, event.code); break;
    case InputEventKind::KeyUp: W::Line(text, kKeyUp, event.code); break;
    case InputEventKind::ButtonDown: W::Line(text, kButtonDown, event.code, event.x, event.y); break;
    case InputEventKind::ButtonUp: W::Line(text, kButtonUp, event.code, event.x, event.y); break;
    case InputEventKind::Wheel: W::Line(text, kWheel, event.wheelX, event.wheelY); break;
    case InputEventKind::Text: W::Line(text, kText, eventText); break;
    // These four events have no fields, so their tags are appended as whole lines without a '|'.
    case InputEventKind::MouseEnter: text += kMouseEnter; break;
    case InputEventKind::MouseLeave: text += kMouseLeave; break;
    case InputEventKind::FocusGained: text += kFocusGained; break;
    case InputEventKind::FocusLost: text += kFocusLost; break;
    case InputEventKind::Resize: W::Line(text, kResize, event.x, event.y); break;
    // PAD_ADDED writes the pad number, then the event's text as the pad's name.
    case InputEventKind::PadAdded: W::Line(text, kPadAdded, event.pad, eventText); break;
    case InputEventKind::PadRemoved: W::Line(text, kPadRemoved, event.pad); break;
    case InputEventKind::PadDown: W::Line(text, kPadDown, event.pad, event.code); break;
    case InputEventKind::PadUp: W::Line(text, kPadUp, event.pad, event.code); break;
    }
}

template <FloatNotation N>
void AppendPadFields(std::string& text, const PadAxes& axes)
{
    // The pad id, then the six axis values in stick-then-trigger order.
    FieldWriter<N>::Line(text, ProtocolTag::kPad, axes.pad, axes.leftX, axes.leftY, axes.rightX, axes.rightY,
                         axes.leftTrigger, axes.rightTrigger);
}

} // namespace

void ComposeFrameLine(float dt, std::string& line)
{
    // Clearing rather than assigning lets a caller reuse the same string every frame.
    line.clear();
    AppendFrameLine(dt, line);
}

void AppendFrameLine(float dt, std::string& text)
{
    text += ProtocolTag::kFrame;
    AppendDefaultNotation(text, dt);
    text += '|';
    // Keys and buttons are comma lists inside single fields, and the mouse position joins x and y
    // with a comma, not a bar.
    text += EncodePressedKeys();
    text += '|';
    AppendDecimal(text, GetMouseX());
    text += ',';
    AppendDecimal(text, GetMouseY());
    text += '|';
    text += EncodePressedMouseButtons();
}

void AppendInputEventLine(std::string& text, const InputEvent& event, std::string_view eventText,
                          FloatNotation notation)
{
    if (notation == FloatNotation::Default)
    {
        AppendEventLine<FloatNotation::Default>(text, event, eventText);
    }
    else
    {
        AppendEventLine<FloatNotation::Shortest>(text, event, eventText);
    }
}

void AppendPadLine(std::string& text, const PadAxes& axes, FloatNotation notation)
{
    if (notation == FloatNotation::Default)
    {
        AppendPadFields<FloatNotation::Default>(text, axes);
    }
    else
    {
        AppendPadFields<FloatNotation::Shortest>(text, axes);
    }
}

void AppendInputLines(std::string& text, const InputEvents& record, ExtensionSet agreed)
{
    // Event lines are written in the default notation, each followed by '\n'.
    const auto appendEvents = [&text, &record](std::span<const InputEvent> events)
    {
        for (const InputEvent& event : events)
        {
            AppendInputEventLine(text, event, record.TextOf(event));
            text += '\n';
        }
    };
    // The two extensions are checked on their own; when both are agreed, the input events come
    // before the gamepad ones.
    if (agreed.Has(ProtocolExtension::Input))
    {
        appendEvents(record.Events());
    }
    if (agreed.Has(ProtocolExtension::Gamepad))
    {
        appendEvents(record.PadEvents());
        for (const PadAxes& axes : record.Pads())
        {
            AppendPadLine(text, axes);
            text += '\n';
        }
    }
}

// count|place|message: count 1 or more, place may be empty, message not.
[[gnu::noinline]] ScriptRecord DecodeGameError(std::string_view fields)
{
    GameErrorRecord record;
    FieldReader reader(fields);
    // A count below 1 drops the line. place is read as one field and may be empty; message takes
    // the rest.
    if (!reader.Int(record.count) || record.count < 1 || !reader.Text(record.place) ||
        !reader.Rest(record.message))
    {
        return DroppedRecord{};
    }
    return record;
}

ScriptRecord DecodeScriptLine(std::string_view line, ExtensionSet agreed)
{
    using namespace ProtocolTag;
    // An empty line is dropped here, before front() would be read from it.
    if (line.empty())
    {
        return DroppedRecord{};
    }
    // Tags are told apart by their first letter; within one letter the order
    // is that of the protocol.
    switch (line.front())
    {
    case 'R':
        // Whole-line tags are compared exactly and data tags by prefix, so "READY" and "RECT|..."
        // never meet.
        if (line == kReady)
        {
            return ReadyRecord{};
        }
        if (line.starts_with(kRect))
        {
            return DecodeRect<RectRecord>(line.substr(kRect.size()));
        }
        // Without the reload extension agreed, these lines fall through to the audio step or
        // OtherRecord.
        if (line == kReloaded && agreed.Has(ProtocolExtension::Reload))
        {
            return ReloadedRecord{};
        }
        if (line.starts_with(kReloadFailed) && agreed.Has(ProtocolExtension::Reload))
        {
            const std::string_view message = line.substr(kReloadFailed.size());
            // RELOAD_FAILED needs a message; an empty one drops the line.
            return message.empty() ? ScriptRecord{DroppedRecord{}}
                                   : ScriptRecord{ReloadFailedRecord{message}};
        }
        break;
    case 'S':
        if (line == kStarted)
        {
            return StartedRecord{};
        }
        if (line.starts_with(kSprite))
        {
            return DecodeSprite(line.substr(kSprite.size()));
        }
        break;
    case 'E':
        if (line == kEndFrame)
        {
            return EndFrameRecord{};
        }
        if (line.starts_with(kError))
        {
            // ERROR is taken with whatever follows the tag, even nothing.
            return ErrorRecord{line.substr(kError.size())};
        }
        if (line.starts_with(kExtensions))
        {
            // Both the whole line and the list are kept.
            return ExtensionsRecord{line, line.substr(kExtensions.size())};
        }
        break;
    case 'F':
        if (line.starts_with(kFill) && agreed.Has(ProtocolExtension::Draw))
        {
            return DecodeFill(line.substr(kFill.size()));
        }
        break;
    case 'I':
        if (line.starts_with(kImage) && agreed.Has(ProtocolExtension::Draw))
        {
            return DecodeImage(line.substr(kImage.size()));
        }
        break;
    case 'T':
        if (line.starts_with(kTextDraw) && agreed.Has(ProtocolExtension::Text))
        {
            return DecodeText(line.substr(kTextDraw.size()));
        }
        break;
    case 'G':
        if (line.starts_with(kGameError) && agreed.Has(ProtocolExtension::Errors))
        {
            return DecodeGameError(line.substr(kGameError.size()));
        }
        break;
    case 'Q':
        if (line == kQuit && agreed.Has(ProtocolExtension::Quit))
        {
            return QuitRecord{};
        }
        break;
    case 'L':
        if (line.starts_with(kLog))
        {
            return DecodeLog(line.substr(kLog.size()));
        }
        break;
    case 'C':
        if (line.starts_with(kCamera))
        {
            // CAMERA gets the whole line, tag included, unlike the other data decoders.
            return DecodeCamera(line);
        }
        if (line.starts_with(kCollider))
        {
            return DecodeCollider(line.substr(kCollider.size()));
        }
        break;
    case 'D':
        if (line.starts_with(kDebugRect))
        {
            return DecodeRect<DebugRectRecord>(line.substr(kDebugRect.size()));
        }
        break;
    default: break;
    }
    // Every line not returned above lands here: an unknown tag, a first letter with no case, or a
    // line of an extension not agreed. With audio agreed, the audio decoder gets it; otherwise it
    // passes through as OtherRecord.
    if (agreed.Has(ProtocolExtension::Audio))
    {
        return DecodeAudioLine(line, agreed.Has(ProtocolExtension::Crossfade));
    }
    return OtherRecord{line};
}

void UnescapeDrawnText(std::string_view wire, std::string& text)
{
    text.clear();
    for (std::size_t i = 0; i < wire.size(); ++i)
    {
        // At the last character next is '\0', so a trailing backslash is copied as itself.
        const char next = i + 1 < wire.size() ? wire[i + 1] : '\0';
        if (wire[i] == '\\' && (next == 'n' || next == '\\'))
        {
            // The wire text a\nb becomes a, line break, b; a\\n becomes a backslash followed by n.
            text += next == 'n' ? '\n' : '\\';
            // This skips the character just consumed as part of the escape.
            ++i;
        }
        else
        {
            text += wire[i];
        }
    }
}

} // namespace Marrowvane
