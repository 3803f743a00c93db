/*
 * Drives Mixer, SoftLimit, MusicStream and AudioPlayer and compares their 16-bit stereo output.
 * Sound builds stereo buffers from mono samples, and Mix renders a given number of frames. Level
 * turns a float into the sample that output must hold, through SoftLimit and then ToInt16. Changes
 * move over kRampFrames, so tests that change settings first mix a ramp's length before measuring.
 */
#include "audio/AudioPlayer.h"
#include "audio/Mixer.h"
#include "audio/SoftLimiter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Marrowvane
{
namespace
{

// Each mono sample is pushed twice, once for the left side and once for the right. The default
// rate of 48000 matches the mix, so one source frame plays per output frame.
std::shared_ptr<const SoundBuffer> Sound(std::vector<float> mono, int rate = 48000)
{
    auto sound = std::make_shared<SoundBuffer>();
    sound->sampleRate = rate;
    for (const float sample : mono)
    {
        sound->samples.push_back(sample);
        sound->samples.push_back(sample);
    }
    return sound;
}

std::vector<std::int16_t> Mix(Mixer& mixer, std::size_t frames)
{
    // Interleaved output: out[2 * i] is frame i on the left and out[2 * i + 1] on the right.
    std::vector<std::int16_t> out(frames * 2);
    mixer.Mix(out);
    return out;
}

std::int16_t Level(float value)
{
    return ToInt16(SoftLimit(value));
}

// A stream of frames of 0.5 at 48 kHz that counts its rewinds.
class ConstantStream final : public SoundStream
{
public:
    explicit ConstantStream(std::size_t frames) : frames(frames) { sampleRate = 48000; }
    std::size_t Read(float* stereo, std::size_t count) override
    {
        // position never passes frames, so the subtraction cannot wrap. Near the end it returns
        // fewer frames than asked for.
        const std::size_t n = std::min(count, frames - position);
        std::fill(stereo, stereo + 2 * n, 0.5f);
        position += n;
        return n;
    }
    bool Rewind() override
    {
        // Counted so the looping test can check that the stream was restarted.
        ++rewinds;
        position = 0;
        return true;
    }
    std::size_t frames;
    std::size_t position = 0;
    int rewinds = 0;
};

TEST(Mixer, PanIsABalanceThatKeepsTheNearSide)
{
    // The near side keeps its level and the far side is scaled by 1 - |pan|. At pan -0.25 the
    // right side gets 0.5 × 0.75 = 0.375.
    const struct
    {
        float pan;
        float left;
        float right;
    } cases[] = {{0.0f, 0.5f, 0.5f},
                 {-1.0f, 0.5f, 0.0f},
                 {1.0f, 0.0f, 0.5f},
                 {0.5f, 0.25f, 0.5f},
                 {-0.25f, 0.5f, 0.375f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pan);
        Mixer mixer;
        mixer.Play(1, Sound({0.5f, 0.5f, 0.5f}), {1.0f, c.pan, 1.0f}, false);
        const auto out = Mix(mixer, 1);
        EXPECT_EQ(out[0], Level(c.left));
        EXPECT_EQ(out[1], Level(c.right));
    }
}

TEST(Mixer, PitchAndRateStepThroughTheSoundWithLinearInterpolation)
{
    const std::vector<float> ramp = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    Mixer doubled;
    doubled.Play(1, Sound(ramp), {1.0f, 0.0f, 2.0f}, false);
    // Pitch 2 advances two source frames per output frame, so frames 0, 1 and 2 read source values
    // 0.0, 0.2 and 0.4.
    const auto fast = Mix(doubled, 3);
    EXPECT_EQ(fast[0], Level(0.0f));
    EXPECT_EQ(fast[2], Level(0.2f));
    EXPECT_EQ(fast[4], Level(0.4f));

    Mixer halfRate;
    halfRate.Play(1, Sound(ramp, 24000), {}, false);
    // A 24 kHz source moves half a frame per output frame. Output frame 1 sits between 0.0 and
    // 0.1, giving 0.05, and frame 3 gives 0.15.
    const auto slow = Mix(halfRate, 4);
    EXPECT_EQ(slow[2], Level(0.05f));
    EXPECT_EQ(slow[6], Level(0.15f));
}

TEST(Mixer, VolumesMultiply)
{
    Mixer mixer;
    // Master 0.5, music 1 and effects 0.5. With voice volume 2, a 0.5 sample comes out as 0.5 ×
    // 0.5 × 2 × 0.5 = 0.25.
    mixer.SetVolumes(0.5f, 1.0f, 0.5f);
    Mix(mixer, kRampFrames); // the volumes move over the ramp
    mixer.Play(1, Sound({0.5f}), {2.0f, 0.0f, 1.0f}, false);
    EXPECT_EQ(Mix(mixer, 1)[0], Level(0.25f));
}

TEST(Mixer, VoicesEndStopAndReplaceByHandle)
{
    Mixer mixer;
    mixer.Play(1, Sound(std::vector<float>(10, 0.1f)), {}, false);
    mixer.Play(2, Sound(std::vector<float>(10, 0.1f)), {}, true);
    // A null sound adds no voice, so only two are counted.
    mixer.Play(3, nullptr, {}, false);
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    Mix(mixer, 4);
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    // After 10 frames in all, the ten-frame one-shot has ended.
    Mix(mixer, 6);
    EXPECT_EQ(mixer.VoiceCount(), 1u); // the one-shot played out, the loop goes on
    // Playing on an existing handle replaces that voice instead of adding one.
    mixer.Play(2, Sound({0.1f}), {}, true);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    mixer.Stop(2);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    Mix(mixer, kRampFrames); // it fades out over the ramp
    EXPECT_EQ(mixer.SoundingVoiceCount(), 0u);
    EXPECT_EQ(Mix(mixer, 2), std::vector<std::int16_t>(4, 0));
}

TEST(Mixer, SetChangesAPlayingVoiceAndHoldsValuesToTheirRanges)
{
    Mixer mixer;
    mixer.Play(1, Sound(std::vector<float>(kRampFrames + 4, 0.5f)), {}, false);
    // A NaN volume is taken as 1 and pan 7 is held to 1.
    mixer.Set(1, {std::nanf(""), 7.0f, 1.0f});
    const auto out = Mix(mixer, kRampFrames + 1); // the change moves over the ramp
    EXPECT_EQ(out[2 * kRampFrames], Level(0.0f)); // pan 7 is 1: right only, volume NaN is 1
    EXPECT_EQ(out[2 * kRampFrames + 1], Level(0.5f));
    // Must do nothing and must not fail.
    mixer.Set(99, {}); // no such voice: nothing
}

TEST(SoftLimiter, PassesBelowTheKneeAndStaysInsideOneAboveIt)
{
    EXPECT_EQ(SoftLimit(0.5f), 0.5f);
    EXPECT_EQ(SoftLimit(-kLimiterKnee), -kLimiterKnee);
    EXPECT_EQ(SoftLimit(std::nanf("")), 0.0f);
    float previous = 0.0f;
    // x grows geometrically, so a few hundred steps cover 0 to 1000. The checks are that the
    // output never falls, stays below 1 and is odd-symmetric.
    for (float x = 0.0f; x < 1000.0f; x = x * 1.01f + 0.001f)
    {
        const float y = SoftLimit(x);
        EXPECT_GE(y, previous) << x;
        EXPECT_LT(y, 1.0f) << x;
        EXPECT_EQ(SoftLimit(-x), -y);
        previous = y;
    }
    // No kink at the knee: the slope just above it is still 1.
    EXPECT_NEAR((SoftLimit(kLimiterKnee + 1e-3f) - kLimiterKnee) / 1e-3f, 1.0f, 0.01f);
    // Both extremes map to ±32767, so the output is symmetric and never reaches -32768.
    EXPECT_EQ(ToInt16(SoftLimit(1e30f)), 32767);
    EXPECT_EQ(ToInt16(SoftLimit(-1e30f)), -32767);
}

TEST(Mixer, ManyLoudVoicesBendInsteadOfClipping)
{
    Mixer mixer;
    for (int handle = 0; handle < 64; ++handle)
    {
        // Sixty-four full-scale voices at maximum volume: the sum must stay within 16 bits yet
        // remain near full scale.
        mixer.Play(handle, Sound({1.0f, -1.0f}), {VoiceParams::kMaxVolume, 0.0f, 1.0f}, true);
    }
    for (const std::int16_t sample : Mix(mixer, 64))
    {
        EXPECT_LE(std::abs(sample), 32767);
        EXPECT_GT(std::abs(sample), 32000);
    }
}

TEST(MusicStream, FadesInAndOutLinearly)
{
    auto stream = std::make_unique<ConstantStream>(1000000);
    Mixer mixer;
    // A one-second fade-in reaches half of 0.5 after 24000 frames, which is 0.25.
    mixer.PlayMusic(std::make_unique<MusicStream>(std::move(stream), "m", false, 1.0f));
    auto out = Mix(mixer, 24000);
    EXPECT_LT(out[0], 5);
    EXPECT_NEAR(out[2 * 23999], Level(0.25f), 3);
    out = Mix(mixer, 48000);
    EXPECT_EQ(out.back(), Level(0.5f));
    // A half-second fade-out reaches 0.25 after 12000 frames. The music counts as playing until
    // the fade ends.
    mixer.StopMusic(0.5f);
    out = Mix(mixer, 12000);
    EXPECT_NEAR(out.back(), Level(0.25f), 3);
    EXPECT_TRUE(mixer.HasMusic());
    Mix(mixer, 12000);
    EXPECT_FALSE(mixer.HasMusic());
}

TEST(MusicStream, EndsOrLoopsAtTheEndOfItsStream)
{
    auto once = std::make_unique<ConstantStream>(MusicStream::kBlockFrames + 100);
    Mixer mixer;
    mixer.PlayMusic(std::make_unique<MusicStream>(std::move(once), "m", false, 0.0f));
    // After kBlockFrames frames, 100 frames are still left, so the music has not ended yet.
    Mix(mixer, MusicStream::kBlockFrames);
    EXPECT_TRUE(mixer.HasMusic());
    Mix(mixer, 200);
    EXPECT_FALSE(mixer.HasMusic());

    auto looped = std::make_unique<ConstantStream>(300);
    ConstantStream& stream = *looped;
    mixer.PlayMusic(std::make_unique<MusicStream>(std::move(looped), "m", true, 0.0f));
    const auto out = Mix(mixer, 1000);
    EXPECT_TRUE(mixer.HasMusic());
    // 1000 frames of a 300-frame loop need at least three restarts, and the last frame still
    // carries the full level.
    EXPECT_GE(stream.rewinds, 3);
    EXPECT_EQ(out[2 * 999], Level(0.5f));
}

TEST(AudioPlayer, MixesExactlyTheTimeStepCarryingTheFraction)
{
    AudioPlayer player;
    // 0.0001 s at 48000 frames per second is 4.8 frames. Ten calls must total 48 frames, not 40,
    // so the fraction has to carry from one call to the next.
    const float dt = 0.0001f; // 4.8 samples
    std::size_t frames = 0;
    for (int i = 0; i < 10; ++i)
    {
        frames += player.MixFrame(dt).size() / 2;
    }
    EXPECT_EQ(frames, static_cast<std::size_t>(std::floor(10 * 48000 * static_cast<double>(dt))));
    // One sixtieth of a second is 800 frames, or 1600 samples. A step of 3600 s is capped at 96000
    // samples, which is one second of stereo.
    EXPECT_EQ(AudioPlayer().MixFrame(1.0f / 60.0f).size(), 1600u);
    EXPECT_EQ(AudioPlayer().MixFrame(3600.0f).size(), 96000u); // at most kMaxFrameSeconds
}

} // namespace
} // namespace Marrowvane
