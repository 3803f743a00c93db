// Changes heard while sound plays do not click: each is ramped over
// kRampFrames (5 ms), so the mix never steps further from one sample to the
// next than the sound itself does plus what the ramp adds.
#include "audio/AudioFormat.h"
#include "audio/Mixer.h"
#include "audio/SoftLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace Marrowvane
{
namespace
{

constexpr float kAmplitude = 0.5f;
// 440 Hz at 48 kHz: 2400 frames are 22 whole periods, a zero crossing where
// the wave is steepest (for the pitch); 27 frames later it is near its peak
// (for the gains, where a cut steps by the whole level).
constexpr int kHertz = 440;
constexpr std::size_t kCrossing = 2400;
constexpr std::size_t kPeak = 2427;
constexpr std::size_t kAfter = 4800;
constexpr double kCycle = static_cast<double>(kHertz) / kMixRate; // of a period per frame

// A sine-like wave of parabolas, from integer and plain float arithmetic
// only (no library sine), so that its samples are the same on every
// platform: p the place in the period, 16 p (1/2 - p) in the first half and
// the same below zero in the second; its slope is continuous.
float WaveAt(std::size_t frame)
{
    const auto place = static_cast<float>((frame * kHertz) % kMixRate) / static_cast<float>(kMixRate);
    const float shape =
        place < 0.5f ? 16.0f * place * (0.5f - place) : -16.0f * (place - 0.5f) * (1.0f - place);
    return kAmplitude * shape;
}

// One second of the wave, both sides, at the mix rate (played looped).
std::shared_ptr<const SoundBuffer> WaveSound()
{
    auto sound = std::make_shared<SoundBuffer>();
    sound->sampleRate = kMixRate;
    for (std::size_t frame = 0; frame < static_cast<std::size_t>(kMixRate); ++frame)
    {
        sound->samples.push_back(WaveAt(frame));
        sound->samples.push_back(WaveAt(frame));
    }
    return sound;
}

// Music of a level that never changes, or of the wave.
class MusicSource final : public SoundStream
{
public:
    explicit MusicSource(float level, bool sine = false) : level(level), sine(sine) { sampleRate = kMixRate; }
    std::size_t Read(float* stereo, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i, ++frame)
        {
            stereo[2 * i] = stereo[2 * i + 1] = sine ? WaveAt(frame) : level;
        }
        return count;
    }
    bool Rewind() override { return true; }

private:
    float level;
    bool sine;
    std::size_t frame = 0;
};

std::unique_ptr<MusicStream> Music(float level, bool sine = false, float fadeIn = 0.0f)
{
    return std::make_unique<MusicStream>(std::make_unique<MusicSource>(level, sine), "m", true, fadeIn);
}

std::vector<std::int16_t> Mix(Mixer& mixer, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * kMixChannels);
    mixer.Mix(out);
    return out;
}

// The largest step from one sample to the next on either side; with slope,
// the largest change of that step (where a pitch change shows).
int LargestStep(const std::vector<std::int16_t>& samples, bool slope = false)
{
    int largest = 0;
    for (std::size_t side = 0; side < kMixChannels; ++side)
    {
        for (std::size_t i = side + 2 * kMixChannels; i < samples.size(); i += kMixChannels)
        {
            const int step = samples[i] - samples[i - kMixChannels];
            const int before = samples[i - kMixChannels] - samples[i - 2 * kMixChannels];
            largest = std::max(largest, std::abs(slope ? step - before : step));
        }
    }
    return largest;
}

// The wave's own steepest step, 8 f / rate of its amplitude (1202), and the
// most a ramp over the whole amplitude adds to it (68): a few percent of full
// scale, where a cut would step by up to its whole level.
const int kWaveStep = static_cast<int>(std::ceil(8.0 * kCycle * kAmplitude * 32767.0));
const int kStepBound = kWaveStep + static_cast<int>(kAmplitude * 32767.0f / kRampFrames) + 4;
// The wave bends by at most 32 (f / rate)^2 of its amplitude a frame (44), 4
// times that at twice the pitch; doubling the pitch at a zero crossing at once
// doubles the slope there (a kink of 1202), over the ramp it adds 1202 / 240
// a frame.
const int kBend = static_cast<int>(std::ceil(32.0 * kCycle * kCycle * kAmplitude * 32767.0));
const int kSlopeBound = 4 * kBend + kWaveStep / kRampFrames + 8;

