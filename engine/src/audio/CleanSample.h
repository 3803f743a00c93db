#pragma once

#include <algorithm>
#include <cmath>

namespace Marrowvane
{

// A decoded float sample made safe to mix: NaN and infinities are silence,
// anything else is held to -1..1, so no file can push the mix past the
// limiter's range.
inline float CleanSample(float value)
{
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

} // namespace Marrowvane
