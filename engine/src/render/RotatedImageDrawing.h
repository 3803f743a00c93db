#pragma once

// The parts of the image rule (ImageDrawing.h) that drawing with and without
// a turn share, and the drawing with a turn.
#include "image/Image.h"
#include "image/Surface.h"
#include "render/ImageDrawParams.h"
#include "render/RowBand.h"

#include <cstdint>
#include <optional>

namespace Marrowvane
{

// The cosine and sine of a drawing's rotation, as the image rule works them
// out from degrees.
struct Rotation
{
    double c = 1.0;
    double s = 0.0;

    bool IsNone() const { return c == 1.0 && s == 0.0; }
};

// None for a NaN or infinite angle.
std::optional<Rotation> RotationFromDegrees(float degrees);

// The texel index, before any flip, of a covered point along one axis: the
// rule's floor((point - start) / size * texels), clamped to [0, texels - 1].
// A NaN quotient (never covered) gives 0 rather than an undefined conversion.
inline std::int32_t TexelAt(double point, double start, double size, std::int32_t texels)
{
    const double t = (point - start) / size * static_cast<double>(texels);
    if (t >= static_cast<double>(texels))
    {
        return texels - 1;
    }
    return t >= 0.0 ? static_cast<std::int32_t>(t) : 0;
}

// Rows ahead whose pixels are asked for while the current row is drawn.
constexpr std::int32_t kPrefetchRows = 2;

// Asks for count pixels from first on meanwhile: rows of a surface lie far
// apart, which the processor's own prefetching does not follow.
inline void PrefetchForWrite(const std::uint32_t* first, std::int32_t count)
{
#if defined(__GNUC__) || defined(__clang__)
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(first);
    for (std::int32_t offset = 0; offset < count * 4; offset += 64)
    {
        __builtin_prefetch(bytes + offset, 1);
    }
    __builtin_prefetch(bytes + count * 4 - 1, 1);
#else
    (void)first;
    (void)count;
#endif
}

// DrawImage with a turn, the source already clipped to the image.
void DrawRotatedImage(const Surface& target, const Image& image, const ImageDrawParams& params,
                      const TexelRect& source, const Rotation& rotation, RowBand rows);

} // namespace Marrowvane
