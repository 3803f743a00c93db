// The device sinks' queue policy against a simulated device that plays
// 48,000 frames a second of real time, fed by frames whose sound runs fast,
// slow or unevenly against it.
#include "platform/AudioQueuePolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Marrowvane
{
namespace
{

constexpr std::size_t kRate = AudioQueuePolicy::kRate;
constexpr int kHertz = 440;
constexpr int kAmplitude = 12000;

// A wave of parabolas at kHertz (integers only): frame's sample.
std::int16_t WaveAt(std::size_t frame)
{
    constexpr auto rate = static_cast<std::int64_t>(kRate);
    const auto place = static_cast<std::int64_t>((frame * kHertz) % kRate); // of rate
    const std::int64_t shape =
        place < rate / 2 ? place * (rate / 2 - place) : -(place - rate / 2) * (rate - place);
    return static_cast<std::int16_t>(shape * 16 * kAmplitude / (rate * rate));
}

// The wave's steepest step, 8 f / rate of its amplitude (880); stretched by up
// to 1%; and what smoothing a jump of the whole swing over kSpliceFrames adds.
const int kStepBound = 8 * kHertz * kAmplitude / static_cast<int>(kRate) * 101 / 100 +
                       2 * kAmplitude / static_cast<int>(AudioQueuePolicy::kSpliceFrames + 1) + 4;

// A device that takes kDeviceFrames at a time from the queue, on time by its
// own clock (as SDL's callback and waveOut's buffers do), and frames that come
// after frameTimes of real time in turn, each with its time's sound times
// speed.
struct Simulation
{
    static constexpr std::size_t kDeviceFrames = 512;

    double speed = 1.0;
    std::vector<std::size_t> frameTimes{800};
    double seconds = 30.0;
    double warmUp = 3.0;

    std::size_t least = SIZE_MAX; // queued when a frame came, after warmUp
    std::size_t most = 0;
    std::size_t ranDry = 0; // device takes that found too little, after warmUp
    int largestStep = 0;    // within the sound queued (not across silence)
    double meanQueued = 0.0;

    void Run()
    {
        AudioQueuePolicy policy;
        std::size_t queued = 0;
        std::size_t produced = 0;
        std::size_t elapsed = 0;
        std::size_t taken = 0; // device takes so far
        double carried = 0.0;
        double sum = 0.0;
        std::size_t counted = 0;
        bool haveLast = false;
        std::int16_t last[2] = {0, 0};
        std::vector<std::int16_t> samples;
        const auto end = static_cast<std::size_t>(seconds * kRate);
        const auto measuredFrom = static_cast<std::size_t>(warmUp * kRate);
        for (std::size_t frame = 0; elapsed < end; ++frame)
        {
            const std::size_t real = frameTimes[frame % frameTimes.size()];
            elapsed += real;
            for (; taken * kDeviceFrames <= elapsed; ++taken)
            {
                ranDry += queued < kDeviceFrames && taken * kDeviceFrames > measuredFrom ? 1 : 0;
                queued = queued > kDeviceFrames ? queued - kDeviceFrames : 0;
            }
            carried += static_cast<double>(real) * speed;
            const auto count = static_cast<std::size_t>(carried);
            carried -= static_cast<double>(count);
            samples.clear();
            for (std::size_t i = 0; i < count; ++i, ++produced)
            {
                samples.push_back(WaveAt(produced));
                samples.push_back(WaveAt(produced));
            }
            if (elapsed > measuredFrom)
            {
                least = std::min(least, queued);
                most = std::max(most, queued);
                sum += static_cast<double>(queued);
                ++counted;
            }
            const bool followsOn = queued > 0 && haveLast;
            const std::span<const std::int16_t> out = policy.Prepare(samples, queued);
            for (std::size_t i = 0; i < out.size(); ++i)
            {
                const std::int16_t previous = i >= 2 ? out[i - 2] : last[i % 2];
                if (i >= 2 || followsOn)
                {
                    largestStep = std::max(largestStep, std::abs(out[i] - previous));
                }
            }
            if (!out.empty())
            {
                last[0] = out[out.size() - 2];
                last[1] = out[out.size() - 1];
                haveLast = true;
            }
            queued += out.size() / 2;
        }
        meanQueued = counted > 0 ? sum / static_cast<double>(counted) : 0.0;
    }
};

TEST(AudioQueuePolicy, KeepsTheQueueNearItsTargetWhenFramesDriftOrJitter)
{
    const struct
    {
        const char* name;
        double speed;
        std::vector<std::size_t> frameTimes;
    } cases[] = {
        {"in step, 60 fps", 1.0, {800}},
        {"sound 0.5% fast", 1.005, {800}},
        {"sound 0.5% slow", 0.995, {800}},
        {"uneven frames, 20 to 40 ms", 1.0, {1000, 1900, 1400, 960}},
        {"jitter, 14 to 19 ms", 1.0, {700, 900, 750, 850, 680, 920}},
        {"30 fps", 1.0, {1600}},
        {"240 fps, 0.3% fast", 1.003, {200}},
    };
    constexpr std::size_t kTarget = AudioQueuePolicy::kTargetFrames;
    constexpr std::size_t kSlack = AudioQueuePolicy::kDeadbandFrames + kRate / 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Simulation simulation;
        simulation.speed = c.speed;
        simulation.frameTimes = c.frameTimes;
        simulation.Run();
        const std::size_t longest = *std::max_element(c.frameTimes.begin(), c.frameTimes.end());
        EXPECT_EQ(simulation.ranDry, 0u);
        EXPECT_GE(simulation.least + longest, kTarget - kSlack);
        EXPECT_LE(simulation.most, kTarget + kSlack + longest);
        EXPECT_NEAR(simulation.meanQueued, static_cast<double>(kTarget), static_cast<double>(kSlack));
        EXPECT_LE(simulation.largestStep, kStepBound);
    }
}

TEST(AudioQueuePolicy, SoundFasterThanRealTimeIsDroppedAndSlowerIsPaddedWithoutJumps)
{
    const struct
    {
        const char* name;
        double speed;
    } cases[] = {{"3% fast, past what stretching takes back", 1.03},
                 {"twice real time (--fixed-dt in a window)", 2.0},
                 {"5% slow", 0.95}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Simulation simulation;
        simulation.speed = c.speed;
        simulation.Run();
        // Never more than the limit and a frame's sound; the smoothed seams
        // step no further than the bound.
        EXPECT_LE(simulation.most, AudioQueuePolicy::kMaxQueuedFrames + 2 * 800 + 100);
        EXPECT_LE(simulation.largestStep, kStepBound);
        if (c.speed > 1.0)
        {
            EXPECT_EQ(simulation.ranDry, 0u);
        }
        else
        {
            // Running dry refills to the target: 4% short (what stretching
            // cannot make up) runs dry about once or twice a second.
            EXPECT_LE(simulation.ranDry,
                      static_cast<std::size_t>(2 * (simulation.seconds - simulation.warmUp)));
        }
    }
}

TEST(AudioQueuePolicy, NearTheTargetTheSamplesPassUnchanged)
{
    AudioQueuePolicy policy;
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < 800; ++i)
    {
        samples.push_back(WaveAt(i));
        samples.push_back(static_cast<std::int16_t>(-WaveAt(i)));
    }
    const std::span<const std::int16_t> out = policy.Prepare(samples, AudioQueuePolicy::kTargetFrames + 100);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), samples.begin(), samples.end()));
    EXPECT_EQ(policy.FramesAdded(), 0);
    EXPECT_TRUE(policy.Prepare({}, 0).empty());
}

} // namespace
} // namespace Marrowvane
