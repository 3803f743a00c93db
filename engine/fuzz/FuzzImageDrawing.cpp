// Image draws with every field from the input (floats as raw bits, so NaN,
// infinities and huge values come up), drawn on a small padded surface; every
// word, padding included, must match the image rule written out literally
// (tests/support/ImageDrawReference.h).

#include "render/ImageDrawing.h"
#include "support/ImageDrawReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using namespace Marrowvane;

// x, y, width, height, rotation, pivotX, pivotY; source x, y, width, height;
// flips; tint.
constexpr std::size_t floatCount = 7;
constexpr std::size_t record =
    floatCount * sizeof(float) + 4 * sizeof(std::int32_t) + 1 + sizeof(std::uint32_t);

// A small image whose texels run through transparent, opaque and partial
// alpha, its size from the first two bytes.
Image MakeImage(std::uint8_t widthByte, std::uint8_t heightByte)
{
    const std::int32_t width = 1 + widthByte % 9;
    const std::int32_t height = 1 + heightByte % 9;
    std::vector<std::uint32_t> pixels;
    for (std::int32_t i = 0; i < width * height; ++i)
    {
        const std::uint32_t alphas[] = {0, 255, 255, 128, 1};
        pixels.push_back((alphas[i % 5] << 24) | (static_cast<std::uint32_t>(i) * 0x9E3779u & 0xFFFFFFu));
    }
    return Image(width, height, std::move(pixels));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
    {
        return 0;
    }
    // An odd first byte gives the image blend terms, as a texture has.
    Image image = MakeImage(data[0], data[1]);
    if ((data[0] & 1) != 0)
    {
        image.MakeBlendTerms();
    }
    Reference::TestSurface target(13, 7);
    Reference::TestSurface expected = target;
    for (std::size_t at = 2; at + record <= size; at += record)
    {
        const std::uint8_t* field = data + at;
        float floats[floatCount];
        std::memcpy(floats, field, sizeof floats);
        field += sizeof floats;
        std::int32_t source[4];
        std::memcpy(source, field, sizeof source);
        field += sizeof source;
        ImageDrawParams params;
        params.x = floats[0];
        params.y = floats[1];
        params.width = floats[2];
        params.height = floats[3];
        params.rotation = floats[4];
        params.pivotX = floats[5];
        params.pivotY = floats[6];
        params.source = {source[0], source[1], source[2], source[3]};
        params.flipX = (*field & 1) != 0;
        params.flipY = (*field & 2) != 0;
        if ((*field & 4) != 0)
        {
            params.source = TexelRect{}; // the whole image, as most draws use it
        }
        ++field;
        std::memcpy(&params.tint, field, sizeof params.tint);
        DrawImage(target.surface, image, params);
        Reference::DrawImage(expected.surface, image, params);
        if (target.words != expected.words)
        {
            std::abort();
        }
    }
    return 0;
}
