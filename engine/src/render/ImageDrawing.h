#pragma once

#include "image/Image.h"
#include "image/Surface.h"
#include "render/ImageDrawParams.h"
#include "render/RowBand.h"

#include <cstdint>

namespace Marrowvane
{

// The canvas's image rule: how an Image is drawn into a destination
// rectangle (sx, sy, sw, sh) of a Surface, in pixels, with float edges.
//
// Coverage. Pixel (px, py) is drawn when its centre lies in the rectangle,
// half-open: sx <= px + 0.5 < sx + sw and sy <= py + 0.5 < sy + sh.
//
// Sampling (nearest texel, centre of the pixel):
//     u = floor(((px + 0.5) - sx) / sw * imageWidth),  clamped to [0, imageWidth - 1]
//     v = floor(((py + 0.5) - sy) / sh * imageHeight), clamped to [0, imageHeight - 1]
// flipX takes texel column imageWidth - 1 - u instead, flipY row
// imageHeight - 1 - v: the picture is mirrored inside the same rectangle.
//
// Arithmetic. Every sum, quotient and product above is one IEEE double
// operation on the float inputs, evaluated left to right as written (sx + sw
// too), so the rule is total: a NaN anywhere, or an empty or negative size,
// draws nothing; an infinite size stretches texel 0 (or the last one, flipped)
// to the surface's edge; and no input overflows, however large.
//
// Blending (BlendPixel): source-over with straight alpha a of the texel.
// Each colour channel becomes round((s * a + d * (255 - a)) / 255) and the
// alpha channel round((255 * a + dA * (255 - a)) / 255); the quotient is never
// a tie, since 255 is odd. So alpha 0 keeps the pixel beneath as it was,
// alpha 255 replaces it with the texel, and an opaque surface stays opaque.
//
// Texels are read from the image only; pixels outside the surface, or outside
// the band of rows given (RowBand.h), are never touched. Drawing skips runs of alpha-0 texels and copies runs
// of alpha-255 ones, which gives exactly what the blend would.
void DrawImage(const Surface& target, const Image& image, float sx, float sy, float sw, float sh, bool flipX,
               bool flipY, RowBand rows = {});

// The same rule with a source rectangle, a rotation and a tint
// (ImageDrawParams); (sx, sy, sw, sh) is its destination rectangle.
//
// Source. The source rectangle is clipped to the image (in 64 bits); an empty
// result draws nothing. In the rule above imageWidth and imageHeight become
// the clipped width and height, and texel (u, v) is the image's texel
// (left + u, top + v) of the clipped rectangle: it is stretched over the
// destination, and the flips mirror within it.
//
// Rotation, clockwise on the screen. The angle in degrees is reduced into
// [0, 360) by fmod (a negative remainder gains 360, and a sum that rounds to
// 360 is 0), then split into quarter turns and a rest t in [0, 90) by exact
// subtraction; c and s, its cosine and sine, are those of the quarter turns
// (exactly 0 or +-1) combined with cos(t * r) and sin(t * r), where
// r = std::numbers::pi / 180 in double. The centre of pixel (px, py), turned
// back about the pivot (ox, oy), is
//     dx = (px + 0.5) - ox,  dy = (py + 0.5) - oy
//     qx = ox + (dx * c + dy * s),  qy = oy + (dy * c - dx * s)
// and (qx, qy) takes the place of (px + 0.5, py + 0.5) in the coverage and
// sampling above. With c = 1 and s = 0 (no turn) it is the centre itself, so
// the pivot plays no part. A NaN or infinite angle, or a NaN pivot, draws
// nothing; otherwise the arithmetic is that of the rule above, and it stays
// total in the same way (a NaN point is covered nowhere).
//
// Tint. Each channel x of the chosen texel (a, r, g, b) becomes
// round(x * tint / 255) with the tint's channel; the result is blended as
// above. Opaque white changes nothing; a tint of alpha 0 draws nothing.
void DrawImage(const Surface& target, const Image& image, const ImageDrawParams& params, RowBand rows = {});

// One texel over one pixel, by the blending rule above.
std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t destination);

// One texel tinted by the rule above.
std::uint32_t TintPixel(std::uint32_t texel, std::uint32_t tint);

} // namespace Marrowvane

namespace Marrowvane
{

// The row blenders behind DrawImage: for i in [0, count),
// destination[i] = BlendPixel(TintPixel(row[columns[i]], tint), destination[i]), where row
// holds rowLength texels and the columns rise or fall monotonically (as a
// drawn rectangle's texel columns do). Every kernel gives the same pixels;
// DrawImage uses the fastest one the processor has. Named here for tests and
// benchmarks.
enum class BlendKernel : std::uint8_t
{
    Scalar,
    Sse2,
    Avx2,
};

bool IsBlendKernelAvailable(BlendKernel kernel);
BlendKernel BestBlendKernel();
void BlendRow(BlendKernel kernel, std::uint32_t* destination, const std::uint32_t* row,
              std::int32_t rowLength, const std::int32_t* columns, std::int32_t count,
              std::uint32_t tint = 0xFFFFFFFFu);

// The kernel behind DrawImage for an untinted image drawn at its own width,
// from the image's blend terms (Image::HasBlendTerms):
// destination[i] = BlendPixel(image.GetPixel(first + i, row), destination[i])
// for i in [0, count), or texel first - i when mirrored (left to right).
// Avx2 has a kernel of its own; every other kernel, and a processor without
// AVX2, takes the scalar one.
void BlendTermsRow(BlendKernel kernel, std::uint32_t* destination, const Image& image, std::int32_t row,
                   std::int32_t first, std::int32_t count, bool mirrored = false);

} // namespace Marrowvane
