// Hot reload of sound effects: a changed file is decoded again once it has
// settled; one that cannot be played leaves the old sound in place.
#include "audio/SoundCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

namespace fs = std::filesystem;

// A 16-bit mono WAV file of frames samples at 48 kHz, or its first bytes only.
void WriteWav(const fs::path& path, std::uint32_t frames, std::size_t keepBytes = SIZE_MAX)
{
    std::vector<std::uint8_t> bytes;
    const auto u32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    const auto u16 = [&](std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto tag = [&](const char* t)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    tag("RIFF");
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(48000);
    u32(96000);
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        u16(static_cast<std::uint16_t>(i * 64));
    }
    bytes.resize(std::min(bytes.size(), keepBytes));
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SoundReload, AChangedFileIsDecodedAgainAndABrokenOneKeepsTheOldSound)
{
    const fs::path folder = fs::temp_directory_path() / "marrowvane-sound-reload";
    fs::create_directories(folder);
    const fs::path path = folder / "coin.wav";
    WriteWav(path, 480);
    SoundCache cache;
    const auto first = cache.Get(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Frames(), 480u);

    WriteWav(path, 960);
    cache.ReloadChanged();
    EXPECT_EQ(cache.Get(path), first); // seen, not settled
    cache.ReloadChanged();
    const auto second = cache.Get(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Frames(), 960u);
    EXPECT_EQ(first->Frames(), 480u); // a voice playing the old one keeps it
    EXPECT_EQ(cache.CachedBytes(), second->Bytes());

    WriteWav(path, 960, 20); // cut short: cannot be played
    testing::internal::CaptureStdout();
    cache.ReloadChanged();
    cache.ReloadChanged();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cache.Get(path), second);
    fs::remove_all(folder);
}

} // namespace
} // namespace Marrowvane
