// Win32 binding: image decoding through GDI+.
// The file's bytes go to GDI+ through a memory stream (SHCreateMemStream);
// GDI+ picks the decoder from the bytes, and the decoded size must be the
// one the header declared (the portable checks of ImageHeader and
// ImageStructure have run before). The pixels are locked straight into the
// caller's buffer as 32bppARGB: 0xAARRGGBB words with straight alpha, rows
// top to bottom, the canvas's format. A GIF's transparent colour becomes
// alpha 0.
// - A PNG's colour chunks are left out of what GDI+ sees
//   (WithoutPngColourChunks): GDI+ would correct the pixels by them, while
//   the SDL binding (and so the Linux engine) takes the stored values.
// - A 32-bit BMP's alpha is taken from the file as SDL takes it
//   (ApplyBmpAlpha): GDI+ leaves such a bitmap opaque.
// Limitations: the first frame of an animated GIF and the first page of a
//   TIFF only; EXIF orientation is ignored. JPEG pixels come from the
//   system's decoder and may differ from libjpeg-turbo's in the last bit.
// Needs: gdiplus, shlwapi (SHCreateMemStream), ole32.
#include "platform/ImageCodec.h"

#include "image/BmpAlpha.h"
#include "image/PngColourChunks.h"
#include "platform/win32/GdiPlusSession.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <climits>
#include <new>
#include <vector>

namespace Marrowvane
{

namespace
{

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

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
            cleaned = WithoutPngColourChunks(file);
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
