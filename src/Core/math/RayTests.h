#pragma once

namespace math
{
class Vector3;
}

// Exact ray tests for picking: the 3D scene's meshes use the triangle test, the tank the sphere
// test. Single precision throughout.

// The line through the origin along the direction (not normalised) meets the sphere of that radius
// centred at (0, 0, 0); hits behind the origin count.
bool RayIntersectsSphere(const math::Vector3& origin, const math::Vector3& direction, float radius);
// The ray meets the triangle in front of its origin (further than 0.00001 along the direction);
// a hit on an edge counts; a ray within 0.00001 of parallel to the plane never hits.
bool RayIntersectsTriangle(const math::Vector3& origin, const math::Vector3& direction, const math::Vector3& v0,
                           const math::Vector3& v1, const math::Vector3& v2);
