#pragma once

#include <cstdint>

namespace Marrowvane
{

// A wait to an absolute time on the monotonic clock, as precise as the system
// allows: the frame limiter's sleep. Waking to a deadline rather than after a
// duration keeps the time spent between reading the clock and sleeping out of
// the frame. The binding lives in platform/<binding>/DeadlineSleep.cpp (POSIX:
// clock_nanosleep; Windows: a high-resolution waitable timer).

// The monotonic clock, in nanoseconds from an unspecified start.
std::int64_t MonotonicNanoseconds();

// Returns at or after the deadline given on MonotonicNanoseconds' clock, or
// earlier when a signal arrives (the caller checks the time and waits again).
void SleepUntil(std::int64_t deadlineNanoseconds);

} // namespace Marrowvane
