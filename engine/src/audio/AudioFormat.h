#pragma once

#include <cstddef>

namespace Marrowvane
{

// The mixer's format: 48 kHz stereo, floats while mixing, 16-bit integers out.
// Every decoder hands the mixer stereo frames (left, right) at the file's own
// rate; the voices resample to kMixRate.
inline constexpr int kMixRate = 48000;
inline constexpr std::size_t kMixChannels = 2;

// The ramp that keeps changes from clicking: a playing sound's volume, pan or
// pitch set anew, a sound stopped, the volumes, and music stopped or replaced
// move to their new values in a straight line over these frames (5 ms)
// instead of jumping. A sound's and a music's start are played as recorded.
inline constexpr int kRampFrames = 240;
inline constexpr double kRampSeconds = static_cast<double>(kRampFrames) / kMixRate;

// The sample rates and channel counts a sound file may declare; anything else
// is refused before decoding. More than two channels play their first two.
inline constexpr int kMinSoundRate = 8000;
inline constexpr int kMaxSoundRate = 192000;
inline constexpr int kMaxSoundChannels = 8;

} // namespace Marrowvane
