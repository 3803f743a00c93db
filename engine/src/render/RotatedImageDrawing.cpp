// Drawing an image with a turn: the rotated rectangle's rows on the surface,
// each pixel's centre turned back by the image rule (ImageDrawing.h).
#include "render/RotatedImageDrawing.h"

#include "render/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace Marrowvane
{
namespace
{

// value clamped into [low, high] and made whole by round (floor or ceil);
// NaN becomes ifNaN. Clamping comes first, so no conversion can overflow.
template <typename Round>
std::int32_t ClampedPixel(double value, std::int32_t low, std::int32_t high, std::int32_t ifNaN, Round round)
{
    if (std::isnan(value))
    {
        return ifNaN;
    }
    return static_cast<std::int32_t>(
        round(std::clamp(value, static_cast<double>(low), static_cast<double>(high))));
}

// The span of centres cx where low <= offset + slope * cx <= high, or all of
// them when that cannot be told (a NaN offset).
struct CentreSpan
{
    double first;
    double last;
};

CentreSpan SpanWhere(double offset, double slope, double low, double high)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (slope > 0.0)
    {
        return {(low - offset) / slope, (high - offset) / slope};
    }
    if (slope < 0.0)
    {
        return {(high - offset) / slope, (low - offset) / slope};
    }
    return offset < low || offset > high ? CentreSpan{inf, -inf} : CentreSpan{-inf, inf};
}

// Per-thread working rows, reused as in DrawImage: the texels of one covered
// span, and the columns 0, 1, 2, ... that the row kernels read them by.
struct SpanScratch
{
    std::vector<std::uint32_t> texels;
    std::vector<std::int32_t> identity;
};

thread_local SpanScratch spanScratch;

} // namespace

std::optional<Rotation> RotationFromDegrees(float degrees)
{
    if (!std::isfinite(degrees))
    {
        return std::nullopt;
    }
    double angle = std::fmod(static_cast<double>(degrees), 360.0);
    if (angle < 0.0)
    {
        angle += 360.0;
    }
    if (angle >= 360.0)
    {
        angle = 0.0;
    }
    // Whole quarter turns come off exactly: each difference is a multiple of
    // the angle's last place and no larger than it.
    int quarters = 0;
    while (angle >= 90.0)
    {
        angle -= 90.0;
        ++quarters;
    }
    constexpr double radiansPerDegree = std::numbers::pi / 180.0;
    const double c = std::cos(angle * radiansPerDegree);
    const double s = std::sin(angle * radiansPerDegree);
    switch (quarters)
    {
    case 1: return Rotation{-s, c};
    case 2: return Rotation{-c, -s};
    case 3: return Rotation{s, -c};
    default: return Rotation{c, s};
    }
}

