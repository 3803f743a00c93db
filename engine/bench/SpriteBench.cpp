// Sprites at 1280x720 beside two peers on the same scene, in one run: SDL2's
// software renderer (SDL_RenderCopyEx, nearest scaling, alpha blending) and
// pixman (a nearest-filtered OVER composite through a scale transform, from a
// premultiplied copy of the texture). The scene: 10,000 sprites of a 32x32
// RGBA texture scaled to 48x48, a tenth of them flipped, some crossing the
// frame's edges. Two textures: a soft disc whose alpha falls from 255 at the
// centre to 0 at the rim ("varying alpha"), and a hard disc of alpha 0 or 255
// only. Beside them: the same scene through Renderer::DrawSprites (sorting,
// texture lookups, culling, projection), and the texture-cache lookup alone,
// with the heap allocations it makes. Then the image features beyond today's
// rule on the same scene of the varying-alpha disc, beside pixman doing the
// same: every sprite turned about its centre by its own angle (pixman: a
// rotating transform), tinted (pixman: a solid mask of the tint, component
// alpha), or drawn from one 32x32 cell of a 64x64 sheet (pixman: a
// translating transform). The last entry prints the figures and the ratios
// against the targets.

#include "BenchFigures.h"
#include "platform/Window.h"
#include "render/ImageDrawing.h"
#include "render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <new>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

// Counts heap allocations made through operator new, for the cache lookup's
// figure. It forwards to malloc and changes nothing else; kept out of line so
// the compiler pairs each delete with this new, not with malloc.
namespace
{
// Running count of every operator new call in the process; relaxed order is enough because it is
// only read as a total before and after a loop on the same thread.
std::atomic<std::uint64_t> allocationCount{0};
}

// Also read by the script bridge benchmark to divide allocations by lines handled.
std::uint64_t Marrowvane::Bench::AllocationCount()
{
    return allocationCount.load(std::memory_order_relaxed);
}

// Replaces the global throwing operator new, so every plain new in the program, including the
// library's default array new that calls it, raises the count before allocating.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request is turned into a one-byte malloc so that the call still returns a
    // distinct non-null block instead of the null malloc may give for zero.
    if (void* block = std::malloc(size == 0 ? 1 : size))
    {
        return block;
    }
    throw std::bad_alloc();
}

