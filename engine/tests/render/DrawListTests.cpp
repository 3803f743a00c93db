/*
 * Checks that recording draws into a DrawList and replaying them gives the same pixels as drawing
 * directly. DirectDrawing offers the same calls as DrawList but sends each straight to a Canvas or
 * DrawImage, so Testing::DrawScene can drive either with the same seed and the two surfaces
 * compare word for word. A replay limited by a RowBand must then draw only that band's rows, in
 * any band order, and Clear must leave nothing to replay.
 */
#include "render/DrawList.h"

#include "render/Canvas.h"
#include "render/ImageDrawing.h"
#include "support/DrawListScenes.h"
#include "support/ImageDrawReference.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Marrowvane
{
namespace
{

using Reference::background;
using Reference::TestSurface;

// Draws each call at once, as the canvas did before drawing was recorded.
struct DirectDrawing
{
    // Refers to the caller's surface; the struct only draws into it.
    Surface& target;

    void ClearSurface(std::uint32_t pixel) { Canvas(target).Clear(pixel); }
    void FillRect(const PixelRect& rect, std::uint32_t pixel) { Canvas(target).FillRect(rect, pixel); }
    void BlendRect(const PixelRect& rect, std::uint32_t pixel) { Canvas(target).BlendRect(rect, pixel); }
    void OutlineRect(const PixelRect& rect, std::uint32_t pixel) { Canvas(target).OutlineRect(rect, pixel); }
    void DrawImage(const Image& image, float sx, float sy, float sw, float sh, bool flipX, bool flipY)
    {
        Marrowvane::DrawImage(target, image, sx, sy, sw, sh, flipX, flipY);
    }
    void DrawImage(const Image& image, const ImageDrawParams& params)
    {
        Marrowvane::DrawImage(target, image, params);
    }
};

// Compares every word, padding included.
bool SamePixels(const TestSurface& a, const TestSurface& b)
{
    return a.words == b.words;
}

constexpr std::int32_t width = 61;
constexpr std::int32_t height = 47;

TEST(DrawList, ReplayingDrawsWhatDrawingAtOnceDraws)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
    {
        const Testing::SceneImages images(seed);
        TestSurface direct(width, height);
        TestSurface replayed(width, height);
        std::mt19937 first(seed);
        DirectDrawing drawing{direct.surface};
        Testing::DrawScene(drawing, images, width, height, 200, first);
        std::mt19937 second(seed);
        DrawList list;
        Testing::DrawScene(list, images, width, height, 200, second);
        // A default RowBand replays the whole surface.
        list.Replay(replayed.surface, RowBand{});
        ASSERT_TRUE(SamePixels(direct, replayed)) << "seed " << seed;
        ASSERT_TRUE(replayed.PaddingIntact());
    }
}

TEST(DrawList, BandsInAnyOrderDrawWhatTheWholeSurfaceDraws)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
    {
        const Testing::SceneImages images(seed);
        std::mt19937 random(seed);
        DrawList list;
        Testing::DrawScene(list, images, width, height, 200, random);
        TestSurface whole(width, height);
        list.Replay(whole.surface, RowBand{});
        for (const std::int32_t rows : {1, 2, 5, 16, 23})
        {
            // Last band first: no band relies on another having been drawn.
            TestSurface banded(width, height);
            // The first top is the largest multiple of rows not past the last row. For 5-row
            // bands, 46 / 5 * 5 = 45, so the last band runs from 45 to 50, past height 47, and its
            // rows outside the surface must draw nothing.
            for (std::int32_t top = (height - 1) / rows * rows; top >= 0; top -= rows)
            {
                list.Replay(banded.surface, RowBand{top, top + rows});
            }
            ASSERT_TRUE(SamePixels(whole, banded)) << "seed " << seed << ", bands of " << rows << " rows";
        }
    }
}

TEST(DrawList, ABandTouchesNoOtherRow)
{
    const Testing::SceneImages images(7);
    std::mt19937 random(7);
    DrawList list;
    Testing::DrawScene(list, images, width, height, 200, random);
    TestSurface banded(width, height);
    // Only rows 10 to 19 may change; every other pixel must keep the background a TestSurface
    // starts with.
    list.Replay(banded.surface, RowBand{10, 20});
    for (std::int32_t y = 0; y < height; ++y)
    {
        if (y >= 10 && y < 20)
        {
            continue;
        }
        for (std::int32_t x = 0; x < width; ++x)
        {
            ASSERT_EQ(banded.At(x, y), background) << x << "," << y;
        }
    }
    EXPECT_TRUE(banded.PaddingIntact());
}

TEST(DrawList, ClearForgetsTheCommands)
{
    DrawList list;
    list.FillRect({0, 0, 4, 4}, 0xFFFFFFFFu);
    list.FillRect({0, 4, 4, 4}, 0xFFFFFFFFu); // no rows: not kept
    EXPECT_EQ(list.Size(), 1u);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    TestSurface target(8, 8);
    list.Replay(target.surface, RowBand{});
    // After Clear the replay draws nothing, so the surface keeps its background.
    EXPECT_EQ(target.At(0, 0), background);
}

} // namespace
} // namespace Marrowvane
