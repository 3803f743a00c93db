#include "render/ImageDrawing.h"

#include "render/RotatedImageDrawing.h"
#include "render/X86Kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace Marrowvane
{
namespace
{

// ---- Blending -------------------------------------------------------------
//
// round(y / 255) for y in [0, 65025] is ((y + 128) + ((y + 128) >> 8)) >> 8,
// exactly. The scalar form runs the four channels side by side in 16-bit
// lanes of one 64-bit word (0x00AA00RR00GG00BB); no lane ever exceeds 65407.

constexpr std::uint64_t kLaneMask = 0x00FF00FF00FF00FFull;
constexpr std::uint64_t kLaneHalf = 0x0080008000800080ull;
constexpr std::uint32_t kAlphaBits = 0xFF000000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

std::uint64_t Spread(std::uint32_t pixel)
{
    return ((std::uint64_t{pixel} & 0xFF00FF00u) << 24) | (pixel & 0x00FF00FFu);
}

std::uint32_t Compact(std::uint64_t lanes)
{
    return static_cast<std::uint32_t>((lanes & 0x00FF00FFu) | ((lanes >> 24) & 0xFF00FF00u));
}

inline std::uint32_t Blend(std::uint32_t source, std::uint32_t destination)
{
    const std::uint32_t alpha = source >> 24;
    if (alpha == 255)
    {
        return source;
    }
    if (alpha == 0)
    {
        return destination;
    }
    // The alpha lane of the source counts as 255, which makes the result's
    // alpha a + dA * (1 - a).
    std::uint64_t lanes =
        Spread(source | kAlphaBits) * alpha + Spread(destination) * (255 - alpha) + kLaneHalf;
    lanes = ((lanes + ((lanes >> 8) & kLaneMask)) >> 8) & kLaneMask;
    return Compact(lanes);
}

// round(x * t / 255) in each of the four channels.
inline std::uint32_t Tint(std::uint32_t texel, std::uint32_t tint)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const std::uint32_t product = ((texel >> shift) & 0xFF) * ((tint >> shift) & 0xFF) + 128;
        out |= ((product + (product >> 8)) >> 8) << shift;
    }
    return out;
}

// Each kernel blends row[columns[i]] over destination[i] for i in [0, count),
// where row holds rowLength texels and the columns rise or fall monotonically;
// the tinted ones tint each texel first. The texels are gathered straight
// into registers, never through a buffer, since wide loads of freshly stored
// narrow values stall.
template <bool tinted>
void BlendRowScalar(std::uint32_t* destination, const std::uint32_t* row, std::int32_t,
                    const std::int32_t* columns, std::int32_t count, std::uint32_t tint)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::uint32_t texel = row[columns[i]];
        destination[i] = Blend(tinted ? Tint(texel, tint) : texel, destination[i]);
    }
}

// Copies row[columns[i]] to destination[i]: the texels of an opaque run.
void CopyRowScalar(std::uint32_t* destination, const std::uint32_t* row, std::int32_t,
                   const std::int32_t* columns, std::int32_t count, std::uint32_t)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        destination[i] = row[columns[i]];
    }
}

// Blends count texels side by side over destination from their blend terms
// (Image::GetBlendProducts, GetBlendInverses), the same pixels as Blend: the
// terms given are those of pixel 0's texel, and pixel i takes the texel i
// places on, or i places back when mirrored.
template <bool mirrored>
void BlendTermsScalar(std::uint32_t* destination, const std::uint16_t* products,
                      const std::uint16_t* inverses, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::ptrdiff_t at = 4 * (mirrored ? -std::ptrdiff_t{i} : std::ptrdiff_t{i});
        const std::uint32_t pixel = destination[i];
        std::uint32_t out = 0;
        for (std::int32_t lane = 0; lane < 4; ++lane)
        {
            const std::uint32_t x =
                ((pixel >> (8 * lane)) & 0xFF) * inverses[at + lane] + products[at + lane];
            out |= ((x + (x >> 8)) >> 8) << (8 * lane);
        }
        destination[i] = out;
    }
}

#if MARROWVANE_X86_KERNELS

