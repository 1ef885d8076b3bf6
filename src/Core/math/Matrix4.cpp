/*
 * Implements row-vector matrix arithmetic, inversion, blending and the building of transforms.
 * Results are built in a local matrix or written over all elements, and the chaining methods
 * return the matrix itself. Rotations pass through Quaternion in both directions: Decompose strips
 * the scale from the rows before FromMatrix reads them, while Compose and RotationYawPitchRoll
 * start from ToMatrix. Tolerance tests let near-identity input take exact shortcuts, so tiny
 * angles or factors are dropped rather than accumulated.
 */
#include "Core/math/Matrix4.h"

#include <cstring>

namespace math
{

namespace
{
const float IDENTITY_ELEMENTS[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
} // namespace

Matrix4::Matrix4()
{
    SetIdentity();
}

// values must point to at least 16 readable floats, in row order.
Matrix4::Matrix4(const float* values)
{
    std::memcpy(m, values, sizeof(m));
}

Matrix4::Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
                 float m10, float m11, float m12, float m13, float m14, float m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
{
}

void Matrix4::SetIdentity()
{
    std::memcpy(m, IDENTITY_ELEMENTS, sizeof(m));
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    // The product goes to a separate matrix because every element of a row and column is read
    // several times; this also lets operator*= pass the same matrix on both sides.
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            r.m[4 * row + col] = m[4 * row] * o.m[col] + m[4 * row + 1] * o.m[4 + col] + m[4 * row + 2] * o.m[8 + col] +
                                 m[4 * row + 3] * o.m[12 + col];
        }
    }
    return r;
}

Matrix4& Matrix4::operator*=(const Matrix4& o)
{
    *this = *this * o;
    return *this;
}

Matrix4 Matrix4::operator-(const Matrix4& o) const
{
    Matrix4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = m[i] - o.m[i];
    return r;
}

Matrix4& Matrix4::operator+=(const Matrix4& o)
{
    for (int i = 0; i < 16; ++i)
        m[i] += o.m[i];
    return *this;
}

Matrix4 Matrix4::Scaled(float f) const
{
    Matrix4 r(*this);
    r *= f;
    return r;
}

Matrix4& Matrix4::operator*=(float f)
{
    // The common unit factor skips sixteen multiplications.
    if (math::IsEqual(f, 1.0f, 0.00001f))
        return *this;
    for (float& e : m)
        e *= f;
    return *this;
}

// Stops at the first element outside the tolerance. A NaN element fails the comparison, so such a
// matrix is not equal even to itself.
bool Matrix4::IsEqual(const Matrix4& o, float eps) const
{
    for (int i = 0; i < 16; ++i)
    {
        if (!math::IsEqual(m[i], o.m[i], eps))
            return false;
    }
    return true;
}

