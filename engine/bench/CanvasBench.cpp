// The canvas at 1280x720 beside two peers on the same scenes, in one run:
// SDL2's own software renderer (SDL_CreateSoftwareRenderer on a surface) and
// pixman, the rasteriser under cairo and the X servers. Scenes: a clear;
// 10,000 filled 16x16 rects; 10,000 debug outlines of 32x32 (the canvas's
// 2-pixel rule; the peers fill the same four bands). A memset of the frame is
// the floor for the clear. Beside them, the same 16x16 rects blended with
// alpha between 32 and 223 (pixman: an OVER fill of its boxes). The last
// entry prints every figure and the ratios.

#include "BenchFigures.h"
#include "image/Surface.h"
#include "render/Canvas.h"
#include "render/Renderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// Frame size shared by every contender; the pixel buffers, the SDL surface and the pixman image
// are all this size.
constexpr int frameWidth = 1280;
constexpr int frameHeight = 720;
// Each scene holds this many rects, and every contender draws all of them in one iteration.
constexpr int rectCount = 10000;
constexpr int fillSide = 16;
constexpr int outlineSide = 32;

// One rect of a scene: its top-left corner, which may lie outside the frame, and its opaque
// colour.
struct Placed
{
    int x;
    int y;
    Color3 color;
};

// The same scattered rects for every contender; some cross the frame's edges.
const std::vector<Placed>& Scene(int side)
{
    // One scene per side length, built on first use and kept, so the fill scenes (16) and the
    // outline scenes (32) are each generated once. References into the map stay valid as other
    // sides are added.
    static std::map<int, std::vector<Placed>> scenes;
    auto& scene = scenes[side];
    if (scene.empty())
    {
        // A fixed seed, so every contender and every run draws the same rects in the same order.
        std::uint32_t seed = 12345;
        const auto next = [&seed]()
        {
            // A linear congruential step that wraps modulo 2^32 through unsigned overflow. The
            // shift drops the low 8 bits, whose period is short in a power-of-two generator.
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < rectCount; ++i)
        {
            // Corners range over -side/2 to frameWidth + side/2 - 1. For side 16 that is -8 to
            // 1287, so some rects hang off the left edge and some start wholly past the right one.
            const int x = static_cast<int>(next() % (frameWidth + side)) - side / 2;
            const int y = static_cast<int>(next() % (frameHeight + side)) - side / 2;
            // One draw supplies all three channels: its low byte is red, the next green, the third
            // blue.
            const std::uint32_t rgb = next();
            scene.push_back({x, y,
                             Color3{static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                                    static_cast<std::uint8_t>(rgb >> 16)}});
        }
    }
    return scene;
}

// Owns the pixels and a Surface over them, with a row pitch of frameWidth*4 bytes. pixels is
// declared first so it is built before surface takes its data().
struct Frame
{
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t{frameWidth} * frameHeight);
    Surface surface{frameWidth, frameHeight, frameWidth * 4, pixels.data()};
};

using Bench::Figures;
using Bench::Measure;

// The four bands of an outline: the canvas's rule written out as fills.
struct Bands
{
    // Four bands as parallel arrays: index 0 is the top band, 1 the bottom, 2 the left and 3 the
    // right, each given as x, y, width and height.
    int x[4], y[4], w[4], h[4];
};

// For left=0, top=0, right=32, bottom=32 this gives width 33, innerTop 1 and innerBottom 30. The
// bands are top (-1,-1,33x2), bottom (-1,30,33x2), left (-1,1,2x29) and right (30,1,2x29): a
// 2-pixel ring covering x and y from -1 to 31.
Bands OutlineBands(int left, int top, int right, int bottom)
{
    const int outerLeft = left - 1, outerTop = top - 1;
    const int innerTop = top + 1, innerBottom = bottom - 2;
    const int width = right - outerLeft;
    return Bands{{outerLeft, outerLeft, outerLeft, right - 2},
                 {outerTop, innerBottom, innerTop, innerTop},
                 {width, width, 2, 2},
                 {2, 2, innerBottom - innerTop, innerBottom - innerTop}};
}

// ---- memset: the floor for a clear
void BM_Clear_Memset(benchmark::State& state)
{
    Frame frame;
    int value = 0;
    // The byte written changes each iteration, and memset counts bytes, hence size*4.
    Measure(state, "clear/memset",
            [&] { std::memset(frame.pixels.data(), ++value & 0xFF, frame.pixels.size() * 4); });
}