// The eight texels row[at[0]] ... row[at[7]]. The columns rise or fall
// monotonically, so when the first and last are at most seven apart all eight
// lie in one window of eight texels: one load and one permute. Otherwise
// (an image drawn smaller than it is) they are loaded one by one.
__attribute__((target("avx2"))) inline __m256i GatherEightAvx2(const std::uint32_t* row,
                                                               std::int32_t rowLength, const std::int32_t* at)
{
    const std::int32_t first = at[0];
    const std::int32_t last = at[7];
    const std::int32_t low = first < last ? first : last;
    const std::int32_t high = first < last ? last : first;
    if (high - low <= 7 && rowLength >= 8)
    {
        const std::int32_t base = low <= rowLength - 8 ? low : rowLength - 8;
        const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
        const __m256i indices = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                                 _mm256_set1_epi32(base));
        return _mm256_permutevar8x32_epi32(window, indices);
    }
    return _mm256_setr_epi32(static_cast<int>(row[at[0]]), static_cast<int>(row[at[1]]),
                             static_cast<int>(row[at[2]]), static_cast<int>(row[at[3]]),
                             static_cast<int>(row[at[4]]), static_cast<int>(row[at[5]]),
                             static_cast<int>(row[at[6]]), static_cast<int>(row[at[7]]));
}

// Eight texels gathered into one register and stored at once.
__attribute__((target("avx2"))) void CopyRowAvx2(std::uint32_t* destination, const std::uint32_t* row,
                                                 std::int32_t rowLength, const std::int32_t* columns,
                                                 std::int32_t count, std::uint32_t tint)
{
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256i s = GatherEightAvx2(row, rowLength, columns + i);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), s);
    }
    _mm256_zeroupper();
    CopyRowScalar(destination + i, row, rowLength, columns + i, count - i, tint);
}

// Each 16-bit lane x of products becomes round(x / 255); see Blend.
__attribute__((target("sse2"))) inline __m128i DivideBy255Sse2(__m128i products)
{
    const __m128i rounded = _mm_add_epi16(products, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(rounded, _mm_srli_epi16(rounded, 8)), 8);
}

// Four texels tinted: tintLanes holds the tint's bytes in 16-bit lanes, twice.
__attribute__((target("sse2"))) inline __m128i TintFourSse2(__m128i s, __m128i tintLanes)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = DivideBy255Sse2(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tintLanes));
    const __m128i high = DivideBy255Sse2(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tintLanes));
    return _mm_packus_epi16(low, high);
}

// Four pixels at a time; all-opaque and all-transparent groups are stored or
// skipped whole.
template <bool tinted>
__attribute__((target("sse2"))) void BlendRowSse2(std::uint32_t* destination, const std::uint32_t* row,
                                                  std::int32_t rowLength, const std::int32_t* columns,
                                                  std::int32_t count, std::uint32_t tint)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(kAlphaBits));
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i tintLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        __m128i s =
            _mm_setr_epi32(static_cast<int>(row[columns[i]]), static_cast<int>(row[columns[i + 1]]),
                           static_cast<int>(row[columns[i + 2]]), static_cast<int>(row[columns[i + 3]]));
        if constexpr (tinted)
        {
            s = TintFourSse2(s, tintLanes);
        }
        const __m128i sourceAlpha = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sourceAlpha, alphaMask)) == 0xFFFF)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sourceAlpha, zero)) == 0xFFFF)
        {
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i));
        const __m128i value = _mm_or_si128(s, alphaMask);
        const __m128i lowSource = _mm_unpacklo_epi8(s, zero);
        const __m128i highSource = _mm_unpackhi_epi8(s, zero);
        const __m128i lowAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lowSource, 0xFF), 0xFF);
        const __m128i highAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(highSource, 0xFF), 0xFF);
        __m128i low = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(value, zero), lowAlpha),
                          _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, lowAlpha))),
            half);
        __m128i high = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(value, zero), highAlpha),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, highAlpha))),
            half);
        low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packus_epi16(low, high));
    }
    BlendRowScalar<tinted>(destination + i, row, rowLength, columns + i, count - i, tint);
}

