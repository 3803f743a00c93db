#pragma once

// The line protocol between the engine and the script host: its tags, the
// engine's lines and the reading of the script host's lines. No I/O here; the
// script bridge moves the lines and acts on them. The grammar of every line,
// both directions and every extension, is written once, in docs/protocol.md.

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

} // namespace ProtocolTag

// Writes the FRAME line of one frame into line (replacing what it held):
//   FRAME|<dt>|<held keys>|<mouse x>,<mouse y>|<held buttons>
// dt in the default stream notation (6 significant digits), keys and buttons
// from the input state as ascending comma lists, empty when nothing is held.
// With nothing held at 0,0 and dt 0.05: "FRAME|0.05||0,0|".
void ComposeFrameLine(float dt, std::string& line);

// One line from the script host, without its line end, read by the rules
// of docs/protocol.md. Allocates nothing, logs nothing, never touches the file system.
// A line of an extension that is not in agreed is read as version 1 reads
// it: a line no rule takes.
ScriptRecord DecodeScriptLine(std::string_view line, ExtensionSet agreed = {});

} // namespace Marrowvane
