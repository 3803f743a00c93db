/*
 * Turns a UTF-8 string into glyph positions under the text rule of TextLayout.h. LayOut resets the
 * layout and takes ascent and line height from the text's font. ReadItems decodes characters into
 * Items that carry a glyph, a scaled advance and the kerning with the item before. Each run
 * between line-break Items goes to LayOutParagraph, which cuts it into wrapped lines for EmitLine
 * to place and count. The member vectors are cleared between layouts, not freed.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace Marrowvane
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[at], moving at past it; a byte that starts no valid
// sequence (overlong, surrogate, past U+10FFFF, cut short) is U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80)
    {
        ++at;
        return lead;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A bad sequence consumes only its lead byte, and the bytes after it are read again on their
    // own, so a cut-short E2 82 at the end gives two U+FFFD.
    if (length == 0 || at + length > text.size())
    {
        ++at;
        return kReplacement;
    }
    // The lead keeps 0x7F >> length of its bits: C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29
    // = 0xE9.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
        {
            ++at;
            return kReplacement;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // Each length has a least code point, which rejects overlong forms: C0 80 decodes to 0, which
    // is below 0x80.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kLeast[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    {
        ++at;
        return kReplacement;
    }
    at += length;
    return codePoint;
}

} // namespace

std::int32_t TextLayout::Scale(std::int32_t value, std::int32_t size, std::int32_t unitsPerEm)
{
    const std::int64_t product = std::int64_t{value} * size;
    const std::int64_t twice = 2 * std::int64_t{unitsPerEm};
    // (2|p| + u) / (2u) rounds the magnitude half up, and the sign is put back afterwards, which
    // gives half away from zero: value 3, size 10 and unitsPerEm 20 is 1.5, and (60 + 20) / 40 =
    // 2; value -3 gives -2.
    const std::int64_t magnitude = (2 * (product < 0 ? -product : product) + unitsPerEm) / twice;
    return static_cast<std::int32_t>(product < 0 ? -magnitude : magnitude);
}

void TextLayout::LayOut(std::string_view text, const FontMetrics& textFont, const FontMetrics& builtInFont,
                        std::int32_t textSize, std::int32_t wrap, TextAlign textAlign)
{
    // Clearing comes before the size check, so a size outside 1 to kMaxSize leaves no lines at
    // all, while empty text yields one empty line.
    items.clear();
    glyphs.clear();
    lineWidths.clear();
    lineCount = 0;
    width = 0;
    lineHeight = 0;
    if (textSize < 1 || textSize > kMaxSize)
    {
        return;
    }
    font = &textFont;
    builtIn = &builtInFont;
    size = textSize;
    wrapWidth = wrap;
    align = textAlign;
    const std::int32_t unitsPerEm = font->UnitsPerEm();
    ascent = Scale(font->Ascender(), size, unitsPerEm);
    lineHeight = Scale(font->Ascender() - font->Descender() + font->LineGap(), size, unitsPerEm);
    ReadItems(text);
    std::size_t begin = 0;
    for (;;)
    {
        const auto end = std::find_if(items.begin() + static_cast<std::ptrdiff_t>(begin), items.end(),
                                      [](const Item& item) { return item.lineBreak; });
        const auto endIndex = static_cast<std::size_t>(end - items.begin());
        LayOutParagraph(begin, endIndex);
        if (endIndex == items.size())
        {
            break;
        }
        begin = endIndex + 1;
    }
}

void TextLayout::ReadItems(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const char32_t codePoint = NextCodePoint(text, at);
        if (codePoint == U'\n')
        {
            items.push_back(Item{.lineBreak = true});
            continue;
        }
        // Skipped characters leave no Item, so the characters on either side of them still kern
        // with each other.
        if (codePoint < 0x20 || codePoint == 0x7F)
        {
            continue;
        }
        Item item;
        item.glyph = font->GlyphOf(codePoint);
        if (item.glyph == 0 && font != builtIn)
        {
            item.builtIn = true;
            item.glyph = builtIn->GlyphOf(codePoint);
        }
        const FontMetrics& source = item.builtIn ? *builtIn : *font;
        item.advance = Scale(source.Advance(item.glyph), size, source.UnitsPerEm());
        item.space = codePoint == U' ';
        if (!items.empty() && !items.back().lineBreak)
        {
            // The kerning is stored on the right-hand Item; when a wrap puts that Item first on a
            // line, the kerning is ignored there.
            item.kerning = Kerning(items.back(), item);
        }
        items.push_back(item);
    }
}

std::int32_t TextLayout::Kerning(const Item& left, const Item& right) const
{
    if (left.builtIn != right.builtIn)
    {
        return 0;
    }
    const FontMetrics& source = left.builtIn ? *builtIn : *font;
    return Scale(source.Kerning(left.glyph, right.glyph), size, source.UnitsPerEm());
}

void TextLayout::LayOutParagraph(std::size_t begin, std::size_t end)
{
    std::size_t start = begin;
    // A do-while, so an empty range still emits one line.
    do
    {
        std::int64_t pen = 0;
        std::size_t lineEnd = end;
        std::size_t next = end;
        std::int64_t lineWidth = 0;
        bool wrapped = false;
        bool seenSpace = false;
        std::size_t spaceRun = 0;
        std::int64_t widthAtSpace = 0;
        for (std::size_t i = start; i < end; ++i)
        {
            const Item& item = items[i];
            const std::int64_t x = i > start ? pen + item.kerning : pen;
            const std::int64_t after = x + item.advance;
            // Spaces never wrap and a line's first item is always taken, so each pass moves start
            // forward and the loop ends.
            if (wrapWidth > 0 && after > wrapWidth && !item.space && i > start)
            {
                wrapped = true;
                if (seenSpace)
                {
                    // With wrap 10, advances of 3 and no kerning, "ab cd": the space at 2 records
                    // width 6 and "c" would end at 12, so the lines are "ab" and "cd", both 6
                    // wide.
                    lineEnd = spaceRun;
                    lineWidth = widthAtSpace;
                    next = spaceRun;
                    while (next < end && items[next].space)
                    {
                        ++next;
                    }
                }
                else
                {
                    lineEnd = i;
                    lineWidth = pen;
                    next = i;
                }
                break;
            }
            // Only a space after a non-space starts a run, so spaces that begin a line are never a
            // break point.
            if (item.space && i > start && !items[i - 1].space)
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
        EmitLine(start, lineEnd, std::max<std::int64_t>(lineWidth, 0));
        start = next;
    } while (start < end);
}

void TextLayout::EmitLine(std::size_t begin, std::size_t end, std::int64_t lineWidth)
{
    // Integer division: a line of width 7 starts at -3.
    const std::int64_t left = align == TextAlign::Left     ? 0
                              : align == TextAlign::Center ? -(lineWidth / 2)
                                                           : -lineWidth;
    // lineCount is still this line's index here, so the first baseline is ascent.
    const std::int64_t baseline = ascent + lineCount * std::int64_t{lineHeight};
    std::int64_t pen = 0;
    for (std::size_t i = begin; i < end; ++i)
    {
        if (i > begin)
        {
            pen += items[i].kerning;
        }
        glyphs.push_back(LaidOutGlyph{left + pen, baseline, items[i].glyph, items[i].builtIn});
        pen += items[i].advance;
    }
    lineWidths.push_back(lineWidth);
    width = std::max(width, lineWidth);
    ++lineCount;
}

} // namespace Marrowvane
