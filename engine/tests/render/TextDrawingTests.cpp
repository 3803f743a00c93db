// The canvas's text rule (DrawGlyphs) on tiny surfaces, and text drawn
// through the renderer: exact pixels.
#include "core/FileSystem.h"
#include "platform/Window.h"
#include "render/FontLibrary.h"
#include "render/GlyphCache.h"
#include "render/ImageDrawing.h"
#include "render/Renderer.h"
#include "render/TextDrawing.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// Opaque black: every Pixels buffer starts filled with it, and Picture shows it as '.'.
constexpr std::uint32_t kBlack = 0xFF000000u;

// A glyph of two columns: full coverage, then half.
Image TwoColumnGlyph()
{
    // A row-major 2 by 2 image in white. Column 0 has alpha 0xFF and column 1 has alpha 0x80, and
    // DrawGlyphs reads that alpha as coverage.
    return Image(2, 2, {0xFFFFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu, 0x80FFFFFFu});
}

// A surface over its own vector of words. words is declared first, so it is built before surface
// takes its data pointer. A Pixels object must stay where it is, since surface holds words.data().
struct Pixels
{
    explicit Pixels(std::int32_t width, std::int32_t height)
        : words(static_cast<std::size_t>(width * height), kBlack), surface{width, height, width * 4,
                                                                           words.data()}
    {
    }
    std::uint32_t At(int x, int y) const { return surface.Row(y)[x]; }

    std::vector<std::uint32_t> words;
    Surface surface;
};

TEST(TextDrawingTest, CoverageTimesAlphaBlendsTheColourOverThePixels)
{
    Pixels pixels(4, 3);
    const Image glyph = TwoColumnGlyph();
    const GlyphDraw draw{1, 1, &glyph};
    DrawGlyphs(pixels.surface, {&draw, 1}, 0xFFFF8000u);
    EXPECT_EQ(pixels.At(0, 1), kBlack);
    // The glyph at (1, 1) covers x 1 to 2 and y 1 to 2. Full coverage with an opaque colour writes
    // that colour exactly.
    EXPECT_EQ(pixels.At(1, 1), 0xFFFF8000u);
    // Half coverage: 255 * 128 / 255 over black, channel by channel.
    EXPECT_EQ(pixels.At(2, 1), 0xFF804000u);
    // This equals BlendPixel with the colour's alpha replaced by the coverage, 0x80: coverage
    // times alpha acts as the alpha of the blend.
    EXPECT_EQ(pixels.At(2, 2), BlendPixel(0x80FF8000u, kBlack));
    EXPECT_EQ(pixels.At(1, 0), kBlack);
    // A colour at alpha 128 over full coverage: round(128 * 255 / 255).
    Pixels faded(2, 1);
    const GlyphDraw corner{0, 0, &glyph};
    DrawGlyphs(faded.surface, {&corner, 1}, 0x80FFFFFFu);
    EXPECT_EQ(faded.At(0, 0), BlendPixel(0x80FFFFFFu, kBlack));
    // Coverage 128 at colour alpha 128 gives 128 * 128 / 255 = 64.25, which rounds to 0x40.
    EXPECT_EQ(faded.At(1, 0), BlendPixel(0x40FFFFFFu, kBlack));
}

TEST(TextDrawingTest, GlyphsAreClippedToTheSurfaceAndAlphaZeroDrawsNothing)
{
    Pixels pixels(2, 2);
    const Image glyph = TwoColumnGlyph();
    const GlyphDraw draws[] = {
        {-1, -1, &glyph}, {1, 1, &glyph}, {-1000000000000LL, 5, &glyph}, {2, 0, &glyph}};
    DrawGlyphs(pixels.surface, draws, 0xFF00FF00u);
    EXPECT_EQ(pixels.At(0, 0), BlendPixel(0x8000FF00u, kBlack));
    EXPECT_EQ(pixels.At(1, 0), kBlack);
    EXPECT_EQ(pixels.At(1, 1), 0xFF00FF00u);
    Pixels untouched(2, 2);
    // A colour with alpha 0 leaves every word black, whatever the coverage.
    DrawGlyphs(untouched.surface, draws, 0x00FFFFFFu);
    EXPECT_EQ(untouched.words, std::vector<std::uint32_t>(4, kBlack));
}

