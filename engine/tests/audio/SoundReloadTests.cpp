// Hot reload of sound effects: a changed file is decoded again once it has
// settled; one that cannot be played leaves the old sound in place.
#include "audio/MusicStream.h"
#include "audio/SoundCache.h"
#include "audio/SoundStream.h"
#include "core/FileSystem.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What the cache prints while it looks at its files three times.
std::string LookThreeTimes(SoundCache& cache)
{
    testing::internal::CaptureStdout();
    for (int look = 0; look < 3; ++look)
    {
        cache.ReloadChanged();
    }
    return testing::internal::GetCapturedStdout();
}

// A watched sound whose file goes away, or becomes a folder, is named once;
// the sound loaded before goes on playing.
TEST(SoundReload, AWatchedSoundThatGoesAwayOrBecomesAFolderIsNamedOnceAndKept)
{
    struct Case
    {
        const char* name;
        void (*change)(const fs::path&);
        const char* why;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& path) { fs::remove(path); }, "the file was not found"},
        {"a folder",
         [](const fs::path& path)
         {
             fs::remove(path);
             fs::create_directory(path);
         },
         "it is a folder, not a regular file"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Testing::TemporaryDirectory folder;
        const fs::path path = folder.Path() / "coin.wav";
        WriteWav(path, 480);
        SoundCache cache;
        const auto first = cache.Get(path);
        ASSERT_TRUE(first);
        test.change(path);
        EXPECT_EQ(LookThreeTimes(cache), "[Warn] Sound cannot be reloaded (" + std::string(test.why) +
                                             "): " + PathToUtf8(path) + "; the sound loaded before stays.\n");
        EXPECT_EQ(cache.Get(path), first);
        EXPECT_EQ(LookThreeTimes(cache), "");
    }
}

// A changed file that cannot be played keeps the old sound, and says so.
TEST(SoundReload, AReplacementThatCannotBePlayedSaysTheOldSoundStays)
{
    Testing::TemporaryDirectory folder;
    const fs::path path = folder.Path() / "coin.wav";
    WriteWav(path, 480);
    SoundCache cache;
    const auto first = cache.Get(path);
    WriteWav(path, 960, 100); // cut short
    EXPECT_EQ(LookThreeTimes(cache), "[Warn] Sound cannot be reloaded (WAV: the data chunk is truncated): " +
                                         PathToUtf8(path) + "; the sound loaded before stays.\n");
    EXPECT_EQ(cache.Get(path), first);
    WriteWav(path, 960);
    EXPECT_EQ(LookThreeTimes(cache), "[Info] Sound reloaded: " + PathToUtf8(path) + "\n");
}

// A sound path that names something other than a regular file says what it
// names, not that nothing is there.
TEST(SoundFiles, APathThatIsNotARegularFileSaysWhatItIs)
{
    Testing::TemporaryDirectory folder;
    fs::create_directory(folder.Path() / "sounds");
    struct Case
    {
        fs::path path;
        const char* why;
    };
    std::vector<Case> cases = {
        {folder.Path() / "missing.wav", "the file was not found"},
        {folder.Path() / "sounds", "it is a folder, not a regular file"},
    };
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe.wav").c_str(), 0600), 0);
    cases.push_back({folder.Path() / "pipe.wav", "it is a FIFO, not a regular file"});
    cases.push_back({"/dev/zero", "it is a device, not a regular file"});
#endif
    for (const Case& test : cases)
    {
        SCOPED_TRACE(PathToUtf8(test.path));
        SoundCache cache;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cache.Get(test.path));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Warn] Sound cannot be played (" +
                                                              std::string(test.why) +
                                                              "): " + PathToUtf8(test.path) + "\n");
    }
}

// Made by data/make_ogg.py: 88,200 frames of a mono tone.
const fs::path kOgg = fs::path(MARROWVANE_TEST_DATA_DIR) / "tone_mono_22050.ogg";

TEST(VorbisStream, AWholeFileDecodesToEveryFrame)
{
    SoundCache cache;
    const auto sound = cache.Get(kOgg);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, 22050);
    EXPECT_EQ(sound->Frames(), 88200u);
}

