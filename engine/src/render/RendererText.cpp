// The Renderer's text draws (the "text" protocol extension).
#include "render/FontLibrary.h"
#include "render/GlyphCache.h"
#include "render/Renderer.h"

#include <cmath>

namespace Marrowvane
{
namespace
{

// floor(value + 0.5) as an integer; false for what no 32-bit integer holds
// (NaN included).
bool WholePixels(float value, std::int64_t& pixels)
{
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
    {
        return false;
    }
    pixels = static_cast<std::int64_t>(rounded);
    return true;
}

} // namespace

FontLibrary& Renderer::GetFonts()
{
    if (!fonts)
    {
        fonts = std::make_unique<FontLibrary>();
        glyphCache = std::make_unique<GlyphCache>();
    }
    return *fonts;
}

GlyphCache& Renderer::GetGlyphCache()
{
    GetFonts();
    return *glyphCache;
}

void Renderer::DrawText(const DrawCommand& draw)
{
    const bool screen = draw.space == DrawSpace::Screen;
    const float scale = screen ? 1.0f : camera.zoom;
    std::int64_t size = 0;
    std::int64_t wrap = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // The size is scaled by the zoom before rounding, so a 12-pixel world text at zoom 2.5 becomes
    // 30 pixels. A size under 1 or over kMaxSize, a wrap or position no 32-bit integer holds, or a
    // colour with alpha 0 draws nothing.
    if (!WholePixels(draw.textSize * scale, size) || size < 1 || size > TextLayout::kMaxSize ||
        !WholePixels(draw.wrapWidth * scale, wrap) ||
        !WholePixels(screen ? draw.x : WorldToScreenX(draw.x), x) ||
        !WholePixels(screen ? draw.y : WorldToScreenY(draw.y), y) || (draw.color >> 24) == 0)
    {
        return;
    }
    FontLibrary& library = GetFonts();
    const FontFace& face = library.Get(draw.fontPath);
    const FontFace& builtIn = library.BuiltIn();
    // A negative wrap width is passed on as 0.
    textLayout.LayOut(draw.text, face.Metrics(), builtIn.Metrics(), static_cast<std::int32_t>(size),
                      static_cast<std::int32_t>(std::max<std::int64_t>(wrap, 0)), draw.align);
    glyphDraws.clear();
    for (const LaidOutGlyph& glyph : textLayout.Glyphs())
    {
        // Lines wholly above or below the surface need no glyph; a glyph
        // reaches at most 4 ems from its origin (FontFace::Rasterize).
        const std::int64_t baseline = y + glyph.baseline;
        // For example, at size 20 a line is skipped once its baseline lies more than 80 rows above
        // the surface, or 80 or more rows below its bottom edge.
        if (baseline + 4 * size < 0 || baseline - 4 * size >= backBuffer.height)
        {
            continue;
        }
        // Glyphs that the layout marked as built-in are taken from the built-in face, at the same
        // size and pixel mode.
        const GlyphBitmap& bitmap = glyphCache->Get(glyph.builtIn ? builtIn : face, glyph.glyph,
                                                    static_cast<std::int32_t>(size), draw.pixelMode);
        if (bitmap.image)
        {
            // The bitmap's left offset is added to the pen position, and its top is measured up
            // from the baseline, so it is subtracted.
            glyphDraws.push_back(GlyphDraw{x + glyph.x + bitmap.left, baseline - bitmap.top, &*bitmap.image});
        }
    }
    drawList.DrawGlyphs(glyphDraws, draw.color);
}

} // namespace Marrowvane
