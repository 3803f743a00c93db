// The renderer's ordered draws: layers, screen space, alpha, the fallback box
// and turned images, on a real offscreen window.
#include "TextureTestFiles.h"
#include "platform/Window.h"
#include "render/ImageDrawing.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Marrowvane
{
namespace
{

using TextureTestFiles::ScratchDir;

constexpr Color3 background{10, 20, 30};
constexpr std::uint32_t backgroundPixel = PackPixel(background);
constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t green = 0xFF00FF00u;
constexpr std::uint32_t blue = 0xFF0000FFu;

DrawCommand Fill(std::int32_t layer, float x, float y, float size, std::uint32_t color,
                 DrawSpace space = DrawSpace::World)
{
    DrawCommand draw;
    draw.layer = layer;
    draw.space = space;
    draw.x = x;
    draw.y = y;
    draw.width = size;
    draw.height = size;
    draw.color = color;
    return draw;
}

DrawCommand Image(const std::filesystem::path& path, float x, float y, float size)
{
    DrawCommand draw = Fill(0, x, y, size, 0xFFFFFFFFu);
    draw.kind = DrawKind::Image;
    draw.texturePath = path;
    draw.fallback = Color3{200, 100, 50};
    return draw;
}

class DrawCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Window::RequestHeadless();
        ASSERT_TRUE(window.Create(40, 30, "Draw tests"));
        renderer.Initialize(window);
        renderer.SetPixelPerfect(true);
    }

    // One frame of draws through a camera at (10, 5) with zoom 2.
    std::string Frame(const std::vector<DrawCommand>& draws)
    {
        testing::internal::CaptureStdout();
        renderer.SetCamera(Camera{10.0f, 5.0f, 2.0f, 40.0f, 30.0f});
        renderer.BeginFrame(background);
        renderer.DrawCommands(draws);
        return testing::internal::GetCapturedStdout();
    }

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) { return renderer.GetBackBuffer().Row(y)[x]; }

    Window window;
    Renderer renderer;
    ScratchDir dir;
};

TEST_F(DrawCommandsTest, LayersAscendAndEachKeepsTheOrderReceived)
{
    // World (10,5) is pixel (0,0); a world unit is two pixels.
    Frame({Fill(2, 10, 5, 5, blue), Fill(-1, 10, 5, 10, red), Fill(2, 12, 5, 5, green),
           Fill(0, 10, 5, 2, green)});
    EXPECT_EQ(Pixel(1, 1), blue);  // layer 2 over layer 0's green
    EXPECT_EQ(Pixel(5, 1), green); // layer 2, second, over the first
    EXPECT_EQ(Pixel(12, 12), red); // layer -1 under all
    EXPECT_EQ(Pixel(19, 19), red); // its corner
    EXPECT_EQ(Pixel(20, 20), backgroundPixel);
}

TEST_F(DrawCommandsTest, ScreenDrawsIgnoreTheCameraAndAlphaBlends)
{
    Frame({Fill(0, 2, 3, 4, red, DrawSpace::Screen), Fill(0, 4, 4, 4, 0x800000FFu, DrawSpace::Screen),
           Fill(0, 30, 20, 4, 0x00FFFFFFu, DrawSpace::Screen)});
    EXPECT_EQ(Pixel(2, 3), red);
    EXPECT_EQ(Pixel(5, 6), BlendPixel(0x800000FFu, red));
    EXPECT_EQ(Pixel(7, 7), BlendPixel(0x800000FFu, backgroundPixel));
    EXPECT_EQ(Pixel(31, 21), backgroundPixel); // alpha 0 draws nothing
}

TEST_F(DrawCommandsTest, ImagesAreTintedTurnedAndFallBackToTheirBoxAtTheTintsAlpha)
{
    TextureTestFiles::WritePng(dir / "two.png", 2, 1, {red, blue});
    DrawCommand tinted = Image(dir / "two.png", 10, 5, 4); // pixels 0-7: red 0-3, blue 4-7
    tinted.color = 0xFF00FF00u;                            // keeps green only: red and blue go black
    DrawCommand turned = Image(dir / "two.png", 10, 10, 4);
    turned.rotation = 180.0f; // about its centre: blue left, red right
    turned.pivotX = 2.0f;
    turned.pivotY = 2.0f;
    turned.layer = 1;
    DrawCommand missing = Image(dir / "none.png", 16, 5, 2);
    missing.color = 0x80FFFFFFu;
    const std::string log = Frame({tinted, turned, missing});

    EXPECT_EQ(Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(6, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(1, 12), blue);
    EXPECT_EQ(Pixel(6, 12), red);
    EXPECT_EQ(Pixel(13, 1), BlendPixel(PackPixel(Color3{200, 100, 50}, 0x80), backgroundPixel));
    EXPECT_NE(log.find("none.png"), std::string::npos) << log;
}

TEST_F(DrawCommandsTest, ASheetCellIsDrawnAndOnlyUnturnedWorldDrawsAreCulled)
{
    TextureTestFiles::WritePng(dir / "sheet.png", 2, 1, {red, blue});
    DrawCommand cell = Image(dir / "sheet.png", 10, 5, 2);
    cell.sourceX = 1;
    cell.sourceWidth = 1;
    cell.sourceHeight = 1;
    Frame({cell});
    EXPECT_EQ(Pixel(1, 1), blue);
    EXPECT_EQ(Pixel(3, 3), blue);

    // A box left of the view (pixels -20 to -16) turned half round a pivot
    // 11 units to its right lands on pixels 20 to 23.
    DrawCommand swung = Image(dir / "sheet.png", 0, 5, 2);
    swung.rotation = 180.0f;
    swung.pivotX = 11.0f;
    swung.pivotY = 1.0f;
    Frame({swung});
    EXPECT_EQ(Pixel(21, 1), blue);
    EXPECT_EQ(Pixel(23, 1), red);
    swung.rotation = 0.0f;
    Frame({swung});
    EXPECT_EQ(Pixel(21, 1), backgroundPixel);
}

} // namespace
} // namespace Marrowvane
