#pragma once

#include <string>

namespace Core
{
// The game-speed factor of the main loop, chosen from a fixed list. One process-wide value;
// main thread.
class TimeFactor
{
  public:
    static float Get();
    static void Slower();
    static void Faster();
    // The current factor as "%0.1f".
    static std::string ToString();
    // Back to 1.0.
    static void Reset();
};
} // namespace Core
