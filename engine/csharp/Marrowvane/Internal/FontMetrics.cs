using System;
using System.Buffers.Binary;

namespace Marrowvane;

// What text measuring needs from a TrueType or OpenType font, read straight from
// its tables by the same rules, and with the same checks, as the engine's
// engine/src/render/FontMetrics.h (the rules are written there): a font the engine
// refuses is refused here too, and both sides then measure with the built-in font.
internal sealed class FontMetrics
{
    public const int MaxFontBytes = 32 << 20;

    private readonly byte[] data;
    private int hmtx;
    private int longMetrics;
    private int cmapFormat;
    private int cmapSubtable;
    private long cmapEnd;
    private int cmapCount;
    private int kernPairs;
    private int kernCount;

    private FontMetrics(byte[] data) => this.data = data;

    public int UnitsPerEm { get; private set; }
    public int Ascender { get; private set; }
    public int Descender { get; private set; }
    public int LineGap { get; private set; }
    public int GlyphCount { get; private set; }

    // The metrics, or null when the font fails the checks.
    public static FontMetrics? Read(byte[] bytes)
    {
        if (bytes.Length > MaxFontBytes || bytes.Length < 12)
        {
            return null;
        }
        var font = new FontMetrics(bytes);
        uint version = font.U32(0);
        if (version != 0x00010000u && version != 0x74727565u && version != 0x4F54544Fu)
        {
            return null;
        }
        int tables = font.U16(4);
        if (!Fits(12, 16L * tables, bytes.Length))
        {
            return null;
        }
        (int Offset, int Length)? head = font.FindTable(tables, "head", 54);
        (int Offset, int Length)? hhea = font.FindTable(tables, "hhea", 36);
        (int Offset, int Length)? maxp = font.FindTable(tables, "maxp", 6);
        (int Offset, int Length)? hmtx = font.FindTable(tables, "hmtx", 0);
        (int Offset, int Length)? cmap = font.FindTable(tables, "cmap", 4);
        if (head is not { } h || hhea is not { } hh || maxp is not { } m || hmtx is not { } hm || cmap is not { } c)
        {
            return null;
        }
        font.UnitsPerEm = font.U16(h.Offset + 18);
        font.Ascender = font.S16(hh.Offset + 4);
        font.Descender = font.S16(hh.Offset + 6);
        font.LineGap = font.S16(hh.Offset + 8);
        font.longMetrics = font.U16(hh.Offset + 34);
        font.GlyphCount = font.U16(m.Offset + 4);
        font.hmtx = hm.Offset;
        if (font.UnitsPerEm < 16 || font.UnitsPerEm > 16384 || font.GlyphCount == 0 || font.longMetrics == 0 ||
            hm.Length < 4L * font.longMetrics || font.Ascender - font.Descender + font.LineGap <= 0 ||
            !font.ReadCmap(c.Offset, c.Length))
        {
            return null;
        }
        if (font.FindTable(tables, "kern", 4) is { } kern)
        {
            font.ReadKern(kern.Offset, kern.Length);
        }
        return font;
    }

    // The glyph of a Unicode code point; 0 when the font has none.
    public int GlyphOf(int codePoint)
    {
        long glyph = cmapFormat == 12 ? LookUpFormat12(codePoint) : LookUpFormat4(codePoint);
        return glyph < GlyphCount ? (int)glyph : 0;
    }

    // In font units.
    public int Advance(int glyph) => U16(hmtx + 4 * Math.Min(glyph, longMetrics - 1));

    public int Kerning(int left, int right)
    {
        if (kernCount == 0 || left > 0xFFFF || right > 0xFFFF)
        {
            return 0;
        }
        uint key = ((uint)left << 16) | (uint)right;
        int low = 0;
        int high = kernCount;
        while (low < high)
        {
            int middle = low + (high - low) / 2;
            if (U32(kernPairs + 6 * middle) < key)
            {
                low = middle + 1;
            }
            else
            {
                high = middle;
            }
        }
        return low == kernCount || U32(kernPairs + 6 * low) != key ? 0 : S16(kernPairs + 6 * low + 4);
    }

    private static bool Fits(long offset, long length, long end) => offset <= end && length <= end - offset;

    private int U16(long at) => BinaryPrimitives.ReadUInt16BigEndian(data.AsSpan((int)at, 2));
    private int S16(long at) => BinaryPrimitives.ReadInt16BigEndian(data.AsSpan((int)at, 2));
    private uint U32(long at) => BinaryPrimitives.ReadUInt32BigEndian(data.AsSpan((int)at, 4));

