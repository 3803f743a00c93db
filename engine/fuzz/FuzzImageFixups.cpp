// The byte walks that bring a system decoder's pixels in line with SDL2_image
// (PNG colour chunks left out, 32-bit BMP alpha from the file) on arbitrary
// bytes: the PNG never grows, and the BMP walk stays inside the file and the
// pixels, whatever their declared size says.
#include "image/BmpAlpha.h"
#include "image/ImageHeader.h"
#include "image/PngColourChunks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Marrowvane;
    const std::span<const std::uint8_t> bytes(data, size);
    if (WithoutPngColourChunks(bytes).size() > size)
    {
        __builtin_trap();
    }
    // The declared size when it is small, else a small one from the bytes.
    std::uint32_t width = size > 0 ? data[0] % 9 : 0;
    std::uint32_t height = size > 1 ? data[1] % 9 : 0;
    if (const std::optional<ImageHeader> header = ReadImageHeader(bytes);
        header && std::uint64_t{header->width} * header->height <= (1u << 20))
    {
        width = header->width;
        height = header->height;
    }
    std::vector<std::uint32_t> pixels(std::size_t{width} * height, 0x00123456u);
    ApplyBmpAlpha(bytes, width, height, pixels);
    return 0;
}
