// The "draw" extension's lines: FILL and IMAGE read into draw commands, and
// RECT and SPRITE taking their place among them once "draw" is agreed.
#include "platform/Window.h"
#include "render/Renderer.h"
#include "script/FrameAssembler.h"
#include "script/ScriptProtocol.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

constexpr ExtensionSet kDraw{ProtocolExtension::Draw};

TEST(DrawLineTest, FillAndImageLinesReadTheirFields)
{
    const ScriptRecord fill = DecodeScriptLine("FILL|-3|1|1.5|2|30|40|255|0|300|128", kDraw);
    ASSERT_TRUE(std::holds_alternative<FillRecord>(fill));
    const DrawCommand& f = std::get<FillRecord>(fill).draw;
    EXPECT_EQ(f.layer, -3);
    EXPECT_EQ(f.space, DrawSpace::Screen);
    EXPECT_EQ(f.kind, DrawKind::Fill);
    EXPECT_EQ(f.x, 1.5f);
    EXPECT_EQ(f.height, 40.0f);
    EXPECT_EQ(f.color, 0x80FF002Cu); // colours keep their low 8 bits

    const ScriptRecord image = DecodeScriptLine(
        "IMAGE|2|0|10|20|32|48|255|128|0|64|9|8|7|16|0|16|32|45.5|16|24|3|sheets/a|b.png", kDraw);
    ASSERT_TRUE(std::holds_alternative<ImageRecord>(image));
    const ImageRecord& i = std::get<ImageRecord>(image);
    EXPECT_EQ(i.texture, "sheets/a|b.png"); // the rest of the line
    EXPECT_EQ(i.draw.kind, DrawKind::Image);
    EXPECT_EQ(i.draw.layer, 2);
    EXPECT_EQ(i.draw.space, DrawSpace::World);
    EXPECT_EQ(i.draw.color, 0x40FF8000u);
    EXPECT_EQ(i.draw.fallback, (Color3{9, 8, 7}));
    EXPECT_EQ(i.draw.sourceX, 16);
    EXPECT_EQ(i.draw.sourceWidth, 16);
    EXPECT_EQ(i.draw.sourceHeight, 32);
    EXPECT_EQ(i.draw.rotation, 45.5f);
    EXPECT_EQ(i.draw.pivotX, 16.0f);
    EXPECT_EQ(i.draw.pivotY, 24.0f);
    EXPECT_TRUE(i.draw.flipX);
    EXPECT_TRUE(i.draw.flipY);
}

TEST(DrawLineTest, MalformedOrUnagreedLinesAreNotDraws)
{
    const char* const dropped[] = {
        "FILL|0|0|1|2|3|4|1|2|3",                                 // no alpha
        "FILL|0|0|1|2|3|4|1|2|3|4|5",                             // one too many
        "FILL|0|2|1|2|3|4|1|2|3|4",                               // no such space
        "FILL|x|0|1|2|3|4|1|2|3|4",                               // layer not a number
        "FILL|99999999999|0|1|2|3|4|1|2|3|4",                     // layer out of range
        "IMAGE|0|0|1|2|3|4|1|2|3|4|0|0|0|0|0|0|0|0|0|0|0|",       // no path
        "IMAGE|0|0|1|2|3|4|1|2|3|4|0|0|0|0|0|-1|0|0|0|0|0|a.png", // negative source width
        "IMAGE|0|0|1|2|3|4|1|2|3|4|0|0|0|0|0|0|0|0|0|0|4|a.png",  // flips past 3
        "IMAGE|0|0|1|2|3|4|1|2|3|4|0|0|0|0|0|0|0|z|0|0|0|a.png",  // rotation not a number
    };
    for (const char* line : dropped)
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::holds_alternative<DroppedRecord>(DecodeScriptLine(line, kDraw)));
    }
    // Without the extension they are lines no rule takes, as before it existed.
    EXPECT_TRUE(std::holds_alternative<OtherRecord>(DecodeScriptLine("FILL|0|0|1|2|3|4|1|2|3|4")));
    EXPECT_TRUE(std::holds_alternative<OtherRecord>(
        DecodeScriptLine("IMAGE|0|0|1|2|3|4|1|2|3|4|0|0|0|0|0|0|0|0|0|0|0|a.png")));
}

