// The glyph cache: each glyph rasterised once, least recently used out past
// the memory limit, never a glyph of the current frame.
#include "render/FontLibrary.h"
#include "render/GlyphCache.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

TEST(GlyphCacheTest, AGlyphIsRasterisedOncePerSizeAndMode)
{
    FontLibrary fonts;
    GlyphCache cache;
    const FontFace& face = fonts.BuiltIn();
    const GlyphBitmap& a = cache.Get(face, 36, 16, false);
    EXPECT_EQ(&cache.Get(face, 36, 16, false), &a);
    EXPECT_EQ(cache.Count(), 1u);
    cache.Get(face, 36, 17, false);
    cache.Get(face, 36, 16, true);
    EXPECT_EQ(cache.Count(), 3u);
    ASSERT_TRUE(a.image);
    EXPECT_GT(cache.MemoryUsed(), 3 * GlyphCache::kBytesPerEntry);
}

TEST(GlyphCacheTest, TheLeastRecentlyUsedGoFirstButNeverThisFrames)
{
    FontLibrary fonts;
    const FontFace& face = fonts.BuiltIn();
    constexpr std::size_t kLimit = 4096; // a few glyphs at 16 pixels
    GlyphCache cache(kLimit);
    cache.BeginFrame();
    for (std::uint32_t glyph = 36; glyph < 46; ++glyph)
    {
        cache.Get(face, glyph, 16, false);
    }
    EXPECT_EQ(cache.Count(), 10u); // all of this frame's stay
    cache.BeginFrame();
    cache.Get(face, 36, 16, false); // used again: now the most recent
    cache.Get(face, 50, 16, false); // new: the oldest go until it fits
    EXPECT_LT(cache.Count(), 8u);
    EXPECT_LE(cache.MemoryUsed(), kLimit);
    const std::size_t count = cache.Count();
    cache.Get(face, 36, 16, false);
    EXPECT_EQ(cache.Count(), count); // still there, not rasterised again
    cache.Get(face, 45, 16, false);
    EXPECT_EQ(cache.Count(), count); // the newest of the first frame stayed
}

} // namespace
} // namespace Marrowvane