// ---- the canvas
void BM_Clear_Canvas(benchmark::State& state)
{
    Frame frame;
    Canvas canvas(frame.surface);
    std::uint32_t value = 0;
    Measure(state, "clear/canvas",
            [&] {
                // The uint8_t cast wraps the counter, so the blue channel cycles through 0 to 255
                // and each clear writes a different value.
                canvas.Clear(PackPixel(Color3{20, 30, static_cast<std::uint8_t>(++value)}));
            });
}

void BM_Fill_Canvas(benchmark::State& state)
{
    Frame frame;
    Canvas canvas(frame.surface);
    const auto& scene = Scene(fillSide);
    Measure(state, "fill/canvas",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    // The canvas takes the rect by its edges, with right and bottom at corner plus
                    // side.
                    canvas.FillRect({rect.x, rect.y, rect.x + fillSide, rect.y + fillSide},
                                    PackPixel(rect.color));
                }
            });
}

void BM_Outline_Canvas(benchmark::State& state)
{
    Frame frame;
    Canvas canvas(frame.surface);
    const auto& scene = Scene(outlineSide);
    Measure(state, "outline/canvas",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    canvas.OutlineRect({rect.x, rect.y, rect.x + outlineSide, rect.y + outlineSide},
                                       PackPixel(rect.color));
                }
            });
}

// Alpha for the blended fills: never 0 or 255, so every pixel blends.
std::uint8_t FillAlpha(std::size_t index)
{
    // (index*53) % 192 lies in 0 to 191, so alpha spans 32 to 223. For example, i=3 gives
    // 159+32=191, and i=4 gives 212%192=20, so 52.
    return static_cast<std::uint8_t>(32 + (index * 53) % 192);
}

void BM_Fill_CanvasBlended(benchmark::State& state)
{
    Frame frame;
    Canvas canvas(frame.surface);
    const auto& scene = Scene(fillSide);
    Measure(state, "fill-blended/canvas",
            [&]
            {
                for (std::size_t i = 0; i < scene.size(); ++i)
                {
                    const Placed& rect = scene[i];
                    // The alpha is packed into the pixel beside the colour; opaque fills call
                    // PackPixel without it.
                    canvas.BlendRect({rect.x, rect.y, rect.x + fillSide, rect.y + fillSide},
                                     PackPixel(rect.color, FillAlpha(i)));
                }
            });
}

// ---- SDL2's software renderer on a surface of the same size
struct SdlTarget
{
    // A 32-bit RGB888 surface, the same size as the frame; the call returns null on failure.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32, SDL_PIXELFORMAT_RGB888);
    // No renderer is created when the surface failed, so a null renderer stands for either
    // failure.
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // The renderer is destroyed before the surface it draws into; either may be null.
    ~SdlTarget()
    {
        if (renderer != nullptr)
        {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr)
        {
            SDL_FreeSurface(surface);
        }
    }
};

void BM_Clear_SdlRenderer(benchmark::State& state)
{
    SdlTarget target;
    if (target.renderer == nullptr)
    {
        // SDL_GetError carries the reason the surface or the renderer could not be made.
        state.SkipWithError(SDL_GetError());
        return;
    }
    Uint8 value = 0;
    Measure(state, "clear/sdl",
            [&]
            {
                SDL_SetRenderDrawColor(target.renderer, 20, 30, ++value, 255);
                SDL_RenderClear(target.renderer);
                // Forces any queued commands to run inside the timed body, so their cost is
                // charged to this iteration.
                SDL_RenderFlush(target.renderer);
            });
}

void BM_Fill_SdlRenderer(benchmark::State& state)
{
    SdlTarget target;
    if (target.renderer == nullptr)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto& scene = Scene(fillSide);
    Measure(state, "fill/sdl",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    SDL_SetRenderDrawColor(target.renderer, rect.color.r, rect.color.g, rect.color.b, 255);
                    // SDL_Rect takes x, y, width and height, not edges as the canvas does.
                    const SDL_Rect box{rect.x, rect.y, fillSide, fillSide};
                    SDL_RenderFillRect(target.renderer, &box);
                }
                SDL_RenderFlush(target.renderer);
            });
}

void BM_Outline_SdlRenderer(benchmark::State& state)
{
    SdlTarget target;
    if (target.renderer == nullptr)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto& scene = Scene(outlineSide);
    Measure(state, "outline/sdl",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    SDL_SetRenderDrawColor(target.renderer, rect.color.r, rect.color.g, rect.color.b, 255);
                    const Bands bands =
                        OutlineBands(rect.x, rect.y, rect.x + outlineSide, rect.y + outlineSide);
                    SDL_Rect boxes[4];
                    for (int i = 0; i < 4; ++i)
                    {
                        boxes[i] = SDL_Rect{bands.x[i], bands.y[i], bands.w[i], bands.h[i]};
                    }
                    // All four bands go in one call, as pixman's image path takes its boxes.
                    SDL_RenderFillRects(target.renderer, boxes, 4);
                }
                SDL_RenderFlush(target.renderer);
            });
}

