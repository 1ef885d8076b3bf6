/*
 * Holds the one mode that decides whether dates and frame times come from the machine or from
 * fixed values. g_mode is a plain struct without a lock, so SetDeterministicMode has to finish
 * before other threads read it.
 */
#include "platform/Deterministic.h"

#include "platform/Random.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <time.h>

namespace Platform
{
namespace
{
DeterministicMode g_mode;
// Atomic, unlike g_mode, because it can be moved during a run while other threads read it.
std::atomic<int64_t> g_wallClock{0};
} // namespace

void SetDeterministicMode(const DeterministicMode& mode)
{
    g_mode = mode;
    g_wallClock.store(mode.wallClockStart);
    // With the mode off, the start state goes back to 1 whatever seed the struct carries.
    SetRandomStartState(mode.enabled ? mode.seed : 1u);
    if (mode.enabled)
    {
        SeedRandom(mode.seed);
        std::srand(mode.seed);
    }
}

const DeterministicMode& GetDeterministicMode()
{
    return g_mode;
}

bool IsDeterministic()
{
    return g_mode.enabled;
}

int64_t WallClockNow()
{
    if (g_mode.enabled)
        return g_wallClock.load();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

void SetWallClock(int64_t secondsSinceEpoch)
{
    if (g_mode.enabled)
        g_wallClock.store(secondsSinceEpoch);
}

void AdvanceWallClock(int64_t seconds)
{
    if (g_mode.enabled)
        g_wallClock.fetch_add(seconds);
}

std::tm ToCalendar(int64_t secondsSinceEpoch)
{
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm fields{};
    if (g_mode.enabled)
        gmtime_r(&when, &fields);
    else
        localtime_r(&when, &fields);
    return fields;
}

std::tm WallClockCalendar()
{
    return ToCalendar(WallClockNow());
}

float FrameSeconds(float measured)
{
    return g_mode.enabled ? g_mode.step : measured;
}

} // namespace Platform
