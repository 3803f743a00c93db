// The screenshot writer: the same bytes on every system (the Windows build
// runs these tests under Wine against the same file), read back as the
// surface it was given, and written beside its file and moved into place.
#include "image/PngWriter.h"
#include "render/ImageDecoder.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// The picture data/make_screenshot_png.py writes as screenshot_13x7.png.
std::vector<std::uint32_t> TestPicture()
{
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < 7; ++y)
    {
        for (std::uint32_t x = 0; x < 13; ++x)
        {
            const std::uint32_t alpha = (x * 20) << 24; // ignored by the writer
            pixels.push_back(x >= 9 ? alpha | 0x406080u
                                    : alpha | ((x * 19 + y * 3) & 255) << 16 | ((x * y * 7) & 255) << 8 |
                                          ((255 - y * 30) & 255));
        }
    }
    return pixels;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngWriter, WritesTheSameBytesOnEverySystem)
{
    std::vector<std::uint32_t> pixels = TestPicture();
    Testing::TemporaryDirectory folder;
    const std::filesystem::path path = folder.Path() / "shot.png";
    ASSERT_TRUE(WritePngFile(Surface{13, 7, 13 * 4, pixels.data()}, path));
    const std::string expected =
        ReadBytes(std::filesystem::path(MARROWVANE_TEST_DATA_DIR) / "screenshot_13x7.png");
    ASSERT_EQ(expected.size(), 126u);
    EXPECT_TRUE(ReadBytes(path) == expected) << "the PNG bytes differ from data/screenshot_13x7.png";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shot.png.partial"));
}

TEST(PngWriter, ReadsBackAsTheSurfaceOpaque)
{
    std::vector<std::uint32_t> pixels = TestPicture();
    const std::vector<std::byte> png = EncodePng(Surface{13, 7, 13 * 4, pixels.data()});
    const ImageDecodeResult decoded =
        DecodeImageBytes(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(decoded.image);
    ASSERT_EQ(decoded.image->GetWidth(), 13);
    ASSERT_EQ(decoded.image->GetHeight(), 7);
    for (std::int32_t y = 0; y < 7; ++y)
    {
        for (std::int32_t x = 0; x < 13; ++x)
        {
            ASSERT_EQ(decoded.image->GetPixel(x, y),
                      pixels[static_cast<std::size_t>(y * 13 + x)] | 0xFF000000u)
                << x << "," << y;
        }
    }
}

TEST(PngWriter, AFailureLeavesTheFileThatWasThere)
{
    Testing::TemporaryDirectory folder;
    const std::filesystem::path path = folder.Write("shot.png", "kept");
    std::vector<std::uint32_t> pixels = TestPicture();
    EXPECT_FALSE(WritePngFile(Surface{0, 0, 0, nullptr}, path));
    EXPECT_FALSE(WritePngFile(Surface{13, 7, 13 * 4, pixels.data()}, folder.Path() / "absent" / "shot.png"));
    EXPECT_EQ(ReadBytes(path), "kept");
    // A folder where the file should go is not replaced (nor is anything
    // left beside it).
    std::filesystem::create_directory(folder.Path() / "folder.png");
    EXPECT_FALSE(WritePngFile(Surface{13, 7, 13 * 4, pixels.data()}, folder.Path() / "folder.png"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "folder.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "folder.png.partial"));
    // An existing file is replaced whole.
    ASSERT_TRUE(WritePngFile(Surface{13, 7, 13 * 4, pixels.data()}, path));
    EXPECT_EQ(ReadBytes(path).size(), 126u);
}

} // namespace
} // namespace Marrowvane
