#pragma once

#include "image/Image.h"
#include "render/FontMetrics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// FreeType's handles, kept out of the engine's headers.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Marrowvane
{

// A glyph rasterised at one size: white texels whose alpha is the coverage,
// and where they go from the glyph's origin (left: pixels right of it, top:
// pixels above it). No image for a glyph that covers nothing (a space).
struct GlyphBitmap
{
    std::optional<Image> image;
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// One font ready to lay out and draw: its bytes, their metrics (FontMetrics)
// and FreeType's face of them. Glyphs are rasterised by FreeType from their
// outlines without hinting (no font program runs), on whole-pixel origins;
// FreeType's rasterisers work in integers, so the same FreeType gives the
// same pixels on every platform.
class FontFace
{
public:
    // The face, or null with the reason in problem when the bytes fail
    // FontMetrics' checks or FreeType cannot open them. bytes must outlive the
    // face unless they are owned's (which the face keeps).
    static std::unique_ptr<FontFace> Open(FT_LibraryRec_* library, std::vector<std::uint8_t> owned,
                                          std::span<const std::uint8_t> bytes, std::uint32_t id,
                                          std::string& problem);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& Metrics() const { return metrics; }
    // Tells faces apart in the glyph cache.
    std::uint32_t Id() const { return id; }

    // The glyph at size pixels per em, anti-aliased (256 levels of coverage)
    // or, with mono, in FreeType's 1-bit mode (coverage 0 or 255), for pixel
    // art. A glyph that cannot be loaded, or whose outline reaches further
    // than 4 ems from its origin, is empty.
    GlyphBitmap Rasterize(std::uint32_t glyph, std::int32_t size, bool mono) const;

private:
    FontFace(std::vector<std::uint8_t> owned, FontMetrics metrics, std::uint32_t id);

    std::vector<std::uint8_t> owned;
    FontMetrics metrics;
    std::uint32_t id;
    FT_FaceRec_* face = nullptr;
};

} // namespace Marrowvane
