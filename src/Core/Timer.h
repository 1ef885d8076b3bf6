#pragma once

#include <cstdint>

namespace Core
{
// The high-resolution frame timer: performance-counter ticks from a start, minus the paused
// stretches that long operations exclude (Pause ... Resume). Main thread.
class Timer
{
  public:
    // All three values to 0.
    void Clear();
    // Starts counting from now; nothing excluded.
    void Reset();
    void Pause();
    void Resume();
    // Seconds since the start, excluded time taken out. A counter that went backwards counts
    // 0.01 s and pins the calling thread to one processor.
    float GetElapsed() const;

  private:
    int64_t _startTick = 0;
    int64_t _excludedTicks = 0;
    int64_t _pauseStartTick = 0;
};

// Seconds between two counter values; negative when to lies before from.
float TicksToSeconds(int64_t from, int64_t to);
} // namespace Core
