#pragma once

#include <cstdint>

namespace Marrowvane
{

// The clock and the two ways of waiting the frame limiter uses, so that its
// pacing can be checked without real time passing.
class FramePacer
{
public:
    virtual ~FramePacer() = default;
    virtual std::int64_t NowNanoseconds() = 0; // monotonic
    // Returns at or after the deadline on NowNanoseconds' clock, or earlier
    // when interrupted.
    virtual void SleepUntil(std::int64_t deadlineNanoseconds) = 0;
    virtual void YieldThread() = 0;
};

// The platform's monotonic clock and deadline sleep (platform/DeadlineSleep.h)
// and the standard library's yield.
class SteadyFramePacer final : public FramePacer
{
public:
    std::int64_t NowNanoseconds() override;
    void SleepUntil(std::int64_t deadlineNanoseconds) override;
    void YieldThread() override;
};

// Holds each frame to 1 / targetFps seconds by sleeping to its deadline.
//
// Deadlines follow a schedule, one period apart, rather than one period after
// each frame's start: a sleep that wakes a little late then shortens the next
// frame's wait instead of lengthening every frame, so the mean frame time is
// the target however late the system wakes. A frame that starts more than
// half a period away from its deadline (the first, one after a long frame,
// or after the target changed) starts a new schedule instead of racing to
// catch up.
//
// Where sleeps wake late on average by more than kCoarseSleepLateness (a
// system whose sleep is coarse), the limiter sleeps to that mean plus
// kCoarseSleepLateness before the deadline and yields through the rest;
// elsewhere it spends no time awake.
class FrameLimiter
{
public:
    static constexpr std::int64_t kCoarseSleepLateness = 250'000; // 0.25 ms

    // Waits for the end of the frame that began at frameStartNanoseconds.
    // Does nothing when disabled or when targetFps is 0 or negative.
    void LimitFrame(std::int64_t frameStartNanoseconds, std::int32_t targetFps, bool enabled,
                    FramePacer& pacer);

    // How late a sleep has woken lately, in nanoseconds: a running mean.
    std::int64_t SleepLateness() const;

private:
    std::int64_t period = 0; // of the current schedule; 0 while there is none
    std::int64_t deadline = 0;
    std::int64_t lateness = 0;
};

// The time step handed to the script host: within 0 .. maxDeltaTime.
float ClampDeltaTime(float dt, float maxDeltaTime);

} // namespace Marrowvane
