// Null binding of image decoding: no decoder.
//
// Binds to: nothing.
// Limitations: every image file whose header and structure pass the portable
//   checks fails to decode here, so each sprite draws as the missing-image
//   box and the log names the file, as for a file that does not decode.
// Needs: nothing.
#include "platform/ImageCodec.h"

namespace Marrowvane
{

bool DecodeImagePixels(const ImageHeader&, std::span<const std::uint8_t>, std::vector<std::uint32_t>& pixels)
{
    pixels.clear();
    return false;
}

} // namespace Marrowvane
