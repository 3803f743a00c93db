// Win32 binding: image decoding through GDI+.
// The file's bytes go to GDI+ through a memory stream (SHCreateMemStream);
// GDI+ picks the decoder from the bytes, and the decoded size must be the
// one the header declared (the portable checks of ImageHeader and
// ImageStructure have run before). The pixels are locked straight into the
// caller's buffer as 32bppARGB: 0xAARRGGBB words with straight alpha, rows
// top to bottom, the canvas's format. A GIF's transparent colour becomes
// alpha 0.
// - A PNG's colour chunks (gAMA, cHRM, sRGB, iCCP) are left out of what GDI+
//   sees: GDI+ would correct the pixels by them, while the SDL binding (and
//   so the Linux engine) takes the stored values as they are. Without them
//   both platforms give the same pixels.
// - A 32-bit BMP's alpha is read from the file here, as SDL reads it: GDI+
//   leaves such a bitmap opaque. BI_RGB files take the fourth byte, and are
//   opaque when it is 0 in every pixel; BI_BITFIELDS files with a version 3
//   or later header take their 8-bit alpha mask; others are opaque.
// Limitations: the first frame of an animated GIF and the first page of a
//   TIFF only; EXIF orientation is ignored. JPEG pixels come from the
//   system's decoder and may differ from libjpeg-turbo's in the last bit.
// Needs: gdiplus, shlwapi (SHCreateMemStream), ole32.
#include "platform/ImageCodec.h"

#include "platform/win32/GdiPlusSession.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <new>
#include <string_view>
#include <vector>

namespace Marrowvane
{

namespace
{

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

constexpr std::size_t kPngSignatureBytes = 8;

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

bool IsColourChunk(std::string_view type)
{
    return type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP";
}

// The PNG without its colour chunks; chunks carry their own CRCs, so whole
// chunks can go. A chunk that runs past the end is kept as it is, with
// everything after it, for the decoder to refuse.
std::vector<std::uint8_t> WithoutColourChunks(std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> kept(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(file.size(), kPngSignatureBytes)));
    kept.reserve(file.size());
    std::size_t at = kept.size();
    while (at < file.size())
    {
        const std::size_t left = file.size() - at;
        const std::uint64_t chunkBytes = left >= 8 ? std::uint64_t{BigEndian32(&file[at])} + 12 : left + 1;
        if (chunkBytes > left)
        {
            kept.insert(kept.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
            break;
        }
        const std::string_view type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        if (!IsColourChunk(type))
        {
            kept.insert(kept.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                        file.begin() + static_cast<std::ptrdiff_t>(at + chunkBytes));
        }
        at += chunkBytes;
    }
    return kept;
}

std::uint32_t LittleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

// The alpha mask of a 32-bit BMP as SDL takes it; 0 for opaque pixels.
std::uint32_t BmpAlphaMask(std::span<const std::uint8_t> file, bool& zeroMeansOpaque)
{
    constexpr std::uint32_t kBiRgb = 0;
    constexpr std::uint32_t kBiBitfields = 3;
    zeroMeansOpaque = false;
    const std::uint32_t infoSize = LittleEndian32(&file[14]);
    const std::uint32_t compression = LittleEndian32(&file[30]);
    if (compression == kBiRgb)
    {
        zeroMeansOpaque = true;
        return 0xFF000000;
    }
    if (compression == kBiBitfields && infoSize >= 56 && infoSize != 64 && file.size() >= 70)
    {
        return LittleEndian32(&file[66]);
    }
    return 0;
}

void ApplyBmpAlpha(std::span<const std::uint8_t> file, std::uint32_t width, std::uint32_t height,
                   std::vector<std::uint32_t>& pixels)
{
    if (file.size() < 54 || (file[28] | (file[29] << 8)) != 32 || LittleEndian32(&file[14]) < 40)
    {
        return;
    }
    bool zeroMeansOpaque = false;
    const std::uint32_t mask = BmpAlphaMask(file, zeroMeansOpaque);
    const int shift = mask != 0 ? std::countr_zero(mask) : 0;
    const bool topDown = static_cast<std::int32_t>(LittleEndian32(&file[22])) < 0;
    const std::uint64_t offset = LittleEndian32(&file[10]);
    const std::uint64_t rowBytes = std::uint64_t{width} * 4;
    if ((mask != 0 && (mask >> shift) != 0xFF) || offset + rowBytes * height > file.size())
    {
        return; // masks of other widths keep what GDI+ made of them
    }
    std::uint32_t seen = 0;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const std::uint8_t* row = file.data() + offset + rowBytes * (topDown ? y : height - 1 - y);
        std::uint32_t* target = pixels.data() + std::size_t{y} * width;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            const std::uint32_t alpha = mask != 0 ? (LittleEndian32(row + std::size_t{x} * 4) & mask) >> shift : 255;
            seen |= alpha;
            target[x] = (target[x] & 0xFFFFFF) | (alpha << 24);
        }
    }
    if (seen == 0 && zeroMeansOpaque)
    {
        for (std::uint32_t& pixel : pixels)
        {
            pixel |= 0xFF000000;
        }
    }
}

bool LockInto(GpBitmap* bitmap, const ImageHeader& header, std::vector<std::uint32_t>& pixels)
{
    UINT width = 0;
    UINT height = 0;
    if (GdipGetImageWidth(bitmap, &width) != Ok || GdipGetImageHeight(bitmap, &height) != Ok ||
        width != header.width || height != header.height)
    {
        return false;
    }
    try
    {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // With ImageLockModeUserInputBuf GDI+ converts into the buffer given.
    BitmapData data{};
    data.Width = width;
    data.Height = height;
    data.Stride = static_cast<INT>(width * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels.data();
    const GpRect rect(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    if (GdipBitmapLockBits(bitmap, &rect, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                           &data) != Ok)
    {
        return false;
    }
    return GdipBitmapUnlockBits(bitmap, &data) == Ok;
}

} // namespace

bool DecodeImagePixels(const ImageHeader& header, std::span<const std::uint8_t> file,
                       std::vector<std::uint32_t>& pixels)
{
    pixels.clear();
    if (file.size() > static_cast<std::size_t>(UINT_MAX) || header.width == 0 || header.height == 0 ||
        header.width > static_cast<std::uint32_t>(INT_MAX / 4) ||
        header.height > static_cast<std::uint32_t>(INT_MAX) || !StartGdiPlus())
    {
        return false;
    }
    std::vector<std::uint8_t> cleaned;
    if (header.format == ImageFormat::Png)
    {
        try
        {
            cleaned = WithoutColourChunks(file);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        file = cleaned;
    }
    IStream* stream = SHCreateMemStream(file.data(), static_cast<UINT>(file.size()));
    if (stream == nullptr)
    {
        return false;
    }
    GpBitmap* bitmap = nullptr;
    bool decoded = GdipCreateBitmapFromStream(stream, &bitmap) == Ok && bitmap != nullptr;
    decoded = decoded && LockInto(bitmap, header, pixels);
    if (decoded && header.format == ImageFormat::Bmp)
    {
        ApplyBmpAlpha(file, header.width, header.height, pixels);
    }
    if (bitmap != nullptr)
    {
        GdipDisposeImage(bitmap);
    }
    stream->Release();
    if (!decoded)
    {
        pixels = {};
    }
    return decoded;
}

} // namespace Marrowvane