TEST(ClickFreeMix, ChangesWhileSoundPlaysStepNoFurtherThanTheBound)
{
    struct Case
    {
        const char* name;
        std::function<void(Mixer&)> start;
        std::function<void(Mixer&)> change;
        bool slope = false;
        int sounding = 1; // waves heard at once while the change ramps
        std::size_t before = kPeak;
    };
    const auto voice = [](Mixer& mixer) { mixer.Play(1, WaveSound(), {}, true); };
    const auto music = [](Mixer& mixer) { mixer.PlayMusic(Music(kAmplitude, true)); };
    const auto level = [](Mixer& mixer) { mixer.PlayMusic(Music(kAmplitude)); };
    const Case cases[] = {
        {"volume step", voice,
         [](Mixer& mixer) {
             mixer.Set(1, {0.1f, 0.0f, 1.0f});
         }},
        {"pan right to left", voice,
         [](Mixer& mixer) {
             mixer.Set(1, {1.0f, -1.0f, 1.0f});
         }},
        {"pitch doubled", voice,
         [](Mixer& mixer) {
             mixer.Set(1, {1.0f, 0.0f, 2.0f});
         },
         true, 1, kCrossing},
        {"stop", voice, [](Mixer& mixer) { mixer.Stop(1); }},
        {"a new sound on the same handle", voice, [](Mixer& mixer) { mixer.Play(1, WaveSound(), {}, true); },
         false, 2},
        {"effects volume", voice, [](Mixer& mixer) { mixer.SetVolumes(1.0f, 1.0f, 0.0f); }},
        {"master volume", voice, [](Mixer& mixer) { mixer.SetVolumes(0.0f, 1.0f, 1.0f); }},
        {"music volume", music, [](Mixer& mixer) { mixer.SetVolumes(1.0f, 0.0f, 1.0f); }},
        {"music stopped at once", level, [](Mixer& mixer) { mixer.StopMusic(0.0f); }},
        {"music switched", level, [](Mixer& mixer) { mixer.PlayMusic(Music(kAmplitude, true)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        c.start(mixer);
        std::vector<std::int16_t> heard = Mix(mixer, c.before);
        const int steady = LargestStep(heard, c.slope);
        c.change(mixer);
        const std::vector<std::int16_t> after = Mix(mixer, kAfter);
        heard.insert(heard.end(), after.begin(), after.end());
        EXPECT_LE(steady, c.slope ? kSlopeBound : kWaveStep);
        EXPECT_LE(LargestStep(heard, c.slope),
                  c.slope ? kSlopeBound : kStepBound + (c.sounding - 1) * kWaveStep);
    }
}

TEST(ClickFreeMix, AChangeArrivesWithinTheRampAndStopsEndTheVoice)
{
    Mixer mixer;
    mixer.PlayMusic(Music(kAmplitude));
    Mix(mixer, 100);
    mixer.SetVolumes(1.0f, 0.5f, 1.0f);
    const std::vector<std::int16_t> out = Mix(mixer, kRampFrames + 10);
    const std::int16_t half = ToInt16(SoftLimit(kAmplitude * 0.5f));
    EXPECT_GT(out[2 * (kRampFrames - 10)], half);
    EXPECT_EQ(out[2 * kRampFrames], half);

    mixer.Play(1, WaveSound(), {}, true);
    mixer.Stop(1);
    EXPECT_EQ(mixer.VoiceCount(), 0u); // the handle is free at once
    EXPECT_EQ(mixer.SoundingVoiceCount(), 1u);
    Mix(mixer, kRampFrames);
    EXPECT_EQ(mixer.SoundingVoiceCount(), 0u);
    mixer.StopMusic(0.0f);
    Mix(mixer, kRampFrames);
    EXPECT_FALSE(mixer.HasMusic());
}

TEST(ClickFreeMix, MusicCrossfadesOverTheSecondsAsked)
{
    Mixer mixer;
    mixer.PlayMusic(Music(0.5f));
    Mix(mixer, 1000);
    mixer.PlayMusic(Music(0.25f, false, 1.0f), 1.0f);
    EXPECT_EQ(mixer.SoundingMusicCount(), 2u);
    std::vector<std::int16_t> heard = Mix(mixer, kMixRate / 2);
    // Half way: the old at half its level, the new at half its own.
    EXPECT_NEAR(heard[heard.size() - 2], ToInt16(SoftLimit(0.25f + 0.125f)), 32);
    const std::vector<std::int16_t> rest = Mix(mixer, kMixRate / 2 + 10);
    heard.insert(heard.end(), rest.begin(), rest.end());
    EXPECT_EQ(mixer.SoundingMusicCount(), 1u);
    EXPECT_EQ(heard.back(), ToInt16(SoftLimit(0.25f)));
    EXPECT_LE(LargestStep(heard), 16); // a fade's float steps add up to a few units of 32767

    // Music switched again and again is bounded: the oldest fading ones are cut
    // short to the ramp.
    for (int i = 0; i < 20; ++i)
    {
        mixer.PlayMusic(Music(0.01f), 10.0f);
        EXPECT_LE(mixer.SoundingMusicCount(), 2 * Mixer::kMaxFadingMusic + 1);
    }
    Mix(mixer, kRampFrames);
    EXPECT_EQ(mixer.SoundingMusicCount(), Mixer::kMaxFadingMusic + 1);
}

// Every platform mixes the same bytes: a scripted run of changes (ramps,
// pitch, a crossfade, the limiter) against the checksum of its samples, the
// same on Linux and on Windows.
TEST(ClickFreeMix, AScriptedRunMixesTheSameBytesEverywhere)
{
    Mixer mixer;
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    const auto take = [&mixer, &hash](std::size_t frames)
    {
        for (const std::int16_t sample : Mix(mixer, frames))
        {
            const auto value = static_cast<std::uint16_t>(sample);
            hash = (hash ^ (value & 0xFFu)) * 1099511628211ull;
            hash = (hash ^ (value >> 8)) * 1099511628211ull;
        }
    };
    mixer.Play(1, WaveSound(), {0.8f, -0.3f, 1.0f}, true);
    mixer.Play(2, WaveSound(), {3.0f, 0.6f, 0.75f}, true);
    mixer.PlayMusic(Music(0.3f, true, 0.05f));
    take(1000);
    mixer.Set(1, {0.2f, 0.9f, 1.7f});
    mixer.SetVolumes(1.5f, 0.7f, 0.9f);
    take(333);
    mixer.Stop(2);
    mixer.PlayMusic(Music(0.2f, true), 0.02f);
    take(1600);
    mixer.StopMusic(0.0f);
    mixer.Set(1, {1.0f, 0.0f, 0.3f});
    take(2000);
    EXPECT_EQ(hash, 9570194499465976566u);
}

} // namespace
} // namespace Marrowvane
