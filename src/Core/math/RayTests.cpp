/*
 * Solves both tests in closed form, the sphere by a quadratic's discriminant and the triangle by
 * weights along two edges, leaving at the first failed condition.
 */
#include "Core/math/RayTests.h"

#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"

bool RayIntersectsSphere(const math::Vector3& origin, const math::Vector3& direction, float radius)
{
    const float a = direction.Dot(direction);
    const float b = 2.0f * direction.Dot(origin);
    const float c = origin.Dot(origin) - radius * radius;
    // From (0, 0, -5) along (0, 0, 1) with radius 1 this is 100 - 4 * 24 = 4, a hit.
    return b * b - 4.0f * a * c >= 0.0f;
}

bool RayIntersectsTriangle(const math::Vector3& origin, const math::Vector3& direction, const math::Vector3& v0,
                           const math::Vector3& v1, const math::Vector3& v2)
{
    const math::Vector3 e1 = v1 - v0;
    const math::Vector3 e2 = v2 - v0;
    math::Vector3 p;
    direction.Cross(p, e2);
    const float det = p.Dot(e1);
    if (math::IsEqual(det, 0.0f, 0.00001f))
        return false;
    // inv keeps the sign of det, so triangles wound either way can be hit.
    const float inv = 1.0f / det;
    const math::Vector3 s = origin - v0;
    const float u = p.Dot(s) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    math::Vector3 q;
    s.Cross(q, e1);
    const float v = q.Dot(direction) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    return q.Dot(e2) * inv > 0.00001f;
}
