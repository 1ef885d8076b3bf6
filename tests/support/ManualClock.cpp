/*
 * Plays the platform clock from a tick counter: a Sleep is logged whatever its length, but only a
 * positive one moves time, overshoot included.
 */
#include "ManualClock.h"

#include <cmath>

namespace TestSupport
{
ManualClock::ManualClock()
{
    Platform::SetClock(this);
}

ManualClock::~ManualClock()
{
    Platform::SetClock(nullptr);
}

void ManualClock::Sleep(int milliseconds)
{
    _sleeps.push_back(milliseconds);
    if (milliseconds > 0)
    {
        AdvanceMs(milliseconds + _overshootMs);
    }
}

void ManualClock::AdvanceSeconds(double seconds)
{
    _now += static_cast<int64_t>(std::llround(seconds * 1e9));
}
} // namespace TestSupport