// Eight pixels of 16-bit lanes: source over destination. A source whose
// alpha lane is 0 leaves its destination as it was.
__attribute__((target("avx2"))) inline __m256i BlendEightAvx2(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(kAlphaBits));
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(128);
    // Spread each pixel's alpha byte over the four 16-bit lanes of that pixel.
    const __m256i lowAlphaShuffle = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                                     3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i highAlphaShuffle =
        _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11, -1, 11,
                         -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i value = _mm256_or_si256(s, alphaMask);
    const __m256i lowAlpha = _mm256_shuffle_epi8(s, lowAlphaShuffle);
    const __m256i highAlpha = _mm256_shuffle_epi8(s, highAlphaShuffle);
    __m256i low = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(value, zero), lowAlpha),
                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, lowAlpha))),
        half);
    __m256i high =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(value, zero), highAlpha),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero),
                                                             _mm256_sub_epi16(full, highAlpha))),
                         half);
    low = _mm256_srli_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), 8);
    high = _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), 8);
    return _mm256_packus_epi16(low, high);
}

// Eight texels tinted, as TintFourSse2.
__attribute__((target("avx2"))) inline __m256i TintEightAvx2(__m256i s, __m256i tintLanes)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), tintLanes), half);
    __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), tintLanes), half);
    low = _mm256_srli_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), 8);
    high = _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), 8);
    return _mm256_packus_epi16(low, high);
}

// Eight pixels at a time, otherwise as the SSE2 kernel; the last one to seven
// go through masked loads and stores, so nothing past the row is touched.
template <bool tinted>
__attribute__((target("avx2"))) void BlendRowAvx2(std::uint32_t* destination, const std::uint32_t* row,
                                                  std::int32_t rowLength, const std::int32_t* columns,
                                                  std::int32_t count, std::uint32_t tint)
{
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(kAlphaBits));
    const __m256i tintLanes =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), _mm256_setzero_si256());
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m256i s = GatherEightAvx2(row, rowLength, columns + i);
        if constexpr (tinted)
        {
            s = TintEightAvx2(s, tintLanes);
        }
        const __m256i sourceAlpha = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sourceAlpha, alphaMask)) == -1)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), s);
            continue;
        }
        if (_mm256_testz_si256(s, alphaMask))
        {
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), BlendEightAvx2(s, d));
    }
    const std::int32_t left = count - i;
    if (left > 0)
    {
        // Lanes past the end repeat the last texel and are then cleared to
        // alpha 0 by the mask, which keeps every load inside the row.
        const std::int32_t* at = columns + i;
        const std::int32_t last = left - 1;
        const auto texel = [&](std::int32_t lane)
        { return static_cast<int>(row[at[lane < last ? lane : last]]); };
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
        __m256i s = _mm256_and_si256(mask, _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4),
                                                             texel(5), texel(6), texel(7)));
        if constexpr (tinted)
        {
            s = TintEightAvx2(s, tintLanes);
        }
        int* const target = reinterpret_cast<int*>(destination + i);
        const __m256i d = _mm256_maskload_epi32(target, mask);
        _mm256_maskstore_epi32(target, mask, BlendEightAvx2(s, d));
    }
    _mm256_zeroupper();
}

// Eight pixels at a time from the blend terms, without a branch: an opaque
// texel's terms give the texel and a transparent one's the pixel beneath,
// exactly, so every group goes through the same few instructions. Mirrored,
// the eight texels end at pixel i's and are taken in reverse.
template <bool mirrored>
__attribute__((target("avx2"))) void BlendTermsAvx2(std::uint32_t* destination, const std::uint16_t* products,
                                                    const std::uint16_t* inverses, std::int32_t count)
{
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const auto* lanes = destination + i;
        const __m256i low = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes)));
        const __m256i high =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4)));
        const std::ptrdiff_t at = mirrored ? -4 * (std::ptrdiff_t{i} + 7) : 4 * std::ptrdiff_t{i};
        const auto* product = reinterpret_cast<const __m256i*>(products + at);
        const auto* inverse = reinterpret_cast<const __m256i*>(inverses + at);
        __m256i products0 = _mm256_loadu_si256(product);
        __m256i products1 = _mm256_loadu_si256(product + 1);
        __m256i inverses0 = _mm256_loadu_si256(inverse);
        __m256i inverses1 = _mm256_loadu_si256(inverse + 1);
        if constexpr (mirrored)
        {
            // Four texels of 64 bits a register: reverse them and swap the two.
            const __m256i reversed = _mm256_permute4x64_epi64(products1, 0x1B);
            products1 = _mm256_permute4x64_epi64(products0, 0x1B);
            products0 = reversed;
            const __m256i reversedInverses = _mm256_permute4x64_epi64(inverses1, 0x1B);
            inverses1 = _mm256_permute4x64_epi64(inverses0, 0x1B);
            inverses0 = reversedInverses;
        }
        __m256i first = _mm256_add_epi16(_mm256_mullo_epi16(low, inverses0), products0);
        __m256i second = _mm256_add_epi16(_mm256_mullo_epi16(high, inverses1), products1);
        first = _mm256_srli_epi16(_mm256_add_epi16(first, _mm256_srli_epi16(first, 8)), 8);
        second = _mm256_srli_epi16(_mm256_add_epi16(second, _mm256_srli_epi16(second, 8)), 8);
        // Packing interleaves the 128-bit halves; put the pixels back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), packed);
    }
    _mm256_zeroupper();
    const std::ptrdiff_t rest = 4 * (mirrored ? -std::ptrdiff_t{i} : std::ptrdiff_t{i});
    BlendTermsScalar<mirrored>(destination + i, products + rest, inverses + rest, count - i);
}

