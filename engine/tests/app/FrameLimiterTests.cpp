#include "app/FrameLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Marrowvane
{
namespace
{

// A clock that moves only when the limiter waits: a sleep wakes `lateness`
// after its deadline, a yield takes a set time.
class FakePacer final : public FramePacer
{
public:
    std::int64_t now = 0;
    std::int64_t lateness = 0;
    std::int64_t yieldCost = 50'000; // a yield takes 50 us
    int sleeps = 0;
    int yields = 0;

    std::int64_t NowNanoseconds() override { return now; }
    void SleepUntil(std::int64_t deadline) override
    {
        ++sleeps;
        now = std::max(now, deadline) + lateness;
    }
    void YieldThread() override
    {
        ++yields;
        now += yieldCost;
    }
};

constexpr std::int64_t millisecond = 1'000'000;

TEST(FrameLimiter, OffMeansNoWaiting)
{
    struct Case
    {
        bool enabled;
        std::int32_t targetFps;
    };
    for (const Case c : {Case{false, 60}, Case{true, 0}, Case{true, -5}})
    {
        FakePacer pacer;
        FrameLimiter limiter;
        limiter.LimitFrame(0, c.targetFps, c.enabled, pacer);
        EXPECT_EQ(pacer.sleeps + pacer.yields, 0) << c.enabled << " " << c.targetFps;
    }
}

TEST(FrameLimiter, SleepsOnceToTheDeadlineWhereSleepIsPrecise)
{
    FakePacer pacer;
    FrameLimiter limiter;
    pacer.now = millisecond;                 // the frame's work took 1 ms
    limiter.LimitFrame(0, 100, true, pacer); // 10 ms budget
    EXPECT_EQ(pacer.sleeps, 1);
    EXPECT_EQ(pacer.yields, 0);
    EXPECT_EQ(pacer.now, 10 * millisecond);
}

TEST(FrameLimiter, WorkLongerThanTheTargetDoesNotWait)
{
    FakePacer pacer;
    FrameLimiter limiter;
    pacer.now = 20 * millisecond;
    limiter.LimitFrame(0, 60, true, pacer);
    EXPECT_EQ(pacer.sleeps + pacer.yields, 0);
}

TEST(FrameLimiter, OversleepingEndsTheWaitAtOnce)
{
    FakePacer pacer;
    FrameLimiter limiter;
    pacer.lateness = 30 * millisecond; // the system sleeps far longer than asked
    limiter.LimitFrame(0, 60, true, pacer);
    EXPECT_EQ(pacer.sleeps, 1);
    EXPECT_EQ(pacer.yields, 0);
}

// Runs frames that each start when the one before was let go and work for
// `work`; returns the mean time from one frame's start to the next.
double MeanFrameNanoseconds(FrameLimiter& limiter, FakePacer& pacer, std::int32_t fps, std::int64_t work,
                            int frames)
{
    const std::int64_t first = pacer.now;
    for (int i = 0; i < frames; ++i)
    {
        const std::int64_t start = pacer.now;
        pacer.now += work;
        limiter.LimitFrame(start, fps, true, pacer);
    }
    return static_cast<double>(pacer.now - first) / frames;
}

TEST(FrameLimiter, LateWakingDoesNotLengthenTheMeanFrame)
{
    FakePacer pacer;
    FrameLimiter limiter;
    pacer.lateness = 100'000; // every sleep wakes 0.1 ms late
    const double mean = MeanFrameNanoseconds(limiter, pacer, 100, millisecond, 1000);
    EXPECT_NEAR(mean, 10'000'000.0, 200.0); // the first frame's lateness, spread over all
    EXPECT_EQ(pacer.yields, 0);
}

TEST(FrameLimiter, ALongFrameStartsANewScheduleRatherThanCatchingUp)
{
    FakePacer pacer;
    FrameLimiter limiter;
    MeanFrameNanoseconds(limiter, pacer, 100, millisecond, 3);
    const std::int64_t start = pacer.now;
    pacer.now += 35 * millisecond; // a hitch of three and a half frames
    limiter.LimitFrame(start, 100, true, pacer);
    const std::int64_t next = pacer.now;
    pacer.now += millisecond;
    limiter.LimitFrame(next, 100, true, pacer);
    EXPECT_EQ(pacer.now - next, 10 * millisecond);
}

TEST(FrameLimiter, YieldsThroughTheLastSliverWhereSleepIsCoarse)
{
    FakePacer pacer;
    FrameLimiter limiter;
    pacer.lateness = 2 * millisecond; // sleeps wake 2 ms late
    pacer.yieldCost = 10'000;
    MeanFrameNanoseconds(limiter, pacer, 100, millisecond, 100);
    EXPECT_GT(limiter.SleepLateness(), FrameLimiter::kCoarseSleepLateness);
    // Once the lateness is known, frames end within a yield of their deadline.
    const std::int64_t start = pacer.now;
    pacer.now += millisecond;
    pacer.yields = 0;
    limiter.LimitFrame(start, 100, true, pacer);
    EXPECT_GT(pacer.yields, 0);
    EXPECT_GE(pacer.now - start, 10 * millisecond);
    EXPECT_LT(pacer.now - start, 10 * millisecond + 2 * pacer.yieldCost);
}

TEST(ClampDeltaTime, KeepsTheStepWithinZeroAndTheMaximum)
{
    struct Case
    {
        float dt;
        float maxDeltaTime;
        float expected;
    };
    const Case cases[] = {
        {0.016f, 0.05f, 0.016f}, {1.0f, 0.05f, 0.05f}, {-0.5f, 0.05f, 0.0f},
        {0.3f, 0.0f, 0.0f},      {0.0f, 0.0f, 0.0f},   {std::numeric_limits<float>::infinity(), 0.05f, 0.05f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ClampDeltaTime(c.dt, c.maxDeltaTime), c.expected) << c.dt << " " << c.maxDeltaTime;
    }
}

} // namespace
} // namespace Marrowvane
