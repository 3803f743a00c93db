#pragma once

#include <cstdint>
#include <limits>

namespace Marrowvane
{

// A rectangle of texels in an image: columns [x, x + width), rows
// [y, y + height). Drawing clips it to the image; the default reaches past
// every image from its top-left corner, so it clips to the whole image.
struct TexelRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = std::numeric_limits<std::int32_t>::max();
    std::int32_t height = std::numeric_limits<std::int32_t>::max();
};

// How DrawImage places an image beyond today's destination rectangle and
// flips: a part of it (a sprite sheet's cell), turned about a pivot, tinted.
// The rule is in ImageDrawing.h. The defaults draw exactly as DrawImage with
// the same rectangle and flips.
struct ImageDrawParams
{
    // Destination rectangle in surface pixels.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    TexelRect source;
    bool flipX = false;
    bool flipY = false;
    // Degrees, clockwise on the screen (y down), about the pivot given in
    // surface pixels.
    float rotation = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    // 0xAARRGGBB multiplied into every texel; opaque white changes nothing.
    std::uint32_t tint = 0xFFFFFFFFu;
};

} // namespace Marrowvane
