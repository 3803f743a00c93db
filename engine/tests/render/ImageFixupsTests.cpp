// The byte walks that make a system decoder (GDI+) give the pixels SDL2_image
// gives: PNG colour chunks left out, 32-bit BMP alpha taken from the file.
// Portable, so they are tested (and fuzzed) on every platform.
#include "image/BmpAlpha.h"
#include "image/PngColourChunks.h"

#include "KnownImagePixels.h"
#include "TextureTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using TextureTestFiles::Bytes;
using TextureTestFiles::DataDir;
using TextureTestFiles::ReadBytes;
using Pixels = std::vector<std::uint32_t>;

bool Contains(const Bytes& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(PngColourChunks, LeavesOutGammaAndChromaticitiesOnly)
{
    const Bytes gamma = ReadBytes(DataDir() / "gamma.png");
    ASSERT_TRUE(Contains(gamma, "gAMA") && Contains(gamma, "cHRM"));
    const Bytes kept = WithoutPngColourChunks(gamma);
    EXPECT_FALSE(Contains(kept, "gAMA") || Contains(kept, "cHRM"));
    EXPECT_EQ(kept.size(), gamma.size() - (12 + 4) - (12 + 32)); // both chunks whole, nothing else
    EXPECT_TRUE(Contains(kept, "IHDR") && Contains(kept, "IDAT") && Contains(kept, "IEND"));
}

TEST(PngColourChunks, WhatHasNoneComesBackUnchanged)
{
    const Bytes four = ReadBytes(DataDir() / "four.png");
    const std::vector<Bytes> cases = {
        {},
        {0x89, 'P', 'N'},
        four,
        Bytes(four.begin(), four.begin() + 40),      // cut inside a chunk
        ReadBytes(DataDir() / "chunk_past_end.png"), // a chunk claims more than there is
        ReadBytes(DataDir() / "notimage.png"),
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(WithoutPngColourChunks(cases[i]), cases[i]) << "case " << i;
    }
}

// What GDI+ hands back for a 32-bit BMP: the colours, opaque.
Pixels OpaqueColours(const Pixels& pixels)
{
    Pixels opaque = pixels;
    for (std::uint32_t& pixel : opaque)
    {
        pixel |= 0xFF000000u;
    }
    return opaque;
}

Pixels Known(const char* file)
{
    for (const KnownImagePixels::Case& known : KnownImagePixels::Cases())
    {
        if (std::string(known.file) == file)
        {
            return known.pixels;
        }
    }
    ADD_FAILURE() << file;
    return {};
}

TEST(BmpAlpha, TakesAlphaAsSdlDoes)
{
    for (const char* file :
         {"alpha_rgb.bmp", "alpha_top_down.bmp", "zero_alpha.bmp", "four.bmp", "four_core.bmp"})
    {
        const Pixels expected = Known(file);
        Pixels pixels = OpaqueColours(expected);
        ApplyBmpAlpha(ReadBytes(DataDir() / file), 2, 2, pixels);
        EXPECT_EQ(pixels, expected) << file;
    }
}

TEST(BmpAlpha, LeavesThePixelsWhenTheFileOrTheirCountDoesNotFit)
{
    const Bytes bmp = ReadBytes(DataDir() / "alpha_rgb.bmp");
    const Pixels opaque = OpaqueColours(Known("alpha_rgb.bmp"));
    const std::vector<std::pair<Bytes, std::uint32_t>> cases = {
        {Bytes(bmp.begin(), bmp.end() - 1), 2}, // the last pixel cut short
        {Bytes(bmp.begin(), bmp.begin() + 53), 2},
        {bmp, 3}, // three rows said, four pixels given
        {{}, 2},
    };
    // No pixels, however many rows are said: nothing to walk.
    Pixels none;
    ApplyBmpAlpha(bmp, 0, 1000000000, none);
    EXPECT_TRUE(none.empty());
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        Pixels pixels = opaque;
        ApplyBmpAlpha(cases[i].first, 2, cases[i].second, pixels);
        EXPECT_EQ(pixels, opaque) << "case " << i;
    }
}

} // namespace
} // namespace Marrowvane
