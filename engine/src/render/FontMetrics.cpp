/*
 * Checks a TrueType or OpenType font's structure and reads what layout needs straight from its
 * bytes. Read walks the table directory, takes the required tables, reads the line metrics and
 * range-checks them. ReadCmap then picks a Unicode subtable, ReadKern an optional kern subtable,
 * and both store only offsets and counts into data. The lookups use those offsets, relying on
 * bounds Read proved, and the first 256 code points are resolved once, after the cmap is chosen.
 */
#include "render/FontMetrics.h"

#include "core/ByteOrder.h"

namespace Marrowvane
{
namespace
{

// Big-endian reads; callers have checked the bounds.
std::uint32_t U16(std::span<const std::uint8_t> data, std::size_t at)
{
    // Returned widened to 32 bits so callers can do arithmetic without casts.
    return LoadBigEndian16(&data[at]);
}

std::int32_t S16(std::span<const std::uint8_t> data, std::size_t at)
{
    // The 16 bits are reinterpreted as signed, so 0xFFFF reads as -1.
    return static_cast<std::int16_t>(U16(data, at));
}

std::uint32_t U32(std::span<const std::uint8_t> data, std::size_t at)
{
    return LoadBigEndian32(&data[at]);
}

bool Fits(std::size_t offset, std::uint64_t length, std::size_t end)
{
    // Subtracting only after offset <= end holds means nothing can overflow; Fits(10, 8, 16) is
    // false because only 6 bytes remain.
    return offset <= end && length <= end - offset;
}

constexpr std::uint32_t Tag(const char (&name)[5])
{
    // Packs the four characters big-endian, the order U32 reads a directory tag in, so the two
    // compare directly.
    return (std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8) | static_cast<std::uint8_t>(name[3]);
}

struct Table
{
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The first directory record of tag, when it lies inside the file and has at
// least minimum bytes.
std::optional<Table> FindTable(std::span<const std::uint8_t> data, std::uint32_t tables, std::uint32_t wanted,
                               std::size_t minimum)
{
    for (std::uint32_t i = 0; i < tables; ++i)
    {
        // Records are 16 bytes after the 12-byte header: tag, checksum, offset, length; Read has
        // checked that all of them are inside the data.
        const std::size_t record = 12 + 16 * std::size_t{i};
        if (U32(data, record) != wanted)
        {
            continue;
        }
        const Table table{U32(data, record + 8), U32(data, record + 12)};
        // Only the first record with the tag counts; if it is out of bounds or too short the table
        // is missing, with no later record tried.
        if (!Fits(table.offset, table.length, data.size()) || table.length < minimum)
        {
            return std::nullopt;
        }
        return table;
    }
    return std::nullopt;
}

} // namespace

std::optional<FontMetrics> FontMetrics::Read(std::span<const std::uint8_t> bytes, std::string& problem)
{
    problem.clear();
    if (bytes.size() > kMaxFontBytes)
    {
        problem = "larger than " + std::to_string(kMaxFontBytes >> 20) + " MiB";
        return std::nullopt;
    }
    if (bytes.size() < 12)
    {
        problem = "not a TrueType or OpenType font";
        return std::nullopt;
    }
    const std::uint32_t version = U32(bytes, 0);
    if (version != 0x00010000u && version != 0x74727565u && version != 0x4F54544Fu)
    {
        problem = "not a TrueType or OpenType font";
        return std::nullopt;
    }
    const std::uint32_t tables = U16(bytes, 4);
    // The directory is 12 + 16 * numTables bytes; with 10 tables the data needs at least 172.
    if (!Fits(12, 16 * std::uint64_t{tables}, bytes.size()))
    {
        problem = "its table directory is cut short";
        return std::nullopt;
    }
    // The minimum lengths cover the fixed fields read below: head to byte 20, hhea to 36, maxp to
    // 6.
    const auto head = FindTable(bytes, tables, Tag("head"), 54);
    const auto hhea = FindTable(bytes, tables, Tag("hhea"), 36);
    const auto maxp = FindTable(bytes, tables, Tag("maxp"), 6);
    const auto hmtx = FindTable(bytes, tables, Tag("hmtx"), 0);
    const auto cmap = FindTable(bytes, tables, Tag("cmap"), 4);
    if (!head || !hhea || !maxp || !hmtx || !cmap)
    {
        problem = "a table it needs (head, hhea, maxp, hmtx, cmap) is missing or cut short";
        return std::nullopt;
    }
    FontMetrics metrics;
    metrics.data = bytes;
    metrics.unitsPerEm = static_cast<std::int32_t>(U16(bytes, head->offset + 18));
    metrics.ascender = S16(bytes, hhea->offset + 4);
    metrics.descender = S16(bytes, hhea->offset + 6);
    metrics.lineGap = S16(bytes, hhea->offset + 8);
    metrics.longMetrics = U16(bytes, hhea->offset + 34);
    metrics.glyphCount = U16(bytes, maxp->offset + 4);
    metrics.hmtx = hmtx->offset;
    // The hmtx check keeps every Advance read inside the table; a line height of 800 - (-200) + 0
    // = 1000 passes.
    if (metrics.unitsPerEm < 16 || metrics.unitsPerEm > 16384 || metrics.glyphCount == 0 ||
        metrics.longMetrics == 0 || hmtx->length < 4 * std::size_t{metrics.longMetrics} ||
        metrics.ascender - metrics.descender + metrics.lineGap <= 0)
    {
        problem = "its size or line metrics (head, hhea, maxp, hmtx) are out of range";
        return std::nullopt;
    }
    if (!metrics.ReadCmap(cmap->offset, cmap->length))
    {
        problem = "it has no sound Unicode character map (cmap format 4 or 12)";
        return std::nullopt;
    }
    // A missing or unusable kern table leaves kernCount at 0, so Kerning returns 0.
    if (const auto kern = FindTable(bytes, tables, Tag("kern"), 4))
    {
        metrics.ReadKern(kern->offset, kern->length);
    }
    // This runs after ReadCmap because LookUpGlyph relies on the cmap fields it sets.
    for (std::uint32_t codePoint = 0; codePoint < metrics.latin.size(); ++codePoint)
    {
        metrics.latin[codePoint] = metrics.LookUpGlyph(codePoint);
    }
    return metrics;
}

bool FontMetrics::ReadCmap(std::size_t offset, std::size_t length)
{
    // cmapEnd bounds every later cmap read, including the format 4 glyph array lookups.
    cmapEnd = offset + length;
    const std::uint32_t records = U16(data, offset + 2);
    if (!Fits(offset + 4, 8 * std::uint64_t{records}, cmapEnd))
    {
        return false;
    }
    // All records are tried for format 12 before any for format 4, so a later format 12 subtable
    // wins over an earlier format 4 one.
    for (const std::uint32_t format : {12u, 4u})
    {
        for (std::uint32_t i = 0; i < records; ++i)
        {
            const std::size_t record = offset + 4 + 8 * std::size_t{i};
            const std::uint32_t platform = U16(data, record);
            const std::uint32_t encoding = U16(data, record + 2);
            const bool unicode = platform == 0 || (platform == 3 && encoding == (format == 12 ? 10u : 1u));
            // Summed in 64 bits so a large 32-bit offset cannot wrap back into the table.
            const std::uint64_t subtable = std::uint64_t{offset} + U32(data, record + 4);
            if (!unicode || subtable > cmapEnd)
            {
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(subtable);
            // Sixteen bytes cover the header fields of both formats read below.
            if (!Fits(at, 16, cmapEnd) || U16(data, at) != format)
            {
                continue;
            }
            // Format 12: 16 header bytes, then 12 per group. Format 4: 14
            // header bytes, then end codes, a pad, start codes, deltas and
            // range offsets, 2 bytes per segment each.
            const std::uint32_t count = format == 12 ? U32(data, at + 12) : U16(data, at + 6) / 2;
            // Format 4 needs four arrays of count entries plus a 2-byte pad: with 3 segments, 26
            // bytes from at + 14.
            const bool fits = format == 12
                                  ? Fits(at + 16, 12 * std::uint64_t{count}, cmapEnd)
                                  : count > 0 && Fits(at + 14, 8 * std::uint64_t{count} + 2, cmapEnd);
            if (fits)
            {
                cmapFormat = format;
                cmapSubtable = at;
                cmapCount = count;
                return true;
            }
        }
    }
    return false;
}

void FontMetrics::ReadKern(std::size_t offset, std::size_t length)
{
    const std::size_t end = offset + length;
    // Only a version-0 kern table is read; the table's 4-byte minimum covers the version and
    // subtable count.
    if (U16(data, offset) != 0)
    {
        return;
    }
    const std::uint32_t subtables = U16(data, offset + 2);
    std::size_t at = offset + 4;
    for (std::uint32_t i = 0; i < subtables && Fits(at, 14, end); ++i)
    {
        const std::uint32_t subtableLength = U16(data, at + 2);
        const std::uint32_t coverage = U16(data, at + 4);
        const std::uint32_t pairs = U16(data, at + 6);
        // Format 0 (high byte), horizontal (bit 0), not minimum (bit 1), not
        // cross-stream (bit 2).
        if ((coverage & 0xFF07u) == 0x0001u && Fits(at + 14, 6 * std::uint64_t{pairs}, end))
        {
            // The first subtable that is format 0, horizontal, not minimum and not cross-stream,
            // with all its pairs inside the table, is used.
            kernPairs = at + 14;
            kernCount = pairs;
            // One bit per glyph: 20 glyphs take 3 bytes, and left glyph 13 sets bit 5 of byte 1.
            // Left glyphs at or past glyphCount set no bit.
            kernsLeft.assign(glyphCount / 8 + 1, 0);
            for (std::uint32_t pair = 0; pair < pairs; ++pair)
            {
                const std::uint32_t left = U16(data, kernPairs + 6 * std::size_t{pair});
                if (left < glyphCount)
                {
                    kernsLeft[left / 8] |= static_cast<std::uint8_t>(1u << (left % 8));
                }
            }
            return;
        }
        // A length under 6 would leave at barely moving or stuck, so the walk stops.
        if (subtableLength < 6)
        {
            return;
        }
        at += subtableLength;
    }
}

std::int32_t FontMetrics::Advance(std::uint32_t glyph) const
{
    // With 5 long metrics, glyph 9 uses metric 4 at hmtx + 16; longMetrics is at least 1, so this
    // never underflows.
    const std::uint32_t metric = glyph < longMetrics ? glyph : longMetrics - 1;
    return static_cast<std::int32_t>(U16(data, hmtx + 4 * std::size_t{metric}));
}

std::int32_t FontMetrics::Kerning(std::uint32_t left, std::uint32_t right) const
{
    // kernCount is 0 unless kernsLeft was sized, so the bit test never indexes an empty vector; a
    // right glyph above 16 bits cannot be in any pair.
    if (kernCount == 0 || left >= glyphCount || right > 0xFFFFu ||
        (kernsLeft[left / 8] & (1u << (left % 8))) == 0)
    {
        return 0;
    }
    // A pair stores left then right as big-endian 16-bit values, so its first 4 bytes read as this
    // key; left 3, right 7 gives 0x00030007.
    const std::uint32_t key = (left << 16) | right;
    std::uint32_t low = 0;
    std::uint32_t high = kernCount;
    while (low < high)
    {
        const std::uint32_t middle = low + (high - low) / 2;
        // A lower-bound search, so unsorted pairs still give one determined answer.
        if (U32(data, kernPairs + 6 * std::size_t{middle}) < key)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    if (low == kernCount || U32(data, kernPairs + 6 * std::size_t{low}) != key)
    {
        return 0;
    }
    return S16(data, kernPairs + 6 * std::size_t{low} + 4);
}

std::uint32_t FontMetrics::LookUpGlyph(std::uint32_t codePoint) const
{
    const std::uint32_t glyph = cmapFormat == 12 ? LookUpFormat12(codePoint) : LookUpFormat4(codePoint);
    // Both formats can yield numbers past numGlyphs, which become the missing glyph 0.
    return glyph < glyphCount ? glyph : 0;
}

std::uint32_t FontMetrics::LookUpFormat4(std::uint32_t codePoint) const
{
    // Format 4 codes are 16-bit, so higher code points have no glyph.
    if (codePoint > 0xFFFFu)
    {
        return 0;
    }
    const std::size_t ends = cmapSubtable + 14;
    // With 3 segments and the subtable at 100, ends start at 114, starts at 122 (after the pad),
    // deltas at 128 and range offsets at 134.
    const std::size_t starts = ends + 2 * std::size_t{cmapCount} + 2;
    const std::size_t deltas = starts + 2 * std::size_t{cmapCount};
    const std::size_t rangeOffsets = deltas + 2 * std::size_t{cmapCount};
    std::uint32_t low = 0;
    std::uint32_t high = cmapCount;
    while (low < high)
    {
        const std::uint32_t middle = low + (high - low) / 2;
        if (U16(data, ends + 2 * std::size_t{middle}) < codePoint)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    // Low is the first segment whose end code is at least the code point; none means no glyph.
    if (low == cmapCount)
    {
        return 0;
    }
    const std::uint32_t start = U16(data, starts + 2 * std::size_t{low});
    if (codePoint < start)
    {
        return 0;
    }
    const std::uint32_t delta = U16(data, deltas + 2 * std::size_t{low});
    const std::size_t rangeOffsetAt = rangeOffsets + 2 * std::size_t{low};
    const std::uint32_t rangeOffset = U16(data, rangeOffsetAt);
    if (rangeOffset == 0)
    {
        // The sum is taken modulo 65536: code 65 with delta 65507 gives 36.
        return (codePoint + delta) & 0xFFFFu;
    }
    // The range offset counts from its own position in the range offsets array, so the array entry
    // is reached from rangeOffsetAt itself.
    const std::size_t glyphAt = rangeOffsetAt + rangeOffset + 2 * std::size_t{codePoint - start};
    // That offset can point anywhere, so the read is checked against the cmap's end.
    if (!Fits(glyphAt, 2, cmapEnd))
    {
        return 0;
    }
    const std::uint32_t glyph = U16(data, glyphAt);
    // Glyph 0 stays missing; others get the delta like direct segments.
    return glyph == 0 ? 0 : (glyph + delta) & 0xFFFFu;
}

std::uint32_t FontMetrics::LookUpFormat12(std::uint32_t codePoint) const
{
    const std::size_t groups = cmapSubtable + 16;
    std::uint32_t low = 0;
    std::uint32_t high = cmapCount;
    while (low < high)
    {
        const std::uint32_t middle = low + (high - low) / 2;
        // Each group holds start code, end code and start glyph; the search is a lower bound by
        // end code.
        if (U32(data, groups + 12 * std::size_t{middle} + 4) < codePoint)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    if (low == cmapCount)
    {
        return 0;
    }
    const std::size_t group = groups + 12 * std::size_t{low};
    const std::uint32_t start = U32(data, group);
    if (codePoint < start)
    {
        return 0;
    }
    // Summed in 64 bits so it cannot wrap; start 0x4E00 with start glyph 100 maps 0x4E05 to 105.
    const std::uint64_t glyph = std::uint64_t{U32(data, group + 8)} + (codePoint - start);
    return glyph < glyphCount ? static_cast<std::uint32_t>(glyph) : 0;
}

} // namespace Marrowvane
