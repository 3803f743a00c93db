/*
 * Fills in the alpha byte of pixels that are already decoded, from the raw bytes of a 32-bit BMP.
 * AlphaMask uses the compression field to choose where alpha lives. ApplyBmpAlpha checks the
 * header, the mask width and that the pixel data fits, then copies each texel's alpha into the top
 * byte, reading rows in the file's order. BI_RGB files whose alpha bytes are all zero are made
 * fully opaque afterwards.
 */
#include "image/BmpAlpha.h"

#include "core/ByteOrder.h"

#include <bit>

namespace Marrowvane
{

namespace
{

// Offsets in the file: the file header (14 bytes), then the info header.
constexpr std::size_t kPixelOffset = 10;
// Byte offsets from the start of the file of little-endian fields; offset 14 holds the info
// header's own size.
constexpr std::size_t kInfoSize = 14;
constexpr std::size_t kHeight = 22;
constexpr std::size_t kBitCount = 28;
constexpr std::size_t kCompression = 30;
constexpr std::size_t kAlphaMask = 66; // in a version 3 or later info header
constexpr std::size_t kInfoHeaderEnd = 54;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kOs2InfoSize = 64; // OS/2's own header, whose fields differ

// The alpha mask as SDL takes it; 0 for opaque pixels.
std::uint32_t AlphaMask(std::span<const std::uint8_t> bmp, bool& zeroMeansOpaque)
{
    zeroMeansOpaque = false;
    const std::uint32_t infoSize = LoadLittleEndian32(&bmp[kInfoSize]);
    const std::uint32_t compression = LoadLittleEndian32(&bmp[kCompression]);
    if (compression == kBiRgb)
    {
        zeroMeansOpaque = true;
        // BI_RGB takes the top byte of each little-endian pixel word as alpha.
        return 0xFF000000;
    }
    // The mask at byte 66 is read only from an info header of 56 bytes or more, and a size of 64
    // is refused.
    if (compression == kBiBitfields && infoSize >= 56 && infoSize != kOs2InfoSize &&
        bmp.size() >= kAlphaMask + 4)
    {
        return LoadLittleEndian32(&bmp[kAlphaMask]);
    }
    // A mask of 0 makes every pixel opaque below.
    return 0;
}

} // namespace

void ApplyBmpAlpha(std::span<const std::uint8_t> bmp, std::uint32_t width, std::uint32_t height,
                   std::span<std::uint32_t> pixels)
{
    if (bmp.size() < kInfoHeaderEnd || LoadLittleEndian16(&bmp[kBitCount]) != 32 ||
        LoadLittleEndian32(&bmp[kInfoSize]) < 40 || pixels.empty() ||
        std::uint64_t{width} * height != pixels.size())
    {
        return;
    }
    bool zeroMeansOpaque = false;
    const std::uint32_t mask = AlphaMask(bmp, zeroMeansOpaque);
    // Mask 0xFF000000 gives shift 24 and shifts down to 0xFF, so it passes; mask 0x0000FFFF shifts
    // down to 0xFFFF and leaves the pixels untouched.
    const int shift = mask != 0 ? std::countr_zero(mask) : 0;
    // A negative height stores rows top-down; otherwise the file's first row is the image's bottom
    // row.
    const bool topDown = static_cast<std::int32_t>(LoadLittleEndian32(&bmp[kHeight])) < 0;
    const std::uint64_t offset = LoadLittleEndian32(&bmp[kPixelOffset]);
    // Rows are width * 4 bytes with no padding.
    const std::uint64_t rowBytes = std::uint64_t{width} * 4;
    if ((mask != 0 && (mask >> shift) != 0xFF) || offset + rowBytes * height > bmp.size())
    {
        return;
    }
    std::uint32_t seen = 0;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const std::uint8_t* row = bmp.data() + offset + rowBytes * (topDown ? y : height - 1 - y);
        std::uint32_t* target = pixels.data() + std::size_t{y} * width;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint32_t alpha =
                mask != 0 ? (LoadLittleEndian32(row + std::size_t{x} * 4) & mask) >> shift : 255;
            // seen stays 0 only when every alpha read was 0.
            seen |= alpha;
            // Keeps the decoder's colour in the low 24 bits and replaces only the alpha byte.
            target[x] = (target[x] & 0xFFFFFFu) | (alpha << 24);
        }
    }
    if (seen == 0 && zeroMeansOpaque)
    {
        for (std::uint32_t& pixel : pixels)
        {
            pixel |= 0xFF000000u;
        }
    }
}

} // namespace Marrowvane
