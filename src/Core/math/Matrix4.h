#pragma once

#include "Core/math/Quaternion.h"
#include "Core/math/Vector3.h"

namespace math
{

// A 4 x 4 matrix in the Direct3D convention: stored row by row (element (r, c) is m[4r + c]),
// points are row vectors multiplied on the left, the translation sits in the last row and
// A x B applies A first. The setters overwrite all 16 elements and return the matrix.
class Matrix4
{
  public:
    float m[16];

    Matrix4();
    explicit Matrix4(const float* values);
    Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
            float m10, float m11, float m12, float m13, float m14, float m15);

    // this x other.
    Matrix4 operator*(const Matrix4& o) const;
    Matrix4& operator*=(const Matrix4& o);
    Matrix4 operator-(const Matrix4& o) const;
    Matrix4& operator+=(const Matrix4& o);

    // Every element times f; a factor within 0.00001 of 1 leaves the elements as they are.
    Matrix4 Scaled(float f) const;
    Matrix4& operator*=(float f);

    bool IsEqual(const Matrix4& o, float eps) const;
    bool operator!=(const Matrix4& o) const { return !IsEqual(o, 0.00001f); }

    // The all-zero matrix when the determinant is exactly 0. det receives the determinant when not null.
    Matrix4 Inverse(float* det = nullptr) const;

    // Near 0 (within 0.001) a copy of this, near 1 a copy of other, else element-wise.
    Matrix4 Lerp(const Matrix4& o, float t) const;

    Vector3 GetTranslation() const { return Vector3(m[12], m[13], m[14]); }
    // Lengths of rows 0, 1 and 2 (first three elements each).
    Vector3 GetScale() const;

    // Scale, rotation (untransposed, as FromMatrix reads it) and translation. A matrix without
    // off-diagonal terms keeps its diagonal as the scale, signs included: a half turn about an
    // axis reads as two negative scales and no rotation. Scaling(scale) x rotation x translation
    // is the matrix again either way.
    void Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const;
    // The rotation block is the transpose of rotation.ToMatrix(): animation keys use that convention.
    // Compose is therefore not the inverse of Decompose for rotations.
    Matrix4& Compose(const Vector3& scale, const Quaternion& rotation, const Vector3& translation);

    // Angles in radians; an angle within 0.00001 of 0 gives the identity.
    Matrix4& RotationX(float angle);
    Matrix4& RotationY(float angle);
    Matrix4& RotationZ(float angle);
    Matrix4& RotationYawPitchRoll(float yaw, float pitch, float roll);
    // angles.x about X (pitch), angles.y about Y (yaw), angles.z about Z (roll).
    Matrix4& RotationYawPitchRoll(const Vector3& angles);
    Matrix4& RotationAxis(Vector3 axis, float angle);
    Matrix4& Scaling(float sx, float sy, float sz);
    Matrix4& Scaling(const Vector3& s) { return Scaling(s.x, s.y, s.z); }
    Matrix4& Translation(float x, float y, float z);
    Matrix4& Translation(const Vector3& t) { return Translation(t.x, t.y, t.z); }

  private:
    void SetIdentity();
};

} // namespace math
