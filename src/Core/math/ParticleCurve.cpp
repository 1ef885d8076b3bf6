/*
 * Computes tangents for a keyed curve and evaluates its value and slope by cubic Hermite segments.
 * Both evaluators find their segment through FindSegmentEnd, which relies on keys in ascending
 * time; nothing here sorts them.
 */
#include "Core/math/ParticleCurve.h"

#include <cstddef>

void ParticleCurve::CalculateGradient()
{
    const std::size_t n = _keys.size();
    if (n < 2)
        return;
    if (!_keys[0].keepGradients)
        _keys[0].outGradient = 0.0f;
    if (!_keys[n - 1].keepGradients)
        _keys[n - 1].inGradient = 0.0f;
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        Key& key = _keys[i];
        if (key.keepGradients)
            continue;
        // Central difference, shared by both sides so the slope is continuous across the key.
        // Outer values 0 and 1 at times 0 and 0.5 give 2. The neighbours must have different
        // times.
        const float slope = (_keys[i + 1].value - _keys[i - 1].value) / (_keys[i + 1].time - _keys[i - 1].time);
        key.inGradient = slope;
        key.outGradient = slope;
    }
}

int ParticleCurve::FindSegmentEnd(float x) const
{
    for (std::size_t i = 0; i < _keys.size(); ++i)
    {
        if (x <= _keys[i].time)
            return i == 0 ? -1 : static_cast<int>(i);
    }
    return -1;
}

float ParticleCurve::Evaluate(float x) const
{
    if (_keys.empty())
        return 0.0f;
    if (_keys.size() == 1 || x <= 0.0f)
        return _keys.front().value;
    if (x >= 1.0f)
        return _keys.back().value;
    const int end = FindSegmentEnd(x);
    if (end < 0)
    {
        // Keys that do not span 0..1: hold the nearer end.
        return x <= _keys.front().time ? _keys.front().value : _keys.back().value;
    }
    const Key& a = _keys[end - 1];
    const Key& b = _keys[end];
    if (x == b.time)
        return b.value;
    // The scan passed a, so a.time < x <= b.time and the span is positive.
    const float span = b.time - a.time;
    const float u = (x - a.time) / span;
    // Stored gradients are per unit of time; the cubic needs them per unit of u.
    const float m0 = a.outGradient * span;
    const float m1 = b.inGradient * span;
    const float d = b.value - a.value;
    if (m0 == 0.0f && m1 == 0.0f && d == 0.0f)
        return a.value;
    // Hermite polynomial in Horner form: u = 0 gives a.value, and at u = 1 the bracket sums to d.
    return a.value + u * (m0 + u * ((m1 + m0 - 2.0f * d) * u + 3.0f * d - 2.0f * m0 - m1));
}

float ParticleCurve::GetGradient(float x) const
{
    if (_keys.size() < 2)
        return 0.0f;
    if (x <= 0.0f)
        return _keys.front().outGradient;
    if (x >= 1.0f)
        return _keys.back().inGradient;
    const int end = FindSegmentEnd(x);
    // Outside the keys Evaluate holds a constant, hence slope 0.
    if (end < 0)
        return 0.0f;
    const Key& a = _keys[end - 1];
    const Key& b = _keys[end];
    if (x == b.time)
        return (b.inGradient + b.outGradient) * 0.5f;
    const float span = b.time - a.time;
    const float u = (x - a.time) / span;
    const float m0 = a.outGradient * span;
    const float m1 = b.inGradient * span;
    const float d = b.value - a.value;
    return m0 + u * ((3.0f * m1 + 3.0f * m0 - 6.0f * d) * u + 6.0f * d - 4.0f * m0 - 2.0f * m1);
}
