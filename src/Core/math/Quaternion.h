#pragma once

namespace math
{

class Matrix4;

// A rotation quaternion (x, y, z, w). Nothing here normalises it: callers keep it unit length.
class Quaternion
{
  public:
    float x, y, z, w;

    // For comparisons: (0, 0, 0, 1).
    static const Quaternion IDENTITY;

    Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Sets this to the rotation of the upper 3 x 3 block of m; the exact inverse of ToMatrix.
    Quaternion& FromMatrix(const Matrix4& m);
    // Yaw about Y, pitch about X, roll about Z, in radians.
    Quaternion& FromEuler(float yaw, float pitch, float roll);

    bool IsEqual(const Quaternion& o, float eps) const;

    // Spherical interpolation from this to q1, the short way round; the result is not normalised.
    void Slerp(Quaternion& out, const Quaternion& q1, float t) const;

    // A quaternion within 0.00001 of the identity gives the identity matrix exactly.
    void ToMatrix(Matrix4& out) const;
};

inline const Quaternion Quaternion::IDENTITY(0.0f, 0.0f, 0.0f, 1.0f);

} // namespace math
