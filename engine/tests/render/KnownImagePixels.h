#pragma once

// The pixels every platform's image decoder must give for the decodable files
// of render/data (made by data/make_images.py from these values): the render
// tests check the binding in use through DecodeImageFile, the Win32 binding's
// own tests check GDI+ with them, so both platforms decode alike.

#include <cstdint>
#include <vector>

namespace Marrowvane::KnownImagePixels
{

struct Case
{
    const char* file; // in render/data
    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, straight alpha, rows top to bottom
};

inline std::vector<Case> Cases()
{
    const std::vector<std::uint32_t> four = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const std::vector<std::uint32_t> alpha = {0x00FF0000, 0xFF00FF00, 0x800000FF, 0x40FFFFFF};
    const std::vector<std::uint32_t> mixed = {0xFF102030, 0x80FFFFFF, 0x00000000,
                                              0xFF7F7F7F, 0x40C0FFEE, 0xFF010203};
    return {
        {"four.png", 2, 2, four},
        {"alpha.png", 2, 2, alpha}, // straight alpha: colour kept under alpha 0 and 64
        {"rgb.png", 2, 1, {0xFFFF0000, 0xFF0000FF}},
        {"palette.png", 2, 1, {0x80FF0000, 0xFF0000FF}},
        {"gamma.png", 3, 2, mixed}, // its gAMA and cHRM chunks are not applied
        {"interlaced.png", 3, 2, mixed},
        {"sixteen_bit.png", 3, 2, mixed},
        {"gray_alpha.png", 3, 2, {0xFF000000, 0x80404040, 0x00FFFFFF, 0xFFFFFFFF, 0xFF808080, 0x10101010}},
        {"four.bmp", 2, 2, four},
        {"four_core.bmp", 2, 2, four},
        {"alpha_top_down.bmp", 2, 2, alpha},
        {"alpha_rgb.bmp", 2, 2, alpha}, // BI_RGB: the fourth byte is alpha ...
        {"zero_alpha.bmp", 2, 2, four}, // ... unless it is 0 everywhere
        {"four.gif", 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFF00}}, // index 3 is transparent
        {"smallframe.gif", 1, 2, {0xFFFF0000, 0xFF00FF00}},
        {"four.tif", 2, 2, four},
        {"four_be.tif", 2, 2, four},
    };
}

} // namespace Marrowvane::KnownImagePixels
