#include "gui/PickingHelpers.h"

#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"

#include <algorithm>

bool RayIntersectsSphere(const math::Vector3& origin, const math::Vector3& direction, float radius)
{
    const float a = direction.Dot(direction);
    const float b = 2.0f * direction.Dot(origin);
    const float c = origin.Dot(origin) - radius * radius;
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

namespace Render
{
namespace
{
int Clamp8(int k)
{
    return std::min(255, std::max(0, k));
}

int Repeat5(int k)
{
    k = Clamp8(k);
    return (k & 0xF8) | (k >> 5);
}
} // namespace

void QuantizeTo4444(int& c0, int& c1, int& c2, int& c3)
{
    for (int* k : {&c0, &c1, &c2, &c3})
    {
        const int v = Clamp8(*k);
        *k = (v & 0xF0) | (v >> 4);
    }
}

void QuantizeTo5551(int& c0, int& c1, int& c2, int& c3)
{
    c0 = Repeat5(c0);
    c1 = Repeat5(c1);
    c2 = Repeat5(c2);
    c3 = Clamp8(c3) < 128 ? 0 : 255;
}

void QuantizeTo565(int& c0, int& c1, int& c2, int& c3)
{
    c0 = Repeat5(c0);
    const int g = Clamp8(c1);
    c1 = (g & 0xFC) | (g >> 6);
    c2 = Repeat5(c2);
    c3 = 255;
}
} // namespace Render
