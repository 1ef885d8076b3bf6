/*
 * Moves a clip's clock on by scaled time steps.
 */
#include "platform/video/TheoraTimer.h"

void TheoraTimer::Update(float dt)
{
    if (!_isPaused)
    {
        _time += _speed * dt;
    }
}

void TheoraTimer::Stop()
{
    _isPaused = true;
    _time = 0.0f;
}
