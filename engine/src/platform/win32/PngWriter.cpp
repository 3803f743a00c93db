// Win32 binding of PNG writing, through GDI+'s PNG encoder.
//
// Binds to: GDI+ (a 24bppRGB bitmap over a copy of the surface, the
//   "image/png" encoder found by GdipGetImageEncoders, GdipSaveImageToFile)
//   and MoveFileExW for putting the finished file in place; paths are
//   UTF-16 throughout.
// Limitations: writes opaque 8-bit RGB only (the alpha byte is dropped
//   before GDI+ sees the pixels, so nothing is premultiplied or blended);
//   the surface is copied once.
// Needs: gdiplus, kernel32.
#include "platform/PngWriter.h"

#include "platform/win32/GdiPlusSession.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>

#include <climits>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

namespace Marrowvane
{

namespace
{

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

std::optional<CLSID> FindPngEncoder()
{
    UINT count = 0;
    UINT bytes = 0;
    if (GdipGetImageEncodersSize(&count, &bytes) != Ok || count == 0 || bytes == 0)
    {
        return std::nullopt;
    }
    // The encoder records and the strings they point at share one block.
    std::vector<std::uint8_t> block(bytes);
    auto* encoders = reinterpret_cast<ImageCodecInfo*>(block.data());
    if (GdipGetImageEncoders(count, bytes, encoders) != Ok)
    {
        return std::nullopt;
    }
    for (UINT i = 0; i < count; ++i)
    {
        if (encoders[i].MimeType != nullptr && std::wcscmp(encoders[i].MimeType, L"image/png") == 0)
        {
            return encoders[i].Clsid;
        }
    }
    return std::nullopt;
}

// The surface as rows of B, G, R bytes, each row padded to 4 bytes as
// GDI+ wants.
std::vector<std::uint8_t> ToBgr(const Surface& image, std::size_t stride)
{
    std::vector<std::uint8_t> bgr(stride * static_cast<std::size_t>(image.height));
    for (std::int32_t y = 0; y < image.height; ++y)
    {
        const std::uint32_t* source = image.Row(y);
        std::uint8_t* target = bgr.data() + stride * static_cast<std::size_t>(y);
        for (std::int32_t x = 0; x < image.width; ++x)
        {
            const std::uint32_t pixel = source[x];
            target[0] = static_cast<std::uint8_t>(pixel);
            target[1] = static_cast<std::uint8_t>(pixel >> 8);
            target[2] = static_cast<std::uint8_t>(pixel >> 16);
            target += 3;
        }
    }
    return bgr;
}

bool SavePng(const Surface& image, const std::wstring& path)
{
    const std::optional<CLSID> encoder = FindPngEncoder();
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    if (!encoder || stride > static_cast<std::size_t>(INT_MAX))
    {
        return false;
    }
    std::vector<std::uint8_t> bgr = ToBgr(image, stride);
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(image.width, image.height, static_cast<INT>(stride), PixelFormat24bppRGB,
                                  bgr.data(), &bitmap) != Ok ||
        bitmap == nullptr)
    {
        return false;
    }
    const bool saved = GdipSaveImageToFile(bitmap, path.c_str(), &*encoder, nullptr) == Ok;
    GdipDisposeImage(bitmap);
    return saved;
}

} // namespace

bool WritePngFile(const Surface& image, const std::filesystem::path& path)
{
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 || path.empty() || !StartGdiPlus())
    {
        return false;
    }
    try
    {
        const std::wstring target = path.wstring();
        const std::wstring partial = target + L".partial";
        if (!SavePng(image, partial))
        {
            DeleteFileW(partial.c_str());
            return false;
        }
        if (MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) == FALSE)
        {
            DeleteFileW(partial.c_str());
            return false;
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace Marrowvane
