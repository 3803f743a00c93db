/*
 * Opens a font held in memory through FreeType once FontMetrics has accepted its bytes. It also
 * rasterises one glyph at a time into white images whose alpha is the coverage. Open builds the
 * FontFace before asking FreeType, so a face FreeType creates is owned by it and released by the
 * destructor, even when the scalability check fails. Rasterize sets the size, loads the unhinted
 * outline, refuses one that reaches too far, renders it, and copies FreeType's bitmap into 32-bit
 * texels.
 */
#include "render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <utility>

namespace Marrowvane
{
namespace
{

// An outline reaching further than this many ems from the origin is taken
// for a broken one: its bitmap would be of no use and could be huge.
constexpr FT_Pos kMostEms = 4;

} // namespace

FontFace::FontFace(std::vector<std::uint8_t> ownedBytes, FontMetrics fontMetrics, std::uint32_t faceId)
    : owned(std::move(ownedBytes)), metrics(std::move(fontMetrics)), id(faceId)
{
}

FontFace::~FontFace()
{
    if (face != nullptr)
    {
        FT_Done_Face(face);
    }
}

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, std::vector<std::uint8_t> owned,
                                         std::span<const std::uint8_t> bytes, std::uint32_t id,
                                         std::string& problem)
{
    if (!owned.empty())
    {
        bytes = owned; // the vector's buffer moves with it into the face
    }
    std::optional<FontMetrics> metrics = FontMetrics::Read(bytes, problem);
    if (!metrics)
    {
        return nullptr;
    }
    std::unique_ptr<FontFace> font(new FontFace(std::move(owned), std::move(*metrics), id));
    // FreeType reads the font from bytes in place. Faces without outlines are refused because
    // Rasterize draws only outlines.
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &font->face) != 0 ||
        !FT_IS_SCALABLE(font->face))
    {
        problem = "FreeType cannot read it";
        return nullptr;
    }
    return font;
}

GlyphBitmap FontFace::Rasterize(std::uint32_t glyph, std::int32_t size, bool mono) const
{
    GlyphBitmap bitmap;
    const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : 0);
    // The face holds one size at a time, so it is set again on every call.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 ||
        FT_Load_Glyph(face, glyph, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    {
        return bitmap;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    // Outline coordinates are 26.6 fixed point, 64 per pixel: size 16 gives 4 * 16 * 64 = 4096,
    // that is 64 pixels each way.
    const FT_Pos reach = kMostEms * size * 64;
    if (box.xMin < -reach || box.yMin < -reach || box.xMax > reach || box.yMax > reach ||
        FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    {
        return bitmap;
    }
    const FT_Bitmap& source = face->glyph->bitmap;
    // Set before the empty check, so a glyph that covers nothing still reports its offsets.
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    const auto width = static_cast<std::int32_t>(source.width);
    const auto height = static_cast<std::int32_t>(source.rows);
    if (width == 0 || height == 0)
    {
        return bitmap;
    }
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
    {
        // A row's pitch may exceed its width and may be negative for a bitmap stored bottom up;
        // multiplying by y handles both.
        const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (std::int32_t x = 0; x < width; ++x)
        {
            // Mono rows pack eight pixels a byte, highest bit first: x 10 reads byte 1, bit 7 - 2
            // = 5.
            const std::uint32_t coverage = source.pixel_mode == FT_PIXEL_MODE_MONO
                                               ? ((row[x >> 3] >> (7 - (x & 7))) & 1u) * 255u
                                               : row[x];
            texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = (coverage << 24) | 0x00FFFFFFu;
        }
    }
    bitmap.image.emplace(width, height, std::move(texels));
    return bitmap;
}

} // namespace Marrowvane
