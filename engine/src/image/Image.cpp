/*
 * Builds an Image from decoded pixels and, at construction, sorts each row into runs of
 * transparent, opaque and partial texels; per-texel blend terms can also be worked out beforehand.
 * FindRuns fills runs and rowRunStart so that GetRuns can slice out one row's runs between two
 * consecutive offsets. MakeBlendTerms is a separate step: it does nothing when the terms already
 * exist or the image is too large, and it leaves the image without terms when allocation fails.
 */
#include "image/Image.h"

#include <cassert>
#include <new>
#include <utility>

namespace Marrowvane
{
namespace
{

// Alpha 0 is transparent, 255 is opaque, and any value between is partial.
Image::RunKind KindOf(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0)
    {
        return Image::RunKind::Transparent;
    }
    return alpha == 255 ? Image::RunKind::Opaque : Image::RunKind::Partial;
}

} // namespace

Image::Image(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels)
    : width(width), height(height), pixels(std::move(pixels))
{
    assert(width > 0 && height > 0);
    assert(this->pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    FindRuns();
}

void Image::MakeBlendTerms() noexcept
{
    const std::size_t texels = pixels.size();
    // A second call does nothing. A 256 by 256 image has exactly 65536 texels and still qualifies;
    // a 257 by 256 image does not.
    if (HasBlendTerms() || static_cast<std::int64_t>(texels) > kBlendTermsTexelLimit)
    {
        return;
    }
    try
    {
        blendProducts.resize(texels * 4);
        blendInverses.resize(texels * 4);
    }
    catch (const std::bad_alloc&)
    {
        // Both vectors are emptied, so HasBlendTerms, which looks only at blendProducts, stays
        // false, and neither half stays allocated.
        blendProducts = {};
        blendInverses = {};
        return;
    }
    for (std::size_t i = 0; i < texels; ++i)
    {
        const std::uint32_t pixel = pixels[i];
        const std::uint32_t alpha = pixel >> 24;
        for (std::size_t lane = 0; lane < 4; ++lane)
        {
            // A texel with red 200 and alpha 128 stores product 25728 and inverse 127. The largest
            // product, 255 * 255 + 128 = 65153, still fits in 16 bits.
            const std::uint32_t channel = lane == 3 ? 255 : (pixel >> (8 * lane)) & 0xFF;
            blendProducts[i * 4 + lane] = static_cast<std::uint16_t>(channel * alpha + 128);
            blendInverses[i * 4 + lane] = static_cast<std::uint16_t>(255 - alpha);
        }
    }
}

std::span<const Image::Run> Image::GetRuns(std::int32_t row) const
{
    // rowRunStart holds height + 1 offsets, so row must lie in 0..height-1.
    const std::uint32_t begin = rowRunStart[static_cast<std::size_t>(row)];
    const std::uint32_t end = rowRunStart[static_cast<std::size_t>(row) + 1];
    return std::span<const Run>(runs.data() + begin, end - begin);
}

void Image::FindRuns()
{
    // A row with more runs than this is kept as one Mixed run, which bounds
    // the run list to a small share of the pixels.
    const std::size_t maxRunsPerRow = static_cast<std::size_t>(width) / 8 + 4;
    rowRunStart.reserve(static_cast<std::size_t>(height) + 1);
    rowRunStart.push_back(0);
    for (std::int32_t row = 0; row < height; ++row)
    {
        const std::size_t rowStart = runs.size();
        const std::uint32_t* texels = GetRow(row);
        // The first texel opens the first run; each change of kind closes the previous run at the
        // column where the change occurs.
        RunKind kind = KindOf(texels[0]);
        for (std::int32_t column = 1; column < width; ++column)
        {
            const RunKind next = KindOf(texels[column]);
            if (next != kind)
            {
                runs.push_back(Run{static_cast<std::uint32_t>(column), kind});
                kind = next;
                if (runs.size() - rowStart >= maxRunsPerRow)
                {
                    // Scanning stops at the limit, and the row's runs are rewritten below.
                    break;
                }
            }
        }
        if (runs.size() - rowStart >= maxRunsPerRow)
        {
            // Drops this row's runs and puts one Mixed run over the whole width in their place.
            runs.resize(rowStart);
            runs.push_back(Run{static_cast<std::uint32_t>(width), RunKind::Mixed});
        }
        else
        {
            // Closes the last run at the row's width, so every row's final run ends at width.
            runs.push_back(Run{static_cast<std::uint32_t>(width), kind});
        }
        rowRunStart.push_back(static_cast<std::uint32_t>(runs.size()));
    }
    // Releases the capacity left over from growth, since the runs never change after construction.
    runs.shrink_to_fit();
}

} // namespace Marrowvane
