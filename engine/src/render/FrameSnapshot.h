#pragma once

#include "core/Color3.h"
#include "core/SharedPath.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Marrowvane
{

// What the script host produced for one frame. World units, y down.

struct Camera
{
    float x = 0.0f;            // world x at the left edge of the view
    float y = 0.0f;            // world y at the top edge of the view
    float zoom = 1.0f;         // pixels per world unit
    float viewWidth = 1280.0f; // view size in pixels; only culling uses it
    float viewHeight = 720.0f;
};

struct RectCommand
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color3 color;
};

struct SpriteCommand
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color3 color;           // fallback rectangle when the texture cannot be drawn
    SharedPath texturePath; // already resolved against the project directory
    bool flipX = false;
    bool flipY = false;
};

// Where a draw of the "draw" protocol extension is placed.
enum class DrawSpace : std::uint8_t
{
    World,  // through the camera
    Screen, // window pixels, the camera ignored (HUDs)
};

// What a DrawCommand draws.
enum class DrawKind : std::uint8_t
{
    Fill,
    Image,
    Text, // the "text" extension
};

// How a text draw is aligned on its anchor (TextLayout).
enum class TextAlign : std::uint8_t
{
    Left,
    Center,
    Right,
};

// One FILL or IMAGE of the "draw" extension (and, in a frame that speaks it,
// a RECT or SPRITE read as one), or one TEXT_DRAW of the "text" extension.
// Drawn by ascending layer, then in the order received.
struct DrawCommand
{
    std::int32_t layer = 0;
    DrawSpace space = DrawSpace::World;
    DrawKind kind = DrawKind::Fill;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // A fill's or a text's colour, or an image's tint: 0xAARRGGBB.
    std::uint32_t color = 0xFFFFFFFFu;
    // The rest is for images only.
    Color3 fallback;        // drawn when the texture cannot be
    SharedPath texturePath; // already resolved against the project directory
    // Source rectangle in texels; a width or height of 0 is the whole image.
    std::int32_t sourceX = 0;
    std::int32_t sourceY = 0;
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    float rotation = 0.0f; // degrees, clockwise on the screen
    float pivotX = 0.0f;   // from the box's top-left, in the box's units
    float pivotY = 0.0f;
    bool flipX = false;
    bool flipY = false;
    // The rest is for text only; x and y are its anchor (the top of its first
    // line), width and height are unused.
    std::string text;               // UTF-8, lines ended by '\n'
    std::filesystem::path fontPath; // resolved; empty for the built-in font
    float textSize = 0.0f;          // the em, in the space's units
    float wrapWidth = 0.0f;         // 0: lines end only at '\n'
    TextAlign align = TextAlign::Left;
    bool pixelMode = false; // no anti-aliasing
};

struct ColliderInfo
{
    std::int32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct FrameSnapshot
{
    Camera camera;
    std::vector<RectCommand> rects;
    std::vector<SpriteCommand> sprites;
    std::vector<RectCommand> debugRects;
    // Only from a script host that agreed the "draw" extension; then rects
    // and sprites stay empty.
    std::vector<DrawCommand> draws;
};

} // namespace Marrowvane
