#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Scalar helpers of the engine. Everything is single precision: the trigonometric and square-root
// functions take and return floats so that results round the same way everywhere.
namespace math
{

const float PI = 3.1415927f;
const float HALF_PI = 1.5707964f;

// The float +infinity (bit pattern 0x7F800000).
const float Infinity = std::numeric_limits<float>::infinity();

// The argument order is min, max, value. A NaN value fails both comparisons and comes back unchanged.
inline float Clamp(float min, float max, float value)
{
    if (min > value)
        return min;
    if (max < value)
        return max;
    return value;
}

inline int ClampInt(int min, int max, int value)
{
    if (value < min)
        return min;
    if (max < value)
        return max;
    return value;
}

// The value truncated toward zero, held to the range of int; not a number gives 0. For numbers
// read from files, where a plain conversion of an out-of-range value is undefined.
inline int SaturatedInt(double x)
{
    if (!(x == x))
        return 0;
    if (x <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (x >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(x);
}

// As SaturatedInt, held to the range of int64_t.
inline int64_t SaturatedInt64(double x)
{
    if (!(x == x))
        return 0;
    // 2^63 is exact as a double; every double below it converts.
    if (x <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    if (x >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(x);
}

// Halves round away from zero; the sum is taken in float. Saturates as SaturatedInt.
inline int Round(float x)
{
    return x >= 0.0f ? SaturatedInt(x + 0.5f) : SaturatedInt(x - 0.5f);
}

inline int Floor(float x)
{
    return SaturatedInt(std::floor(x));
}

inline float Abs(float x)
{
    return std::fabs(x);
}

inline int AbsInt(int x)
{
    return x < 0 ? -x : x;
}

inline int Sign(float x)
{
    return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0);
}

inline int SignInt(int x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// True when b lies in [a - eps, a + eps].
inline bool IsEqual(float a, float b, float eps)
{
    return a - eps <= b && b <= a + eps;
}

inline bool IsNan(float x)
{
    return x != x;
}

inline float Inverse(float x)
{
    return 1.0f / x;
}

inline float Sin(float x)
{
    return std::sin(x);
}

inline float Cos(float x)
{
    return std::cos(x);
}

inline float Sqrt(float x)
{
    return std::sqrt(x);
}

inline float InvSqrt(float x)
{
    return 1.0f / std::sqrt(x);
}

// 1 for 0, otherwise the smallest power of two >= n (texture sizes). Negative input gives 0.
inline int NextPowerOfTwo(int n)
{
    if (n == 0)
        return 1;
    // Unsigned so that the fill cannot overflow; it gives the same bits as the signed form.
    unsigned v = static_cast<unsigned>(n) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    if (n < 0)
        v = ~0u;
    return static_cast<int>(v + 1u);
}

inline int Max(const int& a, const int& b)
{
    return a > b ? a : b;
}

inline int Min(const int& a, const int& b)
{
    return a < b ? a : b;
}

// t is clamped at both ends: a for t <= 0, b for t >= 1.
inline float Lerp(const float& a, const float& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return a + t * (b - a);
}

// Ascending order of key times with NaN after every number, so that sorting stays well defined.
inline bool TimeLess(float a, float b)
{
    return a < b || (b != b && a == a);
}

// Cubic Hermite between p0 and p1 with tangents m0, m1; u is not clamped (outside 0..1 it extrapolates).
inline float Hermite(float p0, float p1, float m0, float m1, float u)
{
    const float u2 = u * u;
    const float u3 = u * u2;
    return (2.0f * u3 - 3.0f * u2 + 1.0f) * p0 + (u3 - 2.0f * u2 + u) * m0 + (-2.0f * u3 + 3.0f * u2) * p1 +
           (u3 - u2) * m1;
}

// d/du of Hermite.
inline float HermiteDerivative(float p0, float p1, float m0, float m1, float u)
{
    const float u2 = u * u;
    return (3.0f * u2 - 4.0f * u + 1.0f) * m0 + 6.0f * (u2 - u) * p0 + 6.0f * (u - u2) * p1 +
           (3.0f * u2 - 2.0f * u) * m1;
}

} // namespace math
