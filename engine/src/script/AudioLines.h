#pragma once

// The lines of the "audio" extension, script host to engine (docs/protocol.md):
//   SOUND_PLAY|handle|volume|pan|pitch|loop|path
//   SOUND_SET|handle|volume|pan|pitch
//   SOUND_STOP|handle
//   MUSIC_PLAY|loop|fadeIn|path
//   MUSIC_STOP|fadeOut
//   VOLUME|master|music|effects
// and with "crossfade" agreed as well
//   MUSIC_CROSSFADE|loop|fadeIn|crossFade|path
// loop is 0 or 1; seconds and gains are floats; a path is the rest of the
// line and not empty.

#include "script/ScriptRecord.h"

#include <string_view>

namespace Marrowvane
{

namespace ProtocolTag
{

inline constexpr std::string_view kSoundPlay = "SOUND_PLAY|";
inline constexpr std::string_view kSoundSet = "SOUND_SET|";
inline constexpr std::string_view kSoundStop = "SOUND_STOP|";
inline constexpr std::string_view kMusicPlay = "MUSIC_PLAY|";
inline constexpr std::string_view kMusicStop = "MUSIC_STOP|";
inline constexpr std::string_view kVolume = "VOLUME|";
inline constexpr std::string_view kMusicCrossfade = "MUSIC_CROSSFADE|";

} // namespace ProtocolTag

// An AudioRecord for a well-formed audio line, a DroppedRecord for a
// malformed one, an OtherRecord for a line of no audio tag (MUSIC_CROSSFADE
// is one only when crossfade is agreed).
ScriptRecord DecodeAudioLine(std::string_view line, bool crossfade);

} // namespace Marrowvane
