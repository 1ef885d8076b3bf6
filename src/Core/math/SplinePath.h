#pragma once

#include "Core/FPoint.h"
#include "Core/math/MathUtils.h"
#include "Core/math/PointMath.h"
#include "Core/math/Vector3.h"

#include <vector>

// Keys evenly spaced over the global parameter 0..1 (key i at i / (n - 1)), each with one
// Catmull-Rom style gradient. Plain value type. Instances: float ("Spline" in scripts),
// FPoint and math::Vector3.
template <class T> class SplinePath
{
  public:
    struct Key
    {
        T value;
        T gradient;
    };

    // The gradient is provisional until CalculateGradient.
    void addKey(const T& v) { _keys.push_back(Key{v, v}); }

    // Returns the number of sectors (keys - 1). A closed path gets a copy of the first key at its end.
    int CalculateGradient(bool closed)
    {
        if (_keys.empty())
            return -1;
        if (closed)
        {
            const Key first = _keys.front();
            _keys.push_back(first);
            const size_t n = _keys.size();
            _keys[0].gradient = (_keys[1].value - _keys[n - 2].value) * 0.5f;
            _keys[n - 1].gradient = _keys[0].gradient;
        }
        else if (_keys.size() >= 2)
        {
            const size_t n = _keys.size();
            _keys[0].gradient = _keys[1].value - _keys[0].value;
            _keys[n - 1].gradient = _keys[n - 1].value - _keys[n - 2].value;
        }
        for (size_t i = 1; i + 1 < _keys.size(); ++i)
            _keys[i].gradient = (_keys[i + 1].value - _keys[i - 1].value) * 0.5f;
        return getSectors();
    }

    // u is not clamped. A sector outside the path gives the zero value.
    T getFrame(int sector, float u) const
    {
        if (!IsSector(sector))
            return T();
        const Key& a = _keys[sector];
        const Key& b = _keys[sector + 1];
        return Interpolate(a.value, b.value, a.gradient, b.gradient, u);
    }

    T getGradient(int sector, float u) const
    {
        if (!IsSector(sector))
            return T();
        const Key& a = _keys[sector];
        const Key& b = _keys[sector + 1];
        return Derivative(a.value, b.value, a.gradient, b.gradient, u);
    }

    // t at or past the last key gives the last value; a negative t extrapolates the first sector.
    // An empty path gives the zero value.
    T getGlobalFrame(float t) const
    {
        const int n = static_cast<int>(_keys.size());
        if (n == 0)
            return T();
        const float step = 1.0f / static_cast<float>(n - 1);
        const float position = t / step;
        // Compared in float first: a huge or NaN position must not reach the int conversion.
        if (!(position < static_cast<float>(n - 1)))
            return _keys[n - 1].value;
        const int sector = position > 0.0f ? static_cast<int>(position) : 0;
        return getFrame(sector, (t - step * static_cast<float>(sector)) / step);
    }

    // -1 for an empty path.
    int getSectors() const { return static_cast<int>(_keys.size()) - 1; }

    void Clear() { _keys.clear(); }

    const std::vector<Key>& GetKeys() const { return _keys; }

  private:
    bool IsSector(int sector) const { return sector >= 0 && sector + 1 < static_cast<int>(_keys.size()); }

    static T Interpolate(const T& p0, const T& p1, const T& m0, const T& m1, float u);
    static T Derivative(const T& p0, const T& p1, const T& m0, const T& m1, float u);

    std::vector<Key> _keys;
};

template <>
inline float SplinePath<float>::Interpolate(const float& p0, const float& p1, const float& m0, const float& m1, float u)
{
    return math::Hermite(p0, p1, m0, m1, u);
}

template <>
inline float SplinePath<float>::Derivative(const float& p0, const float& p1, const float& m0, const float& m1, float u)
{
    return math::HermiteDerivative(p0, p1, m0, m1, u);
}

template <>
inline math::Vector3 SplinePath<math::Vector3>::Interpolate(const math::Vector3& p0, const math::Vector3& p1,
                                                            const math::Vector3& m0, const math::Vector3& m1, float u)
{
    return math::HermiteVector3(p0, p1, m0, m1, u);
}

template <>
inline math::Vector3 SplinePath<math::Vector3>::Derivative(const math::Vector3& p0, const math::Vector3& p1,
                                                           const math::Vector3& m0, const math::Vector3& m1, float u)
{
    return math::HermiteDerivativeVector3(p0, p1, m0, m1, u);
}

template <>
inline FPoint SplinePath<FPoint>::Interpolate(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1,
                                              float u)
{
    return FPoint::Hermite(p0.x, p0.y, p1.x, p1.y, m0.x, m0.y, m1.x, m1.y, u);
}

template <>
inline FPoint SplinePath<FPoint>::Derivative(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1,
                                             float u)
{
    return math::HermiteDerivativePoint(p0, p1, m0, m1, u);
}
