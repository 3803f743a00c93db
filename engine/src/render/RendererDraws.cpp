// The Renderer's ordered draws (the "draw" protocol extension): fills and
// images by layer, in world or screen space, with alpha, tint, source
// rectangles and turns.
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Marrowvane
{
namespace
{

bool ByLayer(const DrawCommand* a, const DrawCommand* b)
{
    return a->layer < b->layer;
}

std::uint32_t AlphaOf(std::uint32_t pixel)
{
    return pixel >> 24;
}

} // namespace

void Renderer::DrawCommands(const std::vector<DrawCommand>& draws)
{
    // Layers ascending, each in the order received. Most frames use one
    // layer or send them in order, and are drawn without sorting.
    drawOrder.clear();
    for (const DrawCommand& draw : draws)
    {
        drawOrder.push_back(&draw);
    }
    if (!std::is_sorted(drawOrder.begin(), drawOrder.end(), ByLayer))
    {
        std::stable_sort(drawOrder.begin(), drawOrder.end(), ByLayer);
    }
    for (const DrawCommand* draw : drawOrder)
    {
        DrawOrdered(*draw);
    }
}

Renderer::PlacedBox Renderer::Place(const DrawCommand& draw) const
{
    if (draw.space == DrawSpace::Screen)
    {
        const float x = pixelPerfect ? std::round(draw.x) : draw.x;
        const float y = pixelPerfect ? std::round(draw.y) : draw.y;
        return PlacedBox{x, y, draw.width, draw.height, 1.0f};
    }
    return PlacedBox{WorldToScreenX(draw.x), WorldToScreenY(draw.y), draw.width * camera.zoom,
                     draw.height * camera.zoom, camera.zoom};
}

void Renderer::DrawOrdered(const DrawCommand& draw)
{
    // A text has no box to cull by; its glyphs are clipped.
    if (draw.kind == DrawKind::Text)
    {
        DrawText(draw);
        return;
    }
    // A turned draw may reach outside its box; the canvas clips it anyway.
    if (draw.space == DrawSpace::World && draw.rotation == 0.0f &&
        !IsVisible(draw.x, draw.y, draw.width, draw.height))
    {
        return;
    }
    const PlacedBox box = Place(draw);
    if (draw.kind == DrawKind::Fill)
    {
        FillPlaced(box, draw.color);
        return;
    }
    const Texture* texture = GetTexture(draw.texturePath);
    if (texture == nullptr || !texture->IsLoaded() || texture->GetImage() == nullptr)
    {
        // The fallback box fades with the sprite, unturned.
        FillPlaced(box, PackPixel(draw.fallback, static_cast<std::uint8_t>(AlphaOf(draw.color))));
        return;
    }
    ImageDrawParams params;
    params.x = box.x;
    params.y = box.y;
    params.width = box.width;
    params.height = box.height;
    if (draw.sourceWidth > 0 && draw.sourceHeight > 0)
    {
        params.source = TexelRect{draw.sourceX, draw.sourceY, draw.sourceWidth, draw.sourceHeight};
    }
    params.flipX = draw.flipX;
    params.flipY = draw.flipY;
    params.rotation = draw.rotation;
    params.pivotX = box.x + draw.pivotX * box.scale;
    params.pivotY = box.y + draw.pivotY * box.scale;
    params.tint = draw.color;
    drawList.DrawImage(*texture->GetImage(), params);
}

void Renderer::FillPlaced(const PlacedBox& box, std::uint32_t pixel)
{
    const auto rect = PixelRectFromEdges(box.x, box.y, box.x + box.width, box.y + box.height);
    if (!rect || AlphaOf(pixel) == 0)
    {
        return;
    }
    if (AlphaOf(pixel) == 255)
    {
        drawList.FillRect(*rect, pixel);
    }
    else
    {
        drawList.BlendRect(*rect, pixel);
    }
}

} // namespace Marrowvane
