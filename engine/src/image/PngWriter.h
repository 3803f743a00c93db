#pragma once

#include "image/Surface.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace Marrowvane
{

// The PNG writer of screenshots, the same on every system so that a golden
// picture made on one passes byte for byte on another: opaque 8-bit RGB,
// not interlaced; chunks IHDR, one IDAT, IEND and nothing else (no time,
// gamma or text); each row filtered with the filter whose bytes sum least
// in absolute value (libpng's heuristic; ties to the lower filter number);
// the rows deflated by zlib at level kPngZlibLevel with its default window and
// memory. The alpha byte of each pixel is ignored.

// zlib's own default level.
inline constexpr int kPngZlibLevel = 6;

// The PNG file's bytes; empty for an empty surface or when zlib fails.
std::vector<std::byte> EncodePng(const Surface& image);

// Writes EncodePng's bytes to path through a PartialFile: written beside it
// and moved into place only when complete, so a failure leaves whatever was
// at path untouched. False on any failure; nothing is logged, the caller
// reports.
bool WritePngFile(const Surface& image, const std::filesystem::path& path);

} // namespace Marrowvane
