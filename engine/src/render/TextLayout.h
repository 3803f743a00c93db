#pragma once

#include "render/FontMetrics.h"
#include "render/FrameSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Marrowvane
{

// One glyph of laid-out text: its origin (pen position on the baseline) in
// whole pixels from the text's anchor, and which font it comes from.
struct LaidOutGlyph
{
    std::int64_t x = 0;
    std::int64_t baseline = 0;
    std::uint32_t glyph = 0;
    bool builtIn = false; // from the built-in font, not the text's own
};

// The text rule: where each glyph of a text goes, in whole pixels. The C#
// side (Marrowvane/Internal/TextLayout.cs) follows the same rule, so a game measures
// exactly what the engine draws; engine/csharp/text-vectors.txt holds cases
// both sides check.
//
//   Scale:      a length v in font units is round(v * size / unitsPerEm)
//               pixels, half away from zero, in 64-bit integers; size is the
//               em in whole pixels, 1 to kMaxSize.
//   Characters: UTF-8 (a byte that starts no valid sequence reads as
//               U+FFFD); '\n' ends a line; other control characters (below
//               U+0020, and U+007F) are skipped. Each character takes the
//               font's glyph, else the built-in font's, else the built-in
//               font's missing glyph (a box).
//   A line:     the pen starts at 0; each glyph is placed at the pen, after
//               adding the kerning (scaled) between it and the glyph before
//               it on the line when both come from the same font; then the
//               pen moves by the glyph's advance (scaled, so every glyph
//               stands on a whole pixel). Positions are 64-bit integers. The line's width is the pen after
//               its last glyph (0 at least).
//   Wrapping:   with a wrap width above 0, a line ends before a glyph other
//               than a space (U+0020) that would end past the wrap width,
//               unless it is the line's first: at the start of the last run
//               of spaces before it on the line (not counting spaces that
//               begin the line), the run dropped; else (one long word) just
//               before that glyph.
//   Lines:      line i's baseline is ascent + i * lineHeight, with
//               ascent = scale(ascender) and lineHeight =
//               scale(ascender - descender + lineGap) of the text's font
//               (hhea). Left alignment starts a line at 0, Center at
//               -(width / 2) (integer division), Right at -width.
//   Measure:    the widest line's width, and lines * lineHeight. Empty text
//               is one empty line.
class TextLayout
{
public:
    static constexpr std::int32_t kMaxSize = 512;

    // Lays out text at size pixels per em (nothing outside 1 to kMaxSize),
    // replacing the previous layout. font may be the built-in font itself.
    void LayOut(std::string_view text, const FontMetrics& font, const FontMetrics& builtIn, std::int32_t size,
                std::int32_t wrapWidth, TextAlign align);

    std::span<const LaidOutGlyph> Glyphs() const { return glyphs; }
    std::int64_t Width() const { return width; }
    std::int64_t Height() const { return lineCount * std::int64_t{lineHeight}; }
    std::int64_t LineCount() const { return lineCount; }
    // The width of each line, top to bottom.
    std::span<const std::int64_t> LineWidths() const { return lineWidths; }

    // round(value * size / unitsPerEm), half away from zero.
    static std::int32_t Scale(std::int32_t value, std::int32_t size, std::int32_t unitsPerEm);

private:
    struct Item
    {
        std::uint32_t glyph = 0;
        std::int32_t advance = 0;
        std::int32_t kerning = 0; // with the item before it, when on the same line
        bool builtIn = false;
        bool space = false;
        bool lineBreak = false;
    };

    void ReadItems(std::string_view text);
    void LayOutParagraph(std::size_t begin, std::size_t end);
    void EmitLine(std::size_t begin, std::size_t end, std::int64_t lineWidth);
    std::int32_t Kerning(const Item& left, const Item& right) const;

    const FontMetrics* font = nullptr;
    const FontMetrics* builtIn = nullptr;
    std::int32_t size = 0;
    std::int32_t wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    std::int32_t ascent = 0;
    std::int32_t lineHeight = 0;
    std::int64_t lineCount = 0;
    std::int64_t width = 0;
    // Kept from layout to layout, so that a frame's texts allocate nothing.
    std::vector<Item> items;
    std::vector<LaidOutGlyph> glyphs;
    std::vector<std::int64_t> lineWidths;
};

} // namespace Marrowvane
