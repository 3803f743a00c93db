#pragma once

#include "image/Image.h"
#include "image/Surface.h"
#include "render/ImageDrawParams.h"
#include "render/PixelRect.h"
#include "render/RowBand.h"
#include "render/TextDrawing.h"

#include <span>

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace Marrowvane
{

// One frame's drawing, recorded in order and replayed later into any band of
// rows of a surface (RowBand.h). Replaying it into bands that cover the
// surface, in any order or at once on several threads, gives exactly the
// pixels that drawing each command as it came would give.
//
// Recording copies a few values and notes the rows each command may touch,
// so that a band skips the others with one comparison. Images are held by
// pointer and must outlive the replay (the Renderer's texture cache never
// frees one). A new kind of drawing joins by adding a command type with a
// Draw that clips to the band it is given.
class DrawList
{
public:
    // Forgets every command; keeps the memory for the next frame.
    void Clear();
    std::size_t Size() const;

    // The canvas's rules (Canvas.h, ImageDrawing.h), recorded.
    void ClearSurface(std::uint32_t pixel);
    void FillRect(const PixelRect& rect, std::uint32_t pixel);
    void BlendRect(const PixelRect& rect, std::uint32_t pixel);
    void OutlineRect(const PixelRect& rect, std::uint32_t pixel);
    void DrawImage(const Image& image, float sx, float sy, float sw, float sh, bool flipX, bool flipY);
    void DrawImage(const Image& image, const ImageDrawParams& params);
    // Glyphs by the text rule (TextDrawing.h); their images must outlive the
    // replay (the glyph cache keeps a frame's glyphs).
    void DrawGlyphs(std::span<const GlyphDraw> glyphs, std::uint32_t color);

    // Draws every command, in the order recorded, clipped to the band.
    void Replay(Surface& target, RowBand band) const;

private:
    struct SurfaceClear
    {
        std::uint32_t pixel;
        void Draw(Surface& target, RowBand band) const;
    };
    struct RectDraw
    {
        enum class Rule : std::uint8_t
        {
            Fill,
            Blend,
            Outline,
        };
        PixelRect rect;
        std::uint32_t pixel;
        Rule rule;
        void Draw(Surface& target, RowBand band) const;
    };
    // A sprite: the whole image into a rectangle, flipped or not.
    struct ImageRect
    {
        const Image* image;
        float x;
        float y;
        float width;
        float height;
        bool flipX;
        bool flipY;
        void Draw(Surface& target, RowBand band) const;
    };
    struct ImageDraw
    {
        const Image* image;
        ImageDrawParams params;
        void Draw(Surface& target, RowBand band) const;
    };
    struct GlyphsDraw
    {
        std::vector<GlyphDraw> glyphs;
        std::uint32_t color;
        void Draw(Surface& target, RowBand band) const;
    };
    using Command = std::variant<SurfaceClear, RectDraw, ImageRect, ImageDraw, GlyphsDraw>;

    // Leaves out a command that can touch no row.
    void Add(const Command& command, RowBand rows);

    std::vector<RowBand> commandRows; // beside commands: the rows each may touch
    std::vector<Command> commands;
};

} // namespace Marrowvane
