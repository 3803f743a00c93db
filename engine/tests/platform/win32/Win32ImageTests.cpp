// GDI+ image decoding and PNG writing: the same pixels as the SDL binding
// gives for the same files, and a screenshot that reads back as the surface
// it was made from, at a UTF-16 path.
#include "image/ImageHeader.h"
#include "image/PngWriter.h"
#include "platform/ImageCodec.h"
#include "render/KnownImagePixels.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::uint32_t>;

std::filesystem::path RenderData()
{
    return std::filesystem::path(MARROWVANE_SOURCE_DIR) / "engine" / "tests" / "render" / "data";
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

bool Decode(const Bytes& file, Pixels& pixels)
{
    const std::optional<ImageHeader> header = ReadImageHeader(file);
    return header && DecodeImagePixels(*header, file, pixels);
}

// The pixels the SDL binding decodes from the same files: the render
// tests hold them to it.
TEST(Win32ImageCodec, DecodesTheSamePixelsAsTheSdlBinding)
{
    for (const KnownImagePixels::Case& known : KnownImagePixels::Cases())
    {
        Pixels pixels;
        ASSERT_TRUE(Decode(ReadBytes(RenderData() / known.file), pixels)) << known.file;
        EXPECT_EQ(pixels, known.pixels) << known.file;
    }
}

TEST(Win32ImageCodec, RefusesWhatDoesNotDecodeOrHasAnotherSize)
{
    const Bytes four = ReadBytes(RenderData() / "four.png");
    Pixels pixels = {1, 2, 3};
    EXPECT_FALSE(DecodeImagePixels(ImageHeader{ImageFormat::Png, 3, 2}, four, pixels));
    EXPECT_TRUE(pixels.empty());
    const Bytes cut(four.begin(), four.begin() + 40);
    EXPECT_FALSE(DecodeImagePixels(ImageHeader{ImageFormat::Png, 2, 2}, cut, pixels));
    const Bytes noise(200, 0x5A);
    EXPECT_FALSE(DecodeImagePixels(ImageHeader{ImageFormat::Jpeg, 2, 2}, noise, pixels));
    EXPECT_TRUE(pixels.empty());
}

class Win32ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / L"marrowvane \u00E9\u6F22 screenshots";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(Win32ScreenshotTest, ReadsBackAsTheSurfaceOpaque)
{
    // Alpha bytes of every kind, which the file must not carry.
    Pixels frame(7 * 5);
    for (std::size_t i = 0; i < frame.size(); ++i)
    {
        frame[i] = (static_cast<std::uint32_t>(i * 37) << 24) ^ static_cast<std::uint32_t>(i * 0x0A1B2Cu);
    }
    const std::filesystem::path path = dir / L"shot \u00FC.png";
    ASSERT_TRUE(WritePngFile(Surface{7, 5, 7 * 4, frame.data()}, path));
    EXPECT_FALSE(std::filesystem::exists(dir / L"shot \u00FC.png.partial"));
    const Bytes file = ReadBytes(path);
    const std::optional<ImageHeader> header = ReadImageHeader(file);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->width, 7u);
    EXPECT_EQ(header->height, 5u);
    // IHDR: 8-bit RGB, as the SDL binding writes.
    ASSERT_GT(file.size(), 26u);
    EXPECT_EQ(file[24], 8);
    EXPECT_EQ(file[25], 2);
    Pixels read;
    ASSERT_TRUE(Decode(file, read));
    for (std::size_t i = 0; i < frame.size(); ++i)
    {
        EXPECT_EQ(read[i], frame[i] | 0xFF000000u) << i;
    }
}

TEST_F(Win32ScreenshotTest, ReplacesAnOldFileAndKeepsItOnFailure)
{
    Pixels frame = {0xFF00FF00};
    const std::filesystem::path path = dir / "shot.png";
    std::ofstream(path) << "old";
    ASSERT_TRUE(WritePngFile(Surface{1, 1, 4, frame.data()}, path));
    Pixels read;
    ASSERT_TRUE(Decode(ReadBytes(path), read));
    EXPECT_EQ(read, Pixels{0xFF00FF00});
    EXPECT_FALSE(WritePngFile(Surface{1, 1, 4, frame.data()}, dir / "absent folder" / "shot.png"));
    EXPECT_FALSE(WritePngFile(Surface{0, 0, 0, nullptr}, path));
    ASSERT_TRUE(Decode(ReadBytes(path), read));
}

} // namespace
} // namespace Marrowvane
