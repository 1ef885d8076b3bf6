/*
 * Multiplies a row vector by a matrix as a point, a projected point or a direction, and measures
 * the angle between two vectors.
 */
#include "Core/math/Vector3.h"

#include "Core/math/Matrix4.h"

#include <cmath>

namespace math
{

Vector3 Vector3::Transform(const Matrix4& mat) const
{
    const float* m = mat.m;
    return Vector3(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                   x * m[2] + y * m[6] + z * m[10] + m[14]);
}

Vector3 Vector3::TransformCoord(const Matrix4& mat) const
{
    const float* m = mat.m;
    const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
    if (w == 0.0f)
        return Vector3();
    const float r = 1.0f / w;
    return Vector3((x * m[0] + y * m[4] + z * m[8] + m[12]) * r, (x * m[1] + y * m[5] + z * m[9] + m[13]) * r,
                   (x * m[2] + y * m[6] + z * m[10] + m[14]) * r);
}

Vector3 Vector3::TransformNormal(const Matrix4& mat) const
{
    const float* m = mat.m;
    return Vector3(x * m[0] + y * m[4] + z * m[8], x * m[1] + y * m[5] + z * m[9], x * m[2] + y * m[6] + z * m[10]);
}

float AngleBetween(Vector3 a, Vector3 b)
{
    // Both parameters are copies, so normalising them leaves the caller's vectors alone.
    a.Normalize();
    b.Normalize();
    // Rounding can push the dot product slightly past 1, where acos gives NaN. From (1, 0, 0) to
    // (0, -1, 0) acos gives pi / 2 and the result is 3 pi / 2.
    const float angle = std::acos(Clamp(-1.0f, 1.0f, a.Dot(b)));
    // The z component of a x b tells on which side of a the vector b lies.
    if (a.x * b.y - a.y * b.x < 0.0f)
        return 2.0f * PI - angle;
    return angle;
}

} // namespace math
