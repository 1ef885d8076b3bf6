#include "frame/FrameFlushPolicy.h"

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
