/*
 * Tests WAV decoding with files built in memory by the WavBytes helpers, written to a temporary
 * folder and read back through OpenSoundFile and DecodeSoundBuffer. Every supported encoding must
 * come out as interleaved stereo floats with known values, and each kind of malformed header must
 * be refused at open with a reason that can be searched for. Further tests cover Rewind after the
 * end and SoundCache's size limit, its one-time warnings and its decode-once cache.
 */
#include "audio/SoundBuffer.h"
#include "audio/SoundCache.h"
#include "audio/SoundStream.h"
#include "support/TemporaryDirectory.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace Marrowvane
{
namespace
{

using namespace Testing;

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each call writes the bytes to s.wav in a fresh TemporaryDirectory and decodes fully before
// returning, so calls share no file.
SoundBufferResult Decode(const std::string& bytes, std::string& openError)
{
    TemporaryDirectory folder;
    Write(folder.Path() / "s.wav", bytes);
    SoundStreamResult opened = OpenSoundFile(folder.Path() / "s.wav");
    openError = opened.error;
    if (!opened.stream)
    {
        return {};
    }
    return DecodeSoundBuffer(*opened.stream);
}

// memcpy copies the float's bit pattern into an integer without breaking aliasing rules, so NaN
// and out-of-range values reach the file unchanged; it is then passed to Le with a width of 4.
std::string FloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Le(bits, 4);
}

struct FormatCase
{
    const char* name;
    std::string file;
    int rate;
    // Mono input is expected on both sides, so every case lists two floats per frame.
    std::vector<float> stereo; // the decoded frames, interleaved
};

TEST(WavStream, EveryFormatDecodesToStereoFloats)
{
    // 8-bit mono at 8 kHz is the smallest case; the expected values below show unsigned samples
    // around 128: 0x80 gives 0, 0xFF gives 127/128 and 0x00 gives -1.
    const std::string fmt8 = FormatBody(1, 1, 8000, 8);
    const std::string extensible = FormatBody(0xFFFE, 2, 48000, 24) + Le(22, 2) + Le(24, 2) + Le(3, 4) +
                                   Le(1, 2) + std::string(14, '\x01');
    // Signed PCM scales by the full range: 16384 / 32768 = 0.5 and -32768 gives -1, and 24-bit
    // 0x400000 and 0xC00000 give 0.5 and -0.5. Float NaN becomes 0 and 3.0 and -2.0 clamp to ±1.
    // The odd-sized LIST chunk and the chunk after data are skipped, and a trailing odd byte of
    // 16-bit data is dropped.
    const FormatCase cases[] = {
        {"8-bit mono",
         Riff(Chunk("fmt ", fmt8) + Chunk("data", std::string("\x80\xff\x00", 3))),
         8000,
         {0.0f, 0.0f, 127.0f / 128.0f, 127.0f / 128.0f, -1.0f, -1.0f}},
        {"16-bit stereo",
         Pcm16Wav(2, 44100, {16384, -32768, 0, 32767}),
         44100,
         {0.5f, -1.0f, 0.0f, 32767.0f / 32768.0f}},
        {"24-bit extensible",
         Riff(Chunk("fmt ", extensible) + Chunk("data", Le(0x400000, 3) + Le(0xC00000, 3))),
         48000,
         {0.5f, -0.5f}},
        {"float with NaN and overs",
         Riff(
             Chunk("fmt ", FormatBody(3, 2, 22050, 32)) +
             Chunk("data", FloatBits(0.25f) + FloatBits(std::nanf("")) + FloatBits(3.0f) + FloatBits(-2.0f))),
         22050,
         {0.25f, 0.0f, 1.0f, -1.0f}},
        {"chunks before and after, odd padding",
         Riff(Chunk("LIST", "abc") + Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("data", Le(16384, 2)) +
              Chunk("junk", "x")),
         8000,
         {0.5f, 0.5f}},
        {"a partial last frame is left out",
         Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("data", Le(16384, 2) + "\x01")),
         8000,
         {0.5f, 0.5f}},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        const SoundBufferResult result = Decode(c.file, error);
        ASSERT_TRUE(result.sound) << error << result.error;
        EXPECT_EQ(result.sound->sampleRate, c.rate);
        EXPECT_EQ(result.sound->samples, c.stereo);
    }
}

