/*
 * Checks image drawing against a literal reference that visits every pixel of the surface. The
 * pixel's centre is turned back about the pivot into the unrotated destination rectangle, and a
 * texel is picked from the clipped source rectangle by flooring. The texel is then flipped, tinted
 * and blended over the pixel. TestSurface gives that reference a padded buffer, and MakeTestImage
 * gives it rows with every alpha pattern, so a wrong texel, a wrong blend or a write past a row's
 * end each shows up as a differing word.
 */
#pragma once

// The canvas's image rule (render/ImageDrawing.h) written out literally,
// pixel by pixel over the whole surface, for the tests and the fuzz target to
// compare the drawing against; and the small padded surfaces and varied
// images they draw on.
#include "image/Image.h"
#include "image/Surface.h"
#include "render/ImageDrawParams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace Marrowvane::Reference
{

// The default fill of a TestSurface; its top byte is alpha, so the background is fully opaque.
constexpr std::uint32_t background = 0xFF202020u;
constexpr std::uint32_t paddingMark = 0xDEADBEEFu;

// A small surface whose rows are padded by two words marked paddingMark, so a
// write past a row's end shows.
struct TestSurface
{
    // Width and height count pixels only; the two padding words of each row are not included.
    std::int32_t width;
    std::int32_t height;
    // Owns the pixels, including the padding. surface points into this vector, so the vector must
    // never be resized.
    std::vector<std::uint32_t> words;
    // Borrows words.data() with a stride of width + 2 words.
    Surface surface;

    // Every word starts as paddingMark, and then only the first width words of each row are
    // filled. With width 3, each row is 5 words, the pitch is 20 bytes, and words 3 and 4 of each
    // row keep the mark.
    TestSurface(std::int32_t width, std::int32_t height, std::uint32_t fill = background)
        : width(width), height(height), words(static_cast<std::size_t>((width + 2) * height), paddingMark)
    {
        surface = Surface{width, height, (width + 2) * 4, words.data()};
        for (std::int32_t y = 0; y < height; ++y)
        {
            for (std::int32_t x = 0; x < width; ++x)
            {
                At(x, y) = fill;
            }
        }
    }
    // The copied surface still points at the other object's buffer, so pixels is pointed at this
    // copy's own words. Without that, drawing on the copy would change the original. Assignment is
    // deleted so that nothing can skip this step.
    TestSurface(const TestSurface& other)
        : width(other.width), height(other.height), words(other.words), surface(other.surface)
    {
        surface.pixels = words.data();
    }
    TestSurface& operator=(const TestSurface&) = delete;

    // Goes through surface.Row, so it uses the padded stride rather than width.
    std::uint32_t& At(std::int32_t x, std::int32_t y) { return surface.Row(y)[x]; }
    bool PaddingIntact() const
    {
        for (std::int32_t y = 0; y < height; ++y)
        {
            // Rows start width + 2 words apart, and the two padding words sit at row + width and
            // row + width + 1.
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width + 2);
            if (words[row + width] != paddingMark || words[row + width + 1] != paddingMark)
            {
                return false;
            }
        }
        return true;
    }
};

// round(x / 255) for a whole x, which is never a tie.
inline std::uint32_t RoundedBy255(std::uint32_t x)
{
    // Because 255 is odd, x / 255 can never end in exactly .5. For example, 127 gives 254 / 255 =
    // 0, and 128 gives 255 / 255 = 1.
    return (x + 127) / 255;
}

// Source-over blending with straight alpha, channel by channel: (s·a + d·(255 − a)) / 255,
// rounded. The alpha channel uses s = 255, so the result's alpha is a + d·(255 − a) / 255. For
// example, alpha 128 over alpha 0 gives (32640 + 127) / 255 = 128.
inline std::uint32_t Blend(std::uint32_t source, std::uint32_t destination)
{
    const std::uint32_t alpha = source >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const std::uint32_t s = shift == 24 ? 255 : (source >> shift) & 0xFF;
        const std::uint32_t d = (destination >> shift) & 0xFF;
        out |= RoundedBy255(s * alpha + d * (255 - alpha)) << shift;
    }
    return out;
}

// Multiplies every channel, alpha included, and divides by 255 with rounding. A tint of 0xFFFFFFFF
// leaves the texel as it is, because (t·255 + 127) / 255 = t.
inline std::uint32_t Tint(std::uint32_t texel, std::uint32_t tint)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        out |= RoundedBy255(((texel >> shift) & 0xFF) * ((tint >> shift) & 0xFF)) << shift;
    }
    return out;
}

// (c, s) of an angle in degrees; none for NaN or infinity.
inline std::optional<std::pair<double, double>> Rotation(float degrees)
{
    // With no rotation, DrawImage draws nothing.
    if (!std::isfinite(degrees))
    {
        return std::nullopt;
    }
    // fmod keeps the sign of its input, so −123.25 becomes 236.75. A tiny negative angle can round
    // up to 360 when 360 is added, which is why 360 is then reset to 0.
    double angle = std::fmod(static_cast<double>(degrees), 360.0);
    if (angle < 0.0)
    {
        angle += 360.0;
    }
    if (angle >= 360.0)
    {
        angle = 0.0;
    }
    // The angle is split into whole quarter turns and a rest below 90, so multiples of 90 come out
    // as exact 0 and ±1. For example, 236.75 gives 2 quarters and a rest of 56.75, so the result
    // is (−cos 56.75°, −sin 56.75°). An angle of 0 gives exactly (1, 0).
    int quarters = 0;
    for (; angle >= 90.0; angle -= 90.0)
    {
        ++quarters;
    }
    const double ct = std::cos(angle * (std::numbers::pi / 180.0));
    const double st = std::sin(angle * (std::numbers::pi / 180.0));
    const std::pair<double, double> turns[4] = {{ct, st}, {-st, ct}, {-ct, -st}, {st, -ct}};
    return turns[quarters];
}

