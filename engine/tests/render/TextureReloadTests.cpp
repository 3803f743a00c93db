// Hot reload of textures: a changed file replaces the image once it has
// settled; a half-written one never replaces it.
#include "render/Renderer.h"

#include "render/FontLibrary.h"

#include "TextureTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using TextureTestFiles::ScratchDir;

constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kRed = 0xFFFF0000u;

// Two looks: one sees the change, the next finds it settled.
void LookTwice(Renderer& renderer)
{
    renderer.ReloadChangedAssets();
    renderer.ReloadChangedAssets();
}

TEST(TextureReload, AChangedFileReplacesTheImageOnceItHasSettled)
{
    ScratchDir dir;
    Renderer renderer;
    const auto path = dir / "player.png";
    TextureTestFiles::WriteSolidPng(path, kGreen, 2);
    Texture* texture = renderer.GetTexture(path);
    ASSERT_TRUE(texture->IsLoaded());
    renderer.ReloadChangedAssets(); // unchanged: nothing
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kGreen);

    // The new file is 3 pixels wide against 2, so the reload shows in the width as well as the
    // colour.
    TextureTestFiles::WriteSolidPng(path, kRed, 3);
    renderer.ReloadChangedAssets();
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kGreen); // seen, not settled
    renderer.ReloadChangedAssets();
    // The cache keeps the Texture object and swaps its image, so pointers held from the first
    // lookup see the new pixels.
    EXPECT_EQ(renderer.GetTexture(path), texture); // the same texture, a new image
    EXPECT_EQ(texture->GetImage()->GetWidth(), 3);
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kRed);
}

TEST(TextureReload, AHalfWrittenOrRemovedFileKeepsTheOldImageUntilItIsWhole)
{
    ScratchDir dir;
    Renderer renderer;
    const auto path = dir / "coin.png";
    TextureTestFiles::WriteSolidPng(path, kGreen, 4);
    Texture* texture = renderer.GetTexture(path);
    ASSERT_TRUE(texture->IsLoaded());

    TextureTestFiles::Bytes whole = TextureTestFiles::MakePng(4, 4, std::vector<std::uint32_t>(16, kRed));
    // Only the first 40 bytes of the PNG are written; unchanged across both looks, the file counts
    // as settled yet fails to decode, so the warning is printed and the old image kept.
    TextureTestFiles::WriteBytes(path, TextureTestFiles::Bytes(whole.begin(), whole.begin() + 40));
    testing::internal::CaptureStdout();
    LookTwice(renderer);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Texture changed but could not be loaded; the old image stays"), std::string::npos);
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kGreen);

    // A removed file likewise leaves the last good image in place.
    std::filesystem::remove(path);
    LookTwice(renderer);
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kGreen);

    // Once the whole file is there and settled, the same Texture takes the red image.
    TextureTestFiles::WriteBytes(path, whole);
    LookTwice(renderer);
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kRed);
}

TEST(TextureReload, AMissingTextureLoadsWhenItsFileAppears)
{
    ScratchDir dir;
    Renderer renderer;
    const auto path = dir / "late.png";
    testing::internal::CaptureStdout();
    // The missing file's warning is captured only to keep it out of the test output.
    Texture* texture = renderer.GetTexture(path);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(texture->IsLoaded());
    TextureTestFiles::WriteSolidPng(path, kRed);
    // The reload pass, unlike a lookup, loads an entry that failed once its file appears and
    // settles.
    LookTwice(renderer);
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kRed);
}

// What the script host hears of ("fonts"): the font files whose text is
// drawn with another face after the look, and only those.
TEST(TextureReload, TheFontsNowDrawnWithAnotherFaceAreNamed)
{
    ScratchDir dir;
    Renderer renderer;
    const std::span<const std::uint8_t> font = BuiltInFontBytes();
    const auto write = [](const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const auto changed = dir / "changed.ttf";
    const auto cut = dir / "cut.ttf";
    const auto same = dir / "same.ttf";
    // Each font is written from the built-in bytes and registered through GetFonts so the reload
    // pass watches it.
    for (const auto& path : {changed, cut, same})
    {
        write(path, font);
        renderer.GetFonts().Get(path);
    }
    EXPECT_TRUE(renderer.ReloadChangedAssets().empty());
    // Four zero bytes appended: different on disk yet still readable, so it is a change that
    // loads.
    std::vector<std::uint8_t> longer(font.begin(), font.end());
    longer.resize(longer.size() + 4);
    write(changed, longer);
    write(cut, font.first(100));                         // refused: the old face stays
    EXPECT_TRUE(renderer.ReloadChangedAssets().empty()); // seen, not settled
    // This look replaces changed and refuses cut; its console output is captured and dropped.
    testing::internal::CaptureStdout();
    // cut keeps its old face and same never changed, so neither is named.
    EXPECT_EQ(renderer.ReloadChangedAssets(), std::vector<std::filesystem::path>{changed});
    testing::internal::GetCapturedStdout();
    // A change is named once; with nothing new on disk the next look returns an empty list.
    EXPECT_TRUE(renderer.ReloadChangedAssets().empty());
}

} // namespace
} // namespace Marrowvane