TEST(WavStream, BadFilesAreRefusedWithTheReason)
{
    const std::string fmt = Chunk("fmt ", FormatBody(1, 1, 8000, 16));
    std::string manyChunks;
    // Seventy empty chunks before the format chunk exceed the 64-chunk limit even though the file
    // is otherwise well formed.
    for (int i = 0; i < 70; ++i)
    {
        manyChunks += Chunk("junk", "");
    }
    const struct
    {
        const char* name;
        std::string file;
        const char* reason;
    } cases[] = {
        {"empty", "", "too short"},
        {"not a sound", "GIF89a....", "not a WAV, Ogg Vorbis or MP3"},
        {"RIFF but not WAVE", "RIFF\x04\0\0\0AVI ", "no RIFF WAVE header"},
        {"no format chunk", Riff(Chunk("data", "ab")), "before the format chunk"},
        {"no data chunk", Riff(fmt), "no data chunk"},
        {"truncated data", Riff(fmt + "data" + Le(1000, 4) + "abcd"), "truncated"},
        {"a chunk past the end", Riff("LIST" + Le(0xFFFFFFF0u, 4) + fmt), "past the end"},
        {"a short format chunk", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16).substr(0, 14))),
         "bad format chunk"},
        {"a huge format chunk", Riff(Chunk("fmt ", std::string(200, '\0'))), "bad format chunk"},
        {"two format chunks", Riff(fmt + fmt + Chunk("data", "ab")), "bad format chunk"},
        {"no channels", Riff(Chunk("fmt ", FormatBody(1, 0, 8000, 16, 2)) + Chunk("data", "ab")),
         "channel count 0"},
        {"nine channels", Riff(Chunk("fmt ", FormatBody(1, 9, 8000, 16)) + Chunk("data", "ab")),
         "channel count 9"},
        {"rate too low", Riff(Chunk("fmt ", FormatBody(1, 1, 100, 16)) + Chunk("data", "ab")),
         "sample rate 100"},
        {"12-bit", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 12, 2)) + Chunk("data", "ab")),
         "unsupported encoding"},
        {"64-bit float", Riff(Chunk("fmt ", FormatBody(3, 1, 8000, 64)) + Chunk("data", "ab")),
         "unsupported encoding"},
        {"compressed", Riff(Chunk("fmt ", FormatBody(2, 1, 8000, 4, 1)) + Chunk("data", "ab")),
         "unsupported encoding"},
        {"wrong block size", Riff(Chunk("fmt ", FormatBody(1, 2, 8000, 16, 3)) + Chunk("data", "ab")),
         "block size"},
        {"too many chunks", Riff(manyChunks + fmt + Chunk("data", "ab")), "more than 64 chunks"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        const SoundBufferResult result = Decode(c.file, error);
        // Every reason is looked for in the open error, so header checks, including channel count,
        // rate, encoding and block size, all happen at open.
        EXPECT_FALSE(result.sound);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WavStream, ABrokenOggIsRefused)
{
    std::string error;
    // The OggS prefix sends the file to the Vorbis decoder, so the refusal names Ogg Vorbis rather
    // than the generic not-a-sound reason.
    EXPECT_FALSE(Decode("OggS" + std::string(100, '\x07'), error).sound);
    EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
}

TEST(WavStream, RewindPlaysFromTheStartAgain)
{
    TemporaryDirectory folder;
    Write(folder.Path() / "s.wav", Pcm16Wav(1, 8000, {100, 200, 300}));
    SoundStreamResult opened = OpenSoundFile(folder.Path() / "s.wav");
    ASSERT_TRUE(opened.stream);
    float first[6] = {};
    float again[6] = {};
    ASSERT_EQ(opened.stream->Read(first, 3), 3u);
    // At the end of data Read returns 0 frames and leaves the buffer to be filled after Rewind.
    EXPECT_EQ(opened.stream->Read(again, 3), 0u);
    ASSERT_TRUE(opened.stream->Rewind());
    ASSERT_EQ(opened.stream->Read(again, 3), 3u);
    EXPECT_TRUE(std::equal(first, first + 6, again));
}

TEST(SoundCache, AHugeFileIsRefusedBeforeDecodingAndABadOneWarnsOnce)
{
    TemporaryDirectory folder;
    const std::filesystem::path huge = folder.Path() / "huge.wav";
    Write(huge, Pcm16Wav(1, 8000, {1, 2}));
    // Only the size grows, padding the valid WAV with zeros, so the refusal can come only from the
    // byte limit checked before decoding.
    std::filesystem::resize_file(huge, SoundCache::kMaxFileBytes + 1);
    const std::filesystem::path missing = folder.Path() / "missing.wav";
    SoundCache cache;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cache.Get(huge));
    EXPECT_FALSE(cache.Get(missing));
    EXPECT_FALSE(cache.Get(missing));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[Warn] Sound cannot be played (larger than 16777216 bytes): " + huge.string()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("not found): " + missing.string()), std::string::npos) << out;
    // A missing file asked for twice is named once.
    EXPECT_EQ(out.find("missing.wav"), out.rfind("missing.wav")) << out;
}

TEST(SoundCache, ASoundIsDecodedOnce)
{
    TemporaryDirectory folder;
    Write(folder.Path() / "a.wav", Pcm16Wav(1, 8000, {1, 2, 3}));
    SoundCache cache;
    const auto first = cache.Get(folder.Path() / "a.wav");
    ASSERT_TRUE(first);
    // With the file gone, the second Get can only succeed from the cache, which keys on the path
    // and returns the same shared buffer.
    std::filesystem::remove(folder.Path() / "a.wav");
    EXPECT_EQ(cache.Get(folder.Path() / "a.wav"), first);
    // The cache's byte total counts the one buffer once, not once per Get.
    EXPECT_EQ(cache.CachedBytes(), first->Bytes());
}

} // namespace
} // namespace Marrowvane
