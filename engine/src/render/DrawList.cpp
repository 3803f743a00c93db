/*
 * Records drawing as commands and replays them into one band of rows. Each recording method wraps
 * its arguments in a command and pairs it with the rows it may touch. Add drops any command whose
 * rows are empty. Replay walks the commands in order, skips those whose rows miss the band, and
 * calls the rest's Draw with the band so each clips itself. Add and Clear push and clear
 * commandRows and commands together, which keeps them index for index.
 */
#include "render/DrawList.h"

#include "render/Canvas.h"
#include "render/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Marrowvane
{
namespace
{

// Rows that an image's coverage, from start for size pixels, can reach: a
// row more each way than its centres need, worked out in the same double
// arithmetic. Nothing where the rule covers nothing.
RowBand RowsCovering(float start, float size)
{
    // Each step is also the tail of the vector kernels, which hand it their last 0 to 7 pixels; a
    // count of 0 or less stores nothing.
    const double from = start;
    const double to = from + static_cast<double>(size);
    // A size of zero or less, or a NaN, covers nothing.
    if (!(from < to))
    {
        return RowBand{0, 0};
    }
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    // Clamped before the cast, since casting an out-of-range double to int32 is undefined. Start
    // 10.5, size 4 gives floor 10 - 1 = 9 and ceil 14.5 + 1 = 16: rows [9, 16).
    return RowBand{static_cast<std::int32_t>(std::clamp(std::floor(from) - 1.0, kLowest, kHighest)),
                   static_cast<std::int32_t>(std::clamp(std::ceil(to) + 1.0, kLowest, kHighest))};
}

} // namespace

void DrawList::SurfaceClear::Draw(Surface& target, RowBand band) const
{
    Canvas(target, band).Clear(pixel);
}

void DrawList::RectDraw::Draw(Surface& target, RowBand band) const
{
    Canvas canvas(target, band);
    // The three rules are matched one to one.
    switch (rule)
    {
    case Rule::Fill: canvas.FillRect(rect, pixel); return;
    case Rule::Blend: canvas.BlendRect(rect, pixel); return;
    case Rule::Outline: canvas.OutlineRect(rect, pixel); return;
    }
}

void DrawList::ImageRect::Draw(Surface& target, RowBand band) const
{
    // The image is read only now, at replay.
    Marrowvane::DrawImage(target, *image, x, y, width, height, flipX, flipY, band);
}

void DrawList::ImageDraw::Draw(Surface& target, RowBand band) const
{
    Marrowvane::DrawImage(target, *image, params, band);
}

void DrawList::GlyphsDraw::Draw(Surface& target, RowBand band) const
{
    Marrowvane::DrawGlyphs(target, glyphs, color, band);
}

void DrawList::Clear()
{
    commandRows.clear();
    commands.clear();
}

std::size_t DrawList::Size() const
{
    return commands.size();
}

void DrawList::ClearSurface(std::uint32_t pixel)
{
    // RowBand{} is the same band a turned image gets for any row, so no band skips a clear.
    Add(SurfaceClear{pixel}, RowBand{});
}

void DrawList::FillRect(const PixelRect& rect, std::uint32_t pixel)
{
    // Fill and Blend touch exactly rows top to bottom; a rectangle with no rows is not recorded.
    Add(RectDraw{rect, pixel, RectDraw::Rule::Fill}, RowBand{rect.top, rect.bottom});
}

void DrawList::BlendRect(const PixelRect& rect, std::uint32_t pixel)
{
    Add(RectDraw{rect, pixel, RectDraw::Rule::Blend}, RowBand{rect.top, rect.bottom});
}

void DrawList::OutlineRect(const PixelRect& rect, std::uint32_t pixel)
{
    // The pen reaches one row above the top edge.
    const std::int32_t top = rect.top == std::numeric_limits<std::int32_t>::min() ? rect.top : rect.top - 1;
    Add(RectDraw{rect, pixel, RectDraw::Rule::Outline}, RowBand{top, rect.bottom});
}

void DrawList::DrawImage(const Image& image, float sx, float sy, float sw, float sh, bool flipX, bool flipY)
{
    Add(ImageRect{&image, sx, sy, sw, sh, flipX, flipY}, RowsCovering(sy, sh));
}

void DrawList::DrawImage(const Image& image, const ImageDrawParams& params)
{
    // A turned image may reach any row; it finds its own rows quickly.
    const RowBand rows = params.rotation == 0.0f ? RowsCovering(params.y, params.height) : RowBand{};
    Add(ImageDraw{&image, params}, rows);
}

void DrawList::DrawGlyphs(std::span<const GlyphDraw> glyphs, std::uint32_t color)
{
    if (glyphs.empty())
    {
        return;
    }
    // The rows from the highest glyph's top to the lowest one's bottom.
    std::int64_t top = glyphs.front().y;
    // Worked in 64 bits and clamped after, so y + height cannot overflow.
    std::int64_t bottom = top;
    for (const GlyphDraw& glyph : glyphs)
    {
        top = std::min(top, glyph.y);
        bottom = std::max(bottom, glyph.y + glyph.image->GetHeight());
    }
    const auto clamp = [](std::int64_t row)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            row, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    // The span's glyphs are copied, since the caller's array may be gone at replay; their images
    // stay by pointer.
    Add(GlyphsDraw{std::vector<GlyphDraw>(glyphs.begin(), glyphs.end()), color},
        RowBand{clamp(top), clamp(bottom)});
}

void DrawList::Replay(Surface& target, RowBand band) const
{
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        if (commandRows[i].Overlaps(band))
        {
            std::visit([&](const auto& command) { command.Draw(target, band); }, commands[i]);
        }
    }
}

void DrawList::Add(const Command& command, RowBand rows)
{
    if (rows.IsEmpty())
    {
        return;
    }
    commandRows.push_back(rows);
    commands.push_back(command);
}

} // namespace Marrowvane
