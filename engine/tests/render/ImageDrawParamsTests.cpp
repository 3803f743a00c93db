// DrawImage with a source rectangle, a turn and a tint, against the rule
// written out literally (support/ImageDrawReference.h).
#include "render/ImageDrawing.h"
#include "support/ImageDrawReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using Reference::MakeTestImage;
using Reference::TestSurface;

constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t green = 0xFF00FF00u;
constexpr std::uint32_t blue = 0xFF0000FFu;
constexpr std::uint32_t white = 0xFFFFFFFFu;
// The infinite, NaN, float-max and int32 limit values feed the extreme-input tests, where they
// stand in for fields that would overflow or cannot be compared.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float big = std::numeric_limits<float>::max();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();

// Only the destination rectangle is set; source, flips, rotation, pivot and tint keep their
// defaults.
ImageDrawParams At(float x, float y, float width, float height)
{
    ImageDrawParams params;
    params.x = x;
    params.y = y;
    params.width = width;
    params.height = height;
    return params;
}

// Builds the failure message. std::hex comes last so that only the tint prints in hexadecimal.
std::string Describe(const Image& image, const ImageDrawParams& p)
{
    std::ostringstream text;
    text << "image " << image.GetWidth() << "x" << image.GetHeight() << ", rect " << p.x << "," << p.y << " "
         << p.width << "x" << p.height << ", source " << p.source.x << "," << p.source.y << " "
         << p.source.width << "x" << p.source.height << ", flips " << p.flipX << p.flipY << ", rotation "
         << p.rotation << " about " << p.pivotX << "," << p.pivotY << ", tint " << std::hex << p.tint;
    return text.str();
}

// Draws on a surface of random opaque pixels and compares every word,
// padding included, with the literal rule.
void ExpectSameAsReference(TestSurface target, const Image& image, const ImageDrawParams& params)
{
    // The copy is made before drawing, so both paths start from the same random pixels.
    TestSurface expected = target;
    DrawImage(target.surface, image, params);
    Reference::DrawImage(expected.surface, image, params);
    ASSERT_EQ(target.words, expected.words) << Describe(image, params);
    // Checks that neither draw wrote into the row padding beyond the surface width.
    ASSERT_TRUE(target.PaddingIntact());
}

// Every pixel gets alpha 0xFF, so the surface is opaque. A draw that skips a pixel then leaves a
// distinct random word in it, and the comparison catches that.
TestSurface RandomSurface(std::int32_t width, std::int32_t height, std::mt19937& random)
{
    TestSurface target(width, height);
    std::uniform_int_distribution<std::uint32_t> word;
    for (std::int32_t y = 0; y < height; ++y)
    {
        for (std::int32_t x = 0; x < width; ++x)
        {
            target.At(x, y) = word(random) | 0xFF000000u;
        }
    }
    return target;
}

// The four blocks, row by row, of a 2x2 image drawn over a 20x20 surface.
std::vector<std::uint32_t> Blocks(TestSurface& target)
{
    // These points sit at the centres of the four 10 by 10 quadrants, in the order top-left,
    // top-right, bottom-left, bottom-right.
    return {target.At(5, 5), target.At(15, 5), target.At(5, 15), target.At(15, 15)};
}

TEST(ImageDrawParams, QuarterTurnsAboutTheCentreGoClockwise)
{
    const Image image(2, 2, {red, green, blue, white});
    struct TurnCase
    {
        float degrees;
        std::vector<std::uint32_t> blocks;
    };
    // At 90 degrees clockwise the top-left block takes the old bottom-left (blue). The angle -90
    // gives the same as 270, 450 the same as 90, and -720 the same as 0.
    const TurnCase cases[] = {
        {0.0f, {red, green, blue, white}},    {90.0f, {blue, red, white, green}},
        {180.0f, {white, blue, green, red}},  {270.0f, {green, white, red, blue}},
        {-90.0f, {green, white, red, blue}},  {450.0f, {blue, red, white, green}},
        {-720.0f, {red, green, blue, white}},
    };
    for (const TurnCase& turn : cases)
    {
        TestSurface target(20, 20);
        ImageDrawParams params = At(0, 0, 20, 20);
        params.rotation = turn.degrees;
        params.pivotX = 10;
        params.pivotY = 10;
        DrawImage(target.surface, image, params);
        EXPECT_EQ(Blocks(target), turn.blocks) << turn.degrees << " degrees";
        // Whole quarter turns about a pixel corner cover the same pixels.
        for (std::int32_t y = 0; y < 20; ++y)
        {
            for (std::int32_t x = 0; x < 20; ++x)
            {
                // The quadrant index is (y / 10) * 2 + x / 10. For example, (15, 5) gives 0 * 2 +
                // 1 = 1, the top-right block.
                ASSERT_EQ(target.At(x, y), Blocks(target)[(y / 10) * 2 + x / 10]) << x << "," << y;
            }
        }
    }
}