Matrix4 Matrix4::Inverse(float* det) const
{
    // Laplace expansion along the 2 x 2 minors of rows 0-1 (s) and rows 2-3 (c).
    const float* a = m;
    const float s0 = a[0] * a[5] - a[4] * a[1];
    const float s1 = a[0] * a[6] - a[4] * a[2];
    const float s2 = a[0] * a[7] - a[4] * a[3];
    const float s3 = a[1] * a[6] - a[5] * a[2];
    const float s4 = a[1] * a[7] - a[5] * a[3];
    const float s5 = a[2] * a[7] - a[6] * a[3];

    const float c5 = a[10] * a[15] - a[14] * a[11];
    const float c4 = a[9] * a[15] - a[13] * a[11];
    const float c3 = a[9] * a[14] - a[13] * a[10];
    const float c2 = a[8] * a[15] - a[12] * a[11];
    const float c1 = a[8] * a[14] - a[12] * a[10];
    const float c0 = a[8] * a[13] - a[12] * a[9];

    // Each minor of the upper two rows is paired with the complementary minor of the lower two.
    // For the diagonal 2, 4, 5, 1, s0 is 8 and c5 is 5, the other products vanish and d is 40.
    const float d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (det)
        *det = d;
    // Only an exact zero stops here; a tiny determinant goes on and yields very large elements.
    // det has been written by now, so a caller can tell this case from the returned zeros.
    if (d == 0.0f)
    {
        Matrix4 zero;
        for (float& e : zero.m)
            e = 0.0f;
        return zero;
    }

    // The transposed cofactors, reusing the twelve minors. In the diagonal example the first
    // element is 4 * 5 = 20, which the division by 40 turns into 0.5, the reciprocal of 2.
    Matrix4 r(a[5] * c5 - a[6] * c4 + a[7] * c3, -a[1] * c5 + a[2] * c4 - a[3] * c3,
              a[13] * s5 - a[14] * s4 + a[15] * s3, -a[9] * s5 + a[10] * s4 - a[11] * s3,

              -a[4] * c5 + a[6] * c2 - a[7] * c1, a[0] * c5 - a[2] * c2 + a[3] * c1,
              -a[12] * s5 + a[14] * s2 - a[15] * s1, a[8] * s5 - a[10] * s2 + a[11] * s1,

              a[4] * c4 - a[5] * c2 + a[7] * c0, -a[0] * c4 + a[1] * c2 - a[3] * c0,
              a[12] * s4 - a[13] * s2 + a[15] * s0, -a[8] * s4 + a[9] * s2 - a[11] * s0,

              -a[4] * c3 + a[5] * c1 - a[6] * c0, a[0] * c3 - a[1] * c1 + a[2] * c0,
              -a[12] * s3 + a[13] * s1 - a[14] * s0, a[8] * s3 - a[9] * s1 + a[10] * s0);
    // The scaling operator skips factors within 0.00001 of 1, so a matrix with determinant 1, such
    // as a rotation with translation, keeps its cofactors unchanged.
    r *= 1.0f / d;
    return r;
}

// t is not clamped: 1.5 extrapolates past o. Blending elements does not keep rows at unit length,
// so a mix of two rotations is in general not a rotation.
Matrix4 Matrix4::Lerp(const Matrix4& o, float t) const
{
    if (math::IsEqual(t, 0.0f, 0.001f))
        return *this;
    if (math::IsEqual(t, 1.0f, 0.001f))
        return o;
    Matrix4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = m[i] + t * (o.m[i] - m[i]);
    return r;
}

// Lengths are never negative, so a mirrored axis loses its sign here; Decompose reads the diagonal
// directly where it can.
Vector3 Matrix4::GetScale() const
{
    return Vector3(Vector3(m[0], m[1], m[2]).Length(), Vector3(m[4], m[5], m[6]).Length(),
                   Vector3(m[8], m[9], m[10]).Length());
}

