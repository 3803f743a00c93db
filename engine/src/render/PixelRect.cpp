/*
 * Turns float edges into whole pixel edges: a NaN gives no value, floats at or beyond plus or
 * minus 2^31 saturate to the int32 limits, and every other float truncates toward zero, so 2.9
 * becomes 2 and -2.9 becomes -2. A rectangle exists only if all four edges do.
 */
#include "render/PixelRect.h"

#include <cmath>
#include <limits>

namespace Marrowvane
{

std::optional<std::int32_t> PixelEdgeFromFloat(float value)
{
    if (std::isnan(value))
    {
        return std::nullopt;
    }
    // 2^31 is exact as a float; every float below it truncates into range.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit)
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -kLimit)
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value); // truncation toward zero
}

std::optional<PixelRect> PixelRectFromEdges(float left, float top, float right, float bottom)
{
    const auto l = PixelEdgeFromFloat(left);
    const auto t = PixelEdgeFromFloat(top);
    const auto r = PixelEdgeFromFloat(right);
    const auto b = PixelEdgeFromFloat(bottom);
    if (!l || !t || !r || !b)
    {
        return std::nullopt;
    }
    return PixelRect{*l, *t, *r, *b};
}

} // namespace Marrowvane