TEST(DrawLineTest, OnceAgreedEveryDrawKeepsItsPlace)
{
    Testing::TemporaryDirectory temporary;
    FrameAssembler frame;
    frame.SetSupportedExtensions(kDraw);
    frame.SetProjectDirectory(temporary.Path());
    frame.HandleLine("EXTENSIONS|draw");
    frame.HandleLine("READY");
    ASSERT_EQ(frame.GetAgreedExtensions(), kDraw);

    frame.HandleLine("SPRITE|1|2|3|4|5|6|7|b.png|true|false");
    frame.HandleLine("FILL|1|1|0|0|8|8|1|2|3|4");
    frame.HandleLine("RECT|9|9|2|2|10|20|30");
    frame.HandleLine("IMAGE|-1|0|0|0|8|8|255|255|255|255|0|0|0|0|0|0|0|0|0|0|0|a.png");
    frame.HandleLine("DEBUG_RECT|0|0|1|1|0|255|0");
    const FrameSnapshot& snapshot = frame.GetSnapshot();
    EXPECT_TRUE(snapshot.rects.empty());
    EXPECT_TRUE(snapshot.sprites.empty());
    EXPECT_EQ(snapshot.debugRects.size(), 1u);
    ASSERT_EQ(snapshot.draws.size(), 4u);

    const DrawCommand& sprite = snapshot.draws[0];
    EXPECT_EQ(sprite.kind, DrawKind::Image);
    EXPECT_EQ(sprite.layer, 0);
    EXPECT_EQ(sprite.color, 0xFFFFFFFFu);
    EXPECT_EQ(sprite.fallback, (Color3{5, 6, 7}));
    EXPECT_EQ(sprite.texturePath, temporary.Path() / "b.png");
    EXPECT_TRUE(sprite.flipX);
    EXPECT_FALSE(sprite.flipY);
    EXPECT_EQ(snapshot.draws[1].layer, 1);
    const DrawCommand& rect = snapshot.draws[2];
    EXPECT_EQ(rect.kind, DrawKind::Fill);
    EXPECT_EQ(rect.space, DrawSpace::World);
    EXPECT_EQ(rect.color, 0xFF0A141Eu);
    EXPECT_EQ(snapshot.draws[3].texturePath, temporary.Path() / "a.png");

    frame.ClearFrame();
    EXPECT_TRUE(frame.GetSnapshot().draws.empty());
}

TEST(DrawLineTest, AnAnnouncementAfterReadyChangesNothing)
{
    FrameAssembler frame;
    frame.SetSupportedExtensions(kDraw);
    frame.HandleLine("READY");
    frame.HandleLine("EXTENSIONS|draw");
    frame.HandleLine("READY");
    EXPECT_TRUE(frame.GetAgreedExtensions().Empty());
    frame.HandleLine("RECT|0|0|1|1|1|1|1");
    EXPECT_EQ(frame.GetSnapshot().rects.size(), 1u);
}

// The pixels of one frame of lines with "draw" agreed, drawn as the engine
// draws a frame, in the bench scene's folder (its ball has soft alpha edges).
std::vector<std::uint32_t> DrawnFrame(Renderer& renderer, const std::vector<std::string>& lines)
{
    FrameAssembler frame;
    frame.SetSupportedExtensions(kDraw);
    frame.SetProjectDirectory(std::filesystem::path(MARROWVANE_SOURCE_DIR) / "engine/csharp/BenchGame");
    frame.HandleLine("EXTENSIONS|draw");
    frame.HandleLine("READY");
    for (const std::string& line : lines)
    {
        frame.HandleLine(line);
    }
    const FrameSnapshot& snapshot = frame.GetSnapshot();
    EXPECT_TRUE(snapshot.rects.empty() && snapshot.sprites.empty());
    renderer.BeginFrame(Color3{10, 20, 30});
    renderer.SetCamera(snapshot.camera);
    renderer.DrawCommands(snapshot.draws);
    const Surface& surface = renderer.GetBackBuffer();
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < surface.height; ++y)
    {
        pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.width);
    }
    return pixels;
}

