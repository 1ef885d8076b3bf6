#pragma once

#include <cstdint>

// The monotonic clock behind the frame timer, the sleeps of the frame cap and clock().
// One global clock; tests swap in a clock they drive by hand. Main thread, plus readers anywhere.
namespace Platform
{
class Clock
{
  public:
    virtual ~Clock() = default;
    // Ticks of the performance counter; never goes backwards on the real clock.
    virtual int64_t Now() const = 0;
    // Ticks per second.
    virtual int64_t Frequency() const = 0;
    virtual void Sleep(int milliseconds) = 0;
};

// CLOCK_MONOTONIC in nanoseconds; Sleep blocks the calling thread.
class MonotonicClock final : public Clock
{
  public:
    int64_t Now() const override;
    int64_t Frequency() const override;
    void Sleep(int milliseconds) override;
};

Clock& GetClock();
// Null puts the monotonic clock back. The caller keeps ownership.
void SetClock(Clock* clock);

int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();
// Sleeps whole milliseconds; 0 only yields.
void SleepMs(int milliseconds);
} // namespace Platform
