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

// inverse is 1 / slope: an estimate need not divide.
CentreSpan SpanWhere(double offset, double slope, double inverse, double low, double high)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    if (slope > 0.0)
    {
        return {(low - offset) * inverse, (high - offset) * inverse};
    }
    if (slope < 0.0)
    {
        return {(high - offset) * inverse, (low - offset) * inverse};
    }
    return offset < low || offset > high ? CentreSpan{kInfinity, -kInfinity}
                                         : CentreSpan{-kInfinity, kInfinity};
}

// One axis of the texel coordinate along a covered span, stepped in 32.32
// fixed point from the rule's value at the span's first pixel, as the exact
// line moves it. The rule's own sums round, so the two may differ by up to
// `tolerance`; where the stepped value lies that close to a whole number its
// floor could differ, and the caller asks the rule itself. Also places the
// texel index in the image: within the source rectangle, flipped or not.
// (Its integers are 64-bit, which stores of 32-bit pixels cannot alias, so
// they stay in registers.)
class TexelStepper
{
public:
    // perPixel: how far the back-turned point moves along this axis for one
    // pixel to the right (c or -s); magnitude: the sum of the drawing's
    // magnitudes that the rule's rounding scales with; maxSteps: the longest
    // span.
    TexelStepper(double start, double size, std::int32_t sourceStart, std::int32_t texels, bool flip,
                 double perPixel, double magnitude, std::int32_t maxSteps)
        : start(start), size(size), texels(texels), base(flip ? sourceStart + texels - 1 : sourceStart),
          sign(flip ? -1 : 1)
    {
        const double ratio = static_cast<double>(texels) / size;
        const double slope = ratio * perPixel;
        // Each sum of the rule rounds by at most 2^-53 of what it adds;
        // 2^-49 of all of them bounds the rule's value against the exact
        // line's, and the stepping adds its own rounding per step.
        const double ruleError = 0x1p-49 * (ratio * magnitude + static_cast<double>(texels));
        const double tolerance =
            2.0 * ruleError + maxSteps * (0x1p-32 + std::fabs(slope) * 0x1p-50) + 0x1p-31;
        // Otherwise (huge magnitudes, tiny destinations) every pixel asks
        // the rule.
        if (tolerance < 0.25 && std::fabs(slope) * maxSteps < 0x1p30)
        {
            step = std::llround(slope * kFixedOne);
            toleranceFixed = static_cast<std::uint64_t>(tolerance * kFixedOne) + 1;
        }
    }

    // The stepped value at the covered point `point`, from the rule's
    // coordinate truncated: off by less than one unit, which the tolerance
    // allows for.
    std::int64_t Start(double point) const
    {
        return static_cast<std::int64_t>((point - start) / size * static_cast<double>(texels) * kFixedOne);
    }
    std::int64_t Step() const { return step; }
    bool Unsure(std::int64_t at) const
    {
        return ((static_cast<std::uint64_t>(at) + toleranceFixed) & 0xFFFFFFFFu) <= 2 * toleranceFixed;
    }
    // The image's texel column (or row) for a stepped value, or by the rule
    // for a covered point.
    std::int64_t Place(std::int64_t at) const
    {
        return base + sign * std::clamp<std::int64_t>(at >> 32, 0, texels - 1);
    }
    std::int64_t Place(double point) const
    {
        return base + sign * TexelAt(point, start, size, static_cast<std::int32_t>(texels));
    }

private:
    static constexpr double kFixedOne = 0x1p32;
    double start;
    double size;
    std::int64_t texels;
    std::int64_t base;
    std::int64_t sign;
    std::int64_t step = 0;
    std::uint64_t toleranceFixed = std::uint64_t{1} << 32; // always unsure
};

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
    if (degrees == 0.0f)
    {
        return Rotation{1.0, static_cast<double>(degrees)}; // cos and sin of +0 or -0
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
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    const double c = std::cos(angle * kRadiansPerDegree);
    const double s = std::sin(angle * kRadiansPerDegree);
    switch (quarters)
    {
    case 1: return Rotation{-s, c};
    case 2: return Rotation{-c, -s};
    case 3: return Rotation{s, -c};
    default: return Rotation{c, s};
    }
}

void DrawRotatedImage(const Surface& target, const Image& image, const ImageDrawParams& params,
                      const TexelRect& source, const Rotation& rotation, RowBand rows)
{
    const RowBand band = rows.Within(target.height);
    if (target.pixels == nullptr || target.width <= 0 || band.IsEmpty())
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
    // rounding of the largest magnitude involved); an infinite one makes the
    // whole surface the search area, still exact.
    const double magnitude = std::fabs(ox) + std::fabs(oy) + std::fabs(left) + std::fabs(top) +
                             std::fabs(right) + std::fabs(bottom) + target.width + target.height + 2.0;
    const double slack = 0x1p-40 * magnitude;
    const double inverseC = 1.0 / c;
    const double inverseMinusS = -1.0 / s;

    // Rows: the turned corners' extent, widened by the slack turned onto the
    // screen (at most twice it) and a pixel; all rows when a corner is NaN
    // (an infinite edge times 0).
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double minY = kInfinity;
    double maxY = -kInfinity;
    for (const double cornerX : {left, right})
    {
        for (const double cornerY : {top, bottom})
        {
            const double y = oy + ((cornerX - ox) * s + (cornerY - oy) * c);
            minY = std::isnan(y) ? -kInfinity : std::min(minY, y);
            maxY = std::isnan(y) ? kInfinity : std::max(maxY, y);
        }
    }
    const std::int32_t firstRow = ClampedPixel(minY - 2.0 * slack - 1.5, band.top, band.bottom, band.top,
                                               [](double v) { return std::floor(v); });
    const std::int32_t endRow = ClampedPixel(maxY + 2.0 * slack + 1.5, band.top, band.bottom, band.bottom,
                                             [](double v) { return std::ceil(v); });

    const TexelStepper texelX(left, width, source.x, source.width, params.flipX, c, magnitude, target.width);
    const TexelStepper texelY(top, height, source.y, source.height, params.flipY, -s, magnitude,
                              target.width);
    const std::uint32_t* const imagePixels = image.GetPixels().data();
    const std::int64_t imageWidth = image.GetWidth();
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
        const CentreSpan alongX = SpanWhere(ox - ox * c + dyS, c, inverseC, left - slack, right + slack);
        const CentreSpan alongY =
            SpanWhere(oy + dyC + ox * s, -s, inverseMinusS, top - slack, bottom + slack);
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
        double qx = 0.0;
        double qy = 0.0;
        turned(first, qx, qy);
        std::int64_t atX = texelX.Start(qx);
        std::int64_t atY = texelY.Start(qy);
        for (std::int32_t px = first; px < end; ++px, atX += texelX.Step(), atY += texelY.Step())
        {
            std::int64_t column = texelX.Place(atX);
            std::int64_t row = texelY.Place(atY);
            if (texelX.Unsure(atX) || texelY.Unsure(atY))
            {
                turned(px, qx, qy);
                column = texelX.Place(qx);
                row = texelY.Place(qy);
            }
            texels[px - first] = imagePixels[row * imageWidth + column];
        }
        if (py + kPrefetchRows < endRow)
        {
            PrefetchForWrite(target.Row(py + kPrefetchRows) + first, end - first);
        }
        BlendRow(kernel, target.Row(py) + first, texels, end - first, identity, end - first, params.tint);
    }
}

} // namespace Marrowvane