// The same 2-pixel outline as two nested 1-pixel SDL outlines: the outer ring
// through left-1, top-1, right-1, bottom-1 and the inner one a pixel inside.
// SDL draws these as lines; whichever of the two ways is faster is its figure.
void BM_Outline_SdlRendererDrawRect(benchmark::State& state)
{
    SdlTarget target;
    if (target.renderer == nullptr)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto& scene = Scene(outlineSide);
    Measure(state, "outline/sdl-drawrect",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    SDL_SetRenderDrawColor(target.renderer, rect.color.r, rect.color.g, rect.color.b, 255);
                    // The outer ring starts at corner-1 with side 33, covering corner-1 to
                    // corner+31. The inner ring starts at the corner with side 31, covering corner
                    // to corner+30. Together they cover the same pixels as OutlineBands.
                    const SDL_Rect rings[2] = {{rect.x - 1, rect.y - 1, outlineSide + 1, outlineSide + 1},
                                               {rect.x, rect.y, outlineSide - 1, outlineSide - 1}};
                    SDL_RenderDrawRects(target.renderer, rings, 2);
                }
                SDL_RenderFlush(target.renderer);
            });
}

// ---- pixman
struct PixmanTarget
{
    // The frame is declared before image, so its buffer exists when pixman wraps it.
    Frame frame;
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_x8r8g8b8, frameWidth, frameHeight,
                                                     frame.pixels.data(), frameWidth * 4);
    ~PixmanTarget() { pixman_image_unref(image); }
};

// pixman's solid fills do not clip to the image; boxes are clipped first, as
// the canvas does inside its fill.
bool ClipToFrame(pixman_box32_t& box)
{
    // Clips in place. A box from x 1285 to 1301 becomes 1285 to 1280, and the test below rejects
    // it.
    box.x1 = std::max(box.x1, 0);
    box.y1 = std::max(box.y1, 0);
    box.x2 = std::min(box.x2, frameWidth);
    box.y2 = std::min(box.y2, frameHeight);
    return box.x1 < box.x2 && box.y1 < box.y2;
}

pixman_color_t PixmanColor(Color3 color)
{
    // Multiplying by 257 maps 0..255 onto 0..65535 (255*257 = 65535); the alpha is fully opaque.
    return pixman_color_t{static_cast<std::uint16_t>(color.r * 257),
                          static_cast<std::uint16_t>(color.g * 257),
                          static_cast<std::uint16_t>(color.b * 257), 0xFFFF};
}

void BM_Clear_Pixman(benchmark::State& state)
{
    PixmanTarget target;
    std::uint8_t value = 0;
    Measure(state, "clear/pixman",
            [&]
            {
                // pixman_fill takes the stride in 32-bit words (frameWidth), then the bits per
                // pixel, then x, y, width and height.
                pixman_fill(target.frame.pixels.data(), frameWidth, 32, 0, 0, frameWidth, frameHeight,
                            PackPixel(Color3{20, 30, ++value}));
            });
}

// pixman's lowest-level solid fill (pixman_fill, straight into the bits), its
// fastest way to fill a box; the image-level pixman_image_fill_boxes is
// measured beside it.
void PixmanFillBox(PixmanTarget& target, pixman_box32_t box, std::uint32_t pixel)
{
    if (ClipToFrame(box))
    {
        // Width and height come from the clipped box, so the fill never writes outside the frame's
        // rows.
        pixman_fill(target.frame.pixels.data(), frameWidth, 32, box.x1, box.y1, box.x2 - box.x1,
                    box.y2 - box.y1, pixel);
    }
}

void BM_Fill_Pixman(benchmark::State& state)
{
    PixmanTarget target;
    const auto& scene = Scene(fillSide);
    Measure(state, "fill/pixman",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    PixmanFillBox(target, {rect.x, rect.y, rect.x + fillSide, rect.y + fillSide},
                                  PackPixel(rect.color));
                }
            });
}

void BM_Fill_PixmanImage(benchmark::State& state)
{
    PixmanTarget target;
    const auto& scene = Scene(fillSide);
    Measure(state, "fill/pixman-image",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    const pixman_color_t color = PixmanColor(rect.color);
                    pixman_box32_t box{rect.x, rect.y, rect.x + fillSide, rect.y + fillSide};
                    if (ClipToFrame(box))
                    {
                        // SRC replaces the pixels, as the opaque canvas fill does.
                        pixman_image_fill_boxes(PIXMAN_OP_SRC, target.image, &color, 1, &box);
                    }
                }
            });
}

