/*
 * Assembles a complete sfnt font file in memory. Bytes builds each table with its own helper,
 * writes the 12-byte header and one 16-byte directory entry per table, then appends the bodies in
 * the same order so each entry's offset points at its body. Put16 and Put32 write every value
 * big-endian, and each call builds a fresh vector.
 */
#pragma once

// A font made in memory for tests: only the tables FontMetrics reads (head,
// hhea, maxp, hmtx, cmap format 4, kern), no outlines. 1000 units per em,
// ascender 800, descender -200, line gap 100. Glyph 0 advances 500, 'A'
// (glyph 1) 600, 'B' (glyph 2) 700; the pair A-B kerns by -100.
#include <cstdint>
#include <string>
#include <vector>

namespace Marrowvane::Testing
{

class TinyFont
{
public:
    static std::vector<std::uint8_t> Bytes()
    {
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tables = {
            {"cmap", Cmap()}, {"head", Head()}, {"hhea", Hhea()},
            {"hmtx", Hmtx()}, {"kern", Kern()}, {"maxp", Maxp()},
        };
        std::vector<std::uint8_t> font;
        // sfnt version 1.0 and the table count; searchRange, entrySelector and rangeShift are left
        // 0.
        Put32(font, 0x00010000u);
        Put16(font, static_cast<std::uint32_t>(tables.size()));
        Put16(font, 0);
        Put16(font, 0);
        Put16(font, 0);
        // Bodies start after the header and directory: 12 + 16 * 6 = 108 for cmap, then each
        // follows the last with no padding.
        std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
        for (const auto& [tag, table] : tables)
        {
            font.insert(font.end(), tag.begin(), tag.end());
            // Checksum written as 0.
            Put32(font, 0);
            Put32(font, offset);
            Put32(font, static_cast<std::uint32_t>(table.size()));
            offset += static_cast<std::uint32_t>(table.size());
        }
        for (const auto& [tag, table] : tables)
        {
            font.insert(font.end(), table.begin(), table.end());
        }
        return font;
    }

private:
    // Writes the low 16 bits high byte first and drops the rest, so 0x10000u - 200 becomes 0xFF38,
    // the 16-bit form of -200.
    static void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        out.push_back(static_cast<std::uint8_t>(value >> 8));
        out.push_back(static_cast<std::uint8_t>(value));
    }
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        Put16(out, value >> 16);
        Put16(out, value & 0xFFFFu);
    }
    static std::vector<std::uint8_t> Head()
    {
        std::vector<std::uint8_t> table(54, 0);
        // unitsPerEm at byte 18, big-endian; every other head field stays 0.
        table[18] = 1000 >> 8;
        table[19] = 1000 & 0xFF;
        return table;
    }
    static std::vector<std::uint8_t> Hhea()
    {
        std::vector<std::uint8_t> table;
        Put32(table, 0x00010000u);
        Put16(table, 800);
        Put16(table, 0x10000u - 200);
        Put16(table, 100);
        // Zero the fields up to byte 34, where numberOfHMetrics goes, giving a 36-byte table.
        table.resize(34, 0);
        Put16(table, 3); // numberOfHMetrics
        return table;
    }
    static std::vector<std::uint8_t> Maxp()
    {
        std::vector<std::uint8_t> table;
        // maxp version 0.5 carries only numGlyphs after the version.
        Put32(table, 0x00005000u);
        Put16(table, 3);
        return table;
    }
    static std::vector<std::uint8_t> Hmtx()
    {
        std::vector<std::uint8_t> table;
        for (const std::uint32_t advance : {500u, 600u, 700u})
        {
            Put16(table, advance);
            Put16(table, 0);
        }
        return table;
    }
    // One format 4 subtable (platform 3, encoding 1): 'A'-'B' to glyphs 1-2
    // by a delta, and the final 0xFFFF segment.
    static std::vector<std::uint8_t> Cmap()
    {
        std::vector<std::uint8_t> table;
        Put16(table, 0);
        Put16(table, 1);
        Put16(table, 3);
        Put16(table, 1);
        // The subtable begins 12 bytes in: a 4-byte header plus one 8-byte encoding record.
        Put32(table, 12);
        Put16(table, 4);
        Put16(table, 32); // length
        Put16(table, 0);
        Put16(table, 4); // segCountX2
        Put16(table, 0);
        Put16(table, 0);
        Put16(table, 0);
        Put16(table, 'B');
        Put16(table, 0xFFFF);
        Put16(table, 0);
        Put16(table, 'A');
        Put16(table, 0xFFFF);
        // 'A' (65) plus 0xFFC0 wraps modulo 65536 to glyph 1, and 'B' to 2.
        Put16(table, 0x10000u - ('A' - 1)); // idDelta
        // Delta 1 takes 0xFFFF round to glyph 0; both idRangeOffsets follow as 0.
        Put16(table, 1);
        Put16(table, 0);
        Put16(table, 0);
        return table;
    }
    static std::vector<std::uint8_t> Kern()
    {
        std::vector<std::uint8_t> table;
        Put16(table, 0);
        Put16(table, 1);
        Put16(table, 0);
        Put16(table, 20); // 14 + 6
        // Coverage 1 is horizontal kerning in format 0, followed by nPairs 1 and the search fields
        // for one pair.
        Put16(table, 0x0001);
        Put16(table, 1);
        Put16(table, 6);
        Put16(table, 0);
        Put16(table, 0);
        // Pair: left glyph 1 ('A'), right glyph 2 ('B'), value -100.
        Put16(table, 1);
        Put16(table, 2);
        Put16(table, 0x10000u - 100);
        return table;
    }
};

} // namespace Marrowvane::Testing
