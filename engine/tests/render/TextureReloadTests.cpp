// Hot reload of textures: a changed file replaces the image once it has
// settled; a half-written one never replaces it.
#include "render/Renderer.h"

#include "TextureTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

    TextureTestFiles::WriteSolidPng(path, kRed, 3);
    renderer.ReloadChangedAssets();
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kGreen); // seen, not settled
    renderer.ReloadChangedAssets();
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
    TextureTestFiles::WriteBytes(path, TextureTestFiles::Bytes(whole.begin(), whole.begin() + 40));
    testing::internal::CaptureStdout();
    LookTwice(renderer);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Texture changed but could not be loaded; the old image stays"), std::string::npos);
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kGreen);

    std::filesystem::remove(path);
    LookTwice(renderer);
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kGreen);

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
    Texture* texture = renderer.GetTexture(path);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(texture->IsLoaded());
    TextureTestFiles::WriteSolidPng(path, kRed);
    LookTwice(renderer);
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetImage()->GetPixel(0, 0), kRed);
}

} // namespace
} // namespace Marrowvane