#endif

using BlendRowFunction = void (*)(std::uint32_t*, const std::uint32_t*, std::int32_t, const std::int32_t*,
                                  std::int32_t, std::uint32_t);

BlendRowFunction CopyFunction(BlendKernel kernel)
{
#if MARROWVANE_X86_KERNELS
    if (kernel == BlendKernel::Avx2)
    {
        return CopyRowAvx2;
    }
#endif
    (void)kernel;
    return CopyRowScalar;
}

using BlendTermsFunction = void (*)(std::uint32_t*, const std::uint16_t*, const std::uint16_t*, std::int32_t);

// The terms kernel for the processor, or none where the row kernels are
// faster (without AVX2).
template <bool mirrored>
BlendTermsFunction TermsFunction(BlendKernel kernel)
{
#if MARROWVANE_X86_KERNELS
    if (kernel == BlendKernel::Avx2)
    {
        return BlendTermsAvx2<mirrored>;
    }
#endif
    (void)kernel;
    return nullptr;
}

template <bool tinted>
BlendRowFunction KernelFunction(BlendKernel kernel)
{
    switch (kernel)
    {
#if MARROWVANE_X86_KERNELS
    case BlendKernel::Sse2: return BlendRowSse2<tinted>;
    case BlendKernel::Avx2: return BlendRowAvx2<tinted>;
#endif
    default: return BlendRowScalar<tinted>;
    }
}

// ---- Geometry ---------------------------------------------------------------

// out[i] = TexelAt(first + i, start, size, texels) for i in [0, count): the
// texel of each covered pixel along one axis, first being a pixel centre.
void TexelsAlongScalar(double first, double start, double size, std::int32_t texels, std::int32_t count,
                       std::int32_t* out)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        out[i] = TexelAt(first + static_cast<double>(i), start, size, texels);
    }
}

#if MARROWVANE_X86_KERNELS

// Four at a time, in the same double operations. Clamping t into
// [0, texels - 1] before the conversion is TexelAt's rule: max takes its
// second operand, 0, for a NaN t, and truncation is the floor from 0 up.
__attribute__((target("avx2"))) void TexelsAlongAvx2(double first, double start, double size,
                                                     std::int32_t texels, std::int32_t count,
                                                     std::int32_t* out)
{
    const __m256d starts = _mm256_set1_pd(start);
    const __m256d sizes = _mm256_set1_pd(size);
    const __m256d counts = _mm256_set1_pd(static_cast<double>(texels));
    const __m256d last = _mm256_set1_pd(static_cast<double>(texels - 1));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d step = _mm256_set1_pd(4.0);
    __m256d points = _mm256_add_pd(_mm256_set1_pd(first), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d t = _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(points, starts), sizes), counts);
        const __m256d clamped = _mm256_min_pd(_mm256_max_pd(t, zero), last);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_cvttpd_epi32(clamped));
        points = _mm256_add_pd(points, step);
    }
    _mm256_zeroupper();
    TexelsAlongScalar(first + static_cast<double>(i), start, size, texels, count - i, out + i);
}

