#pragma once

// The line protocol between the engine and the script host: its grammar, its
// tags, the engine's lines and the reading of the script host's lines. No
// I/O here; the script bridge moves the lines and acts on them.
//
// Line protocol
// -------------
// Lines are 8-bit text. The engine ends each line it writes with LF and never
// writes CR. A line from the script host ends at LF; one CR before the LF is
// dropped. Fields are separated by '|' with getline rules: an empty piece
// between two separators is a field, an empty piece after the last one is
// not ("RECT|1|2|" has three fields). No escaping, no quoting.
//
// Engine to script host:
//   START                       once after READY; answer STARTED within 5000 ms
//   FRAME|dt|keys|mx,my|buttons once per frame; answer lines, then END_FRAME,
//                               within 500 ms. dt in seconds, %g-like with 6
//                               significant digits; keys and buttons ascending
//                               comma lists (virtual-key codes; 0 left, 1 right,
//                               2 middle), empty when none is held
//   SHUTDOWN                    exit within 300 ms, or be killed
//
// Script host to engine (the first rule that matches wins):
//   READY / STARTED / END_FRAME          whole lines only
//   LOG|level|message                    Warn, Error, anything else is info;
//                                        the message may hold '|'
//   RECT|x|y|w|h|r|g|b                   exactly 8 fields
//   SPRITE|x|y|w|h|r|g|b|path[|flipX|flipY]  exactly 9 or 11; a flip is on
//                                        for "True" or "true" only
//   CAMERA|x|y[|zoom|viewWidth|viewHeight]   3 or more fields; zoom and the
//                                        view only with 6 or more
//   COLLIDER|id|x|y|w|h                  exactly 6 fields
//   DEBUG_RECT|x|y|w|h|r|g|b             exactly 8 fields
//   ERROR|message                        logged as an error
//   anything else not empty              logged as "[ScriptHost] " + line
// x, y, w, h, zoom, view: floats read as strtof reads them; r, g, b, id:
// integers read as strtol in base 10, colours kept to their low 8 bits.
// A data line with the wrong field count, a number that does not parse or is
// out of range, or a texture path that cannot be resolved is dropped whole
// and silently; a CAMERA line keeps the values it stored before the failing
// field. Received lines longer than 1 MiB are dropped with one warning.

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

} // namespace ProtocolTag

// Writes the FRAME line of one frame into line (replacing what it held):
//   FRAME|<dt>|<held keys>|<mouse x>,<mouse y>|<held buttons>
// dt in the default stream notation (6 significant digits), keys and buttons
// from the input state as ascending comma lists, empty when nothing is held.
// With nothing held at 0,0 and dt 0.05: "FRAME|0.05||0,0|".
void ComposeFrameLine(float dt, std::string& line);

// One line from the script host, without its line end, read by the rules
// above. Allocates nothing, logs nothing, never touches the file system.
ScriptRecord DecodeScriptLine(std::string_view line);

} // namespace Marrowvane
