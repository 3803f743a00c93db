#include "app/FrameLimiter.h"

#include "platform/DeadlineSleep.h"

#include <thread>

namespace Marrowvane
{
namespace
{

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// A new lateness sample moves the running mean by an eighth of the difference:
// one late wake-up does not make the limiter spin, a coarse system soon does.
constexpr std::int64_t kLatenessSmoothing = 8;

} // namespace

std::int64_t SteadyFramePacer::NowNanoseconds()
{
    return MonotonicNanoseconds();
}

void SteadyFramePacer::SleepUntil(std::int64_t deadlineNanoseconds)
{
    Marrowvane::SleepUntil(deadlineNanoseconds);
}

void SteadyFramePacer::YieldThread()
{
    std::this_thread::yield();
}

void FrameLimiter::LimitFrame(std::int64_t frameStartNanoseconds, std::int32_t targetFps, bool enabled,
                              FramePacer& pacer)
{
    if (!enabled || targetFps <= 0)
    {
        period = 0;
        return;
    }
    const std::int64_t framePeriod = kNanosecondsPerSecond / targetFps;
    const std::int64_t offSchedule = frameStartNanoseconds - deadline;
    const bool onSchedule =
        period == framePeriod && offSchedule < framePeriod / 2 && offSchedule > -framePeriod / 2;
    deadline = (onSchedule ? deadline : frameStartNanoseconds) + framePeriod;
    period = framePeriod;

    // Past the mean lateness by as much again as the coarse mark, so that most
    // sleeps wake before the deadline rather than half of them.
    const std::int64_t spinMargin = lateness > kCoarseSleepLateness ? lateness + kCoarseSleepLateness : 0;
    for (std::int64_t now = pacer.NowNanoseconds(); now < deadline; now = pacer.NowNanoseconds())
    {
        if (deadline - now <= spinMargin)
        {
            pacer.YieldThread();
            continue;
        }
        const std::int64_t wake = deadline - spinMargin;
        pacer.SleepUntil(wake);
        const std::int64_t woke = pacer.NowNanoseconds();
        if (woke >= wake) // an interrupted sleep says nothing about lateness
        {
            lateness += (woke - wake - lateness) / kLatenessSmoothing;
        }
    }
}

std::int64_t FrameLimiter::SleepLateness() const
{
    return lateness;
}

float ClampDeltaTime(float dt, float maxDeltaTime)
{
    if (dt > maxDeltaTime)
    {
        dt = maxDeltaTime;
    }
    if (dt < 0.0f)
    {
        dt = 0.0f;
    }
    return dt;
}

} // namespace Marrowvane