#endif

void TexelsAlong(double first, double start, double size, std::int32_t texels, std::int32_t count,
                 std::int32_t* out)
{
#if MARROWVANE_X86_KERNELS
    static const bool wide = BestBlendKernel() == BlendKernel::Avx2;
    if (wide)
    {
        TexelsAlongAvx2(first, start, size, texels, count, out);
        return;
    }
#endif
    TexelsAlongScalar(first, start, size, texels, count, out);
}

// The pixels [first, end) of [low, limit) whose centres lie in [start, start +
// size), in double arithmetic. Centre p + 0.5 >= start holds exactly for
// p >= ceil(start - 0.5), and p + 0.5 < e for p < ceil(e - 0.5); both
// subtractions are exact wherever the answer can fall inside a surface.
bool CoveredSpan(float start, float size, std::int32_t lowLimit, std::int32_t limit, std::int32_t& first,
                 std::int32_t& end)
{
    const double from = start;
    const double to = from + static_cast<double>(size);
    if (!(from < to))
    {
        return false; // empty, negative, NaN, or -inf + inf
    }
    double low = std::ceil(from - 0.5);
    double high = std::ceil(to - 0.5);
    if (low < static_cast<double>(lowLimit))
    {
        low = static_cast<double>(lowLimit);
    }
    if (high > static_cast<double>(limit))
    {
        high = static_cast<double>(limit);
    }
    if (!(low < high))
    {
        return false;
    }
    first = static_cast<std::int32_t>(low);
    end = static_cast<std::int32_t>(high);
    return true;
}

// Per-thread working rows, grown to the widest sprite seen and then reused,
// so drawing allocates nothing in the steady state.
struct DrawScratch
{
    std::vector<std::int32_t> columns;    // texel column of each covered pixel column
    std::vector<std::int32_t> rows;       // texel row of each covered pixel row
    std::vector<std::int32_t> texelStart; // first covered column at or after each texel column
};

thread_local DrawScratch scratch;

// 1 where columns[i] is columns[0] + i throughout, -1 where it is
// columns[0] - i (an image mirrored left to right), 0 otherwise.
std::int32_t ColumnStep(const std::int32_t* columns, std::int32_t count)
{
    const std::int32_t step = count > 1 && columns[1] < columns[0] ? -1 : 1;
    for (std::int32_t i = 1; i < count; ++i)
    {
        if (columns[i] != columns[0] + step * i)
        {
            return 0;
        }
    }
    return step;
}

template <typename T>
T* Grow(std::vector<T>& buffer, std::size_t size)
{
    if (buffer.size() < size)
    {
        buffer.resize(size);
    }
    return buffer.data();
}