    private (int Offset, int Length)? FindTable(int tables, string tag, int minimum)
    {
        uint wanted = ((uint)tag[0] << 24) | ((uint)tag[1] << 16) | ((uint)tag[2] << 8) | tag[3];
        for (int i = 0; i < tables; ++i)
        {
            int record = 12 + 16 * i;
            if (U32(record) != wanted)
            {
                continue;
            }
            long offset = U32(record + 8);
            long length = U32(record + 12);
            return Fits(offset, length, data.Length) && length >= minimum ? ((int)offset, (int)length) : null;
        }
        return null;
    }

    private bool ReadCmap(int offset, int length)
    {
        cmapEnd = (long)offset + length;
        int records = U16(offset + 2);
        if (!Fits(offset + 4, 8L * records, cmapEnd))
        {
            return false;
        }
        foreach (int format in stackalloc int[] { 12, 4 })
        {
            for (int i = 0; i < records; ++i)
            {
                int record = offset + 4 + 8 * i;
                int platform = U16(record);
                int encoding = U16(record + 2);
                bool unicode = platform == 0 || (platform == 3 && encoding == (format == 12 ? 10 : 1));
                long at = (long)offset + U32(record + 4);
                if (!unicode || at > cmapEnd || !Fits(at, 16, cmapEnd) || U16(at) != format)
                {
                    continue;
                }
                long count = format == 12 ? (long)U32(at + 12) : U16(at + 6) / 2;
                bool fits = format == 12 ? Fits(at + 16, 12 * count, cmapEnd)
                                         : count > 0 && Fits(at + 14, 8 * count + 2, cmapEnd);
                if (fits)
                {
                    cmapFormat = format;
                    cmapSubtable = (int)at;
                    cmapCount = (int)count;
                    return true;
                }
            }
        }
        return false;
    }

    private void ReadKern(int offset, int length)
    {
        long end = (long)offset + length;
        if (U16(offset) != 0)
        {
            return;
        }
        int subtables = U16(offset + 2);
        long at = offset + 4;
        for (int i = 0; i < subtables && Fits(at, 14, end); ++i)
        {
            int subtableLength = U16(at + 2);
            int coverage = U16(at + 4);
            int pairs = U16(at + 6);
            // Format 0 (high byte), horizontal (bit 0), not minimum (bit 1), not cross-stream (bit 2).
            if ((coverage & 0xFF07) == 0x0001 && Fits(at + 14, 6L * pairs, end))
            {
                kernPairs = (int)(at + 14);
                kernCount = pairs;
                return;
            }
            if (subtableLength < 6)
            {
                return;
            }
            at += subtableLength;
        }
    }

    private long LookUpFormat4(int codePoint)
    {
        if (codePoint > 0xFFFF)
        {
            return 0;
        }
        long ends = cmapSubtable + 14;
        long starts = ends + 2L * cmapCount + 2;
        long deltas = starts + 2L * cmapCount;
        long rangeOffsets = deltas + 2L * cmapCount;
        int low = 0;
        int high = cmapCount;
        while (low < high)
        {
            int middle = low + (high - low) / 2;
            if (U16(ends + 2L * middle) < codePoint)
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
        int start = U16(starts + 2L * low);
        if (codePoint < start)
        {
            return 0;
        }
        int delta = U16(deltas + 2L * low);
        long rangeOffsetAt = rangeOffsets + 2L * low;
        int rangeOffset = U16(rangeOffsetAt);
        if (rangeOffset == 0)
        {
            return (codePoint + delta) & 0xFFFF;
        }
        long glyphAt = rangeOffsetAt + rangeOffset + 2L * (codePoint - start);
        if (!Fits(glyphAt, 2, cmapEnd))
        {
            return 0;
        }
        int glyph = U16(glyphAt);
        return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
    }

    private long LookUpFormat12(int codePoint)
    {
        long groups = cmapSubtable + 16L;
        int low = 0;
        int high = cmapCount;
        while (low < high)
        {
            int middle = low + (high - low) / 2;
            if (U32(groups + 12L * middle + 4) < (uint)codePoint)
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
        long group = groups + 12L * low;
        uint start = U32(group);
        return (uint)codePoint < start ? 0 : U32(group + 8) + ((uint)codePoint - start);
    }
}
