#pragma once

#include "image/Image.h"
#include "image/Surface.h"
#include "render/RowBand.h"

#include <cstdint>
#include <span>

namespace Marrowvane
{

// One glyph's bitmap (GlyphBitmap) at its top-left pixel on the surface.
struct GlyphDraw
{
    std::int64_t x = 0;
    std::int64_t y = 0;
    const Image* image = nullptr;
};

// The canvas's text rule: each glyph is drawn by the image rule
// (ImageDrawing.h) at its own size, unscaled and unturned, with its top-left
// on a whole pixel, tinted by color (0xAARRGGBB). A glyph's texels are white
// with the coverage as their alpha, so each pixel becomes
// BlendPixel(TintPixel(texel, color), pixel): the colour, at
// round(coverage * alpha / 255), over what lies beneath. Clipped to the
// surface like every canvas call, and to the band of rows given (RowBand.h);
// glyphs wholly outside it cost nothing.
void DrawGlyphs(const Surface& target, std::span<const GlyphDraw> glyphs, std::uint32_t color,
                RowBand rows = {});

} // namespace Marrowvane
