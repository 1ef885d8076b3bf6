#pragma once

#include "platform/Clock.h"

#include <vector>

namespace TestSupport
{
// A clock that only moves when told: Advance by hand, and every Sleep moves it by the time asked
// (plus an overshoot, to play a sleep that lasts too long). Installs itself as the platform clock
// while it lives. Nanosecond ticks, as the real clock.
class ManualClock final : public Platform::Clock
{
  public:
    ManualClock();
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    int64_t Now() const override { return _now; }
    int64_t Frequency() const override { return 1000000000; }
    void Sleep(int milliseconds) override;

    void AdvanceSeconds(double seconds);
    void AdvanceMs(double milliseconds) { AdvanceSeconds(milliseconds / 1000.0); }
    void SetNow(int64_t ticks) { _now = ticks; }
    void SetSleepOvershootMs(double milliseconds) { _overshootMs = milliseconds; }
    // Every Sleep call's argument, in milliseconds.
    const std::vector<int>& Sleeps() const { return _sleeps; }

  private:
    int64_t _now = 1000000000; // one second in, so "start = now" is never 0
    double _overshootMs = 0.0;
    std::vector<int> _sleeps;
};
} // namespace TestSupport
