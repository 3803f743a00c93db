#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Marrowvane
{

// A PNG file without its colour chunks (gAMA, cHRM, sRGB, iCCP). Decoders
// that apply them (GDI+ does) then give the stored values, as libpng under
// SDL2_image gives them, so images look the same on every platform. Chunks
// carry their own CRCs, so whole chunks can go. A chunk that runs past the
// end of the file is kept as it is, with everything after it, for the
// decoder to refuse; bytes that are not a PNG come back unchanged. The result
// is never longer than the file.
std::vector<std::uint8_t> WithoutPngColourChunks(std::span<const std::uint8_t> png);

} // namespace Marrowvane
