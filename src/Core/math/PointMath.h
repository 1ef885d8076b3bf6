#pragma once

#include "Core/FPoint.h"
#include "Core/math/MathUtils.h"

namespace math
{

// Exact copies of a for t <= 0 and of b for t >= 1, else math::Lerp on each coordinate.
inline FPoint LerpPoint(const FPoint& a, const FPoint& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return FPoint(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t));
}

inline FPoint HermiteDerivativePoint(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float u)
{
    return FPoint(HermiteDerivative(p0.x, p1.x, m0.x, m1.x, u), HermiteDerivative(p0.y, p1.y, m0.y, m1.y, u));
}

} // namespace math
