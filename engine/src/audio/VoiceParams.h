#pragma once

#include <algorithm>

namespace Marrowvane
{

// How a sound effect plays. Volume is a gain (1 as recorded, up to
// kMaxVolume); pan is a balance from -1 (left only) through 0 (both sides as
// recorded) to 1 (right only): the far side falls linearly, the near side
// keeps its level; pitch is a playback speed (2 an octave up and twice as
// fast), from kMinPitch to kMaxPitch.
struct VoiceParams
{
    static constexpr float kMaxVolume = 4.0f;
    static constexpr float kMinPitch = 1.0f / 16.0f;
    static constexpr float kMaxPitch = 16.0f;

    float volume = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;

    // The values held to their ranges; NaN takes the default.
    VoiceParams Clamped() const
    {
        const auto hold = [](float value, float low, float high, float fallback)
        { return value == value ? std::clamp(value, low, high) : fallback; };
        return {hold(volume, 0.0f, kMaxVolume, 1.0f), hold(pan, -1.0f, 1.0f, 0.0f),
                hold(pitch, kMinPitch, kMaxPitch, 1.0f)};
    }
    float LeftGain() const { return volume * std::min(1.0f, 1.0f - pan); }
    float RightGain() const { return volume * std::min(1.0f, 1.0f + pan); }
};

} // namespace Marrowvane