// Both the plain and the sized delete go to free, matching the malloc above; without them a delete
// could reach an allocator that never handed out the block.
[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace Marrowvane
{
namespace
{

// The frame and sprite sizes every contender shares; the summary prints them and the pixman
// transforms derive their 32/48 scale from the last two.
constexpr int frameWidth = 1280;
constexpr int frameHeight = 720;
constexpr int spriteCount = 10000;
constexpr int textureSide = 32;
constexpr int spriteSide = 48;

// One sprite of the scene: its top-left corner in whole frame pixels and its mirroring. Scene
// never sets both flips on one sprite.
struct Placement
{
    int x;
    int y;
    bool flipX;
    bool flipY;
};

// The same scattered sprites for every contender; every tenth is flipped,
// those alternately left to right and top to bottom.
const std::vector<Placement>& Scene()
{
    // Built once on first call and kept for the whole run, so every benchmark draws exactly the
    // same placements in the same order.
    static const std::vector<Placement> scene = []
    {
        std::vector<Placement> placed;
        std::uint32_t seed = 4242;
        const auto next = [&seed]()
        {
            // A linear congruential step; the low 8 bits are dropped because they repeat with
            // short periods.
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < spriteCount; ++i)
        {
            // The range is -48 to 1279, so a sprite can start up to its full width left of or
            // above the frame, partly or wholly outside it, which exercises each contender's
            // clipping.
            const int x = static_cast<int>(next() % (frameWidth + spriteSide)) - spriteSide;
            const int y = static_cast<int>(next() % (frameHeight + spriteSide)) - spriteSide;
            const bool flipped = i % 10 == 0;
            // With i a multiple of 10, i % 20 splits them: 0, 20, 40 flip left to right, 10, 30,
            // 50 top to bottom.
            placed.push_back({x, y, flipped && i % 20 == 0, flipped && i % 20 != 0});
        }
        return placed;
    }();
    return scene;
}

// Varying gives soft edges that need real blending per pixel; ZeroOrFull lets a blender skip or
// copy pixels outright.
enum class AlphaKind
{
    Varying,
    ZeroOrFull,
};

// 0xAARRGGBB, straight alpha: a disc with colours that change across it.
std::vector<std::uint32_t> TexturePixels(AlphaKind kind)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < textureSide; ++y)
    {
        for (int x = 0; x < textureSide; ++x)
        {
            // Distance is measured from pixel centres and scaled so the rim is 1.0. For x = y = 15
            // it is about 0.044, giving alpha 244; for the corner x = y = 0 it is about 1.37,
            // giving 0.
            const double dx = x + 0.5 - textureSide / 2.0;
            const double dy = y + 0.5 - textureSide / 2.0;
            const double distance = std::sqrt(dx * dx + dy * dy) / (textureSide / 2.0);
            std::uint32_t alpha = 0;
            if (kind == AlphaKind::Varying)
            {
                alpha =
                    distance >= 1.0 ? 0 : static_cast<std::uint32_t>(std::lround(255.0 * (1.0 - distance)));
            }
            else
            {
                alpha = distance < 1.0 ? 255 : 0;
            }
            // Channel ranges stay within a byte: red 40 to 226, green 60 to 215, blue 200 down to
            // 76 at x = y = 31.
            const std::uint32_t red = 40 + static_cast<std::uint32_t>(x) * 6;
            const std::uint32_t green = 60 + static_cast<std::uint32_t>(y) * 5;
            const std::uint32_t blue = 200 - static_cast<std::uint32_t>(x + y) * 2;
            pixels.push_back((alpha << 24) | (red << 16) | (green << 8) | blue);
        }
    }
    return pixels;
}

const char* KindName(AlphaKind kind)
{
    return kind == AlphaKind::Varying ? "varying" : "zero-or-full";
}

// A 1280x720 target filled with opaque 0xFF204060. pixels is declared before surface because the
// surface is built from pixels.data(), which must already exist; the stride is 1280 pixels times 4
// bytes.
struct Frame
{
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(std::size_t{frameWidth} * frameHeight, 0xFF204060u);
    Surface surface{frameWidth, frameHeight, frameWidth * 4, pixels.data()};
};

using Bench::Figures;
using Bench::Measure;
using Bench::MeasureWallTime;

// ---- the canvas's image rule
void BM_Sprites_Canvas(benchmark::State& state, AlphaKind kind)
{
    // The frame is not cleared between timed runs, so sprites keep blending over earlier ones;
    // every contender works this way on its own frame.
    Frame frame;
    const Image image(textureSide, textureSide, TexturePixels(kind));
    const auto& scene = Scene();
    // The name given to Measure is the key the summary later looks up through Milliseconds.
    Measure(state, std::string("canvas/") + KindName(kind),
            [&]
            {
                for (const Placement& sprite : scene)
                {
                    DrawImage(frame.surface, image, static_cast<float>(sprite.x),
                              static_cast<float>(sprite.y), spriteSide, spriteSide, sprite.flipX,
                              sprite.flipY);
                }
            });
}

// ---- the image features beyond today's rule
constexpr std::uint32_t spriteTint = 0xC0FFA040u; // three quarters opaque, orange
// Two cells across and two down, so a sheet is 64x64.
constexpr int sheetSide = 2 * textureSide;        // a 2x2 sheet of cells

// Angles off the quarter turns, different for every sprite.
double SpriteAngle(std::size_t index)
{
    // Steps of 37 degrees wrap through the circle, and the added half degree keeps every angle off
    // a multiple of 90: sprite 0 turns 0.5, sprite 1 37.5, sprite 10 10.5.
    return static_cast<double>((index * 37) % 360) + 0.5;
}

// Sets only position and size; each feature benchmark adds its one feature on top, so the plain
// rule and the feature differ in that field alone.
ImageDrawParams SpriteParams(const Placement& sprite)
{
    ImageDrawParams params;
    params.x = static_cast<float>(sprite.x);
    params.y = static_cast<float>(sprite.y);
    params.width = spriteSide;
    params.height = spriteSide;
    return params;
}

// The varying disc four times over, each cell a little darker.
std::vector<std::uint32_t> SheetPixels()
{
    const std::vector<std::uint32_t> cell = TexturePixels(AlphaKind::Varying);
    std::vector<std::uint32_t> sheet(std::size_t{sheetSide} * sheetSide);
    for (int y = 0; y < sheetSide; ++y)
    {
        for (int x = 0; x < sheetSide; ++x)
        {
            // Cell index 0 to 3 in reading order, each step darkening every colour channel by 10.
            const int shade = (y / textureSide) * 2 + x / textureSide;
            // The subtraction cannot borrow across channels: the smallest channel value in a cell
            // is blue's 76, and the largest shade takes off 30, leaving 46.
            sheet[static_cast<std::size_t>(y * sheetSide + x)] =
                cell[static_cast<std::size_t>((y % textureSide) * textureSide + x % textureSide)] -
                static_cast<std::uint32_t>(shade * 0x000A0A0A);
        }
    }
    return sheet;
}

void BM_Sprites_CanvasRotated(benchmark::State& state)
{
    Frame frame;
    const Image image(textureSide, textureSide, TexturePixels(AlphaKind::Varying));
    const auto& scene = Scene();
    Measure(state, "canvas/rotated",
            [&]
            {
                for (std::size_t i = 0; i < scene.size(); ++i)
                {
                    ImageDrawParams params = SpriteParams(scene[i]);
                    // The pivot is the centre of the 48x48 box, so each sprite turns in place as
                    // the pixman transform below also does.
                    params.rotation = static_cast<float>(SpriteAngle(i));
                    params.pivotX = params.x + spriteSide / 2.0f;
                    params.pivotY = params.y + spriteSide / 2.0f;
                    DrawImage(frame.surface, image, params);
                }
            });
}

void BM_Sprites_CanvasTinted(benchmark::State& state)
{
    Frame frame;
    const Image image(textureSide, textureSide, TexturePixels(AlphaKind::Varying));
    const auto& scene = Scene();
    Measure(state, "canvas/tinted",
            [&]
            {
                for (const Placement& sprite : scene)
                {
                    ImageDrawParams params = SpriteParams(sprite);
                    params.flipX = sprite.flipX;
                    params.flipY = sprite.flipY;
                    params.tint = spriteTint;
                    DrawImage(frame.surface, image, params);
                }
            });
}

void BM_Sprites_CanvasSheet(benchmark::State& state)
{
    Frame frame;
    const Image sheet(sheetSide, sheetSide, SheetPixels());
    const auto& scene = Scene();
    Measure(state, "canvas/sheet",
            [&]
            {
                for (std::size_t i = 0; i < scene.size(); ++i)
                {
                    ImageDrawParams params = SpriteParams(scene[i]);
                    // Cell columns and rows follow i: sprite 0 reads (0,0), 1 (32,0), 2 (0,32), 3
                    // (32,32), then the pattern repeats, matching cells[i % 4] in the pixman sheet
                    // benchmark.
                    params.source = {static_cast<std::int32_t>(i % 2) * textureSide,
                                     static_cast<std::int32_t>(i / 2 % 2) * textureSide, textureSide,
                                     textureSide};
                    DrawImage(frame.surface, sheet, params);
                }
            });
}

// ---- the whole Renderer path, on a window of SDL's offscreen driver
struct RendererTarget
{
    // The window and renderer are members in this order so the window exists before the renderer
    // is initialized on it.
    Window window;
    Renderer renderer;
    bool ready = false;
    RendererTarget()
    {
        // Headless must be requested before Create; ready ends true only if the window was made
        // and the back buffer came out 1280 pixels wide.
        Window::RequestHeadless();
        ready = window.Create(frameWidth, frameHeight, "Sprite benchmark");
        renderer.Initialize(window);
        renderer.BeginFrame(Color3{32, 64, 96});
        ready = ready && renderer.GetBackBuffer().width == frameWidth;
    }
};

std::filesystem::path BenchFolder()
{
    return std::filesystem::path(MARROWVANE_BINARY_DIR) / "bench-sprites";
}

// Writes the texture as a PNG under the build tree and returns its path.
std::filesystem::path WriteTexture(AlphaKind kind, const std::string& name)
{
    // The folder holds the PNGs written here; the texture lookup benchmark also uses it as the
    // renderer's asset root.
    std::filesystem::create_directories(BenchFolder());
    const std::filesystem::path path = BenchFolder() / name;
    std::vector<std::uint32_t> pixels = TexturePixels(kind);
    // The surface wraps pixels without copying, so pixels must stay alive until SDL_FreeSurface;
    // ARGB8888 matches the 0xAARRGGBB words. If the surface cannot be made, the path is returned
    // with no file written.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), textureSide, textureSide, 32,
                                                              textureSide * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr)
    {
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
    }
    return path;
}

