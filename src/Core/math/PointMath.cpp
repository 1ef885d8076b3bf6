/*
 * Implements the conversions, lengths, rotations and angles of the integer and float points on top
 * of the scalar math helpers.
 */
#include "Core/math/PointMath.h"

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/Vector3.h"

#include <cmath>

namespace
{
const float TWO_PI = 6.2831855f;
} // namespace

math::Vector3 IPoint::ToVector3() const
{
    return math::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

math::Vector3 FPoint::ToVector3() const
{
    return math::Vector3(x, y, 0.0f);
}

IPoint FPoint::Rounded() const
{
    // Halves move away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return IPoint(math::Round(x), math::Round(y));
}

float FPoint::Length() const
{
    return math::Sqrt(x * x + y * y);
}

float FPoint::Distance(const FPoint& other) const
{
    return (*this - other).Length();
}

// A zero point gives NaN (the reciprocal square root of 0 is infinite).
FPoint FPoint::Normalized() const
{
    const float r = math::InvSqrt(x * x + y * y);
    return FPoint(x * r, y * r);
}

FPoint FPoint::Rotated(float angle) const
{
    const float c = math::Cos(angle);
    const float s = math::Sin(angle);
    // A quarter turn takes (1, 0) to (0, 1).
    return FPoint(c * x - s * y, s * x + c * y);
}

void FPoint::Rotate(float angle)
{
    *this = Rotated(angle);
}

float FPoint::Angle() const
{
    return std::atan2(y, x);
}

float FPoint::AngleTo(const FPoint& other) const
{
    // From (0, 1) to (1, 0) the difference is about -1.571, which becomes 4.712 after one full
    // turn is added.
    float angle = std::atan2(other.y, other.x) - std::atan2(y, x);
    // Never negative: callers turn by this angle counter-clockwise.
    while (angle < 0.0f)
        angle += TWO_PI;
    // A tiny negative angle plus TWO_PI can round to TWO_PI itself; this brings it back to 0,
    // keeping the result below a full turn.
    while (angle >= TWO_PI)
        angle -= TWO_PI;
    return angle;
}

FPoint FPoint::Hermite(float p0x, float p0y, float p1x, float p1y, float m0x, float m0y, float m1x, float m1y, float u)
{
    return FPoint(math::Hermite(p0x, p1x, m0x, m1x, u), math::Hermite(p0y, p1y, m0y, m1y, u));
}
