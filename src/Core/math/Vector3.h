#pragma once

#include "Core/math/MathUtils.h"

namespace math
{

class Matrix4;

// A 3D vector or point; plain value, single precision. Points are row vectors: p' = p x M.
class Vector3
{
  public:
    float x, y, z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    explicit Vector3(float v) : x(v), y(v), z(v) {}
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator*(float f) const { return Vector3(x * f, y * f, z * f); }

    // One division, three multiplications.
    Vector3 operator/(float d) const
    {
        const float r = Inverse(d);
        return Vector3(x * r, y * r, z * r);
    }

    Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }

    Vector3& operator-=(const Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }

    Vector3& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }

    // True when every component of other is greater than this one's.
    bool AllGreater(const Vector3& o) const { return o.x > x && o.y > y && o.z > z; }
    // True when every component of other is less than this one's.
    bool AllLess(const Vector3& o) const { return o.x < x && o.y < y && o.z < z; }

    bool IsEqual(const Vector3& o, float eps) const
    {
        return math::IsEqual(x, o.x, eps) && math::IsEqual(y, o.y, eps) && math::IsEqual(z, o.z, eps);
    }

    bool operator==(const Vector3& o) const { return IsEqual(o, 0.00001f); }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return Sqrt(LengthSquared()); }
    float Distance(const Vector3& o) const { return (*this - o).Length(); }

    // In place. A zero vector becomes NaN (the reciprocal square root of 0 is infinite).
    Vector3& Normalize()
    {
        const float r = InvSqrt(x * x + y * y + z * z);
        x *= r;
        y *= r;
        z *= r;
        return *this;
    }

    Vector3& SetLength(float len)
    {
        Normalize();
        x *= len;
        y *= len;
        z *= len;
        return *this;
    }

    float Dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }

    // out = this x other.
    void Cross(Vector3& out, const Vector3& o) const
    {
        out = Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }

    // t is not clamped.
    Vector3 Lerp(const Vector3& o, float t) const
    {
        return Vector3(x + (o.x - x) * t, y + (o.y - y) * t, z + (o.z - z) * t);
    }

    // As a point: the last row of m is the translation.
    Vector3 Transform(const Matrix4& m) const;
    // As a point with the perspective divide; a zero w gives (0, 0, 0).
    Vector3 TransformCoord(const Matrix4& m) const;
    // As a direction: the upper 3 x 3 block only.
    Vector3 TransformNormal(const Matrix4& m) const;
};

inline Vector3 operator*(float f, const Vector3& v)
{
    return Vector3(v.x * f, v.y * f, v.z * f);
}

inline float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline void Cross(Vector3& out, const Vector3& a, const Vector3& b)
{
    a.Cross(out, b);
}

// The counter-clockwise angle from a to b seen from +z, in [0, 2 pi).
float AngleBetween(Vector3 a, Vector3 b);

inline Vector3 HermiteVector3(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float u)
{
    return Vector3(Hermite(p0.x, p1.x, m0.x, m1.x, u), Hermite(p0.y, p1.y, m0.y, m1.y, u),
                   Hermite(p0.z, p1.z, m0.z, m1.z, u));
}

inline Vector3 HermiteDerivativeVector3(const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1,
                                        float u)
{
    return Vector3(HermiteDerivative(p0.x, p1.x, m0.x, m1.x, u), HermiteDerivative(p0.y, p1.y, m0.y, m1.y, u),
                   HermiteDerivative(p0.z, p1.z, m0.z, m1.z, u));
}

} // namespace math