void Matrix4::Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const
{
    const float eps = 0.00001f;
    // Only the six off-diagonal terms of the 3 x 3 block count, so a translation does not affect
    // the choice.
    if (math::IsEqual(m[1], 0.0f, eps) && math::IsEqual(m[2], 0.0f, eps) && math::IsEqual(m[4], 0.0f, eps) &&
        math::IsEqual(m[6], 0.0f, eps) && math::IsEqual(m[8], 0.0f, eps) && math::IsEqual(m[9], 0.0f, eps))
    {
        // A pure scaling keeps its signs (a mirrored node stays mirrored).
        scale = Vector3(m[0], m[5], m[10]);
    }
    else
    {
        scale = GetScale();
    }

    // No axis may have zero scale: the reciprocal would be infinite and the rotation would come
    // out as NaN. Rows (0, 2, 0), (-2, 0, 0), (0, 0, 1) give scales 2, 2, 1 and leave a quarter
    // turn about Z.
    const float sx = 1.0f / scale.x;
    const float sy = 1.0f / scale.y;
    const float sz = 1.0f / scale.z;
    const Matrix4 block(m[0] * sx, m[1] * sx, m[2] * sx, 0.0f, m[4] * sy, m[5] * sy, m[6] * sy, 0.0f, m[8] * sz,
                        m[9] * sz, m[10] * sz, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    rotation.FromMatrix(block);
    translation = GetTranslation();
}

Matrix4& Matrix4::Compose(const Vector3& scale, const Quaternion& rotation, const Vector3& translation)
{
    Matrix4 r;
    rotation.ToMatrix(r);
    const float eps = 0.001f;
    // All three factors must be near 1 to skip the scaling; a scale of 1.0005 on each axis is
    // therefore dropped.
    const bool unitScale =
        math::IsEqual(scale.x, 1.0f, eps) && math::IsEqual(scale.y, 1.0f, eps) && math::IsEqual(scale.z, 1.0f, eps);
    const float s[3] = {scale.x, scale.y, scale.z};
    // Row i is column i of the rotation matrix: the transpose, by convention of the animation keys.
    for (int i = 0; i < 3; ++i)
    {
        // The factor belongs to the row, so with row vectors the scale acts before the rotation.
        for (int j = 0; j < 3; ++j)
            m[4 * i + j] = unitScale ? r.m[4 * j + i] : s[i] * r.m[4 * j + i];
        m[4 * i + 3] = 0.0f;
    }
    m[12] = translation.x;
    m[13] = translation.y;
    m[14] = translation.z;
    m[15] = 1.0f;
    return *this;
}

Matrix4& Matrix4::RotationX(float angle)
{
    // Only four elements are written below, so the rest must be reset first. A positive quarter
    // turn takes the Y axis to Z.
    SetIdentity();
    if (math::IsEqual(angle, 0.0f, 0.00001f))
        return *this;
    const float c = Cos(angle);
    const float s = Sin(angle);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    return *this;
}

Matrix4& Matrix4::RotationY(float angle)
{
    // The signs are mirrored compared with the X and Z versions: a positive quarter turn takes Z
    // to X, and X to -Z.
    SetIdentity();
    if (math::IsEqual(angle, 0.0f, 0.00001f))
        return *this;
    const float c = Cos(angle);
    const float s = Sin(angle);
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    return *this;
}

Matrix4& Matrix4::RotationZ(float angle)
{
    // A positive quarter turn takes the X axis to Y.
    SetIdentity();
    if (math::IsEqual(angle, 0.0f, 0.00001f))
        return *this;
    const float c = Cos(angle);
    const float s = Sin(angle);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return *this;
}

// The result equals RotationZ(roll) x RotationX(pitch) x RotationY(yaw): roll acts first, yaw
// last.
Matrix4& Matrix4::RotationYawPitchRoll(float yaw, float pitch, float roll)
{
    const float eps = 0.00001f;
    if (math::IsEqual(yaw, 0.0f, eps) && math::IsEqual(pitch, 0.0f, eps) && math::IsEqual(roll, 0.0f, eps))
    {
        SetIdentity();
        return *this;
    }
    Quaternion q;
    q.FromEuler(yaw, pitch, roll);
    q.ToMatrix(*this);
    return *this;
}

Matrix4& Matrix4::RotationYawPitchRoll(const Vector3& angles)
{
    return RotationYawPitchRoll(angles.y, angles.x, angles.z);
}

Matrix4& Matrix4::RotationAxis(Vector3 axis, float angle)
{
    // The formula below holds only for a unit axis. axis is a by-value copy, so the caller's
    // vector stays as it was. For (0, 0, 1) the elements reduce to those of RotationZ.
    axis.Normalize();
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    const float c = Cos(angle);
    const float s = Sin(angle);
    const float k = 1.0f - c;
    *this = Matrix4(c + k * x * x, k * x * y + s * z, k * x * z - s * y, 0.0f, k * x * y - s * z, c + k * y * y,
                    k * y * z + s * x, 0.0f, k * x * z + s * y, k * y * z - s * x, c + k * z * z, 0.0f, 0.0f, 0.0f,
                    0.0f, 1.0f);
    return *this;
}

Matrix4& Matrix4::Scaling(float sx, float sy, float sz)
{
    *this = Matrix4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return *this;
}

Matrix4& Matrix4::Translation(float x, float y, float z)
{
    SetIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return *this;
}

} // namespace math