TEST(ImageDrawParams, SourceRectangleIsClippedAndStretched)
{
    // A 4x1 strip: red green blue white.
    const Image strip(4, 1, {red, green, blue, white});
    struct SourceCase
    {
        TexelRect source;
        std::vector<std::uint32_t> pixels; // the 4 pixels of a 4x1 destination
    };
    // A pixel left at the background colour means nothing was drawn there.
    const std::uint32_t none = Reference::background;
    // Source {1, 0, 2, 1} takes columns 1 and 2 and stretches each over two destination pixels.
    // Source {-2, 0, 4, 1} spans columns -2 to 1, is clipped to columns 0 and 1, and those two are
    // stretched to fill all four pixels.
    const SourceCase cases[] = {
        {{1, 0, 2, 1}, {green, green, blue, blue}},
        {{-2, 0, 4, 1}, {red, red, green, green}},         // clipped to columns 0-1
        {{3, -5, 100, 100}, {white, white, white, white}}, // clipped to column 3
        {{4, 0, 1, 1}, {none, none, none, none}},          // right of the image
        {{1, 0, 0, 1}, {none, none, none, none}},          // empty
        {{2, 0, -1, 1}, {none, none, none, none}},         // negative
        {{intMax, 0, intMax, 1}, {none, none, none, none}},
        {{intMin, intMin, intMax, intMax}, {none, none, none, none}}, // ends at -1
        {{0, 0, intMax, intMax}, {red, green, blue, white}},
    };
    for (const SourceCase& sourceCase : cases)
    {
        TestSurface target(4, 1);
        ImageDrawParams params = At(0, 0, 4, 1);
        params.source = sourceCase.source;
        DrawImage(target.surface, strip, params);
        EXPECT_EQ(std::vector<std::uint32_t>(target.words.begin(), target.words.begin() + 4),
                  sourceCase.pixels)
            << Describe(strip, params);
    }
}

TEST(ImageDrawParams, TintRoundsEveryChannelToNearest)
{
    // Every texel byte against every tint byte, in every channel.
    for (std::uint32_t x = 0; x < 256; ++x)
    {
        for (std::uint32_t t = 0; t < 256; ++t)
        {
            const std::uint32_t texel = (x << 24) | ((255 - x) << 16) | ((x ^ 0x5A) << 8) | x;
            // The channels are x, 255 - x, x ^ 0x5A and x for the texel, and likewise for the
            // tint. Each is a one-to-one function of x or t, so every channel meets all 65536 byte
            // pairs.
            const std::uint32_t tint = (t << 24) | ((t ^ 0xA5) << 16) | (255 - t) << 8 | t;
            ASSERT_EQ(TintPixel(texel, tint), Reference::Tint(texel, tint))
                << std::hex << texel << " " << tint;
        }
    }
    EXPECT_EQ(TintPixel(0x80FF8001u, 0xFFFFFFFFu), 0x80FF8001u);
    // Alpha gives 255 * 128 / 255 = 128. Green gives 100 * 128 / 255 = 50.2, which rounds to 0x32.
    // Blue gives 1 * 128 / 255 = 0.502, which rounds up to 1.
    EXPECT_EQ(TintPixel(0xFFC86401u, 0x80808080u), 0x80643201u); // 200 * 128 / 255 = 100.39
    EXPECT_EQ(TintPixel(0xFF030303u, 0xFF555555u), 0xFF010101u); // 3 * 85 / 255 = 1
}