// What the C# script host relies on to write the shorter lines: with "draw"
// agreed, a SPRITE draws the pixels of its IMAGE (layer 0, world space, white
// opaque tint, whole image, no turn, no flip; the pivot the host writes, half
// the box) and a RECT those of its opaque FILL on layer 0, in the same place
// among the other draws, through a camera that moves and zooms.
TEST(DrawLineTest, SpriteAndRectLinesDrawThePixelsOfTheirImageAndFillLines)
{
    struct Box
    {
        std::string x, y, w, h;
    };
    const std::vector<Box> boxes = {
        {"0", "0", "32", "32"},           {"3.25", "-1.5", "32", "32"},   {"20.7", "11.3", "17.5", "9.25"},
        {"-6.125", "25.875", "48", "24"}, {"41.0625", "30.5", "8", "40"}, {"12.4", "6.6", "0.5", "33"},
    };
    const std::vector<std::string> cameras = {"CAMERA|0|0|1|64|48", "CAMERA|-3.25|2.5|1.75|64|48",
                                              "CAMERA|10.6|-4.3|0.6|64|48"};
    Window::RequestHeadless();
    Window window;
    ASSERT_TRUE(window.Create(64, 48, "Draw line tests"));
    for (const bool pixelPerfect : {true, false})
    {
        for (const std::string& camera : cameras)
        {
            SCOPED_TRACE(camera + (pixelPerfect ? " pixel-perfect" : ""));
            std::vector<std::string> shortLines = {camera};
            std::vector<std::string> longLines = {camera};
            for (std::size_t i = 0; i < boxes.size(); ++i)
            {
                const Box& b = boxes[i];
                const std::string box = b.x + "|" + b.y + "|" + b.w + "|" + b.h;
                const std::string pivot =
                    std::to_string(std::stof(b.w) / 2) + "|" + std::to_string(std::stof(b.h) / 2);
                // A texture that loads, and every third one that does not (its fallback box).
                const std::string texture = i % 3 == 2 ? "assets/none.png" : "assets/ball.png";
                const std::string fallback = std::to_string(40 * i) + "|200|" + std::to_string(255 - 30 * i);
                shortLines.push_back("SPRITE|" + box + "|" + fallback + "|" + texture);
                longLines.push_back("IMAGE|0|0|" + box + "|255|255|255|255|" + fallback + "|0|0|0|0|0|" +
                                    pivot + "|0|" + texture);
                const std::string color = std::to_string(250 - 40 * i) + "|" + std::to_string(30 * i) + "|90";
                shortLines.push_back("RECT|" + b.y + "|" + b.x + "|" + b.h + "|" + b.w + "|" + color);
                longLines.push_back("FILL|0|0|" + b.y + "|" + b.x + "|" + b.h + "|" + b.w + "|" + color +
                                    "|255");
                // Lines both frames share, which the shorter ones must keep their order among.
                const std::string shared =
                    i % 2 == 0
                        ? "FILL|0|0|" + box + "|0|0|255|100"
                        : "IMAGE|0|1|" + box + "|255|255|255|160|0|0|0|0|0|0|0|0|0|0|1|assets/ball.png";
                shortLines.push_back(shared);
                longLines.push_back(shared);
            }
            Renderer renderer;
            renderer.Initialize(window);
            renderer.SetPixelPerfect(pixelPerfect);
            renderer.SetDrawThreads(1);
            testing::internal::CaptureStdout(); // the missing texture's warnings
            const std::vector<std::uint32_t> expected = DrawnFrame(renderer, longLines);
            const std::vector<std::uint32_t> actual = DrawnFrame(renderer, shortLines);
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(actual.size(), 64u * 48u);
            EXPECT_TRUE(actual == expected);
            // The frame shows what was drawn: the ball's soft edge, fallbacks and fills.
            std::vector<std::uint32_t> colors(actual);
            std::sort(colors.begin(), colors.end());
            EXPECT_GT(std::unique(colors.begin(), colors.end()) - colors.begin(), 20);
        }
    }
}

} // namespace
} // namespace Marrowvane
