#pragma once

#include <cmath>
#include <cstdint>

namespace Marrowvane
{

// The mix's last step, so that many loud sounds at once bend instead of
// clipping. Below kLimiterKnee a sample passes unchanged; above it the
// excess u (in units of the room left, 1 - knee) is bent by u / (1 + u), which
// starts with slope 1 (no kink at the knee) and never reaches 1: the output
// always lies strictly inside -1..1. Plain arithmetic, no library calls, so
// the same input gives the same bits on every platform.
inline constexpr float kLimiterKnee = 0.75f;

inline float SoftLimit(float sample)
{
    const float magnitude = std::fabs(sample);
    if (!(magnitude > kLimiterKnee))
    {
        return magnitude == magnitude ? sample : 0.0f; // NaN is silence
    }
    const float room = 1.0f - kLimiterKnee;
    const float excess = (magnitude - kLimiterKnee) / room;
    const float bent = kLimiterKnee + room * (excess / (1.0f + excess));
    return sample < 0.0f ? -bent : bent;
}

// A limited sample as a 16-bit integer, rounded to the nearest.
inline std::int16_t ToInt16(float limited)
{
    const float scaled = limited * 32767.0f;
    return static_cast<std::int16_t>(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
}

} // namespace Marrowvane
