// Text at 1280x720: 2,000 strings of 20 glyphs a frame (40,000 glyphs) in
// the built-in font at 16 pixels, through Renderer::DrawCommands (layout,
// glyph cache, drawing), beside the same 40,000 glyphs as opaque sprites of
// each glyph's own size at the same places (DrawImage, the sprite rule). Then
// the first use of a new size: the printable ASCII set rasterised into an
// empty glyph cache. The last entry prints the figures and the ratio against
// the target (text no slower than 1.5x the sprites).

#include "BenchFigures.h"
#include "platform/Window.h"
#include "render/FontLibrary.h"
#include "render/GlyphCache.h"
#include "render/ImageDrawing.h"
#include "render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Marrowvane
{
namespace
{

constexpr int frameWidth = 1280;
constexpr int frameHeight = 720;
constexpr int stringCount = 2000;
constexpr const char* kLine = "Score: 0123456789 AV"; // 20 glyphs

struct TextScene
{
    Window window;
    Renderer renderer;
    std::vector<DrawCommand> draws;
    bool ready = false;

    TextScene()
    {
        Window::RequestHeadless();
        ready = window.Create(frameWidth, frameHeight, "Text benchmark");
        renderer.Initialize(window);
        renderer.BeginFrame(Color3{32, 64, 96});
        ready = ready && renderer.GetBackBuffer().width == frameWidth;
        // 40 rows of 50 strings, overlapping, some crossing the right edge.
        for (int i = 0; i < stringCount; ++i)
        {
            DrawCommand draw;
            draw.kind = DrawKind::Text;
            draw.space = DrawSpace::Screen;
            draw.x = static_cast<float>((i % 50) * 27);
            draw.y = static_cast<float>((i / 50) * 18);
            draw.textSize = 16;
            draw.color = 0xFFFFFFFFu;
            draw.text = kLine;
            draws.push_back(std::move(draw));
        }
    }
};

TextScene& Scene()
{
    static TextScene scene;
    return scene;
}

void BM_Text_Renderer(benchmark::State& state)
{
    TextScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError("no offscreen window");
        return;
    }
    Bench::Measure(state, "text", [&scene] { scene.renderer.DrawCommands(scene.draws); });
}

// Every glyph of the text scene as an opaque image of its bitmap's size, at
// the same place.
void BM_Text_GlyphSizedSprites(benchmark::State& state)
{
    TextScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError("no offscreen window");
        return;
    }
    FontLibrary& fonts = scene.renderer.GetFonts();
    GlyphCache& cache = scene.renderer.GetGlyphCache();
    TextLayout layout;
    layout.LayOut(kLine, fonts.BuiltIn().Metrics(), fonts.BuiltIn().Metrics(), 16, 0, TextAlign::Left);
    std::map<std::pair<int, int>, Image> images;
    std::vector<ImageDrawParams> sprites;
    std::vector<const Image*> spriteImages;
    for (const DrawCommand& draw : scene.draws)
    {
        for (const LaidOutGlyph& glyph : layout.Glyphs())
        {
            const GlyphBitmap& bitmap = cache.Get(fonts.BuiltIn(), glyph.glyph, 16, false);
            if (!bitmap.image)
            {
                continue;
            }
            const int width = bitmap.image->GetWidth();
            const int height = bitmap.image->GetHeight();
            auto found = images.find({width, height});
            if (found == images.end())
            {
                found = images
                            .emplace(std::pair{width, height},
                                     Image(width, height,
                                           std::vector<std::uint32_t>(
                                               static_cast<std::size_t>(width * height), 0xFFFFFFFFu)))
                            .first;
            }
            ImageDrawParams params;
            params.x = draw.x + static_cast<float>(glyph.x + bitmap.left);
            params.y = draw.y + static_cast<float>(glyph.baseline - bitmap.top);
            params.width = static_cast<float>(width);
            params.height = static_cast<float>(height);
            sprites.push_back(params);
            spriteImages.push_back(&found->second);
        }
    }
    state.counters["sprites"] = static_cast<double>(sprites.size());
    const Surface& surface = scene.renderer.GetBackBuffer();
    Bench::Measure(state, "sprites",
                   [&]
                   {
                       for (std::size_t i = 0; i < sprites.size(); ++i)
                       {
                           DrawImage(surface, *spriteImages[i], sprites[i]);
                       }
                   });
}

// A new size: the 95 printable ASCII glyphs rasterised into an empty cache.
void BM_Text_NewSize(benchmark::State& state)
{
    FontLibrary fonts;
    const FontFace& face = fonts.BuiltIn();
    Bench::Measure(state, "new-size",
                   [&face]
                   {
                       GlyphCache cache;
                       for (char32_t c = 0x20; c < 0x7F; ++c)
                       {
                           benchmark::DoNotOptimize(&cache.Get(face, face.Metrics().GlyphOf(c), 24, false));
                       }
                   });
}

void BM_Text_Figures(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    auto& figures = Bench::Figures();
    if (figures.count("text") == 0 || figures.count("sprites") == 0)
    {
        return;
    }
    std::printf(
        "\n40,000 glyphs at 16 px: text %.2f ms a frame, the same glyph-sized opaque sprites %.2f ms: "
        "%.2fx (target 1.5x at most)\n",
        figures["text"] * 1e3, figures["sprites"] * 1e3, figures["text"] / figures["sprites"]);
    if (figures.count("new-size") != 0)
    {
        std::printf("First use of a new size (24 px, printable ASCII, 95 glyphs): %.2f ms\n",
                    figures["new-size"] * 1e3);
    }
}

BENCHMARK(BM_Text_Renderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_GlyphSizedSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_NewSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_Figures)->Iterations(1);

} // namespace
} // namespace Marrowvane
