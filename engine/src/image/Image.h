#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Marrowvane
{

// A decoded image in the canvas's pixel format: 0xAARRGGBB words with
// straight (not premultiplied) alpha, rows top to bottom without padding.
// Immutable once made. Beside the pixels it keeps, for every row, the runs of
// texels that are fully transparent, fully opaque or partly transparent, so
// that drawing can skip what shows nothing and copy what hides everything.
class Image
{
public:
    // How the texels of one run blend. Mixed stands for a whole row whose
    // runs would be too many to be worth listing; it is drawn texel by texel.
    enum class RunKind : std::uint8_t
    {
        Transparent,
        Opaque,
        Partial,
        Mixed,
    };

    // A run ends at texel column `end` (exclusive) and starts where the
    // previous run of its row ended (0 for the first).
    struct Run
    {
        std::uint32_t end;
        RunKind kind;
    };

    // width and height at least 1; pixels holds width * height words.
    Image(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels);

    std::int32_t GetWidth() const { return width; }
    std::int32_t GetHeight() const { return height; }
    const std::vector<std::uint32_t>& GetPixels() const { return pixels; }
    const std::uint32_t* GetRow(std::int32_t row) const
    {
        return pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    }
    std::uint32_t GetPixel(std::int32_t column, std::int32_t row) const { return GetRow(row)[column]; }
    std::span<const Run> GetRuns(std::int32_t row) const;

    // The terms of source-over blending worked out once per texel, for images
    // of at most kBlendTermsTexelLimit texels (none beyond, where they would
    // cost more memory than they save time). MakeBlendTerms works them out:
    // textures ask for them when loaded, images that are never drawn as
    // sprites (glyphs) do not; call it before the image is shared between
    // threads. Without memory for them the image simply has none. Per texel, four 16-bit lanes in
    // the pixel's memory order (blue, green, red, alpha): the products
    // channel * alpha + 128 (the alpha lane's 255 * alpha + 128), and the
    // inverses 255 - alpha. A destination channel d then becomes
    // round((c * a + d * (255 - a)) / 255) as x = d * inverse + product,
    // (x + (x >> 8)) >> 8. Null rows when the image has none.
    static constexpr std::int64_t kBlendTermsTexelLimit = 65536;
    void MakeBlendTerms() noexcept;
    bool HasBlendTerms() const { return !blendProducts.empty(); }
    const std::uint16_t* GetBlendProducts(std::int32_t row) const { return TermsRow(blendProducts, row); }
    const std::uint16_t* GetBlendInverses(std::int32_t row) const { return TermsRow(blendInverses, row); }

private:
    void FindRuns();
    const std::uint16_t* TermsRow(const std::vector<std::uint16_t>& terms, std::int32_t row) const
    {
        return terms.empty()
                   ? nullptr
                   : terms.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4;
    }

    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint32_t> pixels;
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowRunStart; // height + 1 offsets into runs
    std::vector<std::uint16_t> blendProducts;
    std::vector<std::uint16_t> blendInverses;
};

} // namespace Marrowvane
