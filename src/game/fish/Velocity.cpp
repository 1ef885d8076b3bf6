/*
 * Turns a queue of speed changes into a speed and a distance per frame. A pushed change waits
 * until BeginFront starts it, either at once on an empty queue or when Update has finished the one
 * before. Each change therefore starts from the speed actually reached, not the one at the time of
 * the push. Set drops the whole queue, since a running change would overwrite the new speed.
 */
#include "game/fish/Velocity.h"

#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"

#include <cmath>

namespace
{
// Speeds and times that are not finite (a script's NaN, an overflow) would spread into the
// fish's position; they are read as 0.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

// The previous speed can copy the current one because the header declares the current one first.
Velocity::Velocity(float current, float minimum, float maximum)
    : _maximum(maximum), _minimum(minimum), _current(Finite(current)), _previous(_current)
{
}

void Velocity::Set(float speed)
{
    Clear();
    _current = Finite(speed);
}

void Velocity::Clear()
{
    _queue.clear();
    _runningMethod = CHANGING_METHOD_NONE;
    _elapsed = 0.0f;
}

void Velocity::Push_CHANGING_METHOD_EASE(float target, float duration, float easeA, float easeB)
{
    Change change;
    change.duration = Finite(duration);
    change.target = Finite(target);
    change.easeA = Finite(easeA);
    change.easeB = Finite(easeB);
    change.method = CHANGING_METHOD_EASE;
    Push(change);
}

void Velocity::Push_CHANGING_METHOD_NONE(float duration)
{
    Change change;
    change.duration = Finite(duration);
    change.target = _current;
    change.method = CHANGING_METHOD_NONE;
    Push(change);
}

void Velocity::Push_CHANGING_METHOD_STOPPING_FUNCTION(float distance)
{
    Change change;
    // Only a placeholder: BeginFront works out the real duration from the speed at which the stop
    // begins.
    change.duration = 1.0f;
    change.distance = Finite(distance);
    change.method = CHANGING_METHOD_STOPPING_FUNCTION;
    Push(change);
}

void Velocity::Push(const Change& change)
{
    const bool wasEmpty = _queue.empty();
    _queue.push_back(change);
    _queue.back().start = _current;
    if (wasEmpty)
    {
        BeginFront();
    }
}

void Velocity::BeginFront()
{
    _elapsed = 0.0f;
    Change& front = _queue.front();
    _runningMethod = front.method;
    front.start = _current;
    if (front.method == CHANGING_METHOD_STOPPING_FUNCTION)
    {
        const float v = front.start;
        const float d = front.distance;
        if (v <= 0.0f || d <= 0.0f)
        {
            // Standing still or no distance to go: the stop is over at once, at speed 0 (its
            // duration and coefficient would be unbounded).
            front.duration = 0.0f;
            front.coefficient = 0.0f;
            front.start = 0.0f;
            _current = 0.0f;
            return;
        }
        // The speed follows v + c t², which covers 2/3 v T by the time T at which it reaches 0.
        // Setting that equal to d gives both formulas. For v = 100 and d = 200, T is 3 s and c
        // about -11.1, and 100 - 11.1 * 9 is about 0.
        front.duration = 3.0f * d / (2.0f * v);
        front.coefficient = -4.0f * v * v * v / (9.0f * d * d);
    }
}

float Velocity::Update(float dt)
{
    dt = Finite(dt);
    _previous = _current;
    _elapsed += dt;
    if (!_queue.empty())
    {
        const Change& front = _queue.front();
        if (_runningMethod == CHANGING_METHOD_EASE)
        {
            // A duration of zero or less goes straight to the end of the ease.
            const float t = front.duration > 0.0f ? math::Clamp(0.0f, 1.0f, _elapsed / front.duration) : 1.0f;
            const float e = ease(t, front.easeA, front.easeB);
            if (e <= 0.0f)
                _current = front.start;
            else if (e >= 1.0f)
                _current = front.target;
            else
                _current = front.start + e * (front.target - front.start);
        }
        else if (_runningMethod == CHANGING_METHOD_STOPPING_FUNCTION)
        {
            // A frame that runs past the stop's end would give a negative value here; the clamp
            // holds it at the minimum.
            _current = math::Clamp(_minimum, _maximum, front.start + front.coefficient * _elapsed * _elapsed);
        }
        if (front.duration <= _elapsed)
        {
            // This ends the life of the reference front, so it has to come after its last use.
            // BeginFront restarts the clock, so time beyond the finished change is not carried
            // into the next.
            _queue.pop_front();
            if (!_queue.empty())
                BeginFront();
            else
                _runningMethod = CHANGING_METHOD_NONE;
        }
    }
    _current = Finite(_current);
    return dt * (_previous + _current) / 2.0f;
}
