#pragma once

// The line protocol between the engine and the script host: its tags, the
// engine's lines and the reading of the script host's lines. No I/O here; the
// script bridge moves the lines and acts on them. The grammar of every line,
// both directions and every extension, is written once, in docs/protocol.md.

#include "platform/InputEvents.h"
#include "script/ProtocolExtensions.h"
#include "script/ScriptRecord.h"

#include <string>
#include <string_view>

namespace Marrowvane
{

// Every tag on the wire, named after it. START and SHUTDOWN are whole lines
// as they are sent; a data line's tag ends in its first '|'.
namespace ProtocolTag
{

inline constexpr std::string_view kStart = "START";
inline constexpr std::string_view kFrame = "FRAME|";
inline constexpr std::string_view kShutdown = "SHUTDOWN";

inline constexpr std::string_view kReady = "READY";
inline constexpr std::string_view kStarted = "STARTED";
inline constexpr std::string_view kEndFrame = "END_FRAME";
inline constexpr std::string_view kLog = "LOG|";
inline constexpr std::string_view kError = "ERROR|";
inline constexpr std::string_view kRect = "RECT|";
inline constexpr std::string_view kSprite = "SPRITE|";
inline constexpr std::string_view kCamera = "CAMERA|";
inline constexpr std::string_view kCollider = "COLLIDER|";
inline constexpr std::string_view kDebugRect = "DEBUG_RECT|";

// Version 2: the negotiation, both ways, and the extensions' lines.
inline constexpr std::string_view kExtensions = "EXTENSIONS|";
inline constexpr std::string_view kQuit = "QUIT";
inline constexpr std::string_view kFill = "FILL|";
inline constexpr std::string_view kImage = "IMAGE|";
inline constexpr std::string_view kTextDraw = "TEXT_DRAW|";

// Extension "reload": RELOAD from the engine, the answer from the host.
inline constexpr std::string_view kReload = "RELOAD";
inline constexpr std::string_view kReloaded = "RELOADED";
inline constexpr std::string_view kReloadFailed = "RELOAD_FAILED|";
// Extension "errors", from the host.
inline constexpr std::string_view kGameError = "GAME_ERROR|";
// Extension "fonts", from the engine.
inline constexpr std::string_view kFontChanged = "FONT_CHANGED|";

// Extension "input", engine to script host.
inline constexpr std::string_view kKeyDown = "KEY_DOWN|";
inline constexpr std::string_view kKeyRepeat = "KEY_REPEAT|";
inline constexpr std::string_view kKeyUp = "KEY_UP|";
inline constexpr std::string_view kButtonDown = "BUTTON_DOWN|";
inline constexpr std::string_view kButtonUp = "BUTTON_UP|";
inline constexpr std::string_view kWheel = "WHEEL|";
inline constexpr std::string_view kText = "TEXT|";
inline constexpr std::string_view kMouseEnter = "MOUSE_ENTER";
inline constexpr std::string_view kMouseLeave = "MOUSE_LEAVE";
inline constexpr std::string_view kFocusGained = "FOCUS_GAINED";
inline constexpr std::string_view kFocusLost = "FOCUS_LOST";
inline constexpr std::string_view kResize = "RESIZE|";

// Extension "gamepad", engine to script host.
inline constexpr std::string_view kPadAdded = "PAD_ADDED|";
inline constexpr std::string_view kPadRemoved = "PAD_REMOVED|";
inline constexpr std::string_view kPadDown = "PAD_DOWN|";
inline constexpr std::string_view kPadUp = "PAD_UP|";
inline constexpr std::string_view kPad = "PAD|";

} // namespace ProtocolTag

// Writes the FRAME line of one frame into line (replacing what it held):
//   FRAME|<dt>|<held keys>|<mouse x>,<mouse y>|<held buttons>
// dt in the default stream notation (6 significant digits), keys and buttons
// from the input state as ascending comma lists, empty when nothing is held.
// With nothing held at 0,0 and dt 0.05: "FRAME|0.05||0,0|".
void ComposeFrameLine(float dt, std::string& line);
// The same, appended to text.
void AppendFrameLine(float dt, std::string& text);

// How the event lines below write their floats: Default is the wire's, as
// dt is written (6 significant digits); Shortest is the shortest text that
// reads back to the same float, which the input recordings need to hand the
// engine the very axes it had.
enum class FloatNotation
{
    Default,
    Shortest,
};

// Appends the line of one event of the "input" or "gamepad" extension,
// without its line end; eventText is the event's text (InputEvents::TextOf).
// Integers in decimal, floats in notation:
//   KEY_DOWN|65  BUTTON_DOWN|0|640|360  WHEEL|0|-1.5  TEXT|hello  MOUSE_ENTER
//   RESIZE|800|600  PAD_ADDED|3|name  PAD_REMOVED|3  PAD_DOWN|3|0
void AppendInputEventLine(std::string& text, const InputEvent& event, std::string_view eventText,
                          FloatNotation notation = FloatNotation::Default);
// PAD|id|lx|ly|rx|ry|lt|rt, without its line end.
void AppendPadLine(std::string& text, const PadAxes& axes, FloatNotation notation = FloatNotation::Default);
// Appends the lines a frame sends before its FRAME line, each with its line
// end, of the extensions in agreed only: the "input" events in order, then
// the "gamepad" events in order and a PAD line for every connected pad.
// Nothing when neither was agreed.
void AppendInputLines(std::string& text, const InputEvents& record, ExtensionSet agreed);

// One line from the script host, without its line end, read by the rules
// of docs/protocol.md. Allocates nothing, logs nothing, never touches the file system.
// A line of an extension that is not in agreed is read as version 1 reads
// it: a line no rule takes.
ScriptRecord DecodeScriptLine(std::string_view line, ExtensionSet agreed = {});

// The text of a TEXT_DRAW line as drawn: a backslash and 'n' stand for a line
// break, two backslashes for one; any other backslash stands for itself.
// Replaces what text held.
void UnescapeDrawnText(std::string_view wire, std::string& text);

} // namespace Marrowvane
