// Canvas::BlendRect: the fill rule's pixels, each blended by BlendPixel.
#include "render/Canvas.h"
#include "render/ImageDrawing.h"
#include "support/ImageDrawReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace Marrowvane
{
namespace
{

using Reference::paddingMark;
using Reference::TestSurface;

TEST(CanvasBlend, MatchesBlendPixelOverTheFillRule)
{
    // Each round blends a random rectangle and pixel into a randomly filled surface of varying
    // size. The result must equal Reference::Blend applied to every pixel inside the half-open
    // rect. Alpha cycles through 0, 255, 1, 128, 254 and a random byte.
    constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    std::mt19937 random(17);
    std::uniform_int_distribution<std::int32_t> edge(-8, 48);
    std::uniform_int_distribution<std::uint32_t> word;
    // Every seventh round puts left or bottom at the int32 limits, so clipping the rect to the
    // surface must not overflow.
    const std::int32_t extremes[] = {intMin, intMin + 1, -1, 0, intMax - 1, intMax};
    for (int round = 0; round < 2000; ++round)
    {
        PixelRect rect{edge(random), edge(random), edge(random), edge(random)};
        if (round % 7 == 0)
        {
            rect.left = extremes[word(random) % 6];
            rect.bottom = extremes[word(random) % 6];
        }
        const std::uint32_t alphas[] = {0, 255, 1, 128, 254, word(random) & 0xFF};
        const std::uint32_t pixel = (alphas[round % 6] << 24) | (word(random) & 0x00FFFFFFu);
        TestSurface target(16 + round % 25, 16 + round % 15);
        for (std::uint32_t& word32 : target.words)
        {
            // Words holding paddingMark are left as they are and all others get random values, so
            // the equality check also covers the padding.
            word32 = word32 == paddingMark ? paddingMark : word(random);
        }
        TestSurface expected = target;
        for (std::int32_t y = 0; y < expected.height; ++y)
        {
            for (std::int32_t x = 0; x < expected.width; ++x)
            {
                // Left and top are inclusive, right and bottom exclusive, so a rect with left at
                // or past right touches nothing.
                if (rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom)
                {
                    expected.At(x, y) = Reference::Blend(pixel, expected.At(x, y));
                }
            }
        }
        Canvas(target.surface).BlendRect(rect, pixel);
        ASSERT_EQ(target.words, expected.words) << rect.left << "," << rect.top << " to " << rect.right << ","
                                                << rect.bottom << " pixel " << std::hex << pixel;
        if ((pixel >> 24) == 255)
        {
            // Opaque is exactly the fill, alpha byte included.
            TestSurface filled = expected;
            Canvas(filled.surface).FillRect(rect, pixel);
            ASSERT_EQ(filled.words, expected.words);
        }
    }
    Surface none;
    // A default Surface has no pixels, and the call must simply return.
    Canvas(none).BlendRect({0, 0, 10, 10}, 0x80FFFFFFu); // no pixels at all
}

TEST(CanvasBlend, EverySolidKernelMatchesBlendPixel)
{
    std::mt19937 random(8);
    std::uniform_int_distribution<std::uint32_t> word;
    // Kernels the CPU cannot run are skipped. Each available kernel sees counts 0 to 41, which
    // cover an empty row, whole vector blocks and leftover tails.
    for (BlendKernel kernel : {BlendKernel::Scalar, BlendKernel::Sse2, BlendKernel::Avx2})
    {
        if (!IsBlendKernelAvailable(kernel))
        {
            continue;
        }
        for (std::int32_t count = 0; count <= 41; ++count)
        {
            for (std::uint32_t alpha : {0u, 1u, 127u, 128u, 254u, 255u, word(random) & 0xFF})
            {
                const std::uint32_t pixel = (alpha << 24) | (word(random) & 0x00FFFFFFu);
                std::vector<std::uint32_t> destination(static_cast<std::size_t>(count));
                for (std::uint32_t& value : destination)
                {
                    value = word(random);
                }
                std::vector<std::uint32_t> expected = destination;
                for (std::uint32_t& value : expected)
                {
                    value = Reference::Blend(pixel, value);
                }
                // Eight padding words after the row must come through unchanged, which catches any
                // kernel that writes past count.
                destination.insert(destination.end(), 8, paddingMark);
                expected.insert(expected.end(), 8, paddingMark);
                BlendSolidRow(kernel, destination.data(), count, pixel);
                ASSERT_EQ(destination, expected) << "kernel " << static_cast<int>(kernel) << ", " << count
                                                 << " pixels of " << std::hex << pixel;
            }
        }
    }
}

} // namespace
} // namespace Marrowvane