// Random placements of every feature, with angles where rounding shows
// (quarter turns, 45 degrees, any) and pivots on and off pixel centres and
// corners.
TEST(ImageDrawParams, RandomDrawsMatchTheLiteralRule)
{
    // A fixed seed makes every run draw the same 1500 cases, so a failure can be reproduced.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> position(-15.0f, 45.0f);
    std::uniform_real_distribution<float> size(-2.0f, 30.0f);
    std::uniform_real_distribution<float> anyAngle(-720.0f, 720.0f);
    std::uniform_int_distribution<std::int32_t> small(-6, 24);
    std::uniform_int_distribution<std::uint32_t> word;
    std::uniform_int_distribution<int> side(1, 24);
    const float angles[] = {0.0f, 90.0f, 180.0f, 270.0f, 45.0f, -45.0f, 30.0f, 359.5f};
    const float pivotSnaps[] = {1.0f, 0.5f, 0.25f, 0.0f}; // 0: anywhere
    for (int round = 0; round < 1500; ++round)
    {
        const Image image = MakeTestImage(side(random), side(random), random);
        ImageDrawParams params = At(position(random), position(random), size(random), size(random));
        // Every fourth round puts x on a half pixel and width on a whole pixel, so the edges fall
        // exactly on pixel centres and corners.
        if (round % 4 == 0)
        {
            params.x = std::round(params.x * 2) / 2;
            params.width = std::round(params.width);
        }
        // In two rounds of three the source rectangle is random in -6..24. Since images are at
        // most 24 wide, this reaches negative, empty and out-of-image rectangles.
        if (round % 3 != 0)
        {
            params.source = {small(random), small(random), small(random), small(random)};
        }
        params.flipX = round % 2 == 1;
        params.flipY = round % 5 >= 3;
        // One round in nine takes any angle; the rest cycle through the eight fixed angles.
        params.rotation = round % 9 == 8 ? anyAngle(random) : angles[round % 8];
        // The snap is 1, 0.5, 0.25 or 0 by round. The pivot is rounded to a multiple of that step,
        // so it lands on corners, centres or quarter positions, and a snap of 0 leaves it free.
        const float snap = pivotSnaps[round % 4];
        params.pivotX = position(random);
        params.pivotY = position(random);
        if (snap > 0.0f)
        {
            params.pivotX = std::round(params.pivotX / snap) * snap;
            params.pivotY = std::round(params.pivotY / snap) * snap;
        }
        // The tints are identity white, any word, any opaque colour, zero alpha, and half-alpha
        // white.
        const std::uint32_t tints[] = {0xFFFFFFFFu, word(random), word(random) | 0xFF000000u,
                                       word(random) & 0x00FFFFFFu, 0x80FFFFFFu};
        params.tint = tints[round % 5];
        // Surface sizes vary from 16 to 40 wide and 16 to 30 high, so row lengths and clipping
        // differ from round to round.
        const std::int32_t width = 16 + round % 25;
        const std::int32_t height = 16 + round % 15;
        ExpectSameAsReference(RandomSurface(width, height, random), image, params);
    }
}

TEST(ImageDrawParams, ExtremeInputsMatchTheLiteralRule)
{
    // The values include negative zero, values too large for int32 such as 3e9, float max, both
    // infinities and NaN.
    const float values[] = {0.0f, -0.0f, 7.5f, -3.25f, 1e-30f, 3e9f, -3e9f, 1e30f, big, -big, inf, -inf, nan};
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
    // A draw of 0 out of 0..3 swaps a field, so each field is replaced with probability one in
    // four.
    std::uniform_int_distribution<int> coin(0, 3);
    const Image image = MakeTestImage(5, 4, random);
    for (int round = 0; round < 4000; ++round)
    {
        // Ordinary values, each field swapped for an extreme one at random.
        ImageDrawParams params = At(2.5f, 1.0f, 14.0f, 9.0f);
        params.rotation = 45.0f;
        params.pivotX = 8.0f;
        params.pivotY = 6.0f;
        for (float* field : {&params.x, &params.y, &params.width, &params.height, &params.rotation,
                             &params.pivotX, &params.pivotY})
        {
            if (coin(random) == 0)
            {
                *field = values[pick(random)];
            }
        }
        if (coin(random) == 0)
        {
            const std::int32_t ints[] = {intMin, -1, 0, 2, intMax};
            // pick ranges over 0..12, so % 5 covers each int value, though not equally often.
            params.source = {ints[pick(random) % 5], ints[pick(random) % 5], ints[pick(random) % 5],
                             ints[pick(random) % 5]};
        }
        params.flipX = round % 2 == 0;
        params.tint = round % 3 == 0 ? 0xC0FF8040u : 0xFFFFFFFFu;
        ExpectSameAsReference(RandomSurface(17, 13, random), image, params);
    }
}

TEST(ImageDrawParams, DefaultsDrawExactlyAsToday)
{
    std::mt19937 random(21);
    std::uniform_real_distribution<float> position(-12.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.0f, 30.0f);
    std::uniform_int_distribution<int> side(1, 40);
    for (int round = 0; round < 300; ++round)
    {
        const Image image = MakeTestImage(side(random), side(random), random);
        ImageDrawParams params = At(position(random), position(random), size(random), size(random));
        params.flipX = round % 2 == 0;
        params.flipY = round % 3 == 0;
        // Whole turns leave the centre as it is, wherever the pivot is.
        const float rotations[] = {0.0f, -0.0f, 360.0f, -720.0f};
        params.rotation = rotations[round % 4];
        // Every fifth round puts the pivot at infinity. The result must still equal the positional
        // call, which has no pivot at all.
        params.pivotX = round % 5 == 0 ? inf : position(random);
        TestSurface today = RandomSurface(23, 17, random);
        TestSurface extended = today;
        DrawImage(today.surface, image, params.x, params.y, params.width, params.height, params.flipX,
                  params.flipY);
        DrawImage(extended.surface, image, params);
        // The positional overload is given only the rectangle and flips, so this holds only if the
        // remaining default fields leave the drawing unchanged.
        ASSERT_EQ(extended.words, today.words) << Describe(image, params);
    }
}

} // namespace
} // namespace Marrowvane
