#pragma once

#include <chrono>
#include <cstdint>
#include <utility>

namespace Marrowvane
{

// A warning that may come again and again (every frame): the first one is
// reported at once, later ones are counted and reported together at most once
// an interval, and what is left when the count is asked for now.
class ThrottledCount
{
public:
    using Clock = std::chrono::steady_clock;

    explicit ThrottledCount(Clock::duration interval) : interval(interval) {}

    void Add(std::int64_t count = 1) { pending += count; }
    bool HasPending() const { return pending > 0; }
    // Whether a report was made already (later reports say "more").
    bool HasReported() const { return reported; }
    // How many to report at time: all counted since the last report, when
    // there was none yet, the interval has passed since it, or now is true;
    // else 0, and they stay counted.
    std::int64_t Take(Clock::time_point time, bool now)
    {
        if (pending == 0 || (!now && reported && time - lastReport < interval))
        {
            return 0;
        }
        reported = true;
        lastReport = time;
        return std::exchange(pending, 0);
    }

private:
    Clock::duration interval;
    std::int64_t pending = 0;
    bool reported = false;
    Clock::time_point lastReport{};
};

} // namespace Marrowvane
