#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Marrowvane
{

// What text layout needs from a TrueType or OpenType font, read straight from
// its tables, and the structure checks a font from a game must pass first.
// The C# side (Marrowvane/Internal/FontMetrics.cs) reads the same tables by the same
// rules, so that both sides lay out text to the same pixel.
//
// The font is accepted when:
//   - it has at most kMaxFontBytes bytes, and starts with the sfnt version
//     0x00010000, "true" or "OTTO" (a collection is not a font);
//   - its table directory lies inside the file, and so do the tables head
//     (54 bytes or more), hhea (36 or more), maxp (6 or more), hmtx and cmap;
//   - unitsPerEm is 16 to 16384, numGlyphs and numberOfHMetrics at least 1,
//     hmtx holds numberOfHMetrics long metrics, and
//     ascender - descender + lineGap (hhea) is above 0;
//   - cmap has a sound subtable: the first encoding record of platform 0, or
//     of platform 3 with encoding 10, whose subtable is format 12 with its
//     groups inside the cmap table; else the first of platform 0, or 3 with
//     encoding 1, whose subtable is format 4 with its four arrays inside it.
// Every lookup reads inside the file, whatever the tables hold:
//   GlyphOf:  the subtable's lower bound by end code (a binary search, so an
//             unsorted table gives the same answer on both sides); a glyph
//             number at or past numGlyphs is 0, the missing glyph.
//   Advance:  hmtx's advance width; glyphs past numberOfHMetrics take the
//             last one's.
//   Kerning:  the first subtable of a version-0 kern table that is format 0,
//             horizontal, not cross-stream and not minimum values, with its
//             pairs inside the table; a binary search for (left, right).
//             No such table: 0. GPOS kerning is not read.
// The metrics keep a view of the bytes, which must outlive them.
class FontMetrics
{
public:
    static constexpr std::size_t kMaxFontBytes = 32u << 20;

    // The metrics, or nothing with the reason in problem.
    static std::optional<FontMetrics> Read(std::span<const std::uint8_t> bytes, std::string& problem);

    std::int32_t UnitsPerEm() const { return unitsPerEm; }
    std::int32_t Ascender() const { return ascender; }
    std::int32_t Descender() const { return descender; }
    std::int32_t LineGap() const { return lineGap; }
    std::uint32_t GlyphCount() const { return glyphCount; }

    // The glyph of a Unicode code point; 0 when the font has none.
    std::uint32_t GlyphOf(std::uint32_t codePoint) const
    {
        return codePoint < latin.size() ? latin[codePoint] : LookUpGlyph(codePoint);
    }
    // In font units.
    std::int32_t Advance(std::uint32_t glyph) const;
    std::int32_t Kerning(std::uint32_t left, std::uint32_t right) const;

private:
    FontMetrics() = default;
    bool ReadCmap(std::size_t offset, std::size_t length);
    void ReadKern(std::size_t offset, std::size_t length);
    std::uint32_t LookUpGlyph(std::uint32_t codePoint) const;
    std::uint32_t LookUpFormat4(std::uint32_t codePoint) const;
    std::uint32_t LookUpFormat12(std::uint32_t codePoint) const;

    std::span<const std::uint8_t> data;
    std::int32_t unitsPerEm = 0;
    std::int32_t ascender = 0;
    std::int32_t descender = 0;
    std::int32_t lineGap = 0;
    std::uint32_t glyphCount = 0;
    std::size_t hmtx = 0;
    std::uint32_t longMetrics = 0;
    // The chosen cmap subtable: its format (4 or 12), where it starts, where
    // the cmap table ends, and its segment or group count.
    std::uint32_t cmapFormat = 0;
    std::size_t cmapSubtable = 0;
    std::size_t cmapEnd = 0;
    std::uint32_t cmapCount = 0;
    // The kern pairs, 6 bytes each; none when kernPairs is 0.
    std::size_t kernPairs = 0;
    std::uint32_t kernCount = 0;
    // A bit for every glyph that starts a pair: most pairs of a text have no
    // kerning, and are known without a search.
    std::vector<std::uint8_t> kernsLeft;
    // The glyphs of U+0000 to U+00FF, looked up once: most text is Latin.
    std::array<std::uint32_t, 256> latin{};
};

} // namespace Marrowvane
