#pragma once

#include "Core/FPoint.h"
#include "Core/math/MathUtils.h"
#include "Core/math/PointMath.h"
#include "Core/math/Vector3.h"

#include <algorithm>

#include <cmath>
#include <vector>

// Keys at explicit times in 0..1, each with an incoming and an outgoing gradient scaled to the
// neighbouring time spans, so that each segment is evaluated with its own u in 0..1.
// Plain value type. Instances: float, FPoint and math::Vector3.
template <class T> class SplineTrack
{
  public:
    struct Key
    {
        T value;
        T inGradient;
        T outGradient;
        float time;
    };

    // Not sorted until CalculateGradient.
    void AddKey(const T& v, float time) { _keys.push_back(Key{v, T(), T(), time}); }

    int KeyCount() const { return static_cast<int>(_keys.size()); }

    // Sorts by time and sets the gradients. A looping track gets a copy of its first key at time 1.
    void CalculateGradient(bool loop)
    {
        if (_keys.empty())
            return;
        std::sort(_keys.begin(), _keys.end(),
                  [](const Key& a, const Key& b) { return math::TimeLess(a.time, b.time); });
        if (loop)
        {
            Key first = _keys.front();
            first.time = 1.0f;
            _keys.push_back(first);
        }
        const size_t n = _keys.size();
        if (n < 2)
            return;
        _keys[0].outGradient = (_keys[1].value - _keys[0].value) * 0.5f * (_keys[1].time - _keys[0].time);
        _keys[n - 1].inGradient =
            (_keys[n - 1].value - _keys[n - 2].value) * 0.5f * (_keys[n - 1].time - _keys[n - 2].time);
        for (size_t i = 1; i + 1 < n; ++i)
        {
            const Key& prev = _keys[i - 1];
            const Key& next = _keys[i + 1];
            Key& key = _keys[i];
            const T g = (next.value - prev.value) * 0.5f;
            const float span = next.time - prev.time;
            // Neighbours at one time give no defined share: no slope.
            const float inShare = Finite((key.time - prev.time) / span);
            const float outShare = Finite((next.time - key.time) / span);
            key.inGradient = g * 2.0f * inShare;
            key.outGradient = g * 2.0f * outShare;
        }
    }

    // The last segment extrapolates every t after it. One key gives its value, none the zero value.
    T GetValue(float t) const
    {
        const int n = static_cast<int>(_keys.size());
        if (n == 0)
            return T();
        if (n == 1)
            return _keys[0].value;
        int i = 0;
        while (i < n - 2 && t > _keys[i + 1].time)
            ++i;
        const Key& a = _keys[i];
        const Key& b = _keys[i + 1];
        // Two keys at one time: the first of them.
        const float u = Finite((t - a.time) / (b.time - a.time));
        return Interpolate(a.value, b.value, a.outGradient, b.inGradient, u);
    }

    const std::vector<Key>& GetKeys() const { return _keys; }

  private:
    static float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }

    static T Interpolate(const T& p0, const T& p1, const T& m0, const T& m1, float u);

    std::vector<Key> _keys;
};

template <>
inline float SplineTrack<float>::Interpolate(const float& p0, const float& p1, const float& m0, const float& m1,
                                             float u)
{
    return math::Hermite(p0, p1, m0, m1, u);
}

template <>
inline math::Vector3 SplineTrack<math::Vector3>::Interpolate(const math::Vector3& p0, const math::Vector3& p1,
                                                             const math::Vector3& m0, const math::Vector3& m1, float u)
{
    return math::HermiteVector3(p0, p1, m0, m1, u);
}

template <>
inline FPoint SplineTrack<FPoint>::Interpolate(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1,
                                               float u)
{
    return FPoint::Hermite(p0.x, p0.y, p1.x, p1.y, m0.x, m0.y, m1.x, m1.y, u);
}
