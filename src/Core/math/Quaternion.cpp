/*
 * Converts rotations between Euler angles, quaternions and row-vector matrices, and interpolates
 * between them. FromMatrix and ToMatrix share one sign convention and must change together, or
 * Matrix4's decomposition and rotation builders would turn the wrong way. The formulas assume unit
 * quaternions and pure rotation blocks.
 */
#include "Core/math/Quaternion.h"

#include "Core/math/Matrix4.h"

#include <cmath>

namespace math
{

Quaternion& Quaternion::FromMatrix(const Matrix4& mat)
{
    const float* m = mat.m;
    const float a = m[0];
    const float b = m[5];
    const float c = m[10];
    // The largest of w, x, y, z is the pivot; the others follow from the off-diagonal sums.
    if (a + b + c > 0.0f)
    {
        // For a rotation r is four times the square of the pivot, here above 1, so the root is
        // never near zero. The identity gives r = 4, h = 0.25 and w = 1.
        const float r = a + b + c + 1.0f;
        const float h = 0.5f * InvSqrt(r);
        w = h * r;
        z = h * (m[1] - m[4]);
        y = h * (m[8] - m[2]);
        x = h * (m[6] - m[9]);
    }
    else if (a > b && a > c)
    {
        // A half turn about X has the diagonal 1, -1, -1: r is 4, x becomes 1 and w 0, where a
        // division by w would fail.
        const float r = a - b - c + 1.0f;
        const float h = 0.5f * InvSqrt(r);
        x = h * r;
        y = h * (m[1] + m[4]);
        z = h * (m[8] + m[2]);
        w = h * (m[6] - m[9]);
    }
    else if (b > c)
    {
        const float r = b - a - c + 1.0f;
        const float h = 0.5f * InvSqrt(r);
        y = h * r;
        x = h * (m[1] + m[4]);
        w = h * (m[8] - m[2]);
        z = h * (m[6] + m[9]);
    }
    else
    {
        const float r = c - a - b + 1.0f;
        const float h = 0.5f * InvSqrt(r);
        z = h * r;
        w = h * (m[1] - m[4]);
        x = h * (m[8] + m[2]);
        y = h * (m[6] + m[9]);
    }
    return *this;
}

Quaternion& Quaternion::FromEuler(float yaw, float pitch, float roll)
{
    const float cy = Cos(yaw * 0.5f);
    const float sy = Sin(yaw * 0.5f);
    const float cp = Cos(pitch * 0.5f);
    const float sp = Sin(pitch * 0.5f);
    const float cr = Cos(roll * 0.5f);
    const float sr = Sin(roll * 0.5f);
    // Product of the three half-angle quaternions, with roll applied first, then pitch, then yaw.
    x = cy * sp * cr + sy * cp * sr;
    y = sy * cp * cr - cy * sp * sr;
    z = cy * cp * sr - sy * sp * cr;
    w = cy * cp * cr + sy * sp * sr;
    return *this;
}

bool Quaternion::IsEqual(const Quaternion& o, float eps) const
{
    // Compares components, so q and -q differ although they are the same rotation.
    return math::IsEqual(x, o.x, eps) && math::IsEqual(y, o.y, eps) && math::IsEqual(z, o.z, eps) &&
           math::IsEqual(w, o.w, eps);
}

void Quaternion::Slerp(Quaternion& out, const Quaternion& q1, float t) const
{
    if (math::IsEqual(t, 0.0f, 0.001f))
    {
        out = *this;
        return;
    }
    if (math::IsEqual(t, 1.0f, 0.001f))
    {
        out = q1;
        return;
    }
    float cosOmega = x * q1.x + y * q1.y + z * q1.z + w * q1.w;
    Quaternion to = q1;
    // q and -q are the same rotation; negating the target when the dot product is negative picks
    // the shorter arc.
    if (cosOmega < 0.0f)
    {
        cosOmega = -cosOmega;
        to = Quaternion(-q1.x, -q1.y, -q1.z, -q1.w);
    }
    float k0;
    float k1;
    // Also catches a dot product rounded slightly above 1, for which acos would return NaN.
    if (1.0f - cosOmega > 0.00001f)
    {
        const float omega = std::acos(cosOmega);
        const float sinOmega = Sin(omega);
        // For rotations 90 degrees apart omega is 45 degrees; at t = 0.5 both weights are about
        // 0.541.
        k0 = Sin((1.0f - t) * omega) / sinOmega;
        k1 = Sin(t * omega) / sinOmega;
    }
    else
    {
        // Nearly the same rotation: the linear blend is accurate and avoids dividing by sin(0).
        k0 = 1.0f - t;
        k1 = t;
    }
    // Computed into locals first: out may be this or q1.
    const Quaternion result(k0 * x + k1 * to.x, k0 * y + k1 * to.y, k0 * z + k1 * to.z, k0 * w + k1 * to.w);
    out = result;
}

void Quaternion::ToMatrix(Matrix4& out) const
{
    if (IsEqual(IDENTITY, 0.00001f))
    {
        out = Matrix4();
        return;
    }
    float* m = out.m;
    // With z = w = 0.7071 this gives m[1] = 1 and m[4] = -1, the same quarter turn as RotationZ.
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y - z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + x * w);
    m[7] = 0.0f;
    m[8] = 2.0f * (x * z + y * w);
    m[9] = 2.0f * (y * z - x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

} // namespace math
