/*
 * Tests MP3 decoding through the shared sound entry points: OpenSoundFile picks a decoder from a
 * file's first bytes, DecodeSoundBuffer turns the whole stream into interleaved stereo floats, and
 * MusicStream mixes it into the engine's output rate. The tests check the sample rate, frame count
 * and per-side loudness of generated tones, which header prefixes LooksLikeMp3 accepts, and the
 * reasons given for garbage. They also check that a truncated file is reported once whether it
 * goes through SoundCache or MusicStream, and that Rewind gives back the same samples.
 */
#include "audio/AudioFormat.h"
#include "audio/Mp3Stream.h"
#include "audio/MusicStream.h"
#include "audio/SoundBuffer.h"
#include "audio/SoundCache.h"
#include "audio/SoundStream.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace Marrowvane
{
namespace
{

using namespace Testing;

// Made by data/make_mp3.py: half-scale tones of 0.25 s.
const std::filesystem::path kData = MARROWVANE_TEST_DATA_DIR;

// Reads the whole file as binary; a file that cannot be opened gives an empty string, and the size
// checks in the tests catch that.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any test opens it again; default output mode truncates, so rewriting the same path
    // replaces it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Failure can come from two places: opening fills openError and returns an empty result, while
// decoding reports through the result's own error, so callers print both.
SoundBufferResult DecodeFile(const std::filesystem::path& path, std::string& openError)
{
    SoundStreamResult opened = OpenSoundFile(path);
    openError = opened.error;
    if (!opened.stream)
    {
        return {};
    }
    return DecodeSoundBuffer(*opened.stream);
}

// Root mean square of one side of a stereo buffer.
double Rms(const std::vector<float>& stereo, std::size_t side)
{
    double sum = 0.0;
    for (std::size_t i = side; i < stereo.size(); i += 2)
    {
        sum += static_cast<double>(stereo[i]) * stereo[i];
    }
    // Each side is averaged over the frame count, half the interleaved length; for {a, b, c, d}
    // side 0 sums a² + c² and divides by 2.
    return std::sqrt(sum / static_cast<double>(stereo.size() / 2));
}

TEST(Mp3Stream, DecodesToStereoFloatsAtTheFilesRate)
{
    // A sine at half scale has an RMS of 0.5 / sqrt(2); LAME's loss stays
    // well inside the tolerance. The Info header gives the exact length.
    const double toneRms = 0.5 / std::sqrt(2.0);
    const struct
    {
        const char* file;
        int rate;
        double leftRms;
        double rightRms;
    } cases[] = {
        {"tone_mono_44100.mp3", 44100, toneRms, toneRms},
        {"tone_tagged.mp3", 44100, toneRms, toneRms},
        {"tone_left_48000.mp3", 48000, toneRms, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string error;
        const SoundBufferResult result = DecodeFile(kData / c.file, error);
        ASSERT_TRUE(result.sound) << error << result.error;
        EXPECT_EQ(result.sound->sampleRate, c.rate);
        // A quarter second in frames, by integer division: 44100 / 4 = 11025 and 48000 / 4 =
        // 12000, so an exact count means no padding frames were kept.
        EXPECT_EQ(result.sound->Frames(), static_cast<std::size_t>(c.rate / 4));
        // 0.5 / sqrt(2) is about 0.354, so a 0.02 band catches a wrong gain or a silent side; the
        // left-only file must read near 0 on the right.
        EXPECT_NEAR(Rms(result.sound->samples, 0), c.leftRms, 0.02);
        EXPECT_NEAR(Rms(result.sound->samples, 1), c.rightRms, 0.02);
    }
}

TEST(Mp3Stream, MonoPlaysOnBothSides)
{
    std::string error;
    const SoundBufferResult result = DecodeFile(kData / "tone_mono_44100.mp3", error);
    ASSERT_TRUE(result.sound) << error;
    for (std::size_t i = 0; i < result.sound->samples.size(); i += 2)
    {
        // Equality is exact, so mono must be copied to both sides, not decoded twice.
        ASSERT_EQ(result.sound->samples[i], result.sound->samples[i + 1]) << i;
    }
}

TEST(Mp3Stream, IsPickedByAnId3TagOrAFrameHeader)
{
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> magic;
        bool mp3;
    } cases[] = {
        {"ID3v2 tag", {'I', 'D', '3', 4}, true},
        {"MPEG-1 layer III, 128 kbit/s, 44.1 kHz", {0xFF, 0xFB, 0x90, 0x00}, true},
        {"MPEG-2 layer III, 24 kHz", {0xFF, 0xF3, 0x40, 0x00}, true},
        {"MPEG-2.5 layer III", {0xFF, 0xE3, 0x40, 0x00}, true},
        {"MPEG-1 layer II", {0xFF, 0xFD, 0x80, 0x00}, true},
        {"reserved version", {0xFF, 0xEB, 0x90, 0x00}, false},
        {"reserved layer", {0xFF, 0xF9, 0x90, 0x00}, false},
        {"bad bit rate", {0xFF, 0xFB, 0xF0, 0x00}, false},
        {"reserved sample rate", {0xFF, 0xFB, 0x9C, 0x00}, false},
        {"a run of 0xFF", {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"no sync", {0xFF, 0x1B, 0x90, 0x00}, false},
        {"too short", {0xFF, 0xFB}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The two-byte case is refused even though it starts like the accepted headers, so the
        // check needs more than two bytes.
        EXPECT_EQ(Mp3Stream::LooksLikeMp3(c.magic.data(), c.magic.size()), c.mp3);
    }
}

TEST(Mp3Stream, GarbageIsRefusedWithTheReason)
{
    TemporaryDirectory folder;
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a frame header then noise", std::string("\xFF\xFB\x90\x00", 4) + std::string(4000, '\x07'),
         "MP3: not a readable"},
        {"an ID3 tag then noise", std::string("ID3\x04\0\0\0\0\0\x0A", 10) + std::string(4000, '\x07'),
         "MP3: not a readable"},
        {"an ID3 tag claiming more than the file", std::string("ID3\x04\0\0\x7F\x7F\x7F\x7F", 10) + "abc",
         "MP3: not a readable"},
        {"neither", "GIF89a....", "not a WAV, Ogg Vorbis or MP3 file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(folder.Path() / "s.mp3", c.bytes);
        std::string error;
        // Only the open error is searched, so each of these files must be refused when opened, not
        // later while decoding.
        EXPECT_FALSE(DecodeFile(folder.Path() / "s.mp3", error).sound);
        // Reasons are matched as substrings; the .mp3 name of the last case does not make it MP3,
        // since only content picks the decoder.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Mp3Stream, ATruncatedFileIsRefusedWithOneWarning)
{
    TemporaryDirectory folder;
    const std::string whole = ReadBytes(kData / "tone_left_48000.mp3");
    // Guards the cut below: half of a tiny or unreadable file would leave nothing to test.
    ASSERT_GT(whole.size(), 1000u);
    const std::filesystem::path cut = folder.Path() / "cut.mp3";
    Write(cut, whole.substr(0, whole.size() / 2));
    SoundCache cache;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cache.Get(cut));
    // The second Get must neither decode nor warn again; the search below counts how often the
    // path is printed.
    EXPECT_FALSE(cache.Get(cut));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("truncated or cannot be decoded): " + cut.string()), std::string::npos) << out;
    // find equals rfind only when the name appears at most once, and the check above proves it
    // appears, so exactly one warning.
    EXPECT_EQ(out.find("cut.mp3"), out.rfind("cut.mp3")) << out;
}

TEST(Mp3Stream, TruncatedMusicStopsWithOneWarning)
{
    TemporaryDirectory folder;
    const std::string whole = ReadBytes(kData / "tone_left_48000.mp3");
    const std::filesystem::path cut = folder.Path() / "cut.mp3";
    Write(cut, whole.substr(0, whole.size() / 2));
    SoundStreamResult opened = OpenSoundFile(cut);
    ASSERT_TRUE(opened.stream) << opened.error;
    MusicStream music(std::move(opened.stream), "cut.mp3", true, 0.0f);
    // A quarter second of mix in stereo floats, more than the half file holds, so a single MixInto
    // call runs into the cut.
    std::vector<float> mix(2 * kMixRate / 4, 0.0f);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(music.MixInto(mix.data(), mix.size() / 2, 1.0f));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Music stopped: the sound data is truncated or cannot be decoded: cut.mp3"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("cut.mp3"), out.rfind("cut.mp3")) << out;
}

TEST(Mp3Stream, MusicAtAnotherRateIsResampledToTheMix)
{
    // 0.25 s at 44.1 kHz plays for 0.25 s of the 48 kHz mix, then ends.
    SoundStreamResult opened = OpenSoundFile(kData / "tone_mono_44100.mp3");
    ASSERT_TRUE(opened.stream) << opened.error;
    MusicStream music(std::move(opened.stream), "tone", false, 0.0f);
    std::vector<float> mix(2 * kMixRate, 0.0f);
    std::size_t frames = 0;
    // One frame per call makes the count of successful calls the playing time in mix frames;
    // kMixRate caps the loop at one second if the stream never ends.
    while (frames < kMixRate && music.MixInto(mix.data() + 2 * frames, 1, 1.0f))
    {
        ++frames;
    }
    // 0.25 s of the mix is kMixRate / 4 frames, with a couple of frames of slack for resampling at
    // the edges.
    EXPECT_NEAR(static_cast<double>(frames), kMixRate / 4.0, 2.0);
    // Trimming to the frames played keeps the zeros after the end out of the RMS.
    mix.resize(2 * frames);
    EXPECT_NEAR(Rms(mix, 0), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(Mp3Stream, RewindPlaysFromTheStartAgain)
{
    SoundStreamResult opened = OpenSoundFile(kData / "tone_left_48000.mp3");
    ASSERT_TRUE(opened.stream) << opened.error;
    std::vector<float> first(2 * 2000);
    std::vector<float> again(2 * 2000);
    ASSERT_EQ(opened.stream->Read(first.data(), 2000), 2000u);
    ASSERT_TRUE(opened.stream->Rewind());
    ASSERT_EQ(opened.stream->Read(again.data(), 2000), 2000u);
    // Exact equality: decoding after Rewind must repeat the first 2000 frames sample for sample.
    EXPECT_EQ(first, again);
}

} // namespace
} // namespace Marrowvane