TEST(TextDrawingTest, PixelModeGlyphsHaveNoPartCoverage)
{
    FontLibrary fonts;
    GlyphCache cache;
    for (std::uint32_t glyph = 36; glyph < 62; ++glyph)
    {
        // At size 12 in pixel mode, each glyph index from 36 to 61 of the built-in font must give
        // only white texels of alpha 0 or 255.
        const GlyphBitmap& bitmap = cache.Get(fonts.BuiltIn(), glyph, 12, true);
        ASSERT_TRUE(bitmap.image);
        for (const std::uint32_t texel : bitmap.image->GetPixels())
        {
            EXPECT_TRUE(texel == 0x00FFFFFFu || texel == 0xFFFFFFFFu);
        }
    }
}

class RendererTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 32 by 24 window, cleared to black, with the renderer drawn into it for each test.
        ASSERT_TRUE(window.Create(32, 24, "Text test"));
        ASSERT_TRUE(renderer.Initialize(window));
        renderer.BeginFrame(Color3{0, 0, 0});
    }

    void Draw(DrawCommand draw)
    {
        // The kind is forced to Text, and the draw goes through DrawCommands on its own.
        draw.kind = DrawKind::Text;
        renderer.DrawCommands({draw});
    }

    // The frame as rows of '#' (the colour), '+' (part of it) and '.' (black).
    std::string Picture()
    {
        const Surface& surface = renderer.GetBackBuffer();
        std::string picture;
        for (int y = 0; y < surface.height; ++y)
        {
            for (int x = 0; x < surface.width; ++x)
            {
                const std::uint32_t pixel = surface.Row(y)[x];
                // Only exact opaque white counts as '#'. The test at 670 leaves the colour at its
                // default and still expects '#', so that default must draw opaque white.
                picture += pixel == 0xFFFFFFFFu ? '#' : pixel == kBlack ? '.' : '+';
            }
            picture += '\n';
        }
        return picture;
    }

    Window window;
    Renderer renderer;
};

TEST_F(RendererTextTest, PixelModeTextIsTheSamePixelsEverywhere)
{
    DrawCommand draw;
    draw.space = DrawSpace::Screen;
    draw.x = 1;
    draw.y = 0;
    draw.textSize = 12;
    // Pixel mode gives glyph coverage of 0 or full only, so the expected picture contains no '+'.
    draw.pixelMode = true;
    draw.text = "Hi\nT";
    Draw(draw);
    // 12 pixels per em: lines of 14 (2384 * 12 / 2048 = 13.97), the
    // baseline 11 down; "Hi" from x 1, "T" on the next line.
    EXPECT_EQ(Picture(), "................................\n"
                         "................................\n"
                         "..#.....#..#....................\n"
                         "..#.....#.......................\n"
                         "..#.....#..#....................\n"
                         "..#.....#..#....................\n"
                         "..#######..#....................\n"
                         "..#.....#..#....................\n"
                         "..#.....#..#....................\n"
                         "..#.....#..#....................\n"
                         "..#.....#..#....................\n"
                         "................................\n"
                         "................................\n"
                         "................................\n"
                         "................................\n"
                         "................................\n"
                         ".#######........................\n"
                         "....#...........................\n"
                         "....#...........................\n"
                         "....#...........................\n"
                         "....#...........................\n"
                         "....#...........................\n"
                         "....#...........................\n"
                         "....#...........................\n");
}