std::vector<SpriteCommand> SceneCommands(const std::filesystem::path& texture)
{
    std::vector<SpriteCommand> sprites;
    // The same placements as the canvas scene, turned into renderer commands that all name one
    // texture path.
    for (const Placement& placed : Scene())
    {
        SpriteCommand sprite;
        sprite.x = static_cast<float>(placed.x);
        sprite.y = static_cast<float>(placed.y);
        sprite.width = spriteSide;
        sprite.height = spriteSide;
        sprite.texturePath = texture;
        sprite.flipX = placed.flipX;
        sprite.flipY = placed.flipY;
        sprites.push_back(sprite);
    }
    return sprites;
}

// The Renderer records the sprites and draws them when the back buffer is
// asked for: on one thread, or in bands on every core (timed by the wall
// clock, both, so that their ratio is the frame time gained).
void BM_Sprites_Renderer(benchmark::State& state, AlphaKind kind, std::int32_t threads)
{
    RendererTarget target;
    if (!target.ready)
    {
        state.SkipWithError("no offscreen window");
        return;
    }
    // Registered with 1 under the plain names and with 0 under the every-core names; the figure
    // names split on threads == 1.
    target.renderer.SetDrawThreads(threads);
    const std::vector<SpriteCommand> sprites =
        SceneCommands(WriteTexture(kind, std::string("disc-") + KindName(kind) + ".png"));
    // One untimed draw and back-buffer fetch first, so the PNG load and the first frame's set-up
    // stay out of the timed runs.
    target.renderer.DrawSprites(sprites); // loads the texture once
    target.renderer.GetBackBuffer();
    MeasureWallTime(state, std::string(threads == 1 ? "renderer-one/" : "renderer-all/") + KindName(kind),
                    [&]
                    {
                        target.renderer.DrawSprites(sprites);
                        // Asking for the back buffer is what makes the recorded sprites get drawn,
                        // so it must sit inside the timed lambda.
                        benchmark::DoNotOptimize(target.renderer.GetBackBuffer().pixels);
                    });
}

