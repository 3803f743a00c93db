// The text rule (TextLayout) on the built-in font, DejaVu Sans: 2048 units
// per em, ascender 1901, descender -483, no line gap. At 16 pixels per em a
// line is round(2384 * 16 / 2048) = 19 pixels and the baseline
// round(1901 * 16 / 2048) = 15 below the top. Advances at 16: 'A' and 'V'
// 11 (1401 units), 'a' 10, ' ' 5, the missing glyph's box 10; the pair A-V
// kerns by -1. "Hello" is 40 wide, "world" 44, "Hello world" 89.
#include "render/FontLibrary.h"
#include "render/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace Marrowvane
{
namespace
{

class TextLayoutTest : public ::testing::Test
{
protected:
    void LayOut(std::string_view text, std::int32_t size = 16, std::int32_t wrap = 0,
                TextAlign align = TextAlign::Left)
    {
        layout.LayOut(text, font, font, size, wrap, align);
    }

    std::vector<std::int64_t> Xs() const
    {
        std::vector<std::int64_t> xs;
        for (const LaidOutGlyph& glyph : layout.Glyphs())
        {
            xs.push_back(glyph.x);
        }
        return xs;
    }

    std::vector<std::int64_t> Widths() const
    {
        return {layout.LineWidths().begin(), layout.LineWidths().end()};
    }

    std::string problem;
    FontMetrics font = *FontMetrics::Read(BuiltInFontBytes(), problem);
    TextLayout layout;
};

TEST_F(TextLayoutTest, ScaleRoundsHalfAwayFromZero)
{
    EXPECT_EQ(TextLayout::Scale(1024, 1, 2048), 1); // 0.5
    EXPECT_EQ(TextLayout::Scale(1023, 1, 2048), 0);
    EXPECT_EQ(TextLayout::Scale(-1024, 1, 2048), -1);
    EXPECT_EQ(TextLayout::Scale(-1023, 1, 2048), 0);
    EXPECT_EQ(TextLayout::Scale(1901, 16, 2048), 15);
    EXPECT_EQ(TextLayout::Scale(32767, 512, 16), 1048544);
}

TEST_F(TextLayoutTest, GlyphsStandOnWholePixelsWithKerning)
{
    LayOut("AV");
    EXPECT_EQ(Xs(), (std::vector<std::int64_t>{0, 10}));
    EXPECT_EQ(layout.Width(), 21);
    EXPECT_EQ(layout.Height(), 19);
    EXPECT_EQ(layout.Glyphs()[0].baseline, 15);
    LayOut("Hello world");
    EXPECT_EQ(Xs(), (std::vector<std::int64_t>{0, 12, 22, 26, 30, 40, 45, 58, 68, 75, 79}));
    EXPECT_EQ(layout.Width(), 89);
}

TEST_F(TextLayoutTest, LineBreaksStartNewLinesOneLineHeightApart)
{
    LayOut("AV\n\nHello");
    EXPECT_EQ(Widths(), (std::vector<std::int64_t>{21, 0, 40}));
    EXPECT_EQ(layout.Height(), 57);
    EXPECT_EQ(layout.Glyphs()[2].baseline, 15 + 2 * 19);
    EXPECT_EQ(layout.Glyphs()[2].x, 0); // no kerning across lines
    LayOut("");
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_EQ(layout.Height(), 19);
    LayOut("\n");
    EXPECT_EQ(layout.LineCount(), 2);
}

TEST_F(TextLayoutTest, WrappingBreaksAtTheLastSpaceRunAndDropsIt)
{
    LayOut("Hello world", 16, 88);
    EXPECT_EQ(Widths(), (std::vector<std::int64_t>{40, 44}));
    EXPECT_EQ(layout.Glyphs().size(), 10u); // the space is dropped
    EXPECT_EQ(layout.Glyphs()[5].x, 0);
    EXPECT_EQ(layout.Glyphs()[5].baseline, 15 + 19);
    LayOut("Hello world", 16, 89);
    EXPECT_EQ(Widths(), (std::vector<std::int64_t>{89}));
    LayOut("Hello   world", 16, 60);
    EXPECT_EQ(Widths(), (std::vector<std::int64_t>{40, 44}));
    // Spaces that end a line past the width do not break it.
    LayOut("Hello    ", 16, 41);
    EXPECT_EQ(layout.LineCount(), 1);
}

TEST_F(TextLayoutTest, AWordLongerThanTheWidthBreaksBetweenGlyphs)
{
    LayOut("aaaaaaaaaa", 16, 35);
    EXPECT_EQ(Widths(), (std::vector<std::int64_t>{30, 30, 30, 10}));
    // At least one glyph a line, however narrow.
    LayOut("aaa", 16, 1);
    EXPECT_EQ(Widths(), (std::vector<std::int64_t>{10, 10, 10}));
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineOnTheAnchor)
{
    LayOut("AV\nHello", 16, 0, TextAlign::Center);
    EXPECT_EQ(layout.Glyphs()[0].x, -10); // -(21 / 2)
    EXPECT_EQ(layout.Glyphs()[2].x, -20);
    LayOut("AV\nHello", 16, 0, TextAlign::Right);
    EXPECT_EQ(layout.Glyphs()[0].x, -21);
    EXPECT_EQ(layout.Glyphs()[2].x, -40);
}

TEST_F(TextLayoutTest, ControlCharactersAreSkippedAndBadBytesAreReplaced)
{
    LayOut("A\tV\r");
    EXPECT_EQ(Xs(), (std::vector<std::int64_t>{0, 10}));
    LayOut("\xFF"
           "A\xE2\x82");
    ASSERT_EQ(layout.Glyphs().size(), 4u);
    EXPECT_EQ(layout.Glyphs()[0].glyph, font.GlyphOf(0xFFFD));
    EXPECT_EQ(layout.Glyphs()[2].glyph, font.GlyphOf(0xFFFD));
    // A character no font has is the built-in font's box (glyph 0).
    LayOut("\xEE\x80\x80"); // U+E000
    EXPECT_EQ(layout.Glyphs()[0].glyph, 0u);
    EXPECT_EQ(layout.Width(), 10);
}

TEST_F(TextLayoutTest, SizesOutsideTheRangeLayOutNothing)
{
    LayOut("A", 0);
    EXPECT_TRUE(layout.Glyphs().empty());
    EXPECT_EQ(layout.Height(), 0);
    LayOut("A", TextLayout::kMaxSize + 1);
    EXPECT_TRUE(layout.Glyphs().empty());
    LayOut("A", TextLayout::kMaxSize);
    EXPECT_EQ(layout.Glyphs().size(), 1u);
}

} // namespace
} // namespace Marrowvane