// Where a file is cut in the tests: half way to the end in steps of 5%,
// then 100, 16 and 1 byte short of its end.
std::vector<std::size_t> Cuts(std::size_t size)
{
    std::vector<std::size_t> cuts;
    for (std::size_t percent = 50; percent < 100; percent += 5)
    {
        cuts.push_back(size * percent / 100);
    }
    for (const std::size_t short_ : {100u, 16u, 1u})
    {
        cuts.push_back(size - short_);
    }
    return cuts;
}

// An Ogg Vorbis sound effect cut anywhere after its headers is refused with
// one warning naming it, never played in part without a word.
TEST(VorbisStream, ATruncatedSoundIsRefusedWithOneWarningWhereverItIsCut)
{
    const std::string whole = ReadBytes(kOgg);
    Testing::TemporaryDirectory folder;
    for (const std::size_t size : Cuts(whole.size()))
    {
        SCOPED_TRACE(size);
        const fs::path cut = folder.Path() / ("cut" + std::to_string(size) + ".ogg");
        WriteBytes(cut, whole.substr(0, size));
        SoundCache cache;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cache.Get(cut));
        EXPECT_FALSE(cache.Get(cut));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "[Warn] Sound cannot be played (the sound data is truncated or cannot be decoded): " +
                      PathToUtf8(cut) + "\n");
    }
}

// An MP3 file without LAME's Info header (its first frame) has no length
// to check against: a last frame cut off in the middle still tells.
TEST(MusicStream, AnMp3WithoutALengthCutInAFrameStopsWithOneWarning)
{
    const std::string whole = ReadBytes(fs::path(MARROWVANE_TEST_DATA_DIR) / "tone_left_48000.mp3")
                                  .substr(192); // 64 kbit/s at 48 kHz
    ASSERT_EQ(whole.size() % 192, 0u);
    Testing::TemporaryDirectory folder;
    for (const std::size_t size :
         {whole.size(), whole.size() - 1, whole.size() - 16, whole.size() - 100, whole.size() / 2 + 50})
    {
        SCOPED_TRACE(size);
        const fs::path cut = folder.Path() / ("cut" + std::to_string(size) + ".mp3");
        WriteBytes(cut, whole.substr(0, size));
        SoundStreamResult opened = OpenSoundFile(cut);
        ASSERT_TRUE(opened.stream) << opened.error;
        MusicStream music(std::move(opened.stream), "cut", false, 0.0f);
        std::vector<float> mix(2 * 4096);
        testing::internal::CaptureStdout();
        for (int block = 0; block < 64 && music.MixInto(mix.data(), 4096, 1.0f); ++block)
        {
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  size == whole.size()
                      ? ""
                      : "[Warn] Music stopped: the sound data is truncated or cannot be decoded: cut\n");
    }
}

// Music cut short plays what there is, then says so once, naming the file.
TEST(MusicStream, TruncatedOggOrMp3MusicStopsWithOneWarningWhereverItIsCut)
{
    const fs::path files[] = {kOgg, fs::path(MARROWVANE_TEST_DATA_DIR) / "tone_left_48000.mp3",
                              fs::path(MARROWVANE_TEST_DATA_DIR) / "tone_mono_44100.mp3"};
    Testing::TemporaryDirectory folder;
    for (const fs::path& file : files)
    {
        const std::string whole = ReadBytes(file);
        for (const std::size_t size : Cuts(whole.size()))
        {
            SCOPED_TRACE(PathToUtf8(file) + " cut to " + std::to_string(size) + " bytes");
            const fs::path cut = folder.Path() / ("cut" + std::to_string(size) + file.extension().string());
            WriteBytes(cut, whole.substr(0, size));
            SoundStreamResult opened = OpenSoundFile(cut);
            ASSERT_TRUE(opened.stream) << opened.error;
            MusicStream music(std::move(opened.stream), "cut", false, 0.0f);
            std::vector<float> mix(2 * 4096);
            testing::internal::CaptureStdout();
            for (int block = 0; block < 64 && music.MixInto(mix.data(), 4096, 1.0f); ++block)
            {
            }
            EXPECT_EQ(testing::internal::GetCapturedStdout(),
                      "[Warn] Music stopped: the sound data is truncated or cannot be decoded: cut\n");
        }
    }
}

} // namespace
} // namespace Marrowvane
