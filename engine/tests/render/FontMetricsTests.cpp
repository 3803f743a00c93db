// FontMetrics: the tables text layout reads, and the checks a game's font
// must pass before anything else reads it.
#include "render/FontLibrary.h"
#include "render/FontMetrics.h"
#include "render/TextLayout.h"
#include "render/TinyFont.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

TEST(FontMetricsTest, TheBuiltInFontReadsAsDebianShipsIt)
{
    // Read writes its reason into problem when it refuses the bytes, so the assertion prints why a
    // read failed.
    std::string problem;
    const std::optional<FontMetrics> font = FontMetrics::Read(BuiltInFontBytes(), problem);
    ASSERT_TRUE(font) << problem;
    // These are vertical metrics in font units. Layout scales them by pixels per em over
    // UnitsPerEm, as the fallback test below works out for 1260 units at 10 pixels.
    EXPECT_EQ(font->UnitsPerEm(), 2048);
    EXPECT_EQ(font->Ascender(), 1901);
    EXPECT_EQ(font->Descender(), -483);
    EXPECT_EQ(font->LineGap(), 0);
    EXPECT_EQ(font->GlyphOf('A'), 36u);
    EXPECT_EQ(font->GlyphOf(0xE9), 171u);     // é, from the Latin table
    EXPECT_EQ(font->GlyphOf(0xFFFD), 5372u);  // past it
    // A 16-bit map cannot reach a code point above 0xFFFF, so this lookup can only succeed through
    // a format 12 subtable.
    EXPECT_EQ(font->GlyphOf(0x1F600), 5857u); // past the 16-bit plane: format 12
    // A code point the font does not map gives glyph 0.
    EXPECT_EQ(font->GlyphOf(0xE000), 0u);
    EXPECT_EQ(font->Advance(36), 1401);
    // Kerning is looked up by an ordered glyph pair. For A and V both orders give the same value,
    // and a pair that is not listed gives 0.
    EXPECT_EQ(font->Kerning(36, 57), -131); // A-V
    EXPECT_EQ(font->Kerning(57, 36), -131);
    EXPECT_EQ(font->Kerning(36, 36), 57);                                      // A-A
    EXPECT_EQ(font->Kerning(36, 37), 0);                                       // A-B: no pair
    // A glyph index past the end of the horizontal metrics returns the last glyph's advance
    // instead of failing.
    EXPECT_EQ(font->Advance(1u << 20), font->Advance(font->GlyphCount() - 1)); // past the metrics
}

TEST(FontMetricsTest, ATinyFontReadsItsFormat4MapAndKernPair)
{
    const std::vector<std::uint8_t> bytes = Testing::TinyFont::Bytes();
    std::string problem;
    const std::optional<FontMetrics> font = FontMetrics::Read(bytes, problem);
    ASSERT_TRUE(font) << problem;
    // The tiny font maps only A and B, to glyphs 1 and 2, so C falls to glyph 0.
    EXPECT_EQ(font->GlyphOf('A'), 1u);
    EXPECT_EQ(font->GlyphOf('B'), 2u);
    EXPECT_EQ(font->GlyphOf('C'), 0u);
    // With only a 16-bit map, a code point above 0xFFFF finds nothing.
    EXPECT_EQ(font->GlyphOf(0x10000), 0u);
    EXPECT_EQ(font->Advance(2), 700);
    EXPECT_EQ(font->Kerning(1, 2), -100);
    // Its one kern pair is ordered: A then B kerns by -100, and B then A has no entry.
    EXPECT_EQ(font->Kerning(2, 1), 0);
}

