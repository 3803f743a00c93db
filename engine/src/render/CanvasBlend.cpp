// The canvas's blended fill: one colour with alpha over a rectangle.
#include "render/Canvas.h"
#include "render/ImageDrawing.h"
#include "render/X86Kernels.h"

#include <algorithm>
#include <cstddef>

namespace Marrowvane
{
namespace
{

// The kernels work BlendPixel's sum (s * a + d * (255 - a) + 128 in each
// 16-bit lane, the alpha lane's s counting as 255) with the colour's part
// made once per row, then round(sum / 255) as ((x + (x >> 8)) >> 8).
void BlendSolidScalar(std::uint32_t* destination, std::int32_t count, std::uint32_t pixel)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        destination[i] = BlendPixel(pixel, destination[i]);
    }
}

#if MARROWVANE_X86_KERNELS

// colourPart: s * a + 128 per lane for two pixels; inverse: 255 - a.
__attribute__((target("sse2"))) inline __m128i BlendFourSse2(__m128i d, __m128i colourPart, __m128i inverse)
{
    // Each 128-bit block is four pixels; the low and high unpacks widen two pixels each into eight
    // 16-bit lanes, so colourPart holds two pixels' worth of lanes.
    const __m128i zero = _mm_setzero_si128();
    // The largest sum, 255 * 255 + 128 = 65153, fits an unsigned 16-bit lane; the wrapping
    // multiply and add keep its low 16 bits exactly, and the logical shifts read it as unsigned.
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), colourPart);
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), colourPart);
    // Worked through: s 200, a 128, d 100 gives 25728 + 12700 = 38428; adding 38428 >> 8 = 150
    // gives 38578, and >> 8 is 150, the rounded 38300 / 255.
    low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
    high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
    // Every lane is at most 255 by now, so the saturating pack never clips.
    return _mm_packus_epi16(low, high);
}

__attribute__((target("sse2"))) __m128i ColourPartSse2(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    // Forcing the alpha byte to 255 gives the alpha lane 255 * a + 128, as the rule wants;
    // unpacking the low eight bytes yields two pixels' lanes.
    const __m128i lanes =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel | 0xFF000000u)), _mm_setzero_si128());
    return _mm_add_epi16(_mm_mullo_epi16(lanes, _mm_set1_epi16(static_cast<short>(alpha))),
                         _mm_set1_epi16(128));
}

__attribute__((target("sse2"))) void BlendSolidSse2(std::uint32_t* destination, std::int32_t count,
                                                    std::uint32_t pixel)
{
    const __m128i colourPart = ColourPartSse2(pixel);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (pixel >> 24)));
    std::int32_t i = 0;
    // Unaligned loads and stores, so destination needs no alignment.
    for (; i + 4 <= count; i += 4)
    {
        auto* at = reinterpret_cast<__m128i*>(destination + i);
        _mm_storeu_si128(at, BlendFourSse2(_mm_loadu_si128(at), colourPart, inverse));
    }
    // Here 0 to 3 pixels are left.
    BlendSolidScalar(destination + i, count - i, pixel);
}

// Eight pixels at a time, then four, then one by one.
__attribute__((target("avx2"))) void BlendSolidAvx2(std::uint32_t* destination, std::int32_t count,
                                                    std::uint32_t pixel)
{
    const __m128i colourPart = ColourPartSse2(pixel);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (pixel >> 24)));
    // Both 128-bit halves get the same two-pixel pattern, because the AVX2 unpacks and pack work
    // within each half; half one holds pixels 0-3 and half two 4-7, so they come back in order
    // without a permute.
    const __m256i wideColourPart = _mm256_broadcastsi128_si256(colourPart);
    const __m256i wideInverse = _mm256_broadcastsi128_si256(inverse);
    const __m256i zero = _mm256_setzero_si256();
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        auto* at = reinterpret_cast<__m256i*>(destination + i);
        const __m256i d = _mm256_loadu_si256(at);
        __m256i low =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), wideInverse), wideColourPart);
        __m256i high =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), wideInverse), wideColourPart);
        low = _mm256_srli_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), 8);
        high = _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), 8);
        _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
    }
    // Fewer than eight are left, so at most one four-pixel step is needed.
    if (i + 4 <= count)
    {
        auto* at = reinterpret_cast<__m128i*>(destination + i);
        _mm_storeu_si128(at, BlendFourSse2(_mm_loadu_si128(at), colourPart, inverse));
        i += 4;
    }
    // Clears the upper halves before the scalar tail and the return to SSE code, avoiding the
    // transition cost.
    _mm256_zeroupper();
    BlendSolidScalar(destination + i, count - i, pixel);
}

#endif

using BlendSolidFunction = void (*)(std::uint32_t*, std::int32_t, std::uint32_t);

// Only picks a function; whether the processor has it is checked by BlendSolidRow, and a kernel
// not built in gets the scalar one.
BlendSolidFunction SolidFunction(BlendKernel kernel)
{
    switch (kernel)
    {
#if MARROWVANE_X86_KERNELS
    case BlendKernel::Sse2: return BlendSolidSse2;
    case BlendKernel::Avx2: return BlendSolidAvx2;
#endif
    default: return BlendSolidScalar;
    }
}

} // namespace

void BlendSolidRow(BlendKernel kernel, std::uint32_t* destination, std::int32_t count, std::uint32_t pixel)
{
    // Tests may name any kernel; one the processor lacks runs as scalar.
    SolidFunction(IsBlendKernelAvailable(kernel) ? kernel : BlendKernel::Scalar)(destination, count, pixel);
}

void Canvas::BlendRect(const PixelRect& rect, std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    // Alpha 255 is Fill exactly, so the faster plain stores are used.
    if (alpha == 255)
    {
        FillClipped(rect.left, rect.top, rect.right, rect.bottom, pixel);
        return;
    }
    // Clipped as FillClipped clips; a PixelRect's edges need no 64 bits.
    const std::int32_t left = std::max(rect.left, 0);
    // rows is already within the surface, so only rect is clipped here.
    const std::int32_t top = std::max(rect.top, rows.top);
    const std::int32_t right = std::min(rect.right, target.width);
    const std::int32_t bottom = std::min(rect.bottom, rows.bottom);
    if (alpha == 0 || target.pixels == nullptr || right <= left || bottom <= top)
    {
        return;
    }
    // Chosen once, at the first blended rectangle, and reused for every later one.
    static const BlendSolidFunction blendRow = SolidFunction(BestBlendKernel());
    for (std::int32_t y = top; y < bottom; ++y)
    {
        // right - left is at least 1 here.
        blendRow(target.Row(y) + left, right - left, pixel);
    }
}

} // namespace Marrowvane