// FNV-1a over the back buffer: the anti-aliased pixels, pinned.
std::uint64_t Fingerprint(const Surface& surface)
{
    // These are the 64-bit FNV-1a offset basis and prime, but each whole 32-bit pixel is XORed in
    // at once rather than byte by byte. The pinned value therefore matches this loop only.
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < surface.height; ++y)
    {
        for (int x = 0; x < surface.width; ++x)
        {
            hash = (hash ^ surface.Row(y)[x]) * 1099511628211ull;
        }
    }
    return hash;
}

TEST_F(RendererTextTest, AntiAliasedTextIsTheSamePixelsEverywhere)
{
    DrawCommand draw;
    draw.space = DrawSpace::Screen;
    draw.x = 16;
    draw.y = 2.4f;
    draw.textSize = 16;
    draw.color = 0xFFFFFFFFu;
    draw.align = TextAlign::Center;
    draw.text = "AVe";
    Draw(draw);
    const std::string picture = Picture();
    // At least one part-covered pixel must appear, or the text was not drawn anti-aliased. The
    // picture is printed if the fingerprint differs.
    EXPECT_NE(picture.find('+'), std::string::npos);
    EXPECT_EQ(Fingerprint(renderer.GetBackBuffer()), 5905830771446165325u) << picture;
}

// World text of size 6 under zoom 2 must match screen text of size 12 pixel for pixel. The camera
// is at the origin, so both draws start at (0, 0).
TEST_F(RendererTextTest, WorldTextScalesWithTheZoomAndScreenTextDoesNot)
{
    DrawCommand draw;
    draw.textSize = 6;
    draw.pixelMode = true;
    draw.text = "T";
    renderer.SetCamera(Camera{0.0f, 0.0f, 2.0f, 32.0f, 24.0f});
    Draw(draw);
    const std::string world = Picture();
    // The second frame is begun so that the screen-space draw lands on a cleared buffer.
    renderer.BeginFrame(Color3{0, 0, 0});
    draw.space = DrawSpace::Screen;
    draw.textSize = 12;
    Draw(draw);
    EXPECT_EQ(Picture(), world);
}

TEST(FontLibraryTest, ABrokenFontIsNamedOnceAndTheBuiltInFontStandsIn)
{
    Testing::TemporaryDirectory project;
    const std::filesystem::path broken = project.Write("fonts/broken.ttf", "not a font at all");
    FontLibrary fonts;
    testing::internal::CaptureStdout();
    // Both a broken font and a missing one give back the built-in face. Each path is warned about
    // only once, so the second Get of the broken font prints nothing.
    const FontFace& face = fonts.Get(broken);
    fonts.Get(broken);
    fonts.Get(project.Path() / "missing.ttf");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(&face, &fonts.BuiltIn());
    EXPECT_EQ(output,
              "[Warn] Font " + PathToUtf8(broken) +
                  " cannot be used (not a TrueType or OpenType font); its text is drawn in the built-in "
                  "font, DejaVu Sans.\n[Warn] Font " +
                  PathToUtf8(project.Path() / "missing.ttf") +
                  " cannot be used (the file was not found); its text is drawn in the built-in font, DejaVu "
                  "Sans.\n");
}

TEST(FontLibraryTest, AGameFontDrawsItsGlyphsAndTheBuiltInFontTheRest)
{
    // Four glyphs of DejaVu Sans as a font of their own (the font fuzz
    // target's seed): A, V, e and the space.
    const std::filesystem::path path =
        std::filesystem::path(MARROWVANE_SOURCE_DIR) / "engine/fuzz/corpus/Font/dejavu_subset.ttf";
    FontLibrary fonts;
    const FontFace& face = fonts.Get(path);
    ASSERT_NE(&face, &fonts.BuiltIn());
    EXPECT_EQ(face.Metrics().GlyphCount(), 5u);
    TextLayout layout;
    // "x" is not in the subset, so the third glyph comes from the built-in font, while "V" stays
    // in the game font.
    layout.LayOut("AVx", face.Metrics(), fonts.BuiltIn().Metrics(), 16, 0, TextAlign::Left);
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    EXPECT_FALSE(layout.Glyphs()[1].builtIn);
    EXPECT_EQ(layout.Glyphs()[1].x, 10); // kerned as in DejaVu Sans
    EXPECT_TRUE(layout.Glyphs()[2].builtIn);
    GlyphCache cache;
    EXPECT_TRUE(cache.Get(face, layout.Glyphs()[0].glyph, 16, false).image);
}

