/*
 * Copies a PNG chunk by chunk and drops the colour chunks that IsColourChunk names. The 8-byte
 * signature is copied without being checked. After that, each chunk's length field sets the step
 * to the next chunk. The first chunk that cannot be read whole ends the walk, and the rest is
 * copied as it is.
 */
#include "image/PngColourChunks.h"

#include "core/ByteOrder.h"

#include <algorithm>
#include <string_view>

namespace Marrowvane
{

namespace
{

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFrameBytes = 12; // length, type, CRC

bool IsColourChunk(std::string_view type)
{
    return type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP";
}

} // namespace

std::vector<std::uint8_t> WithoutPngColourChunks(std::span<const std::uint8_t> png)
{
    std::vector<std::uint8_t> kept;
    kept.reserve(png.size());
    const std::size_t signature = std::min(png.size(), kSignatureBytes);
    kept.insert(kept.end(), png.begin(), png.begin() + static_cast<std::ptrdiff_t>(signature));
    std::size_t at = signature;
    while (at < png.size())
    {
        const std::size_t left = png.size() - at;
        // With fewer than 8 bytes left there is no length and type to read, and left + 1 forces
        // the tail branch. In 64 bits, a length of 0xFFFFFFFF plus 12 cannot wrap into a small
        // step.
        const std::uint64_t chunkBytes =
            left >= 8 ? std::uint64_t{LoadBigEndian32(&png[at])} + kChunkFrameBytes : std::uint64_t{left} + 1;
        if (chunkBytes > left)
        {
            kept.insert(kept.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
            break;
        }
        const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (!IsColourChunk(type))
        {
            kept.insert(kept.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                        png.begin() + static_cast<std::ptrdiff_t>(at + chunkBytes));
        }
        at += static_cast<std::size_t>(chunkBytes);
    }
    return kept;
}

} // namespace Marrowvane
