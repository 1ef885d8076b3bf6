#pragma once

#include "Core/math/Easing.h"

#include <cfloat>
#include <cmath>
#include <functional>

namespace Tween
{

// Something a tween group advances every frame. Owned by whoever created it.
class ITweenable
{
  public:
    virtual ~ITweenable() = default;
    // Start over from the beginning.
    virtual void Restart() = 0;
    // Stop advancing; the state is kept.
    virtual void Stop() = 0;
    // Continue after Stop unless finished.
    virtual void Resume() = 0;
    // Advance by dt seconds; returns the time consumed.
    virtual float Update(float dt) = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsFinished() const = 0;
};

// Any callable of one float; calling an empty one throws std::bad_function_call.
typedef std::function<float(float)> EasingFunction;

enum
{
    REPEAT_ONCE = 0,
    REPEAT_LOOP = 1,
    REPEAT_PING_PONG = 2
};

// Animates a value owned by somebody else from its current value to an end value over a
// duration. The target is not owned and must outlive the tween. Main thread.
// T needs +, - (binary and unary) and multiplication by a float: float and FPoint.
template <class T> class Tween : public ITweenable
{
  public:
    // duration <= 0 (or NaN) becomes the largest float: the tween then effectively never ends.
    // Any repeat mode other than loop and ping-pong plays once.
    Tween(T* target, const T& end, EasingFunction easing, float startTime, float duration, float delay = 0.0f,
          int repeatMode = REPEAT_ONCE, bool running = true)
        : _running(running), _finished(false), _target(target), _start(*target), _delta(end - *target),
          _easing(std::move(easing)), _elapsed(startTime), _duration(duration > 0.0f ? duration : FLT_MAX),
          _delay(delay), _repeatMode(repeatMode)
    {
        Update(0.0f);
    }

    // The delay is not restored; after ping-pong passes the start is the end last left from.
    void Restart() override
    {
        _elapsed = 0.0f;
        _running = true;
        _finished = false;
        *_target = _start;
    }

    void Stop() override { _running = false; }

    void Resume() override
    {
        if (!_running && !_finished)
            _running = true;
    }

    float Update(float dt) override
    {
        if (!_running)
            return 0.0f;
        if (_delay > 0.0f)
        {
            // The whole step goes to the delay, even the part beyond it.
            _delay -= dt;
            return 0.0f;
        }
        const float f = _elapsed + dt;
        const float d = _duration;
        float consumed = dt;
        if (f > d)
        {
            if (_repeatMode == REPEAT_LOOP)
            {
                _elapsed = f - d;
                if (f - d > d)
                    _elapsed = std::fmod(f, d);
            }
            else if (_repeatMode == REPEAT_PING_PONG)
            {
                // Each end passed flips the direction once.
                const float x = f - d;
                if (x <= d)
                {
                    _elapsed = x;
                    Reverse();
                }
                else
                {
                    const float k = std::trunc(x / d);
                    _elapsed = x - k * d;
                    if (std::fmod(k, 2.0f) == 0.0f)
                        Reverse();
                }
            }
            else
            {
                _running = false;
                _finished = true;
                consumed = d - _elapsed;
                _elapsed = d;
            }
        }
        else if (f < 0.0f)
        {
            if (_repeatMode == REPEAT_LOOP)
            {
                _elapsed = f + d;
                if (_elapsed < 0.0f)
                    _elapsed = std::fmod(f, d) + d;
            }
            else if (_repeatMode == REPEAT_PING_PONG)
            {
                // Mirrored at the start.
                const float m = -f;
                if (m <= d)
                {
                    _elapsed = m;
                }
                else
                {
                    const float k = std::trunc(m / d);
                    _elapsed = m - k * d;
                    if (std::fmod(k, 2.0f) == 0.0f)
                        Reverse();
                }
            }
            else
            {
                consumed = -_elapsed;
                _elapsed = 0.0f;
            }
        }
        else
        {
            _elapsed = f;
        }
        const float e = _easing(_elapsed / d);
        *_target = _start + _delta * e;
        return consumed;
    }

    bool IsRunning() const override { return _running; }
    bool IsFinished() const override { return _finished; }

    // Moves the start and keeps the end.
    void SetStart(float x, float y)
    {
        const T start(x, y);
        _delta = _delta + (_start - start);
        _start = start;
    }

    void SetTarget(const T& end) { _delta = end - _start; }
    // A new start and end; elapsed is unchanged and nothing is written until the next Update.
    void SetRange(const T& start, const T& end)
    {
        _start = start;
        _delta = end - start;
    }
    void SetEasing(EasingFunction easing) { _easing = std::move(easing); }
    // As at construction: 0 or less (or NaN) is the largest float.
    void SetDuration(float duration) { _duration = duration > 0.0f ? duration : FLT_MAX; }

    // Runs from the old end back to the old start; elapsed is unchanged.
    void Reverse()
    {
        _start = _start + _delta;
        _delta = -_delta;
    }

  private:
    bool _running;
    bool _finished;
    T* _target;
    T _start;
    T _delta;
    EasingFunction _easing;
    float _elapsed;
    float _duration;
    float _delay;
    int _repeatMode;
};

} // namespace Tween