// What the library prints while it looks at its font files three times.
std::string LookThreeTimes(FontLibrary& fonts)
{
    // Three calls to ReloadChanged in a row: a change must be reported on one look, not on all
    // three.
    testing::internal::CaptureStdout();
    for (int look = 0; look < 3; ++look)
    {
        fonts.ReloadChanged();
    }
    return testing::internal::GetCapturedStdout();
}

std::string FontSubsetBytes()
{
    // Reads the subset font whole, so the watched file can be written from it or cut down to a
    // third of it.
    std::ifstream in(std::filesystem::path(MARROWVANE_SOURCE_DIR) /
                         "engine/fuzz/corpus/Font/dejavu_subset.ttf",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each change to a watched font gets one true line: a new font that loads is
// reloaded; one that is gone, a folder or cut short leaves the font loaded
// before in use, and says so.
TEST(FontLibraryTest, AWatchedFontSaysWhatHappenedToItInOneLine)
{
    // name labels the trace, change alters the watched file, said is the text that follows the
    // path in the warning, and replaced tells whether a new face is expected.
    struct Case
    {
        const char* name;
        void (*change)(const std::filesystem::path&);
        std::string said; // after the font's path
        bool replaced;
    };
    const Case cases[] = {
        {"deleted", [](const std::filesystem::path& path) { std::filesystem::remove(path); },
         " cannot be reloaded (the file was not found); its text keeps the font loaded before.", false},
        {"a folder",
         [](const std::filesystem::path& path)
         {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         " cannot be reloaded (it is a folder, not a regular file); its text keeps the font loaded before.",
         false},
        {"cut short",
         [](const std::filesystem::path& path)
         {
             const std::string whole = FontSubsetBytes();
             // Keeps only the first third of the bytes, so the font's tables end early.
             std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 3);
         },
         " cannot be reloaded (a table it needs (head, hhea, maxp, hmtx, cmap) is missing or cut short); its "
         "text keeps the font loaded before.",
         false},
        {"another font",
         [](const std::filesystem::path& path)
         {
             // Writes the built-in font's bytes in place of the game font, so the reload succeeds
             // and its glyph count equals the built-in's.
             const auto bytes = BuiltInFontBytes();
             std::ofstream(path, std::ios::binary | std::ios::trunc)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
         },
         "", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case gets a fresh folder and a fresh FontLibrary, so no watched state carries over
        // from one case to the next.
        Testing::TemporaryDirectory project;
        const std::filesystem::path path = project.Write("fonts/game.ttf", FontSubsetBytes());
        FontLibrary fonts;
        const FontFace& first = fonts.Get(path);
        ASSERT_NE(&first, &fonts.BuiltIn());
        test.change(path);
        const std::string said = LookThreeTimes(fonts);
        if (test.replaced)
        {
            EXPECT_EQ(said, "[Info] Font reloaded: " + PathToUtf8(path) + "\n");
            // After a reload, Get returns a different face from the one loaded first.
            EXPECT_NE(&fonts.Get(path), &first);
            EXPECT_EQ(fonts.Get(path).Metrics().GlyphCount(), fonts.BuiltIn().Metrics().GlyphCount());
        }
        else
        {
            EXPECT_EQ(said, "[Warn] Font " + PathToUtf8(path) + test.said + "\n");
            // When a reload fails, Get still returns the face loaded before.
            EXPECT_EQ(&fonts.Get(path), &first);
        }
        // A second round of looks prints nothing, because each change is reported only once.
        EXPECT_EQ(LookThreeTimes(fonts), "");
    }
}

} // namespace
} // namespace Marrowvane
