/*
 * Tests image drawing against the literal rule in support/ImageDrawReference: DrawImage output is
 * compared word for word with Reference::DrawImage on TestSurface targets whose padding must stay
 * intact. BlendPixel and the row kernels BlendRow and BlendTermsRow are checked against
 * Reference::Blend, and Image's blend terms and row runs are checked directly. Fixed cases work
 * coverage by pixel centre, nearest-texel sampling, flips and rounding out by hand. Seeded
 * std::mt19937 generators drive the random rectangles, images and rows, so a failing round repeats
 * with the same numbers. ReferenceDraw and ExpectSameAsReference are the shared path by which most
 * drawing cases reach the reference.
 */
#include "render/ImageDrawing.h"
#include "support/ImageDrawReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using Reference::background;
using Reference::MakeTestImage;
using Reference::paddingMark;
using Reference::TestSurface;

// Today's rule is the extended one with its defaults.
void ReferenceDraw(TestSurface& target, const Image& image, float sx, float sy, float sw, float sh,
                   bool flipX, bool flipY)
{
    // Only the rectangle and flip fields are set, so the reference draw gets the same arguments
    // DrawImage takes as plain parameters.
    ImageDrawParams params;
    params.x = sx;
    params.y = sy;
    params.width = sw;
    params.height = sh;
    params.flipX = flipX;
    params.flipY = flipY;
    Reference::DrawImage(target.surface, image, params);
}

// Alpha sits in the top byte, as the blending tests below read it, so each of these is fully
// opaque.
constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t green = 0xFF00FF00u;
constexpr std::uint32_t blue = 0xFF0000FFu;
constexpr std::uint32_t white = 0xFFFFFFFFu;

Image FourColours()
{
    // Texels in row order: top row red, green; bottom row blue, white. This is the order
    // ExpectBlocks names its blocks in.
    return Image(2, 2, {red, green, blue, white});
}

