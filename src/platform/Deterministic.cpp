#include "platform/Deterministic.h"

#include <atomic>
#include <ctime>

namespace Platform
{
namespace
{
DeterministicMode g_mode;
std::atomic<int64_t> g_wallClock{0};
} // namespace

void SetDeterministicMode(const DeterministicMode& mode)
{
    g_mode = mode;
    g_wallClock.store(mode.wallClockStart);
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
    return static_cast<int64_t>(std::time(nullptr));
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
} // namespace Platform
