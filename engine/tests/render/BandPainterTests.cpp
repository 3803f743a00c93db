/*
 * Checks that BandPainter draws the same pixels whatever its thread count. Random scenes recorded
 * into a DrawList are painted by a one-thread painter to get the expected image, then by two and
 * five threads, and must match word for word. BandCount's choice of how many bands to cut is
 * pinned with sizes, and SetThreads between paints must not change the result.
 */
#include "render/BandPainter.h"

#include "support/DrawListScenes.h"
#include "support/ImageDrawReference.h"

#include <gtest/gtest.h>

#include <random>

namespace Marrowvane
{
namespace
{

using Reference::TestSurface;

// Large enough to be drawn in bands.
constexpr std::int32_t width = 320;
constexpr std::int32_t height = 240;

TEST(BandPainter, EveryThreadCountDrawsThePixelsOfOne)
{
    BandPainter one(1);
    BandPainter two(2);
    BandPainter many(5);
    // Each painter draws several frames, so its threads are reused.
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
    {
        const Testing::SceneImages images(seed);
        std::mt19937 random(seed);
        DrawList list;
        Testing::DrawScene(list, images, width, height, 2000, random);
        TestSurface expected(width, height);
        one.Paint(list, expected.surface);
        for (BandPainter* painter : {&two, &many})
        {
            TestSurface banded(width, height);
            painter->Paint(list, banded.surface);
            ASSERT_EQ(banded.words, expected.words)
                << "seed " << seed << ", " << painter->GetThreads() << " threads";
        }
    }
}

TEST(BandPainter, SmallSurfacesAndOneThreadAreDrawnWhole)
{
    EXPECT_EQ(BandPainter(1).BandCount(1280, 720), 1);
    EXPECT_EQ(BandPainter(4).BandCount(64, 48), 1);
    // Two threads on 1280x720 give 8 bands, so the count is not simply the thread count.
    EXPECT_EQ(BandPainter(2).BandCount(1280, 720), 8);
    // No band thinner than 16 rows.
    EXPECT_EQ(BandPainter(8).BandCount(4096, 40), 2);
    EXPECT_GE(BandPainter().GetThreads(), 1);
}

TEST(BandPainter, ChangingTheThreadCountKeepsThePixels)
{
    const Testing::SceneImages images(3);
    std::mt19937 random(3);
    DrawList list;
    Testing::DrawScene(list, images, width, height, 500, random);
    BandPainter painter(3);
    TestSurface first(width, height);
    painter.Paint(list, first.surface);
    painter.SetThreads(2);
    TestSurface second(width, height);
    painter.Paint(list, second.surface);
    EXPECT_EQ(first.words, second.words);
}

} // namespace
} // namespace Marrowvane