// The colour expected in each 10x10 block of a 2x2 image drawn at 20x20.
void ExpectBlocks(TestSurface& target, std::uint32_t topLeft, std::uint32_t topRight,
                  std::uint32_t bottomLeft, std::uint32_t bottomRight)
{
    // At this scale each texel covers exactly 10x10 pixels, so block edges fall at 10 on both
    // axes. ASSERT_EQ returns from this helper at the first wrong pixel instead of reporting up to
    // 400 failures.
    for (std::int32_t y = 0; y < 20; ++y)
    {
        for (std::int32_t x = 0; x < 20; ++x)
        {
            const std::uint32_t expected =
                y < 10 ? (x < 10 ? topLeft : topRight) : (x < 10 ? bottomLeft : bottomRight);
            ASSERT_EQ(target.At(x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

// ---- Sampling and flips --------------------------------------------------------

TEST(ImageDrawing, TwoByTwoAtTwentyShowsTenByTenBlocks)
{
    // A 2x2 image over a 20x20 surface gives ten pixels per texel on each axis.
    TestSurface target(20, 20);
    DrawImage(target.surface, FourColours(), 0, 0, 20, 20, false, false);
    ExpectBlocks(target, red, green, blue, white);
    // No write may land outside the surface's pixels; PaddingIntact checks the padding words
    // around them.
    EXPECT_TRUE(target.PaddingIntact());
}

TEST(ImageDrawing, FlipsMirrorInsideTheSameRectangle)
{
    // blocks holds the expected top-left, top-right, bottom-left and bottom-right colours, in
    // ExpectBlocks' order.
    struct FlipCase
    {
        bool flipX;
        bool flipY;
        std::uint32_t blocks[4];
    };
    // flipX swaps columns, so red, green / blue, white becomes green, red / white, blue. flipY
    // swaps rows, and both together swap both.
    const FlipCase cases[] = {
        {true, false, {green, red, white, blue}},
        {false, true, {blue, white, red, green}},
        {true, true, {white, blue, green, red}}, // half a turn
    };
    for (const FlipCase& flip : cases)
    {
        // Each case gets a fresh surface, so pixels left by one case cannot satisfy the next.
        TestSurface target(20, 20);
        DrawImage(target.surface, FourColours(), 0, 0, 20, 20, flip.flipX, flip.flipY);
        // The trace is set after the draw but before ExpectBlocks, so it labels any failing pixel
        // with the flips in use.
        SCOPED_TRACE(std::string("flipX ") + (flip.flipX ? "on" : "off") + ", flipY " +
                     (flip.flipY ? "on" : "off"));
        ExpectBlocks(target, flip.blocks[0], flip.blocks[1], flip.blocks[2], flip.blocks[3]);
    }
}

TEST(ImageDrawing, CoverageIsByPixelCentreHalfOpen)
{
    // A single texel makes coverage alone decide which pixels change colour.
    const Image dot(1, 1, {red});
    struct CoverCase
    {
        float x;
        float w;
        std::int32_t first; // covered columns [first, end)
        std::int32_t end;
    };
    // Pixel x is covered when its centre x + 0.5 lies in the half-open [x, x + w). For example, x
    // = 0.51 puts centre 0.5 outside and centre 1.5 inside.
    const CoverCase cases[] = {
        {0.5f, 1.0f, 0, 1},                       // centre 0.5 is in [0.5, 1.5), centre 1.5 is not
        {0.51f, 1.0f, 1, 2},                      // centre 0.5 is left of the edge
        {0.0f, 0.5f, 0, 0},                       // [0, 0.5) holds no centre
        {0.0f, 0.51f, 0, 1}, {-0.5f, 1.0f, 0, 0}, // [-0.5, 0.5): centre 0.5 is at the open end
        {2.25f, 3.5f, 2, 5}, // [2.25, 5.75): centres 2.5, 3.5, 4.5, not 5.5? 5.5 < 5.75 so 5 too
    };
    // Each case is compared with the reference over the whole 8-pixel row, so uncovered pixels
    // must keep the background as well.
    for (const CoverCase& cover : cases)
    {
        TestSurface target(8, 1);
        DrawImage(target.surface, dot, cover.x, 0, cover.w, 1, false, false);
        TestSurface expected(8, 1);
        ReferenceDraw(expected, dot, cover.x, 0, cover.w, 1, false, false);
        EXPECT_EQ(target.words, expected.words) << "x " << cover.x << " w " << cover.w;
    }
    // The last case spelled out: columns 2 to 5.
    TestSurface target(8, 1);
    // [2.25, 5.75) holds the centres 2.5, 3.5, 4.5 and 5.5, so exactly columns 2 to 5 turn red.
    DrawImage(target.surface, dot, 2.25f, 0, 3.5f, 1, false, false);
    for (std::int32_t x = 0; x < 8; ++x)
    {
        EXPECT_EQ(target.At(x, 0), x >= 2 && x <= 5 ? red : background) << x;
    }
}

TEST(ImageDrawing, NearestTexelWithTheHalfPixelOffset)
{
    // Three texels over four pixels: centres 0.5, 1.5, 2.5, 3.5 map to
    // 0.375, 1.125, 1.875, 2.625 texels: columns 0, 1, 1, 2.
    const Image strip(3, 1, {red, green, blue});
    TestSurface target(4, 1);
    DrawImage(target.surface, strip, 0, 0, 4, 1, false, false);
    EXPECT_EQ(target.At(0, 0), red);
    EXPECT_EQ(target.At(1, 0), green);
    EXPECT_EQ(target.At(2, 0), green);
    EXPECT_EQ(target.At(3, 0), blue);
    // Mirrored: 2 - u.
    TestSurface flipped(4, 1);
    // Mirrored, the sampled column is 2 - u, so 0, 1, 1, 2 becomes 2, 1, 1, 0: blue, green, green,
    // red.
    DrawImage(flipped.surface, strip, 0, 0, 4, 1, true, false);
    EXPECT_EQ(flipped.At(0, 0), blue);
    EXPECT_EQ(flipped.At(1, 0), green);
    EXPECT_EQ(flipped.At(2, 0), green);
    EXPECT_EQ(flipped.At(3, 0), red);
}

// ---- Blending ------------------------------------------------------------------

TEST(ImageDrawing, AlphaZeroKeepsAndAlphaFullReplaces)
{
    // Texel 0 has alpha 0 and texel 1 alpha 0xFF. The destination's channels all differ, so a
    // partial change would show.
    const Image image(2, 1, {0x00FF0000u, 0xFF00FF00u});
    TestSurface target(2, 1, 0xFF112233u);
    DrawImage(target.surface, image, 0, 0, 2, 1, false, false);
    EXPECT_EQ(target.At(0, 0), 0xFF112233u);
    EXPECT_EQ(target.At(1, 0), 0xFF00FF00u);
}

TEST(ImageDrawing, PartialAlphaRoundsToNearest)
{
    // expected is the whole blended word, alpha included; the source is drawn over the
    // destination.
    struct BlendCase
    {
        std::uint32_t source;
        std::uint32_t destination;
        std::uint32_t expected;
    };
    const BlendCase cases[] = {
        // 255 * 128 / 255 = 128 exactly; 255 * 127 / 255 = 127.
        {0x80FFFFFFu, 0xFF000000u, 0xFF808080u},
        {0x80000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
        // 200 * 100 / 255 + 10 * 155 / 255 = 78.43 + 6.08 = 84.5098... -> 85
        {0x64C8C8C8u, 0xFF0A0A0Au, 0xFF555555u},
        // 1 * 1 / 255 + 0 = 0.0039 -> 0; 255 * 1 / 255 = 1
        {0x01010101u, 0xFF000000u, 0xFF000000u},
        {0x01FFFFFFu, 0xFF000000u, 0xFF010101u},
        // 254 of alpha over black: 254 * 254 / 255 = 253.0039 -> 253
        {0xFEFEFEFEu, 0xFF000000u, 0xFFFDFDFDu},
        // A transparent destination gains the source's alpha: 255 * 128 / 255 + 0.
        {0x80FF0000u, 0x00000000u, 0x80800000u},
        // Half over half: 128 + 128 * 127 / 255 = 128 + 63.75 -> 192
        {0x80FF0000u, 0x800000FFu, 0xC080007Fu},
    };
    // BlendPixel and the reference are both held to the hand-worked values, so a mistake shared by
    // the two still fails.
    for (const BlendCase& blend : cases)
    {
        EXPECT_EQ(BlendPixel(blend.source, blend.destination), blend.expected)
            << std::hex << blend.source << " over " << blend.destination;
        EXPECT_EQ(Reference::Blend(blend.source, blend.destination), blend.expected);
    }
}

TEST(ImageDrawing, BlendPixelMatchesTheFormulaForEveryAlphaAndChannel)
{
    // Every alpha against every source and destination byte, the channels
    // given different values so a mix-up between them shows.
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
    {
        for (std::uint32_t s = 0; s < 256; ++s)
        {
            // The source's colour channels are s, 255 - s and s ^ 0x5A. These three always differ,
            // since 255 is odd and 255 - s equals s ^ 0xFF.
            const std::uint32_t source = (alpha << 24) | (s << 16) | ((255 - s) << 8) | (s ^ 0x5A);
            for (std::uint32_t d = 0; d < 256; ++d)
            {
                // The destination's four channels are d XORed with 0x33, 0, 0xA5 and 0xFF.
                // Distinct constants keep all four always different.
                const std::uint32_t destination =
                    ((d ^ 0x33) << 24) | (d << 16) | ((d ^ 0xA5) << 8) | (255 - d);
                // This covers 256^3 source and destination pairs. FAIL() ends the test at the
                // first mismatch, so a fault prints one line instead of millions.
                const std::uint32_t got = BlendPixel(source, destination);
                const std::uint32_t expected = Reference::Blend(source, destination);
                if (got != expected)
                {
                    FAIL() << std::hex << source << " over " << destination << " gave " << got << ", not "
                           << expected;
                }
            }
        }
    }
}

TEST(ImageDrawing, EveryRowKernelMatchesTintAndBlendPixel)
{
    // A fixed seed makes every round's texels, columns and tints repeat from run to run.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> word;
    // A kernel the running CPU does not offer is skipped, so on such a machine fewer kernels are
    // checked.
    for (BlendKernel kernel : {BlendKernel::Scalar, BlendKernel::Sse2, BlendKernel::Avx2})
    {
        if (!IsBlendKernelAvailable(kernel))
        {
            continue;
        }
        // Counts run from an empty row up to 41 pixels, so every remainder left after whole groups
        // is met.
        for (std::int32_t count = 0; count <= 41; ++count)
        {
            for (int round = 0; round < 60; ++round)
            {
                // A texel row exactly as long as it says (reads past it show in
                // the sanitizer build), with runs of opaque and transparent
                // texels as well as partial ones, so the whole-group shortcuts
                // are taken too.
                const std::int32_t rowLength = 3 * count + 2;
                std::vector<std::uint32_t> row(static_cast<std::size_t>(rowLength));
                for (std::uint32_t& texel : row)
                {
                    texel = word(random);
                    // Every fourth round leaves all texels fully random. Otherwise each texel is
                    // forced opaque (kind 0), forced transparent (kind 1) or left random (kind 2).
                    const int kind = round % 4 == 0 ? 3 : static_cast<int>(word(random) % 3);
                    if (kind == 0)
                    {
                        texel |= 0xFF000000u;
                    }
                    else if (kind == 1)
                    {
                        texel &= 0x00FFFFFFu;
                    }
                }
                // Texel columns as drawing makes them: rising one by one,
                // stretched, shrunk, falling for a mirrored image, and close to
                // the end of the row.
                std::vector<std::int32_t> columns(static_cast<std::size_t>(count));
                for (std::int32_t i = 0; i < count; ++i)
                {
                    const std::int32_t mirrored = count - 1 - i;
                    const std::int32_t patterns[] = {i,
                                                     i * 2 / 3,
                                                     i * 3,
                                                     mirrored,
                                                     mirrored * 2 / 3,
                                                     rowLength - count + i,
                                                     rowLength - 1 - i * 2 / 3};
                    // round % 7 picks the pattern. For count 4, pattern 4 (mirrored * 2 / 3) gives
                    // columns 2, 1, 0, 0. With round % 3 choosing the tint, 60 rounds meet every
                    // pattern with every tint.
                    columns[static_cast<std::size_t>(i)] = patterns[round % 7];
                }
                std::vector<std::uint32_t> destination(static_cast<std::size_t>(count));
                for (std::uint32_t& pixel : destination)
                {
                    pixel = word(random);
                }
                // Untinted, tinted with an opaque colour (opaque texels stay
                // opaque), and tinted with any colour.
                const std::uint32_t tints[] = {0xFFFFFFFFu, word(random) | 0xFF000000u, word(random)};
                const std::uint32_t tint = tints[round % 3];
                // Expected pixels come from the reference's tint and then its blend, applied to
                // the same destination values before any padding is appended.
                std::vector<std::uint32_t> expected = destination;
                for (std::size_t i = 0; i < expected.size(); ++i)
                {
                    const std::uint32_t texel = row[static_cast<std::size_t>(columns[i])];
                    expected[i] = Reference::Blend(Reference::Tint(texel, tint), expected[i]);
                }
                // Guard words after the destination must stay untouched.
                destination.insert(destination.end(), 8, paddingMark);
                expected.insert(expected.end(), 8, paddingMark);
                // BlendRow gets the true row length but writes only count pixels; the 8 padding
                // words after them must come back unchanged.
                BlendRow(kernel, destination.data(), row.data(), rowLength, columns.data(), count, tint);
                ASSERT_EQ(destination, expected)
                    << "kernel " << static_cast<int>(kernel) << ", " << count << " pixels, pattern "
                    << round % 7 << ", tint " << std::hex << tint;
            }
        }
    }
}

TEST(ImageDrawing, BlendTermsKernelsMatchBlendPixel)
{
    // Every alpha over every kind of destination, at every start column and
    // length of a row, so the eight-pixel groups and the tail are both met.
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> word;
    // 48 columns and 6 rows give 288 texels.
    constexpr std::int32_t width = 48;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * 6);
    for (std::size_t i = 0; i < texels.size(); ++i)
    {
        // Alpha is i % 256, so the alphas run through every value 0 to 255 and then 0 to 31, with
        // random colours under them.
        texels[i] = (word(random) & 0x00FFFFFFu) | (static_cast<std::uint32_t>(i % 256) << 24);
    }
    Image image(width, 6, texels);
    // Blend terms exist only after MakeBlendTerms, and BlendTermsRow reads its texels through
    // them.
    ASSERT_FALSE(image.HasBlendTerms());
    image.MakeBlendTerms();
    ASSERT_TRUE(image.HasBlendTerms());
    // Each kernel runs both forward and mirrored over the same image.
    for (const auto& [kernel, mirrored] :
         {std::pair{BlendKernel::Scalar, false}, std::pair{BlendKernel::Avx2, false},
          std::pair{BlendKernel::Scalar, true}, std::pair{BlendKernel::Avx2, true}})
    {
        for (std::int32_t row = 0; row < 6; ++row)
        {
            // Start columns are 0, 5, 10 and so on up to 45.
            for (std::int32_t first = 0; first < width; first += 5)
            {
                // Mirrored, the texels run from first down to first - count + 1.
                const std::int32_t room = mirrored ? first + 1 : width - first;
                // count steps by 3, so it reaches room exactly only when room is a multiple of 3.
                for (std::int32_t count = 0; count <= room; count += 3)
                {
                    std::vector<std::uint32_t> destination(static_cast<std::size_t>(count));
                    for (std::uint32_t& pixel : destination)
                    {
                        pixel = word(random);
                    }
                    std::vector<std::uint32_t> expected = destination;
                    for (std::int32_t i = 0; i < count; ++i)
                    {
                        // The expectation reads texels through GetPixel, which does not depend on
                        // the blend terms the kernel uses.
                        expected[static_cast<std::size_t>(i)] =
                            Reference::Blend(image.GetPixel(mirrored ? first - i : first + i, row),
                                             expected[static_cast<std::size_t>(i)]);
                    }
                    destination.insert(destination.end(), 8, paddingMark);
                    expected.insert(expected.end(), 8, paddingMark);
                    BlendTermsRow(kernel, destination.data(), image, row, first, count, mirrored);
                    ASSERT_EQ(destination, expected)
                        << "kernel " << static_cast<int>(kernel) << (mirrored ? " mirrored" : "") << ", row "
                        << row << ", from " << first << ", " << count << " pixels";
                }
            }
        }
    }
}

TEST(ImageDrawing, ImagesBeyondTheBlendTermsLimitHaveNone)
{
    // The image just within the limit must get blend terms, and the one just past it must not.
    const std::int64_t limit = Image::kBlendTermsTexelLimit;
    Image largest(256, static_cast<std::int32_t>(limit / 256), std::vector<std::uint32_t>(limit));
    // This image is one column wider than largest over the same rows, which puts it past the
    // limit, so MakeBlendTerms leaves it without terms.
    Image tooLarge(257, static_cast<std::int32_t>(limit / 256),
                   std::vector<std::uint32_t>(limit / 256 * 257));
    largest.MakeBlendTerms();
    tooLarge.MakeBlendTerms();
    EXPECT_TRUE(largest.HasBlendTerms());
    EXPECT_FALSE(tooLarge.HasBlendTerms());
}

// ---- The rule against its literal statement --------------------------------------

struct RectCase
{
    // These are the rectangle's position and size exactly as DrawImage and the reference receive
    // them.
    float x;
    float y;
    float w;
    float h;
};

// Draws through DrawImage and through the reference onto two copies of one random background, then
// requires every word to match, padding included. The surface defaults to 23x17.
void ExpectSameAsReference(const Image& image, const RectCase& rect, bool flipX, bool flipY,
                           std::uint32_t seed, std::int32_t surfaceWidth = 23,
                           std::int32_t surfaceHeight = 17)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint32_t> word;
    TestSurface target(surfaceWidth, surfaceHeight);
    for (std::uint32_t& pixel : target.words)
    {
        // Padding words keep their mark, and every pixel is made opaque and random, so a missed or
        // extra write changes the result.
        pixel = pixel == paddingMark ? paddingMark : word(random) | 0xFF000000u;
    }
    TestSurface expected = target;
    // The copied surface still points at target's words, so it is repointed at its own buffer
    // before the two draws.
    expected.surface.pixels = expected.words.data();
    DrawImage(target.surface, image, rect.x, rect.y, rect.w, rect.h, flipX, flipY);
    ReferenceDraw(expected, image, rect.x, rect.y, rect.w, rect.h, flipX, flipY);
    ASSERT_EQ(target.words, expected.words)
        << "image " << image.GetWidth() << "x" << image.GetHeight() << " at " << rect.x << "," << rect.y
        << " size " << rect.w << "x" << rect.h << " flips " << flipX << flipY;
    ASSERT_TRUE(target.PaddingIntact());
}

TEST(ImageDrawing, RandomRectanglesMatchTheLiteralRule)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> position(-12.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.0f, 30.0f);
    std::uniform_int_distribution<int> side(1, 40);
    // Image sides run from 1 to 40, positions from -12 to 30 and sizes from 0 to 30 on a 23x17
    // surface, so rectangles fall inside, across and beyond the edges.
    for (int round = 0; round < 600; ++round)
    {
        const Image image = MakeTestImage(side(random), side(random), random);
        RectCase rect{position(random), position(random), size(random), size(random)};
        // For example, x = 3.3 snaps to round(6.6) / 2 = 3.5. On odd rounds it is then nudged by
        // 1e-6 just past the half.
        if (round % 3 == 0)
        {
            // Edges on and next to half pixels, where rounding would show.
            rect.x = std::round(rect.x * 2) / 2 + (round % 2 == 0 ? 0.0f : 1e-6f);
            rect.w = std::round(rect.w * 2) / 2;
        }
        // flipX is on for odd rounds and flipY when round % 5 == 1; the round number also seeds
        // the background.
        ExpectSameAsReference(image, rect, round % 2 == 1, round % 5 == 1, static_cast<std::uint32_t>(round));
    }
}

TEST(ImageDrawing, ImagesAtTheirOwnSizeMatchTheLiteralRule)
{
    // The common sprite: drawn at its own size, at fractional positions, half
    // pixels and whole ones, partly off the surface, narrow and wider than a
    // row's runs are used for, flipped and not; and one image too large for
    // blend terms.
    std::mt19937 random(77);
    std::uniform_real_distribution<float> offset(-20.0f, 90.0f);
    std::uniform_int_distribution<int> side(1, 90);
    for (int round = 0; round < 400; ++round)
    {
        // Every other image without blend terms, as a glyph or a texture
        // without the memory for them is drawn.
        Image image = MakeTestImage(side(random), side(random) % 20 + 1, random);
        if (round % 2 == 0)
        {
            image.MakeBlendTerms();
        }
        // Each image is drawn at its own size. y = offset / 4 spans -5 to 22.5, on or just off the
        // 24-pixel-tall surface.
        RectCase rect{offset(random), offset(random) / 4.0f, static_cast<float>(image.GetWidth()),
                      static_cast<float>(image.GetHeight())};
        if (round % 4 == 0)
        {
            // Every fourth round puts x on a half pixel and y on a whole one.
            rect.x = std::round(rect.x * 2) / 2;
            rect.y = std::round(rect.y);
        }
        ExpectSameAsReference(image, rect, round % 3 == 1, round % 5 == 1, static_cast<std::uint32_t>(round),
                              100, 24);
    }
    // The assertion that follows requires this 330x200 image to be past the blend-terms limit, so
    // it is drawn without them.
    Image large = MakeTestImage(330, 200, random);
    large.MakeBlendTerms();
    ASSERT_FALSE(large.HasBlendTerms());
    // At -100.25, -150.5, only an inner window of the image lands on the 100x24 surface.
    ExpectSameAsReference(large, {-100.25f, -150.5f, 330.0f, 200.0f}, false, false, 5, 100, 24);
}

TEST(ImageDrawing, LargeImagesDrawnSmallMatchTheLiteralRule)
{
    // Much wider than the span it lands in: drawn texel by texel, no runs.
    std::mt19937 random(99);
    // 300 texels spread over 9 pixels is about 33 texels per pixel, so most texels are never
    // sampled.
    const Image wide = MakeTestImage(300, 7, random);
    ExpectSameAsReference(wide, {1.5f, 2.0f, 9.0f, 5.0f}, false, false, 1);
    ExpectSameAsReference(wide, {1.5f, 2.0f, 9.0f, 5.0f}, true, true, 2);
    const Image tall = MakeTestImage(5, 500, random);
    // Only 5 texels are widened to 23 pixels, while 500 rows are squeezed into 17.
    ExpectSameAsReference(tall, {0.0f, 0.0f, 23.0f, 17.0f}, false, true, 3);
}

TEST(ImageDrawing, ExtremeRectanglesNeverOverflow)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float big = std::numeric_limits<float>::max();
    // Each case must match the reference exactly and keep the padding intact, with both flips off
    // and then both on.
    const RectCase cases[] = {
        {0, 0, inf, inf},
        {-inf, 0, inf, 10},
        {0, 0, nan, 10},
        {nan, nan, 10, 10},
        {-big, -big, big, big},
        {-big, -big, inf, inf},
        {0, 0, big, big},
        {big, big, big, big},
        {-1e30f, 0, 2e30f, 5},
        {5, 5, -3, 3},
        {5, 5, 0, 3},
        {-inf, -inf, -inf, -inf},
        {3, 3, 1e-30f, 1e-30f},
        {0, 0, 1e-7f, 20},
        {2147483648.0f, 0, 10, 10},
        {-2147483648.0f, 0, 2147483648.0f + 5.0f, 3},
    };
    std::mt19937 random(5);
    const Image image = MakeTestImage(4, 3, random);
    std::uint32_t seed = 0;
    for (const RectCase& rect : cases)
    {
        for (bool flip : {false, true})
        {
            ExpectSameAsReference(image, rect, flip, flip, ++seed);
        }
    }
    // An infinite size stretches texel 0 to the edge (the last one flipped).
    TestSurface target(6, 1);
    const Image strip(3, 1, {red, green, blue});
    DrawImage(target.surface, strip, 2, 0, inf, 1, false, false);
    // Column 1's centre 1.5 lies left of x = 2, so it keeps the background.
    EXPECT_EQ(target.At(1, 0), background);
    EXPECT_EQ(target.At(2, 0), red);
    EXPECT_EQ(target.At(5, 0), red);
    // The second draw lands on the same surface. Flipped, the last texel covers every pixel from
    // column 2 on, and being opaque it replaces the red.
    DrawImage(target.surface, strip, 2, 0, inf, 1, true, false);
    EXPECT_EQ(target.At(5, 0), blue);
}

TEST(ImageDrawing, EmptyOrMissingSurfaceIsLeftAlone)
{
    const Image image = FourColours();
    // A default Surface has no pixels; drawing onto it must return without writing anything.
    Surface none;
    DrawImage(none, image, 0, 0, 10, 10, false, false); // no pixels at all
    TestSurface target(4, 4);
    const std::vector<std::uint32_t> before = target.words;
    // The surface's last pixel centre is 3.5, and the rectangle [4, 14) holds none of its centres.
    DrawImage(target.surface, image, 4, 0, 10, 10, false, false);  // entirely right of it
    // The rectangle spans [-10, 0) vertically, and row 0's centre 0.5 lies past its open bottom
    // edge.
    DrawImage(target.surface, image, 0, -10, 4, 10, false, false); // entirely above (bottom edge open)
    EXPECT_EQ(target.words, before);
}

TEST(ImageDrawing, RunsOfAnImageRow)
{
    const Image image(6, 2,
                      {0, 0, 0xFF000000u, 0xFF000001u, 0x80000000u, 0, // T T O O P T
                       0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
    // Row 0 splits by alpha class: 0 is transparent, 0xFF opaque, anything else partial. Each
    // run's end is one past its last texel.
    const auto first = image.GetRuns(0);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].end, 2u);
    EXPECT_EQ(first[0].kind, Image::RunKind::Transparent);
    EXPECT_EQ(first[1].end, 4u);
    EXPECT_EQ(first[1].kind, Image::RunKind::Opaque);
    EXPECT_EQ(first[2].end, 5u);
    EXPECT_EQ(first[2].kind, Image::RunKind::Partial);
    EXPECT_EQ(first[3].end, 6u);
    EXPECT_EQ(first[3].kind, Image::RunKind::Transparent);
    // A row whose texels are all opaque is a single run.
    const auto second = image.GetRuns(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].kind, Image::RunKind::Opaque);

    // A row that changes at every texel is one Mixed run.
    std::vector<std::uint32_t> stripes(64);
    for (std::size_t i = 0; i < stripes.size(); ++i)
    {
        stripes[i] = (i % 2) != 0 ? 0xFF000000u : 0u;
    }
    const Image striped(64, 1, stripes);
    // GetRuns reports this row as a single Mixed run rather than 64 runs of one texel each.
    ASSERT_EQ(striped.GetRuns(0).size(), 1u);
    EXPECT_EQ(striped.GetRuns(0)[0].kind, Image::RunKind::Mixed);
}

} // namespace
} // namespace Marrowvane