// Today's rule with a source rectangle (already clipped) and a tint: the
// path of every drawing without a turn. Texel columns and rows are worked out
// once per drawing, then each row goes through the row kernels. A source that
// is the whole image is known so at compile time, which keeps its path as
// short as it was before there were sources.
template <bool wholeImage>
void DrawRows(const Surface& target, const Image& image, float sx, float sy, float sw, float sh,
              const TexelRect& source, bool flipX, bool flipY, std::uint32_t tint, RowBand rowBand)
{
    const RowBand band = rowBand.Within(target.height);
    if (target.pixels == nullptr || target.width <= 0 || band.IsEmpty())
    {
        return;
    }
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    if (!CoveredSpan(sx, sw, 0, target.width, x0, x1) || !CoveredSpan(sy, sh, band.top, band.bottom, y0, y1))
    {
        return;
    }
    static const BlendRowFunction plainRow = KernelFunction<false>(BestBlendKernel());
    static const BlendRowFunction tintedRow = KernelFunction<true>(BestBlendKernel());
    static const BlendRowFunction plainCopy = CopyFunction(BestBlendKernel());
    // A tint may make opaque texels partly transparent, so it blends them too.
    const bool tinted = tint != kOpaqueWhite;
    const BlendRowFunction blendRow = tinted ? tintedRow : plainRow;
    const BlendRowFunction copyRow = tinted ? tintedRow : plainCopy;

    const std::int32_t imageWidth = image.GetWidth();
    const std::int32_t sourceX = wholeImage ? 0 : source.x;
    const std::int32_t sourceY = wholeImage ? 0 : source.y;
    const std::int32_t width = wholeImage ? imageWidth : source.width;
    const std::int32_t height = wholeImage ? image.GetHeight() : source.height;
    const std::int32_t count = x1 - x0;
    std::int32_t* columns = Grow(scratch.columns, static_cast<std::size_t>(count));
    TexelsAlong(static_cast<double>(x0) + 0.5, sx, sw, width, count, columns);
    for (std::int32_t i = 0; i < count; ++i)
    {
        columns[i] = sourceX + (flipX ? width - 1 - columns[i] : columns[i]);
    }

    std::int32_t* rows = Grow(scratch.rows, static_cast<std::size_t>(y1 - y0));
    TexelsAlong(static_cast<double>(y0) + 0.5, sy, sh, height, y1 - y0, rows);
    for (std::int32_t i = 0; i < y1 - y0; ++i)
    {
        rows[i] = sourceY + (flipY ? height - 1 - rows[i] : rows[i]);
    }

    // Drawn at its own width and untinted, a row is texels side by side
    // (mirrored or not), blended straight from the image's blend terms.
    static const BlendTermsFunction termsRow = TermsFunction<false>(BestBlendKernel());
    static const BlendTermsFunction mirroredTermsRow = TermsFunction<true>(BestBlendKernel());
    const std::int32_t step =
        termsRow != nullptr && !tinted && image.HasBlendTerms() ? ColumnStep(columns, count) : 0;
    if (step != 0)
    {
        const BlendTermsFunction terms = step > 0 ? termsRow : mirroredTermsRow;
        const std::size_t first = 4 * static_cast<std::size_t>(columns[0]);
        for (std::int32_t py = y0; py < y1; ++py)
        {
            const std::int32_t v = rows[py - y0];
            terms(target.Row(py) + x0, image.GetBlendProducts(v) + first, image.GetBlendInverses(v) + first,
                  count);
        }
        return;
    }

    // Runs of a texel row map to spans of covered columns through
    // texelStart (by column of the source rectangle), worth building while
    // the source is not much wider than the span it is drawn into.
    const bool useRuns = width <= 4 * count + 16 && count > 64;
    std::int32_t* texelStart = nullptr;
    if (useRuns)
    {
        texelStart = Grow(scratch.texelStart, static_cast<std::size_t>(width) + 1);
        std::int32_t texel = 0;
        for (std::int32_t i = 0; i < count; ++i)
        {
            const std::int32_t local = columns[i] - sourceX;
            const std::int32_t unflipped = flipX ? width - 1 - local : local;
            while (texel <= unflipped)
            {
                texelStart[texel++] = i;
            }
        }
        while (texel <= width)
        {
            texelStart[texel++] = count;
        }
    }

    // A source narrower than the image cuts its rows' runs to its columns.
    const bool cutRuns = !wholeImage && (sourceX != 0 || width != imageWidth);
    for (std::int32_t py = y0; py < y1; ++py)
    {
        const std::int32_t v = rows[py - y0];
        std::uint32_t* destination = target.Row(py) + x0;
        if (py + kPrefetchRows < y1)
        {
            PrefetchForWrite(target.Row(py + kPrefetchRows) + x0, count);
        }
        const std::uint32_t* texels = image.GetRow(v);
        const std::span<const Image::Run> runs = image.GetRuns(v);
        if (!useRuns || runs.size() * 4 > static_cast<std::size_t>(count))
        {
            blendRow(destination, texels, imageWidth, columns, count, tint);
            continue;
        }
        std::int32_t runStart = 0;
        for (const Image::Run& run : runs)
        {
            std::int32_t begin = runStart;
            std::int32_t runEnd = static_cast<std::int32_t>(run.end);
            runStart = runEnd;
            if (cutRuns)
            {
                begin = std::clamp(begin - sourceX, 0, width);
                runEnd = std::clamp(runEnd - sourceX, 0, width);
            }
            const std::int32_t from = flipX ? texelStart[width - runEnd] : texelStart[begin];
            const std::int32_t to = flipX ? texelStart[width - begin] : texelStart[runEnd];
            if (from >= to || run.kind == Image::RunKind::Transparent)
            {
                continue;
            }
            if (run.kind == Image::RunKind::Opaque)
            {
                copyRow(destination + from, texels, imageWidth, columns + from, to - from, tint);
            }
            else
            {
                blendRow(destination + from, texels, imageWidth, columns + from, to - from, tint);
            }
        }
    }
}

