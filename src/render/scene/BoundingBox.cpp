/*
 * Grows an axis-aligned box around points and other boxes and tests whether a ray touches it. The
 * empty state set by Reset, with min above max, lets the first Extend take over a point without a
 * special case. IntersectsRay stops at the first hit it finds and reports no distance.
 */
#include "render/scene/BoundingBox.h"

#include <algorithm>

namespace SceneGraph
{

namespace
{
float Axis(const math::Vector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
} // namespace

BoundingBox::BoundingBox()
{
    Reset();
}

void BoundingBox::Reset()
{
    min = math::Vector3(math::Infinity);
    max = math::Vector3(-math::Infinity);
}

void BoundingBox::Extend(const math::Vector3& point)
{
    min.x = std::min(min.x, point.x);
    min.y = std::min(min.y, point.y);
    min.z = std::min(min.z, point.z);
    max.x = std::max(max.x, point.x);
    max.y = std::max(max.y, point.y);
    max.z = std::max(max.z, point.z);
}

void BoundingBox::Extend(const BoundingBox& other)
{
    // An empty box would stretch this one to infinity.
    if (other.IsEmpty())
        return;
    Extend(other.min);
    Extend(other.max);
}

bool BoundingBox::IsEmpty() const
{
    // Equal values do not count, so a box around a single point or a flat mesh is not empty.
    return min.x > max.x || min.y > max.y || min.z > max.z;
}

bool BoundingBox::IntersectsRay(const math::Vector3& origin, const math::Vector3& direction) const
{
    if (min.x < origin.x && origin.x < max.x && min.y < origin.y && origin.y < max.y && min.z < origin.z &&
        origin.z < max.z)
        return true;

    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = Axis(origin, axis);
        const float d = Axis(direction, axis);
        for (int side = 0; side < 2; ++side)
        {
            const float face = side == 0 ? Axis(min, axis) : Axis(max, axis);
            // Only a face that the ray moves toward, from outside or from on it, counts. As d is
            // then never zero, the division below is defined: min x 1, origin 0 and d 2 give t
            // 0.5.
            const bool counts = side == 0 ? (o <= face && d > 0.0f) : (o >= face && d < 0.0f);
            if (!counts)
                continue;
            const float t = (face - o) / d;
            if (t < 0.0f)
                continue;
            const math::Vector3 p = origin + direction * t;
            bool inside = true;
            for (int other = 0; other < 3; ++other)
            {
                if (other == axis)
                    continue;
                const float c = Axis(p, other);
                // A hit exactly on an edge counts. The face's own axis is left out, since rounding
                // could put p just off the face.
                if (c < Axis(min, other) || c > Axis(max, other))
                    inside = false;
            }
            if (inside)
                return true;
        }
    }
    return false;
}

} // namespace SceneGraph
