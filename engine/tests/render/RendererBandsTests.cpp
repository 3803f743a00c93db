// The Renderer draws a frame in bands on several threads with the pixels of
// one thread: rects, sprites, ordered draws (turned, tinted, cut from a
// sheet, blended fills) and outlines together.
#include "render/Renderer.h"

#include "TextureTestFiles.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace Marrowvane
{
namespace
{

using TextureTestFiles::DataDir;

// One frame's four command lists; Draw hands them to a renderer in a fixed order, so two renderers
// given the same Frame must produce the same pixels.
struct Frame
{
    std::vector<RectCommand> rects;
    std::vector<SpriteCommand> sprites;
    std::vector<DrawCommand> draws;
    std::vector<RectCommand> outlines;
};

// Builds 300 of each command from a seeded mt19937, so a seed yields the same frame for both
// renderers. Positions run from -40 to 440 across and -40 to 340 down, past every edge of the 400
// by 300 window, so commands are cut by the window border as well as by band edges.
Frame RandomFrame(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(-40.0f, 440.0f);
    std::uniform_real_distribution<float> y(-40.0f, 340.0f);
    std::uniform_real_distribution<float> size(1.0f, 60.0f);
    std::uniform_int_distribution<std::uint32_t> word;
    const auto colour = [&] { return Color3{static_cast<std::uint8_t>(word(random)), 90, 200}; };
    Frame frame;
    for (int i = 0; i < 300; ++i)
    {
        frame.rects.push_back(RectCommand{x(random), y(random), size(random), size(random), colour()});
        frame.outlines.push_back(RectCommand{x(random), y(random), size(random), size(random), colour()});
        SpriteCommand sprite;
        sprite.x = x(random);
        sprite.y = y(random);
        sprite.width = size(random);
        sprite.height = size(random);
        sprite.flipX = word(random) % 2 == 0;
        // One sprite in three uses four.png and the rest use alpha.png, so sprites with two
        // textures are interleaved.
        sprite.texturePath = DataDir() / (i % 3 == 0 ? "four.png" : "alpha.png");
        frame.sprites.push_back(sprite);
        DrawCommand draw;
        draw.layer = static_cast<std::int32_t>(word(random) % 3);
        draw.space = word(random) % 2 == 0 ? DrawSpace::World : DrawSpace::Screen;
        draw.kind = static_cast<DrawKind>(word(random) % 3); // fills, images and texts
        draw.text = "Bands\nAVATAR 1";
        draw.textSize = static_cast<float>(6 + word(random) % 20);
        draw.x = x(random);
        draw.y = y(random);
        draw.width = size(random);
        draw.height = size(random);
        // Setting bit 0x20000000 puts bit 5 of the alpha byte on, so no draw has alpha 0: each
        // one's alpha is at least 32.
        draw.color = word(random) | 0x20000000u;
        draw.texturePath = DataDir() / "alpha.png";
        // Source width and height each take 0, 1 or 2, which mixes several cuts of the 2 by 2
        // alpha.png.
        draw.sourceWidth = static_cast<std::int32_t>(word(random) % 3);
        draw.sourceHeight = static_cast<std::int32_t>(word(random) % 3);
        // Half of the draws are unturned; the other half turn by a whole number of degrees below
        // 360 about their centre.
        draw.rotation = word(random) % 2 == 0 ? 0.0f : static_cast<float>(word(random) % 360);
        draw.pivotX = draw.width / 2;
        draw.pivotY = draw.height / 2;
        frame.draws.push_back(draw);
    }
    return frame;
}

// Draws the frame with the same clear colour and camera every time. It then copies only width
// words from each row, so the result does not depend on the row stride and two buffers compare
// word for word.
std::vector<std::uint32_t> Draw(Renderer& renderer, const Frame& frame)
{
    renderer.BeginFrame(Color3{10, 20, 30});
    Camera camera;
    camera.x = 3.5f;
    camera.zoom = 1.25f;
    renderer.SetCamera(camera);
    renderer.DrawRects(frame.rects);
    renderer.DrawSprites(frame.sprites);
    renderer.DrawCommands(frame.draws);
    renderer.DrawDebugRects(frame.outlines);
    renderer.Present();
    const Surface& back = renderer.GetBackBuffer();
    std::vector<std::uint32_t> pixels;
    for (std::int32_t row = 0; row < back.height; ++row)
    {
        pixels.insert(pixels.end(), back.Row(row), back.Row(row) + back.width);
    }
    return pixels;
}

// Two renderers share one headless window, one with a single draw thread and one with three. For
// seeds 1 to 4 the banded frame must equal the single-thread frame pixel for pixel, and the seed
// is reported on a mismatch.
TEST(RendererBands, EveryThreadCountDrawsTheFrameOfOne)
{
    Window::RequestHeadless();
    Window window;
    ASSERT_TRUE(window.Create(400, 300, "Bands"));
    Renderer one;
    one.Initialize(window);
    one.SetDrawThreads(1);
    Renderer banded;
    banded.Initialize(window);
    banded.SetDrawThreads(3);
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
    {
        const Frame frame = RandomFrame(seed);
        ASSERT_EQ(Draw(banded, frame), Draw(one, frame)) << "seed " << seed;
    }
}

} // namespace
} // namespace Marrowvane
