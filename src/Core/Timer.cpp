#include "Core/Timer.h"

#include "platform/Clock.h"
#include "platform/Threads.h"

namespace Core
{
void Timer::Clear()
{
    _startTick = 0;
    _excludedTicks = 0;
    _pauseStartTick = 0;
}

void Timer::Reset()
{
    _startTick = Platform::QueryPerformanceCounter();
    _excludedTicks = 0;
}

void Timer::Pause()
{
    _pauseStartTick = Platform::QueryPerformanceCounter();
}

void Timer::Resume()
{
    _excludedTicks += Platform::QueryPerformanceCounter() - _pauseStartTick;
}

float Timer::GetElapsed() const
{
    const float seconds = TicksToSeconds(_startTick + _excludedTicks, Platform::QueryPerformanceCounter());
    if (seconds <= 0.0f)
    {
        // Counters of different processors can disagree; stay on one from now on.
        Platform::PinThreadToRandomCpu();
        return 0.01f;
    }
    return seconds;
}

float TicksToSeconds(int64_t from, int64_t to)
{
    // The reciprocal is taken once, as a float, as the frame timer always did.
    static const float secondsPerTick = 1.0f / static_cast<float>(Platform::QueryPerformanceFrequency());
    return static_cast<float>(to - from) * secondsPerTick;
}

} // namespace Core