void DrawRotatedImage(const Surface& target, const Image& image, const ImageDrawParams& params,
                      const TexelRect& source, const Rotation& rotation)
{
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0)
    {
        return;
    }
    const double left = params.x;
    const double top = params.y;
    const double width = params.width;
    const double height = params.height;
    const double right = left + width;
    const double bottom = top + height;
    if (!(left < right) || !(top < bottom))
    {
        return; // no point is covered: empty, negative or NaN
    }
    const double ox = params.pivotX;
    const double oy = params.pivotY;
    const double c = rotation.c;
    const double s = rotation.s;

    // The rule's sums round; a covered centre lies within `slack` of the
    // exact rectangle, in either axis. The bound is generous (2^13 times the
    // rounding of the largest magnitude involved) and one pixel more; an
    // infinite one makes the whole surface the search area, still exact.
    const double slack =
        1.0 + 0x1p-40 * (std::fabs(ox) + std::fabs(oy) + std::fabs(left) + std::fabs(top) + std::fabs(right) +
                         std::fabs(bottom) + target.width + target.height);

    // Rows: the turned corners' extent, widened by the slack; all rows when
    // a corner is NaN (an infinite edge times 0).
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minY = inf;
    double maxY = -inf;
    for (const double cornerX : {left, right})
    {
        for (const double cornerY : {top, bottom})
        {
            const double y = oy + ((cornerX - ox) * s + (cornerY - oy) * c);
            minY = std::isnan(y) ? -inf : std::min(minY, y);
            maxY = std::isnan(y) ? inf : std::max(maxY, y);
        }
    }
    const std::int32_t firstRow =
        ClampedPixel(minY - slack - 0.5, 0, target.height, 0, [](double v) { return std::floor(v); });
    const std::int32_t endRow = ClampedPixel(maxY + slack + 0.5, 0, target.height, target.height,
                                             [](double v) { return std::ceil(v); });

    const std::int32_t sourceWidth = source.width;
    const std::int32_t sourceHeight = source.height;
    const auto grow = [](auto& buffer, std::size_t size)
    {
        if (buffer.size() < size)
        {
            buffer.resize(size);
        }
        return buffer.data();
    };
    std::uint32_t* texels = grow(spanScratch.texels, static_cast<std::size_t>(target.width));
    std::int32_t* identity = spanScratch.identity.data();
    if (spanScratch.identity.size() < static_cast<std::size_t>(target.width))
    {
        identity = grow(spanScratch.identity, static_cast<std::size_t>(target.width));
        for (std::size_t i = 0; i < spanScratch.identity.size(); ++i)
        {
            identity[i] = static_cast<std::int32_t>(i);
        }
    }
    const BlendKernel kernel = BestBlendKernel();

    for (std::int32_t py = firstRow; py < endRow; ++py)
    {
        // The rule's sums, with the parts that stay the same along a row
        // worked out once: each pixel's point is exactly the rule's.
        const double dy = (static_cast<double>(py) + 0.5) - oy;
        const double dyC = dy * c;
        const double dyS = dy * s;
        const auto turned = [&](std::int32_t px, double& qx, double& qy)
        {
            const double dx = (static_cast<double>(px) + 0.5) - ox;
            qx = ox + (dx * c + dyS);
            qy = oy + (dyC - dx * s);
        };
        const auto covered = [&](std::int32_t px)
        {
            double qx = 0.0;
            double qy = 0.0;
            turned(px, qx, qy);
            return left <= qx && qx < right && top <= qy && qy < bottom;
        };
        // Along a row qx and qy move monotonically (every rounding step is
        // monotonic), so the covered pixels are one run. Its estimate from
        // the exact line, widened by the slack, holds it; the ends are then
        // found by the rule itself.
        const CentreSpan alongX = SpanWhere(ox - ox * c + dyS, c, left - slack, right + slack);
        const CentreSpan alongY = SpanWhere(oy + dyC + ox * s, -s, top - slack, bottom + slack);
        std::int32_t first = ClampedPixel(std::max(alongX.first, alongY.first) - 1.5, 0, target.width, 0,
                                          [](double v) { return std::floor(v); });
        std::int32_t end = ClampedPixel(std::min(alongX.last, alongY.last) + 1.5, 0, target.width,
                                        target.width, [](double v) { return std::ceil(v); });
        while (first < end && !covered(first))
        {
            ++first;
        }
        if (first >= end)
        {
            continue; // none covered, or an empty estimate
        }
        while (!covered(end - 1))
        {
            --end;
        }
        for (std::int32_t px = first; px < end; ++px)
        {
            double qx = 0.0;
            double qy = 0.0;
            turned(px, qx, qy);
            const std::int32_t u = TexelAt(qx, left, width, sourceWidth);
            const std::int32_t v = TexelAt(qy, top, height, sourceHeight);
            texels[px - first] = image.GetPixel(source.x + (params.flipX ? sourceWidth - 1 - u : u),
                                                source.y + (params.flipY ? sourceHeight - 1 - v : v));
        }
        BlendRow(kernel, target.Row(py) + first, texels, end - first, identity, end - first, params.tint);
    }
}

} // namespace Marrowvane
