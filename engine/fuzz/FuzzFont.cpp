// A game's font file, untrusted: the structure checks (FontMetrics), FreeType's
// opening of what passes them, the text rule over the font and the built-in
// one, and rasterising and drawing the glyphs of the first line. No input may
// crash, hang, leak or read outside the font.
#include "render/FontFace.h"
#include "render/FontLibrary.h"
#include "render/GlyphCache.h"
#include "render/TextDrawing.h"
#include "render/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

struct Fixture
{
    Fixture()
    {
        FT_Init_FreeType(&library);
        std::string problem;
        builtIn = Marrowvane::FontFace::Open(library, {}, Marrowvane::BuiltInFontBytes(), 0, problem);
    }

    FT_Library library = nullptr;
    std::unique_ptr<Marrowvane::FontFace> builtIn;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Marrowvane;
    static Fixture fixture;
    std::string problem;
    std::unique_ptr<FontFace> face =
        FontFace::Open(fixture.library, std::vector<std::uint8_t>(data, data + size), {}, 1, problem);
    if (!face)
    {
        return 0;
    }
    // The size comes from the font's own bytes, so inputs reach every size.
    const std::int32_t textSize = 1 + static_cast<std::int32_t>(data[size / 2] % 48);
    TextLayout layout;
    layout.LayOut("AVe \xC3\xA9\xE2\x82\xAC\nWa", face->Metrics(), fixture.builtIn->Metrics(), textSize, 20,
                  TextAlign::Center);
    GlyphCache cache;
    std::vector<std::uint32_t> pixels(32 * 32, 0xFF000000u);
    const Surface surface{32, 32, 32 * 4, pixels.data()};
    std::vector<GlyphDraw> draws;
    for (const LaidOutGlyph& glyph : layout.Glyphs())
    {
        const FontFace& source = glyph.builtIn ? *fixture.builtIn : *face;
        for (const bool mono : {false, true})
        {
            const GlyphBitmap& bitmap = cache.Get(source, glyph.glyph, textSize, mono);
            if (bitmap.image)
            {
                draws.push_back(
                    GlyphDraw{16 + glyph.x + bitmap.left, glyph.baseline - bitmap.top, &*bitmap.image});
            }
        }
    }
    DrawGlyphs(surface, draws, 0xC0FF8040u);
    return 0;
}
