#include "render/TextDrawing.h"

#include "render/ImageDrawing.h"

namespace Marrowvane
{

void DrawGlyphs(const Surface& target, std::span<const GlyphDraw> glyphs, std::uint32_t color)
{
    if ((color >> 24) == 0)
    {
        return;
    }
    ImageDrawParams params;
    params.tint = color;
    for (const GlyphDraw& glyph : glyphs)
    {
        const std::int32_t width = glyph.image->GetWidth();
        const std::int32_t height = glyph.image->GetHeight();
        // Past this test every edge is a small integer, exact as a float.
        if (glyph.x >= target.width || glyph.y >= target.height || glyph.x + width <= 0 ||
            glyph.y + height <= 0)
        {
            continue;
        }
        params.x = static_cast<float>(glyph.x);
        params.y = static_cast<float>(glyph.y);
        params.width = static_cast<float>(width);
        params.height = static_cast<float>(height);
        DrawImage(target, *glyph.image, params);
    }
}

} // namespace Marrowvane
