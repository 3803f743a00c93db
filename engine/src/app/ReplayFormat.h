#pragma once

#include <cstddef>
#include <string_view>

namespace Marrowvane
{

// An input recording (--record, --replay) is UTF-8 text, one record a line,
// each line ending in LF:
//
//   MARROWVANE_REPLAY|1               header: the format and its version
//   KEY_DOWN|65                       the frame's events, as the engine sends
//   PAD|0|0.5|0|0|0|0|0               them to a script host (docs/protocol.md)
//   FRAME|0.016666668|65|120,340|     the frame's end: time step, held keys,
//   ...                               mouse position, held mouse buttons
//   END|2                             how many frames the file holds
//
// The event lines are those of the "input" and "gamepad" extensions, all of
// them, whatever the game's script host agreed to. Floats are written in the
// shortest notation that reads back to the same bits, so a replay hands the
// engine exactly the values it had. Lines starting with '#' are comments; a
// CR before the LF is ignored.
namespace ReplayFormat
{

inline constexpr std::string_view kHeader = "MARROWVANE_REPLAY|1";
inline constexpr std::string_view kEnd = "END|";
// The largest recording read or written: about an hour of play at 240
// frames a second with a pad connected. The reader holds the file in memory.
inline constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
// The longest line, as on the protocol.
inline constexpr std::size_t kMaxLineBytes = 65536;
// Pads connected at once.
inline constexpr std::size_t kMaxPads = 16;
// Pad buttons are numbered 0 (A) to 14 (d-pad right).
inline constexpr int kPadButtonCount = 15;
// The longest time step, as --fixed-dt takes it.
inline constexpr float kMaxTimeStep = 3600.0f;

} // namespace ReplayFormat

} // namespace Marrowvane