void BM_Fill_PixmanBlended(benchmark::State& state)
{
    PixmanTarget target;
    const auto& scene = Scene(fillSide);
    Measure(state, "fill-blended/pixman",
            [&]
            {
                for (std::size_t i = 0; i < scene.size(); ++i)
                {
                    const Placed& rect = scene[i];
                    // pixman's colours are premultiplied.
                    const std::uint32_t alpha = FillAlpha(i);
                    // Premultiplies each channel and widens it to 16 bits. For value 200 and alpha
                    // 52: 200*52*257/255 = 10481. The product stays within 32 bits, since
                    // 255*223*257 is about 14.6 million.
                    const auto channel = [&](std::uint8_t value)
                    { return static_cast<std::uint16_t>(value * alpha * 257 / 255); };
                    const pixman_color_t color{channel(rect.color.r), channel(rect.color.g),
                                               channel(rect.color.b),
                                               static_cast<std::uint16_t>(alpha * 257)};
                    pixman_box32_t box{rect.x, rect.y, rect.x + fillSide, rect.y + fillSide};
                    if (ClipToFrame(box))
                    {
                        // OVER blends the premultiplied colour onto the frame.
                        pixman_image_fill_boxes(PIXMAN_OP_OVER, target.image, &color, 1, &box);
                    }
                }
            });
}

void BM_Outline_Pixman(benchmark::State& state)
{
    PixmanTarget target;
    const auto& scene = Scene(outlineSide);
    Measure(
        state, "outline/pixman",
        [&]
        {
            for (const Placed& rect : scene)
            {
                // Each band becomes a box with x2 = x + w and y2 = y + h; PixmanFillBox clips it
                // and skips it if nothing is left.
                const Bands bands = OutlineBands(rect.x, rect.y, rect.x + outlineSide, rect.y + outlineSide);
                for (int i = 0; i < 4; ++i)
                {
                    PixmanFillBox(target,
                                  {bands.x[i], bands.y[i], bands.x[i] + bands.w[i], bands.y[i] + bands.h[i]},
                                  PackPixel(rect.color));
                }
            }
        });
}

void BM_Outline_PixmanImage(benchmark::State& state)
{
    PixmanTarget target;
    const auto& scene = Scene(outlineSide);
    Measure(state, "outline/pixman-image",
            [&]
            {
                for (const Placed& rect : scene)
                {
                    const pixman_color_t color = PixmanColor(rect.color);
                    const Bands bands =
                        OutlineBands(rect.x, rect.y, rect.x + outlineSide, rect.y + outlineSide);
                    pixman_box32_t boxes[4];
                    int count = 0;
                    for (int i = 0; i < 4; ++i)
                    {
                        boxes[count] = pixman_box32_t{bands.x[i], bands.y[i], bands.x[i] + bands.w[i],
                                                      bands.y[i] + bands.h[i]};
                        // count advances only when the clipped box is non-empty, so a rejected box
                        // is overwritten by the next band and boxes[0..count) holds only boxes
                        // that survived.
                        count += ClipToFrame(boxes[count]) ? 1 : 0;
                    }
                    // Rects whose four bands all fall outside the frame make no call.
                    if (count > 0)
                    {
                        pixman_image_fill_boxes(PIXMAN_OP_SRC, target.image, &color, count, boxes);
                    }
                }
            });
}

// ---- the whole renderer path: culling, projection, truncation, the canvas
void BM_Fill_RendererDrawRects(benchmark::State& state)
{
    Frame frame;
    Canvas canvas(frame.surface);
    std::vector<RectCommand> rects;
    for (const Placed& rect : Scene(fillSide))
    {
        // The 0.25 offset gives the projected x a fractional part, so PixelRectFromEdges has to
        // turn fractional edges into whole pixels; widths and heights stay whole.
        rects.push_back({static_cast<float>(rect.x) + 0.25f, static_cast<float>(rect.y), float{fillSide},
                         float{fillSide}, rect.color});
    }
    // A Renderer without a window draws into no surface, so the projection
    // and culling are timed here on their own and the fills beside them.
    Renderer renderer;
    Measure(state, "fill/renderer-projection",
            [&]
            {
                for (const RectCommand& rect : rects)
                {
                    // Culled rects skip both the projection and the fill.
                    if (renderer.IsVisible(rect.x, rect.y, rect.width, rect.height))
                    {
                        const float sx = renderer.WorldToScreenX(rect.x);
                        const float sy = renderer.WorldToScreenY(rect.y);
                        // A rect whose edges round to no pixels yields an empty result and is not
                        // filled.
                        if (const auto box = PixelRectFromEdges(sx, sy, sx + rect.width, sy + rect.height))
                        {
                            canvas.FillRect(*box, PackPixel(rect.color));
                        }
                    }
                }
            });
}

