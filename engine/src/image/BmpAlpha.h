#pragma once

#include <cstdint>
#include <span>

namespace Marrowvane
{

// Sets the alpha of decoded pixels (0xAARRGGBB, rows top to bottom) from a
// 32-bit BMP file as SDL reads it, for decoders that leave such bitmaps
// opaque (GDI+ does): BI_RGB files take each pixel's fourth byte, and are
// opaque when that byte is 0 in every pixel; BI_BITFIELDS files with a
// version 3 or later info header take their alpha mask (8 bits wide); other
// 32-bit files are opaque. Files of other depths, masks of other widths,
// pixel data that does not fit in the file, no pixels, and a pixel count
// other than width * height leave the pixels as they are.
void ApplyBmpAlpha(std::span<const std::uint8_t> bmp, std::uint32_t width, std::uint32_t height,
                   std::span<std::uint32_t> pixels);

} // namespace Marrowvane
