#include "frame/FrameFlushPolicy.h"

#include "platform/gl/Device9.h"

bool FrameFlushPolicy::Next(float workSeconds, float budgetSeconds)
{
    if (_inParts)
    {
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
    const bool wasInParts = device.GetFlushInterval() != 0;
    device.SetFlushInterval(Next(workSeconds, budgetSeconds) ? Platform::Device9::DEFAULT_FLUSH_INTERVAL : 0);
    return wasInParts;
}