// The end-to-end scene's drawing alone (engine/csharp/BenchGame): 20,000
// sprites of its 32x32 ball with soft alpha edges, drawn at their own size at
// fractional positions all over the frame, through the Renderer on one thread
// and in bands on every core.
constexpr int movingCount = 20000;

std::vector<SpriteCommand> MovingSceneCommands()
{
    const SharedPath ball(std::filesystem::path(MARROWVANE_SOURCE_DIR) /
                          "engine/csharp/BenchGame/assets/ball.png");
    std::vector<SpriteCommand> sprites;
    std::uint32_t seed = 17;
    const auto next = [&seed]()
    {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed divided by 2^24 give a float in [0, 1), so x falls in [0,
        // 1248) and y in [0, 688) at fractional positions, keeping every 32x32 ball inside the
        // frame.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < movingCount; ++i)
    {
        SpriteCommand sprite;
        sprite.x = next() * (frameWidth - 32);
        sprite.y = next() * (frameHeight - 32);
        sprite.width = 32;
        sprite.height = 32;
        sprite.texturePath = ball;
        sprites.push_back(sprite);
    }
    return sprites;
}

void BM_Sprites_MovingScene(benchmark::State& state, std::int32_t threads)
{
    RendererTarget target;
    if (!target.ready)
    {
        state.SkipWithError("no offscreen window");
        return;
    }
    target.renderer.SetDrawThreads(threads);
    const std::vector<SpriteCommand> sprites = MovingSceneCommands();
    target.renderer.DrawSprites(sprites);
    target.renderer.GetBackBuffer();
    const auto draw = [&]
    {
        target.renderer.DrawSprites(sprites);
        benchmark::DoNotOptimize(target.renderer.GetBackBuffer().pixels);
    };
    // One thread is timed like the other single-threaded entries, the banded run by the wall
    // clock, matching its UseRealTime registration.
    if (threads == 1)
    {
        Measure(state, "moving-one", draw);
    }
    else
    {
        MeasureWallTime(state, "moving-all", draw);
    }
}

// ---- SDL2's software renderer on a surface of the same size
struct SdlTarget
{
    // Members are initialised in declaration order, so the renderer is only made once the surface
    // exists; the destructor releases them in the reverse order.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* texture = nullptr;
    ~SdlTarget()
    {
        if (texture != nullptr)
        {
            SDL_DestroyTexture(texture);
        }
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

void BM_Sprites_SdlRenderer(benchmark::State& state, AlphaKind kind)
{
    SdlTarget target;
    if (target.renderer == nullptr)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<std::uint32_t> pixels = TexturePixels(kind);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), textureSide, textureSide, 32,
                                                             textureSide * 4, SDL_PIXELFORMAT_ARGB8888);
    // The texture takes its own copy of the pixels, which is why the source surface and the vector
    // can go right after.
    target.texture = SDL_CreateTextureFromSurface(target.renderer, source);
    SDL_FreeSurface(source);
    if (target.texture == nullptr)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // Blend mode and nearest scaling set to match the canvas rule, so all contenders do the same
    // work per pixel.
    SDL_SetTextureBlendMode(target.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(target.texture, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(target.renderer, 32, 64, 96, 255);
    SDL_RenderClear(target.renderer);
    const auto& scene = Scene();
    Measure(state, std::string("sdl/") + KindName(kind),
            [&]
            {
                for (const Placement& sprite : scene)
                {
                    const SDL_Rect box{sprite.x, sprite.y, spriteSide, spriteSide};
                    const int flip =
                        (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
                    SDL_RenderCopyEx(target.renderer, target.texture, nullptr, &box, 0.0, nullptr,
                                     static_cast<SDL_RendererFlip>(flip));
                }
                // SDL may batch render commands; the flush makes them run inside the timed lambda
                // rather than at some later call.
                SDL_RenderFlush(target.renderer);
            });
}

// ---- pixman
struct PixmanSources
{
    // The three images below point into this buffer, so it is filled completely before they are
    // made and must not grow afterwards.
    std::vector<std::uint32_t> premultiplied;
    pixman_image_t* images[3] = {}; // plain, flipped left to right, flipped top to bottom

    explicit PixmanSources(AlphaKind kind)
    {
        for (const std::uint32_t pixel : TexturePixels(kind))
        {
            const std::uint32_t alpha = pixel >> 24;
            std::uint32_t out = alpha << 24;
            for (int shift = 0; shift < 24; shift += 8)
            {
                // Straight to premultiplied alpha with rounding: a channel of 200 at alpha 128
                // becomes (25600 + 127) / 255 = 100.
                out |= ((((pixel >> shift) & 0xFF) * alpha + 127) / 255) << shift;
            }
            premultiplied.push_back(out);
        }
        // The transform maps frame pixels to texture pixels: scale 32/48,
        // mirrored about the texture's middle for the flipped ones.
        const pixman_fixed_t scale = pixman_double_to_fixed(double{textureSide} / spriteSide);
        // The texture width in 16.16 fixed point, the offset that mirrors a flipped image back
        // into 0 to 32.
        const pixman_fixed_t side = pixman_int_to_fixed(textureSide);
        // For the left-to-right flip, the centre of frame pixel 0 (0.5) maps to 32 - 0.5 x 32/48,
        // about 31.67, so it samples texel 31, the rightmost.
        const pixman_transform_t transforms[3] = {
            {{{scale, 0, 0}, {0, scale, 0}, {0, 0, pixman_fixed_1}}},
            {{{-scale, 0, side}, {0, scale, 0}, {0, 0, pixman_fixed_1}}},
            {{{scale, 0, 0}, {0, -scale, side}, {0, 0, pixman_fixed_1}}},
        };
        for (int i = 0; i < 3; ++i)
        {
            images[i] = pixman_image_create_bits(PIXMAN_a8r8g8b8, textureSide, textureSide,
                                                 premultiplied.data(), textureSide * 4);
            pixman_image_set_transform(images[i], &transforms[i]);
            pixman_image_set_filter(images[i], PIXMAN_FILTER_NEAREST, nullptr, 0);
            // With no repeat, samples outside the 32x32 texture are transparent, so OVER leaves
            // the frame alone there.
            pixman_image_set_repeat(images[i], PIXMAN_REPEAT_NONE);
        }
    }
    ~PixmanSources()
    {
        for (pixman_image_t* image : images)
        {
            pixman_image_unref(image);
        }
    }
};

void BM_Sprites_Pixman(benchmark::State& state, AlphaKind kind)
{
    Frame frame;
    // The destination wraps the frame's own pixels; x8r8g8b8 tells pixman the alpha byte is
    // ignored, as the frame is opaque.
    pixman_image_t* destination = pixman_image_create_bits(PIXMAN_x8r8g8b8, frameWidth, frameHeight,
                                                           frame.pixels.data(), frameWidth * 4);
    const PixmanSources sources(kind);
    const auto& scene = Scene();
    Measure(state, std::string("pixman/") + KindName(kind),
            [&]
            {
                for (const Placement& sprite : scene)
                {
                    // Scene sets at most one flip, so the image is plain, mirrored horizontally or
                    // mirrored vertically.
                    pixman_image_t* source = sources.images[sprite.flipX ? 1 : (sprite.flipY ? 2 : 0)];
                    // Negative or overhanging destination positions are clipped by pixman to the
                    // 1280x720 image.
                    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, destination, 0, 0, 0, 0,
                                             sprite.x, sprite.y, spriteSide, spriteSide);
                }
            });
    pixman_image_unref(destination);
}

// pixman's transform maps frame pixels to texture pixels: turned back about
// the sprite's centre, then scaled 32/48 from its corner.
void BM_Sprites_PixmanRotated(benchmark::State& state)
{
    Frame frame;
    pixman_image_t* destination = pixman_image_create_bits(PIXMAN_x8r8g8b8, frameWidth, frameHeight,
                                                           frame.pixels.data(), frameWidth * 4);
    const PixmanSources sources(AlphaKind::Varying);
    pixman_image_t* source = sources.images[0];
    const auto& scene = Scene();
    // The turned sprite's bounding box: its half diagonal, rounded up.
    const int reach = static_cast<int>(std::ceil(spriteSide / std::numbers::sqrt2));
    Measure(state, "pixman/rotated",
            [&]
            {
                for (std::size_t i = 0; i < scene.size(); ++i)
                {
                    const Placement& sprite = scene[i];
                    const double angle = SpriteAngle(i) * std::numbers::pi / 180.0;
                    const double c = std::cos(angle);
                    const double s = std::sin(angle);
                    const double k = double{textureSide} / spriteSide;
                    const double ox = sprite.x + spriteSide / 2.0;
                    const double oy = sprite.y + spriteSide / 2.0;
                    // For a frame point (X, Y) the first row gives k times (c(X - ox) + s(Y - oy)
                    // + ox - sprite.x): turned back about the centre, moved to the sprite's
                    // corner, then scaled by 32/48; the second row does the same for y.
                    const pixman_transform_t transform = {
                        {{pixman_double_to_fixed(k * c), pixman_double_to_fixed(k * s),
                          pixman_double_to_fixed(k * (ox - c * ox - s * oy - sprite.x))},
                         {pixman_double_to_fixed(-k * s), pixman_double_to_fixed(k * c),
                          pixman_double_to_fixed(k * (oy + s * ox - c * oy - sprite.y))},
                         {0, 0, pixman_fixed_1}}};
                    // The one source image is reused for every sprite, so its transform is
                    // replaced before each composite.
                    pixman_image_set_transform(source, &transform);
                    const int left = static_cast<int>(ox) - reach;
                    const int top = static_cast<int>(oy) - reach;
                    // Source and destination origins are both the box's top-left, so the transform
                    // receives absolute frame coordinates, as it was built for.
                    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, destination, left, top, 0, 0,
                                             left, top, 2 * reach, 2 * reach);
                }
            });
    pixman_image_unref(destination);
}

void BM_Sprites_PixmanTinted(benchmark::State& state)
{
    Frame frame;
    pixman_image_t* destination = pixman_image_create_bits(PIXMAN_x8r8g8b8, frameWidth, frameHeight,
                                                           frame.pixels.data(), frameWidth * 4);
    const PixmanSources sources(AlphaKind::Varying);
    // The tint premultiplied, in 16 bits a channel.
    const std::uint32_t alpha = spriteTint >> 24;
    const auto channel = [&](int shift)
    { return static_cast<std::uint16_t>(((spriteTint >> shift) & 0xFF) * alpha * 257 / 255); };
    const pixman_color_t tint{channel(16), channel(8), channel(0), static_cast<std::uint16_t>(alpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
    // Component alpha makes OVER scale each source channel by the mask's matching channel, which
    // is what tinting does.
    pixman_image_set_component_alpha(mask, 1);
    const auto& scene = Scene();
    Measure(state, "pixman/tinted",
            [&]
            {
                for (const Placement& sprite : scene)
                {
                    pixman_image_t* source = sources.images[sprite.flipX ? 1 : (sprite.flipY ? 2 : 0)];
                    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, destination, 0, 0, 0, 0, sprite.x,
                                             sprite.y, spriteSide, spriteSide);
                }
            });
    pixman_image_unref(mask);
    pixman_image_unref(destination);
}

void BM_Sprites_PixmanSheet(benchmark::State& state)
{
    Frame frame;
    pixman_image_t* destination = pixman_image_create_bits(PIXMAN_x8r8g8b8, frameWidth, frameHeight,
                                                           frame.pixels.data(), frameWidth * 4);
    // The same rounded premultiply as PixmanSources, applied to the 64x64 sheet.
    std::vector<std::uint32_t> premultiplied;
    for (const std::uint32_t pixel : SheetPixels())
    {
        const std::uint32_t alpha = pixel >> 24;
        std::uint32_t out = alpha << 24;
        for (int shift = 0; shift < 24; shift += 8)
        {
            out |= ((((pixel >> shift) & 0xFF) * alpha + 127) / 255) << shift;
        }
        premultiplied.push_back(out);
    }
    pixman_image_t* cells[4] = {};
    const pixman_fixed_t scale = pixman_double_to_fixed(double{textureSide} / spriteSide);
    for (int i = 0; i < 4; ++i)
    {
        // Each cell image covers the whole sheet, but its transform scales by 32/48 and then
        // offsets by the cell's corner, so a 48x48 composite reads only that cell's 32x32.
        const pixman_transform_t transform = {{{scale, 0, pixman_int_to_fixed(i % 2 * textureSide)},
                                               {0, scale, pixman_int_to_fixed(i / 2 * textureSide)},
                                               {0, 0, pixman_fixed_1}}};
        // All four images share the premultiplied buffer, which stays untouched until they are
        // released at the end.
        cells[i] = pixman_image_create_bits(PIXMAN_a8r8g8b8, sheetSide, sheetSide, premultiplied.data(),
                                            sheetSide * 4);
        pixman_image_set_transform(cells[i], &transform);
        pixman_image_set_filter(cells[i], PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    const auto& scene = Scene();
    Measure(state, "pixman/sheet",
            [&]
            {
                for (std::size_t i = 0; i < scene.size(); ++i)
                {
                    pixman_image_composite32(PIXMAN_OP_OVER, cells[i % 4], nullptr, destination, 0, 0, 0, 0,
                                             scene[i].x, scene[i].y, spriteSide, spriteSide);
                }
            });
    for (pixman_image_t* cell : cells)
    {
        pixman_image_unref(cell);
    }
    pixman_image_unref(destination);
}

// ---- the texture cache: one lookup per sprite of a path already seen
std::uint64_t& LookupAllocations()
{
    // Holds the average allocations per lookup from the last run of BM_TextureLookup.
    static std::uint64_t allocations = 0;
    return allocations;
}

void BM_TextureLookup(benchmark::State& state)
{
    // 16 textures under one absolute folder, the sprites cycling over them.
    Renderer renderer;
    // The asset root lets the relative path at the end resolve into the same folder as the
    // absolute ones.
    renderer.SetAssetRoot(BenchFolder());
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < 16; ++i)
    {
        paths.push_back(WriteTexture(i % 2 == 0 ? AlphaKind::Varying : AlphaKind::ZeroOrFull,
                                     "lookup-texture-" + std::to_string(i) + ".png"));
    }
    // Every path is looked up once before timing, so the timed loop only ever finds textures
    // already cached.
    for (const auto& path : paths)
    {
        renderer.GetTexture(path);
    }
    std::uint64_t allocations = 0;
    std::uint64_t lookups = 0;
    Measure(state, "lookup",
            [&]
            {
                // The count is taken inside the timed lambda and summed over every call Measure
                // makes, so total and lookups cover the same runs.
                const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
                for (int i = 0; i < spriteCount; ++i)
                {
                    benchmark::DoNotOptimize(
                        renderer.GetTexture(paths[static_cast<std::size_t>(i) % paths.size()]));
                }
                allocations += allocationCount.load(std::memory_order_relaxed) - before;
                lookups += spriteCount;
            });
    // Integer division: fewer than one allocation per lookup on average reads as 0.
    LookupAllocations() = lookups > 0 ? allocations / lookups : 0;
    Figures()["lookup-allocations-total"] = static_cast<double>(allocations);
    Figures()["lookup-count"] = static_cast<double>(lookups);

    // A relative path under the asset root: the key is built in a reused
    // buffer, still without allocating.
    const std::filesystem::path relative = "lookup-texture-3.png";
    // The first lookup of the relative form sits outside the count, so the 1000 after it measure
    // only repeat lookups.
    renderer.GetTexture(relative);
    const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
    for (int i = 0; i < 1000; ++i)
    {
        benchmark::DoNotOptimize(renderer.GetTexture(relative));
    }
    Figures()["lookup-relative-allocations"] =
        static_cast<double>(allocationCount.load(std::memory_order_relaxed) - before);
}

double Milliseconds(const std::string& name)
{
    const auto found = Figures().find(name);
    // Figures are stored in seconds; a name never measured, for example a filtered-out entry,
    // comes back as -1 rather than 0.
    return found == Figures().end() ? -1.0 : found->second * 1000.0;
}

void BM_SpriteSummary(benchmark::State& state)
{
    // The loop is required by the library; the real work is the printing after it, run once.
    for (auto _ : state)
    {
    }
    std::printf("\nSprites at %dx%d: %d of %dx%d RGBA scaled to %dx%d, a tenth flipped (kernel: %s):\n",
                frameWidth, frameHeight, spriteCount, textureSide, textureSide, spriteSide, spriteSide,
                BestBlendKernel() == BlendKernel::Avx2
                    ? "AVX2"
                    : (BestBlendKernel() == BlendKernel::Sse2 ? "SSE2" : "scalar"));
    for (const char* kind : {"varying", "zero-or-full"})
    {
        // Each name here must match the one the matching benchmark passed to Measure or
        // MeasureWallTime, or the line prints -1.000.
        const double canvas = Milliseconds(std::string("canvas/") + kind);
        const double renderer = Milliseconds(std::string("renderer-one/") + kind);
        const double banded = Milliseconds(std::string("renderer-all/") + kind);
        const double pixman = Milliseconds(std::string("pixman/") + kind);
        const double sdl = Milliseconds(std::string("sdl/") + kind);
        std::printf(
            "  alpha %-13s canvas %8.3f ms | pixman %8.3f ms (canvas/pixman %.2f, target <= 1.0) | SDL "
            "%8.3f ms (SDL/canvas %.1fx, target >= 5x)\n",
            kind, canvas, pixman, pixman > 0 ? canvas / pixman : 0.0, sdl, canvas > 0 ? sdl / canvas : 0.0);
        std::printf("  %-19s Renderer::DrawSprites %8.3f ms (renderer/pixman %.2f, SDL/renderer %.1fx)\n", "",
                    renderer, pixman > 0 ? renderer / pixman : 0.0, renderer > 0 ? sdl / renderer : 0.0);
        std::printf("  %-19s the same on %u threads %8.3f ms wall (%.2f of one thread, target <= 0.55)\n", "",
                    std::thread::hardware_concurrency(), banded, renderer > 0 ? banded / renderer : 0.0);
    }
    std::printf("  Beyond today's rule (the varying disc; plain canvas %.3f ms):\n",
                Milliseconds("canvas/varying"));
    for (const char* feature : {"rotated", "tinted", "sheet"})
    {
        const double canvas = Milliseconds(std::string("canvas/") + feature);
        const double pixman = Milliseconds(std::string("pixman/") + feature);
        std::printf("  %-19s canvas %8.3f ms | pixman %8.3f ms (canvas/pixman %.2f)\n", feature, canvas,
                    pixman, pixman > 0 ? canvas / pixman : 0.0);
    }
    std::printf("  the end-to-end scene's drawing, %d unscaled 32x32 balls: one thread %8.3f ms, %u threads "
                "%8.3f ms wall\n",
                movingCount, Milliseconds("moving-one"), std::thread::hardware_concurrency(),
                Milliseconds("moving-all"));
    const double lookups = Figures()["lookup-count"];
    // A run of 10,000 lookups taking 0.5 ms shows as 0.5 x 10^6 / 10,000 = 50 ns per sprite.
    std::printf("  texture lookup (path seen before): %.1f ns per sprite, %.0f allocations in %.0f lookups; "
                "relative path under the asset root: %.0f allocations in 1000 (target: none)\n\n",
                lookups > 0 ? Milliseconds("lookup") * 1e6 / spriteCount : 0.0,
                Figures()["lookup-allocations-total"], lookups, Figures()["lookup-relative-allocations"]);
    // Flushed so the summary is not interleaved with the library's own table output.
    std::fflush(stdout);
}

// Benchmarks run in registration order, so each kind's canvas, pixman, SDL and renderer figures
// exist before the summary registered last reads them.
BENCHMARK_CAPTURE(BM_Sprites_Canvas, varying, AlphaKind::Varying)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites_Pixman, varying, AlphaKind::Varying)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites_SdlRenderer, varying, AlphaKind::Varying)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites_Renderer, varying, AlphaKind::Varying, 1)->Unit(benchmark::kMillisecond);
// Wall time is reported for the multi-threaded runs, since CPU time would add up across the
// banding threads.
BENCHMARK_CAPTURE(BM_Sprites_Renderer, varying_every_core, AlphaKind::Varying, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Sprites_Canvas, zero_or_full, AlphaKind::ZeroOrFull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites_Pixman, zero_or_full, AlphaKind::ZeroOrFull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites_SdlRenderer, zero_or_full, AlphaKind::ZeroOrFull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites_Renderer, zero_or_full, AlphaKind::ZeroOrFull, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sprites_Renderer, zero_or_full_every_core, AlphaKind::ZeroOrFull, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Sprites_MovingScene, one_thread, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Sprites_MovingScene, every_core, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites_CanvasRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_PixmanRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_CanvasTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_PixmanTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_CanvasSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_PixmanSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureLookup)->Unit(benchmark::kMicrosecond);
// Run exactly once and registered after everything it reports on.
BENCHMARK(BM_SpriteSummary)->Iterations(1);

} // namespace
} // namespace Marrowvane