// The source rectangle's part inside the image, if any.
std::optional<TexelRect> ClipToImage(const TexelRect& source, const Image& image)
{
    const std::int64_t left = std::max<std::int64_t>(source.x, 0);
    const std::int64_t top = std::max<std::int64_t>(source.y, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{source.x} + source.width, image.GetWidth());
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{source.y} + source.height, image.GetHeight());
    if (right <= left || bottom <= top)
    {
        return std::nullopt;
    }
    return TexelRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

} // namespace

std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t destination)
{
    return Blend(source, destination);
}

std::uint32_t TintPixel(std::uint32_t texel, std::uint32_t tint)
{
    return Tint(texel, tint);
}

bool IsBlendKernelAvailable(BlendKernel kernel)
{
    switch (kernel)
    {
    case BlendKernel::Scalar: return true;
#if MARROWVANE_X86_KERNELS
    case BlendKernel::Sse2: return __builtin_cpu_supports("sse2");
    case BlendKernel::Avx2: return __builtin_cpu_supports("avx2");
#endif
    default: return false;
    }
}

BlendKernel BestBlendKernel()
{
    static const BlendKernel best = []
    {
        for (BlendKernel kernel : {BlendKernel::Avx2, BlendKernel::Sse2})
        {
            if (IsBlendKernelAvailable(kernel))
            {
                return kernel;
            }
        }
        return BlendKernel::Scalar;
    }();
    return best;
}

void BlendRow(BlendKernel kernel, std::uint32_t* destination, const std::uint32_t* row,
              std::int32_t rowLength, const std::int32_t* columns, std::int32_t count, std::uint32_t tint)
{
    if (!IsBlendKernelAvailable(kernel))
    {
        kernel = BlendKernel::Scalar;
    }
    const BlendRowFunction function =
        tint == kOpaqueWhite ? KernelFunction<false>(kernel) : KernelFunction<true>(kernel);
    function(destination, row, rowLength, columns, count, tint);
}

void BlendTermsRow(BlendKernel kernel, std::uint32_t* destination, const Image& image, std::int32_t row,
                   std::int32_t first, std::int32_t count, bool mirrored)
{
    BlendTermsFunction function = nullptr;
    if (IsBlendKernelAvailable(kernel))
    {
        function = mirrored ? TermsFunction<true>(kernel) : TermsFunction<false>(kernel);
    }
    if (function == nullptr)
    {
        function = mirrored ? BlendTermsScalar<true> : BlendTermsScalar<false>;
    }
    const std::size_t offset = 4 * static_cast<std::size_t>(first);
    function(destination, image.GetBlendProducts(row) + offset, image.GetBlendInverses(row) + offset, count);
}

void DrawImage(const Surface& target, const Image& image, float sx, float sy, float sw, float sh, bool flipX,
               bool flipY, RowBand rows)
{
    DrawRows<true>(target, image, sx, sy, sw, sh, TexelRect{0, 0, image.GetWidth(), image.GetHeight()}, flipX,
                   flipY, kOpaqueWhite, rows);
}

void DrawImage(const Surface& target, const Image& image, const ImageDrawParams& params, RowBand rows)
{
    const std::optional<TexelRect> source = ClipToImage(params.source, image);
    const std::optional<Rotation> rotation = RotationFromDegrees(params.rotation);
    if (!source || !rotation || std::isnan(params.pivotX) || std::isnan(params.pivotY) ||
        (params.tint >> 24) == 0)
    {
        return;
    }
    if (rotation->IsNone())
    {
        const bool wholeImage = source->width == image.GetWidth() && source->height == image.GetHeight();
        (wholeImage ? DrawRows<true> : DrawRows<false>)(target, image, params.x, params.y, params.width,
                                                        params.height, *source, params.flipX, params.flipY,
                                                        params.tint, rows);
        return;
    }
    DrawRotatedImage(target, image, params, *source, *rotation, rows);
}

} // namespace Marrowvane
