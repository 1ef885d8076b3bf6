#pragma once

#include "Core/FPoint.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "Core/math/PointMath.h"
#include "Core/math/Vector3.h"

// A value eased from a start to a target over a duration with the three-phase ease curve.
// Plain value type, main thread. Instances for float, FPoint and math::Vector3 are here; a type
// of its own adds an Interpolate specialisation.
template <class T> class SmoothChangable
{
  public:
    // The shares are clamped to 0..1, the duration to at least 0.0001 s. Starts at rest.
    SmoothChangable(const T& value, float duration, float easeA, float easeB, bool restart)
        : _value(value), _target(value), _start(value), _easeA(math::Clamp(0.0f, 1.0f, easeA)),
          _easeB(math::Clamp(0.0f, 1.0f, easeB)), _duration(duration < 0.0001f ? 0.0001f : duration), _progress(1.0f),
          _restart(restart)
    {
    }

    // With the restart flag on, a running change keeps its start and progress and only heads for
    // the new target; otherwise (or at rest) the change starts over from the current value.
    void ChangeTo(const T& target)
    {
        _target = target;
        if (_progress >= 1.0f || !_restart)
        {
            _start = _value;
            _progress = 0.0f;
        }
    }

    void Update(float dt)
    {
        if (_progress >= 1.0f)
            return;
        _progress += dt / _duration;
        if (_progress > 1.0f)
            _progress = 1.0f;
        _value = Interpolate(_start, _target, ease(_progress, _easeA, _easeB));
    }

    const T& GetValue() const { return _value; }
    bool IsChanging() const { return _progress < 1.0f; }
    // How far the change has run, 0..1 before the ease; 1 at rest.
    float GetProgress() const { return _progress; }

    void SetValue(const T& v)
    {
        _value = v;
        _start = v;
        _target = v;
        _progress = 1.0f;
    }

  private:
    static T Interpolate(const T& a, const T& b, float t);

    T _value;
    T _target;
    T _start;
    float _easeA;
    float _easeB;
    float _duration;
    // 0..1; 1 is at rest.
    float _progress;
    bool _restart;
};

template <> inline float SmoothChangable<float>::Interpolate(const float& a, const float& b, float t)
{
    return math::Lerp(a, b, t);
}

template <> inline FPoint SmoothChangable<FPoint>::Interpolate(const FPoint& a, const FPoint& b, float t)
{
    return math::LerpPoint(a, b, t);
}

template <>
inline math::Vector3 SmoothChangable<math::Vector3>::Interpolate(const math::Vector3& a, const math::Vector3& b,
                                                                 float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return math::Vector3(math::Lerp(a.x, b.x, t), math::Lerp(a.y, b.y, t), math::Lerp(a.z, b.z, t));
}
