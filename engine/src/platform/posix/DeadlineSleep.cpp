// POSIX binding of the deadline sleep.
//
// Binds to: clock_gettime and clock_nanosleep with TIMER_ABSTIME, both on
// CLOCK_MONOTONIC (the clock std::chrono::steady_clock reads on Linux).
// Elsewhere (clock_nanosleep is optional in POSIX; macOS has none), and on
// Linux with -DMARROWVANE_POSIX_ONLY=1: nanosleep for the time left, which a
// clock change cannot move but a late start of the sleep can stretch.
// Limitations: a signal ends the sleep early (EINTR); the caller waits again.
// How late it wakes is the kernel's timer slack and scheduling: about 0.1 ms
// on an idle Linux desktop.
#include "platform/DeadlineSleep.h"

#include <ctime>

namespace Marrowvane
{
namespace
{

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

} // namespace

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(std::int64_t deadlineNanoseconds)
{
#if defined(__linux__) && !defined(MARROWVANE_POSIX_ONLY)
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(deadlineNanoseconds / kNanosecondsPerSecond);
    deadline.tv_nsec = static_cast<long>(deadlineNanoseconds % kNanosecondsPerSecond);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
#else
    const std::int64_t left = deadlineNanoseconds - MonotonicNanoseconds();
    if (left <= 0)
    {
        return;
    }
    timespec duration{};
    duration.tv_sec = static_cast<time_t>(left / kNanosecondsPerSecond);
    duration.tv_nsec = static_cast<long>(left % kNanosecondsPerSecond);
    nanosleep(&duration, nullptr);
#endif
}

} // namespace Marrowvane
