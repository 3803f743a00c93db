#include "render/TextDrawing.h"

#include "render/ImageDrawing.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Marrowvane
{
namespace
{

// A glyph's outline reaches at most 4 ems either way from its origin
// (FontFace::Rasterize), so no glyph is wider than 8 ems of the largest size.
constexpr std::int32_t kMostGlyphColumns = 8 * 512 + 2;

// 0, 1, 2, ...: a glyph is drawn unscaled, texel column i over pixel i.
const std::int32_t* IdentityColumns()
{
    static const auto columns = []
    {
        std::array<std::int32_t, kMostGlyphColumns> identity{};
        std::iota(identity.begin(), identity.end(), 0);
        return identity;
    }();
    return columns.data();
}

} // namespace

void DrawGlyphs(const Surface& target, std::span<const GlyphDraw> glyphs, std::uint32_t color, RowBand rows)
{
    const RowBand band = rows.Within(target.height);
    if ((color >> 24) == 0)
    {
        return;
    }
    // The image rule at scale 1 on whole pixels is a row blend of the texels
    // as they are, tinted: no mapping, no turn.
    const BlendKernel kernel = BestBlendKernel();
    const std::int32_t* columns = IdentityColumns();
    for (const GlyphDraw& glyph : glyphs)
    {
        const std::int32_t width = std::min(glyph.image->GetWidth(), kMostGlyphColumns);
        const std::int32_t height = glyph.image->GetHeight();
        const std::int64_t left = std::max<std::int64_t>(0, -glyph.x);
        const std::int64_t right = std::min<std::int64_t>(width, target.width - glyph.x);
        const std::int64_t top = std::max<std::int64_t>(0, band.top - glyph.y);
        const std::int64_t bottom = std::min<std::int64_t>(height, band.bottom - glyph.y);
        if (left >= right || top >= bottom)
        {
            continue;
        }
        for (auto v = static_cast<std::int32_t>(top); v < bottom; ++v)
        {
            std::uint32_t* destination = target.Row(static_cast<std::int32_t>(glyph.y + v)) + glyph.x + left;
            BlendRow(kernel, destination, glyph.image->GetRow(v) + left,
                     static_cast<std::int32_t>(width - left), columns,
                     static_cast<std::int32_t>(right - left), color);
        }
    }
}

} // namespace Marrowvane
