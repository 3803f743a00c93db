/*
 * Encodes a Surface as PNG in three stages. EncodePng packs each row to RGB and hands it, with the
 * previous row, to PutFilteredRow, which appends the row's best filtered form. The whole filtered
 * stream is then deflated in one compress2 call. Finally PutChunk frames IHDR, IDAT and IEND after
 * the signature. WritePngFile adds only the path check and the whole-file write.
 */
#include "image/PngWriter.h"

#include "core/PartialFile.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace Marrowvane
{

namespace
{

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kBytesPerPixel = 3;

void PutBe32(std::vector<std::byte>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<std::byte>(value >> shift));
    }
}

// A chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<std::byte>& out, std::string_view type, const std::byte* data, std::size_t size)
{
    PutBe32(out, static_cast<std::uint32_t>(size));
    // The CRC covers the type and the data but not the length, so it starts here.
    const std::size_t typeAt = out.size();
    for (const char c : type)
    {
        out.push_back(static_cast<std::byte>(c));
    }
    out.insert(out.end(), data, data + size);
    const auto* crcBytes = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    PutBe32(out, static_cast<std::uint32_t>(crc32(0L, crcBytes, static_cast<uInt>(out.size() - typeAt))));
}

// Picks whichever of left a, above b and upper-left c lies nearest a + b - c, with ties going to
// a, then b. For example, a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so c wins.
std::uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row with each of the five filters; the one whose bytes, read as
// signed, sum least in absolute value is appended (its type byte first).
void PutFilteredRow(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& row,
                    const std::vector<std::uint8_t>& above)
{
    const std::size_t size = row.size();
    std::array<std::vector<std::uint8_t>, 5> filtered;
    std::size_t best = 0;
    long bestSum = LONG_MAX;
    for (std::size_t type = 0; type < filtered.size(); ++type)
    {
        std::vector<std::uint8_t>& bytes = filtered[type];
        bytes.resize(size);
        long sum = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            // The left and upper-left neighbours are the same channel one pixel back; in the first
            // pixel both count as 0.
            const int a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
            const int b = above[i];
            const int c = i >= kBytesPerPixel ? above[i - kBytesPerPixel] : 0;
            int predicted = 0;
            switch (type)
            {
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            // The sum is taken in int before halving, so 200 and 250 average to 225 with no 8-bit
            // overflow.
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = Paeth(a, b, c); break;
            default: break;
            }
            // The difference wraps modulo 256, which is exactly what a decoder undoes by adding
            // the prediction back.
            bytes[i] = static_cast<std::uint8_t>(row[i] - predicted);
            // Read as signed, a residual of 255 counts as 1, so small steps in either direction
            // score low.
            sum += std::abs(static_cast<int>(static_cast<std::int8_t>(bytes[i])));
        }
        // Strict less-than keeps the lower filter number on a tie.
        if (sum < bestSum)
        {
            best = type;
            bestSum = sum;
        }
    }
    out.push_back(static_cast<std::uint8_t>(best));
    out.insert(out.end(), filtered[best].begin(), filtered[best].end());
}

} // namespace

std::vector<std::byte> EncodePng(const Surface& image)
{
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0)
    {
        return {};
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * kBytesPerPixel;
    std::vector<std::uint8_t> filtered;
    filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    // The first row is filtered against an all-zero row above it. Up then leaves the bytes as they
    // are, and Paeth predicts from the left only.
    std::vector<std::uint8_t> above(rowBytes, 0);
    std::vector<std::uint8_t> row(rowBytes);
    for (std::int32_t y = 0; y < image.height; ++y)
    {
        const std::uint32_t* pixels = image.Row(y);
        for (std::int32_t x = 0; x < image.width; ++x)
        {
            std::uint8_t* rgb = row.data() + static_cast<std::size_t>(x) * kBytesPerPixel;
            rgb[0] = static_cast<std::uint8_t>(pixels[x] >> 16);
            rgb[1] = static_cast<std::uint8_t>(pixels[x] >> 8);
            rgb[2] = static_cast<std::uint8_t>(pixels[x]);
        }
        PutFilteredRow(filtered, row, above);
        // The packed row becomes the next row's above. The old buffer is reused, and every byte of
        // it is overwritten before it is read again.
        above.swap(row);
    }

    // compressBound is the worst-case output size. compress2 then lowers deflatedSize to the size
    // actually written.
    uLongf deflatedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::byte> deflated(deflatedSize);
    // A PNG chunk length must stay below 2^31, so a larger IDAT is refused.
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &deflatedSize, filtered.data(),
                  static_cast<uLong>(filtered.size()), kPngZlibLevel) != Z_OK ||
        deflatedSize > 0x7FFFFFFFu)
    {
        return {};
    }

    std::vector<std::byte> png;
    png.reserve(deflatedSize + 64);
    for (const std::uint8_t byte : kSignature)
    {
        png.push_back(static_cast<std::byte>(byte));
    }
    std::vector<std::byte> header;
    PutBe32(header, static_cast<std::uint32_t>(image.width));
    PutBe32(header, static_cast<std::uint32_t>(image.height));
    for (const std::uint8_t byte : {8, 2, 0, 0, 0}) // 8 bits, RGB, deflate, adaptive filters, no interlace
    {
        header.push_back(static_cast<std::byte>(byte));
    }
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", deflated.data(), deflatedSize);
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

bool WritePngFile(const Surface& image, const std::filesystem::path& path)
{
    // An empty path fails before any encoding is done.
    if (path.empty())
    {
        return false;
    }
    const std::vector<std::byte> png = EncodePng(image);
    return !png.empty() && WriteFileWhole(path, png);
}

} // namespace Marrowvane