// floor((point - start) / size * texels), clamped to [0, texels - 1].
inline std::int32_t Texel(double point, double start, double size, std::int32_t texels)
{
    // Example: point 12.5, start 10, size 5 and 4 texels give floor(2.5 / 5 · 4) = 2. The clamp
    // catches rounding right at the edges.
    const double t = std::floor((point - start) / size * texels);
    return static_cast<std::int32_t>(std::clamp(t, 0.0, static_cast<double>(texels - 1)));
}

inline void DrawImage(const Surface& target, const Image& image, const ImageDrawParams& params)
{
    // The source rectangle is clipped to the image in 64-bit arithmetic, so x + width cannot
    // overflow. For example, x = −2 with width 10 on an 8-wide image gives left 0 and right 8. A
    // width of 0 leaves the rectangle empty.
    const std::int64_t sourceLeft = std::max<std::int64_t>(params.source.x, 0);
    const std::int64_t sourceTop = std::max<std::int64_t>(params.source.y, 0);
    const std::int64_t sourceRight =
        std::min<std::int64_t>(std::int64_t{params.source.x} + params.source.width, image.GetWidth());
    const std::int64_t sourceBottom =
        std::min<std::int64_t>(std::int64_t{params.source.y} + params.source.height, image.GetHeight());
    const auto rotation = Rotation(params.rotation);
    // Nothing is drawn when the clipped source is empty, the rotation is not finite, or either
    // pivot is NaN.
    if (sourceRight <= sourceLeft || sourceBottom <= sourceTop || !rotation || std::isnan(params.pivotX) ||
        std::isnan(params.pivotY))
    {
        return;
    }
    const auto [c, s] = *rotation;
    const auto sourceWidth = static_cast<std::int32_t>(sourceRight - sourceLeft);
    const auto sourceHeight = static_cast<std::int32_t>(sourceBottom - sourceTop);
    const double left = params.x;
    const double top = params.y;
    const double right = left + static_cast<double>(params.width);
    const double bottom = top + static_cast<double>(params.height);
    const double ox = params.pivotX;
    const double oy = params.pivotY;
    // Every pixel of the whole surface is visited and sampled at its centre (px + 0.5, py + 0.5).
    for (std::int32_t py = 0; py < target.height; ++py)
    {
        for (std::int32_t px = 0; px < target.width; ++px)
        {
            double qx = static_cast<double>(px) + 0.5;
            double qy = static_cast<double>(py) + 0.5;
            // An angle whose rest is 0 and whose quarter count is zero yields exactly (1, 0), and
            // the centre is then used unturned. Any other angle turns the centre about the pivot
            // (ox, oy), back into the unrotated rectangle.
            if (!(c == 1.0 && s == 0.0))
            {
                const double dx = qx - ox;
                const double dy = qy - oy;
                qx = ox + (dx * c + dy * s);
                qy = oy + (dy * c - dx * s);
            }
            // The test is half-open: the left and top edges are inside, the right and bottom are
            // not. A NaN or negative size fails every comparison, so nothing is drawn.
            if (!(left <= qx && qx < right && top <= qy && qy < bottom))
            {
                continue;
            }
            // u and v are relative to the clipped source rectangle; its origin is added when the
            // pixel is read.
            std::int32_t u = Texel(qx, left, params.width, sourceWidth);
            std::int32_t v = Texel(qy, top, params.height, sourceHeight);
            // The flip mirrors within the clipped source, so u = 0 becomes sourceWidth − 1.
            if (params.flipX)
            {
                u = sourceWidth - 1 - u;
            }
            if (params.flipY)
            {
                v = sourceHeight - 1 - v;
            }
            const std::uint32_t texel = image.GetPixel(static_cast<std::int32_t>(sourceLeft) + u,
                                                       static_cast<std::int32_t>(sourceTop) + v);
            std::uint32_t& pixel = target.Row(py)[px];
            // The tint is applied before the blend, so the tint's alpha also scales how much the
            // texel covers.
            pixel = Blend(Tint(texel, params.tint), pixel);
        }
    }
}

// Images whose rows hold every kind of run: transparent, opaque, partial,
// and rows too broken up to list.
inline Image MakeTestImage(std::int32_t width, std::int32_t height, std::mt19937& random)
{
    std::uniform_int_distribution<std::uint32_t> word;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
    {
        // A style is chosen once per row, so a single image mixes all five kinds of row.
        const int rowStyle = static_cast<int>(word(random) % 5);
        for (std::int32_t x = 0; x < width; ++x)
        {
            // The colour is random in every style; only the alpha in the top byte follows the
            // style.
            std::uint32_t texel = word(random) & 0x00FFFFFFu;
            std::uint32_t alpha = 0;
            switch (rowStyle)
            {
            case 0: // noise
                alpha = word(random) & 0xFF;
                break;
            case 1: // transparent, opaque band, transparent
                // Width 8 makes x = 2 through 5 opaque.
                alpha = (x >= width / 4 && x < width * 3 / 4) ? 255 : 0;
                break;
            case 2: // an edge of partial alpha around an opaque middle
                // Width 5 gives alphas 0, 128, 255, 128, 0.
                alpha = x == 0 || x == width - 1 ? 0 : (x == 1 || x == width - 2 ? 128 : 255);
                break;
            case 3: // alternating opaque and transparent
                alpha = (x % 2) * 255;
                break;
            default: // all transparent
                alpha = 0;
                break;
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = texel | (alpha << 24);
        }
    }
    return Image(width, height, std::move(pixels));
}

} // namespace Marrowvane::Reference
