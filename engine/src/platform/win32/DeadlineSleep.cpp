// Win32 binding of the deadline sleep.
//
// Binds to: QueryPerformanceCounter for the clock; for the wait, a waitable
// timer made with CreateWaitableTimerExW(CREATE_WAITABLE_TIMER_HIGH_RESOLUTION)
// (Windows 10 1803 and later: wakes within about 0.5 ms, with no change to
// the system's timer resolution). Where the system has no high-resolution
// timer, a normal waitable timer wakes kSpinMargin before the deadline, with
// the system timer at 1 ms (timeBeginPeriod), and the rest is spun out,
// yielding the processor.
// Limitations: Windows timers take relative due times in 100 ns units, so the
// wait is set from the clock read just before it; the few microseconds
// between the two add to the lateness the frame limiter measures. Each
// thread keeps its own timer.
#include "platform/DeadlineSleep.h"

#include <windows.h>
#include <timeapi.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace Marrowvane
{
namespace
{

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosecondsPerTick = 100; // a waitable timer's unit
// With a normal timer, the part of each wait spent spinning instead.
constexpr std::int64_t kSpinMargin = 1'500'000; // 1.5 ms

std::int64_t CounterFrequency()
{
    static const std::int64_t frequency = []
    {
        LARGE_INTEGER value{};
        QueryPerformanceFrequency(&value); // never fails on Windows XP and later
        return static_cast<std::int64_t>(value.QuadPart);
    }();
    return frequency;
}

// One waitable timer per thread, high-resolution when the system has one.
class DeadlineTimer
{
public:
    DeadlineTimer()
    {
        handle =
            CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        highResolution = handle != nullptr;
        if (!highResolution)
        {
            handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            systemPeriodRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
        }
    }
    ~DeadlineTimer()
    {
        if (handle != nullptr)
        {
            CloseHandle(handle);
        }
        if (systemPeriodRaised)
        {
            timeEndPeriod(1);
        }
    }
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    // Waits about `nanoseconds`; false when the timer could not be used.
    bool Wait(std::int64_t nanoseconds) const
    {
        if (handle == nullptr)
        {
            return false;
        }
        LARGE_INTEGER due{};
        due.QuadPart = -((nanoseconds + kNanosecondsPerTick - 1) / kNanosecondsPerTick); // negative: relative
        if (!SetWaitableTimerEx(handle, &due, 0, nullptr, nullptr, nullptr, 0))
        {
            return false;
        }
        return WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0;
    }

    bool IsHighResolution() const { return highResolution; }

private:
    HANDLE handle = nullptr;
    bool highResolution = false;
    bool systemPeriodRaised = false;
};

} // namespace

std::int64_t MonotonicNanoseconds()
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const std::int64_t frequency = CounterFrequency();
    const std::int64_t ticks = counter.QuadPart;
    // Split so that ticks * 10^9 cannot overflow.
    return ticks / frequency * kNanosecondsPerSecond + ticks % frequency * kNanosecondsPerSecond / frequency;
}

void SleepUntil(std::int64_t deadlineNanoseconds)
{
    thread_local const DeadlineTimer timer;
    const std::int64_t margin = timer.IsHighResolution() ? 0 : kSpinMargin;
    const std::int64_t left = deadlineNanoseconds - MonotonicNanoseconds();
    if (left > margin && !timer.Wait(left - margin))
    {
        Sleep(static_cast<DWORD>((left - margin) / 1'000'000)); // the timer failed: whole milliseconds
    }
    while (MonotonicNanoseconds() < deadlineNanoseconds)
    {
        SwitchToThread();
    }
}

} // namespace Marrowvane