TEST(FontMetricsTest, CharactersTheFontLacksComeFromTheBuiltInFont)
{
    const std::vector<std::uint8_t> bytes = Testing::TinyFont::Bytes();
    std::string problem;
    // Both reads are dereferenced without a check, which depends on the two tests above passing.
    const FontMetrics tiny = *FontMetrics::Read(bytes, problem);
    const FontMetrics builtIn = *FontMetrics::Read(BuiltInFontBytes(), problem);
    TextLayout layout;
    // At 10 pixels per em: A 6, B 7, A-B kerns by -1; é from DejaVu, 6
    // (1260 * 10 / 2048 = 6.15), with no kerning across fonts; lines of 11.
    layout.LayOut("AB\xC3\xA9"
                  "A",
                  tiny, builtIn, 10, 0, TextAlign::Left);
    ASSERT_EQ(layout.Glyphs().size(), 4u);
    // B starts at 5, which is A's advance of 6 plus the A-B kern of -1. é then starts at 5 + 7 =
    // 12, the last A at 12 + 6 = 18, and the width is 18 + 6 = 24.
    EXPECT_EQ(layout.Glyphs()[1].x, 5);
    // builtIn records which font supplied the glyph: B comes from the tiny font and é from the
    // fallback.
    EXPECT_FALSE(layout.Glyphs()[1].builtIn);
    EXPECT_EQ(layout.Glyphs()[2].x, 12);
    EXPECT_TRUE(layout.Glyphs()[2].builtIn);
    EXPECT_EQ(layout.Glyphs()[3].x, 18);
    EXPECT_EQ(layout.Width(), 24);
    EXPECT_EQ(layout.Height(), 11);
    EXPECT_EQ(layout.Glyphs()[0].baseline, 8);
}

TEST(FontMetricsTest, BrokenFontsAreRefusedWithAReason)
{
    std::vector<std::uint8_t> bytes = Testing::TinyFont::Bytes();
    std::string problem;
    const auto refused = [&problem](std::span<const std::uint8_t> font)
    { return !FontMetrics::Read(font, problem) && !problem.empty(); };
    EXPECT_TRUE(refused({}));
    // Forty bytes end inside the table directory, which alone needs 12 + 16 * 6 = 108 bytes.
    EXPECT_TRUE(refused(std::span(bytes).first(40)));
    std::vector<std::uint8_t> collection = bytes;
    // The tag 'ttcf' marks a font collection, which Read refuses as not a single font.
    collection[0] = 't';
    collection[1] = 't';
    collection[2] = 'c';
    collection[3] = 'f';
    EXPECT_TRUE(refused(collection));
    EXPECT_EQ(problem, "not a TrueType or OpenType font");
    // One byte past kMaxFontBytes, with a valid font at its front, is refused for its size alone.
    std::vector<std::uint8_t> tooLarge(FontMetrics::kMaxFontBytes + 1);
    std::copy(bytes.begin(), bytes.end(), tooLarge.begin());
    EXPECT_TRUE(refused(tooLarge));
    EXPECT_EQ(problem, "larger than 32 MiB");
    std::vector<std::uint8_t> noEm = bytes;
    // This is where the head table starts: the 12-byte header, six 16-byte table records, then the
    // 44-byte cmap. Head bytes 18 and 19 hold unitsPerEm, which is zeroed here.
    const std::size_t head = 12 + 16 * 6 + 44; // after cmap's 44 bytes
    noEm[head + 18] = 0;
    noEm[head + 19] = 0;
    EXPECT_TRUE(refused(noEm));
}

TEST(FontMetricsTest, EveryCutOfTheBuiltInFontIsReadOrRefusedSafely)
{
    const std::span<const std::uint8_t> font = BuiltInFontBytes();
    std::string problem;
    // Each step adds one plus an eighth of the current size. Sizes run 0 to 8 one byte at a time,
    // then 10, 12, 14, 16, 19 and so on, so the cuts reach the whole font in a number of reads
    // that grows roughly with the logarithm of its size.
    for (std::size_t size = 0; size < font.size(); size += 1 + size / 8)
    {
        const std::vector<std::uint8_t> cut(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(size));
        if (const auto metrics = FontMetrics::Read(cut, problem))
        {
            // A cut that still reads must give glyph indices below its own glyph count, and
            // Kerning must run; its result is not checked.
            EXPECT_LT(metrics->GlyphOf('A'), metrics->GlyphCount());
            metrics->Kerning(36, 57);
        }
    }
}

} // namespace
} // namespace Marrowvane
