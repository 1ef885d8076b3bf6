/*
 * Sends all time queries and sleeps through one replaceable clock, falling back to the system's
 * monotonic clock while none is set.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <time.h>

namespace Platform
{
namespace
{
std::atomic<Clock*> g_clock{nullptr};

MonotonicClock& RealClock()
{
    static MonotonicClock clock;
    return clock;
}
} // namespace

int64_t MonotonicClock::Now() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole nanoseconds, matching Frequency: 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t MonotonicClock::Frequency() const
{
    return 1000000000;
}

void MonotonicClock::Sleep(int milliseconds)
{
    if (milliseconds <= 0)
    {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Clock& GetClock()
{
    Clock* clock = g_clock.load();
    return clock ? *clock : RealClock();
}

// Only the pointer is kept, so the caller's clock must outlive its use here; null brings back the
// real clock.
void SetClock(Clock* clock)
{
    g_clock.store(clock);
}

int64_t QueryPerformanceCounter()
{
    return GetClock().Now();
}

int64_t QueryPerformanceFrequency()
{
    return GetClock().Frequency();
}

void SleepMs(int milliseconds)
{
    GetClock().Sleep(milliseconds);
}
} // namespace Platform
