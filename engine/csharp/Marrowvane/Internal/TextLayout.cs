using System;
using System.Collections.Generic;
using System.Text;

namespace Marrowvane;

// The engine's text rule (engine/src/render/TextLayout.h, where it is written),
// for measuring: how wide each line of a text is and how tall the text is, in
// whole pixels, exactly as the engine lays it out to draw it. The shared cases in
// engine/csharp/text-vectors.txt prove that both sides agree.
internal sealed class TextLayout
{
    public const int MaxSize = 512;

    private readonly List<Item> items = new();
    private readonly List<long> lineWidths = new();
    private FontMetrics font = null!;
    private FontMetrics builtIn = null!;
    private int size;
    private int wrapWidth;

    public long Width { get; private set; }
    public long Height => lineWidths.Count * (long)LineHeight;
    public int LineHeight { get; private set; }
    public IReadOnlyList<long> LineWidths => lineWidths;

    // round(value * size / unitsPerEm), half away from zero.
    public static int Scale(int value, int size, int unitsPerEm)
    {
        long product = (long)value * size;
        long magnitude = (2 * Math.Abs(product) + unitsPerEm) / (2L * unitsPerEm);
        return (int)(product < 0 ? -magnitude : magnitude);
    }

    // Lays out text at size pixels per em (nothing outside 1 to MaxSize).
    public void LayOut(ReadOnlySpan<char> text, FontMetrics textFont, FontMetrics builtInFont, int textSize, int wrap)
    {
        items.Clear();
        lineWidths.Clear();
        Width = 0;
        LineHeight = 0;
        if (textSize < 1 || textSize > MaxSize)
        {
            return;
        }
        font = textFont;
        builtIn = builtInFont;
        size = textSize;
        wrapWidth = wrap;
        LineHeight = Scale(font.Ascender - font.Descender + font.LineGap, size, font.UnitsPerEm);
        ReadItems(text);
        int begin = 0;
        while (true)
        {
            int end = items.FindIndex(begin, item => item.LineBreak);
            end = end < 0 ? items.Count : end;
            LayOutParagraph(begin, end);
            if (end == items.Count)
            {
                break;
            }
            begin = end + 1;
        }
    }

    private void ReadItems(ReadOnlySpan<char> text)
    {
        // A lone surrogate reads as U+FFFD, as its UTF-8 on the wire does.
        foreach (Rune rune in text.EnumerateRunes())
        {
            int codePoint = rune.Value;
            if (codePoint == '\n')
            {
                items.Add(new Item(0, 0, false, false, true));
                continue;
            }
            if (codePoint < 0x20 || codePoint == 0x7F)
            {
                continue;
            }
            int glyph = font.GlyphOf(codePoint);
            bool fromBuiltIn = false;
            if (glyph == 0 && font != builtIn)
            {
                fromBuiltIn = true;
                glyph = builtIn.GlyphOf(codePoint);
            }
            FontMetrics source = fromBuiltIn ? builtIn : font;
            int advance = Scale(source.Advance(glyph), size, source.UnitsPerEm);
            items.Add(new Item(glyph, advance, fromBuiltIn, codePoint == ' ', false));
        }
    }

    private int Kerning(Item left, Item right)
    {
        if (left.BuiltIn != right.BuiltIn)
        {
            return 0;
        }
        FontMetrics source = left.BuiltIn ? builtIn : font;
        return Scale(source.Kerning(left.Glyph, right.Glyph), size, source.UnitsPerEm);
    }

    private void LayOutParagraph(int begin, int end)
    {
        int start = begin;
        do
        {
            long pen = 0;
            int next = end;
            long lineWidth = 0;
            bool wrapped = false;
            bool seenSpace = false;
            int spaceRun = 0;
            long widthAtSpace = 0;
            for (int i = start; i < end; ++i)
            {
                Item item = items[i];
                long x = i > start ? pen + Kerning(items[i - 1], item) : pen;
                long after = x + item.Advance;
                if (wrapWidth > 0 && after > wrapWidth && !item.Space && i > start)
                {
                    wrapped = true;
                    if (seenSpace)
                    {
                        lineWidth = widthAtSpace;
                        next = spaceRun;
                        while (next < end && items[next].Space)
                        {
                            ++next;
                        }
                    }
                    else
                    {
                        lineWidth = pen;
                        next = i;
                    }
                    break;
                }
                if (item.Space && i > start && !items[i - 1].Space)
                {
                    seenSpace = true;
                    spaceRun = i;
                    widthAtSpace = pen;
                }
                pen = after;
            }
            if (!wrapped)
            {
                lineWidth = pen;
            }
            lineWidth = Math.Max(lineWidth, 0);
            lineWidths.Add(lineWidth);
            Width = Math.Max(Width, lineWidth);
            start = next;
        } while (start < end);
    }

    private readonly record struct Item(int Glyph, int Advance, bool BuiltIn, bool Space, bool LineBreak);
}