// Figures are stored in seconds per iteration; -1 marks a figure that was never recorded, as when
// its benchmark was skipped.
double Milliseconds(const std::string& name)
{
    const auto found = Figures().find(name);
    return found == Figures().end() ? -1.0 : found->second * 1000.0;
}

// Prints one scene's three contenders. Each ratio prints as 0 when its divisor is not positive,
// which covers a missing figure (-1).
void PrintFigure(const char* label, const std::string& canvas, const std::string& pixman,
                 const std::string& sdl)
{
    const double ours = Milliseconds(canvas);
    const double pix = Milliseconds(pixman);
    const double sd = Milliseconds(sdl);
    std::printf("  %-24s canvas %8.4f ms | pixman %8.4f ms (canvas/pixman %.2f) | SDL renderer %8.4f ms "
                "(canvas/SDL %.3f, %.1fx faster)\n",
                label, ours, pix, pix > 0 ? ours / pix : 0.0, sd, sd > 0 ? ours / sd : 0.0,
                ours > 0 ? sd / ours : 0.0);
}

// Has no work of its own: the empty loop satisfies the framework. It reads the figures the entries
// before it stored, so it must run after them.
void BM_Summary(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    std::printf("\nCanvas at %dx%d, %d rects per scene:\n", frameWidth, frameHeight, rectCount);
    const double memset = Milliseconds("clear/memset");
    const double clear = Milliseconds("clear/canvas");
    std::printf("  %-24s memset %8.4f ms | canvas %8.4f ms (canvas/memset %.2f, target <= 2)\n", "clear",
                memset, clear, memset > 0 ? clear / memset : 0.0);
    PrintFigure("clear", "clear/canvas", "clear/pixman", "clear/sdl");
    PrintFigure("fill 16x16", "fill/canvas", "fill/pixman", "fill/sdl");
    // The line-drawn SDL outline is chosen only when it was measured and took less time than the
    // four bands.
    const bool linesFaster = Milliseconds("outline/sdl-drawrect") > 0 &&
                             Milliseconds("outline/sdl-drawrect") < Milliseconds("outline/sdl");
    std::printf(
        "  (SDL outlines: four filled bands %.4f ms, two nested 1-pixel rects %.4f ms; the faster is used)\n",
        Milliseconds("outline/sdl"), Milliseconds("outline/sdl-drawrect"));
    PrintFigure("outline 32x32", "outline/canvas", "outline/pixman",
                linesFaster ? "outline/sdl-drawrect" : "outline/sdl");
    std::printf(
        "  (pixman: pixman_fill per box; through pixman_image_fill_boxes: fills %.4f ms, outlines %.4f ms)\n",
        Milliseconds("fill/pixman-image"), Milliseconds("outline/pixman-image"));
    const double blended = Milliseconds("fill-blended/canvas");
    const double blendedPixman = Milliseconds("fill-blended/pixman");
    std::printf(
        "  %-24s canvas %8.4f ms | pixman %8.4f ms (canvas/pixman %.2f; pixman_image_fill_boxes, OVER)\n",
        "fill 16x16 alpha", blended, blendedPixman, blendedPixman > 0 ? blended / blendedPixman : 0.0);
    std::printf("  %-24s %8.4f ms (DrawRect's culling and projection with the fills)\n",
                "fill 16x16 via Renderer", Milliseconds("fill/renderer-projection"));
    std::printf("Targets: canvas/pixman <= 1.0, canvas/SDL <= 0.4 (2.5x faster).\n\n");
    // Flushed so these lines are written out before the framework's own output.
    std::fflush(stdout);
}

// The benchmarks run in registration order by default, so every figure is stored before
// BM_Summary, registered last.
BENCHMARK(BM_Clear_Memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clear_Canvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clear_Pixman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clear_SdlRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_Canvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_Pixman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_SdlRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Outline_Canvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Outline_Pixman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Outline_SdlRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_PixmanImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Outline_PixmanImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Outline_SdlRendererDrawRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_RendererDrawRects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_CanvasBlended)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill_PixmanBlended)->Unit(benchmark::kMicrosecond);
// One iteration is enough, since the summary only prints.
BENCHMARK(BM_Summary)->Iterations(1);

} // namespace
} // namespace Marrowvane
