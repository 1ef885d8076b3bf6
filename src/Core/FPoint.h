#pragma once

#include "Core/IPoint.h"

// Float 2D point or vector; a plain value. Arithmetic is single precision. The geometry
// operations (length, rotation, angles, rounding) are defined with the vector math in Core/math.
class FPoint
{
  public:
    float x = 0.0f;
    float y = 0.0f;

    FPoint() = default;
    FPoint(float x_, float y_) : x(x_), y(y_) {}
    explicit FPoint(const IPoint& p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}
    // Attributes "x" and "y" scanned with "%f"; a missing one leaves 0.
    explicit FPoint(const rapidxml::xml_node<char>* node);

    FPoint operator+(const FPoint& o) const { return FPoint(x + o.x, y + o.y); }
    FPoint operator-(const FPoint& o) const { return FPoint(x - o.x, y - o.y); }
    FPoint operator-() const { return FPoint(-x, -y); }
    FPoint operator*(float s) const { return FPoint(x * s, y * s); }
    // Multiplies by the reciprocal: one division, two multiplications.
    FPoint operator/(float d) const
    {
        const float r = 1.0f / d;
        return FPoint(x * r, y * r);
    }
    bool operator==(const FPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const FPoint& o) const { return !(*this == o); }

    math::Vector3 ToVector3() const;

    void Get(float& outX, float& outY) const
    {
        outX = x;
        outY = y;
    }
    IPoint Rounded() const;
    float Length() const;
    float Distance(const FPoint& other) const;
    FPoint Normalized() const;
    // Counter-clockwise in a y-up frame, angle in radians.
    FPoint Rotated(float angle) const;
    void Rotate(float angle);
    // atan2(y, x) in radians.
    float Angle() const;
    // From this direction to other's, in [0, 2 pi).
    float AngleTo(const FPoint& other) const;
    // Cubic Hermite per coordinate: the points p0, p1 and the tangents m0, m1, then u.
    static FPoint Hermite(float p0x, float p0y, float p1x, float p1y, float m0x, float m0y, float m1x, float m1y,
                          float u);
};

inline FPoint operator*(float s, const FPoint& p)
{
    return FPoint(p.x * s, p.y * s);
}
