/*
 * Decides after a presented frame whether the next one is drawn in parts, and sets the device's
 * flush interval to match. Apply asks Next, which answers directly for the two fixed modes and
 * leaves the adaptive one to NextAdaptive, whose counters carry over from frame to frame.
 */
#include "frame/FrameFlushPolicy.h"

#include "platform/gl/Device9.h"

#include <cstdlib>
#include <cstring>

FrameFlushPolicy::Mode FrameFlushPolicy::ModeFromEnvironment()
{
    const char* value = std::getenv("BRINEMOOR_DRAW_IN_PARTS");
    if (!value)
        return Mode::WHOLE;
    if (std::strcmp(value, "1") == 0)
        return Mode::PARTS;
    if (std::strcmp(value, "adaptive") == 0)
        return Mode::ADAPTIVE;
    return Mode::WHOLE;
}

bool FrameFlushPolicy::Next(float workSeconds, float budgetSeconds)
{
    switch (_mode)
    {
    case Mode::WHOLE:
        return false;
    case Mode::PARTS:
        return true;
    case Mode::ADAPTIVE:
        break;
    }
    return NextAdaptive(workSeconds, budgetSeconds);
}

bool FrameFlushPolicy::NextAdaptive(float workSeconds, float budgetSeconds)
{
    if (_inParts)
    {
        // With a 16 ms budget, a frame under 8 ms ends drawing in parts at once; otherwise the
        // 120th frame in parts does.
        if (workSeconds < 0.5f * budgetSeconds || ++_framesInParts >= PROBE_FRAMES)
        {
            _inParts = false;
            _framesInParts = 0;
            _misses = 0;
            _missesToParts = 1;
        }
        return _inParts;
    }
    if (workSeconds < budgetSeconds)
    {
        _misses = 0;
        _missesToParts = 2;
        return false;
    }
    if (++_misses >= _missesToParts)
    {
        _inParts = true;
        _misses = 0;
        _missesToParts = 2;
    }
    return _inParts;
}

bool FrameFlushPolicy::Apply(Platform::Device9& device, float workSeconds, float budgetSeconds)
{
    // Read before SetFlushInterval overwrites it, while the interval still describes the frame
    // just presented.
    const bool wasInParts = device.GetFlushInterval() == Platform::Device9::DEFAULT_FLUSH_INTERVAL;
    device.SetFlushInterval(Next(workSeconds, budgetSeconds) ? Platform::Device9::DEFAULT_FLUSH_INTERVAL
                                                             : Platform::Device9::LONG_FRAME_FLUSH_INTERVAL);
    return wasInParts;
}
