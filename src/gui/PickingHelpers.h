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
// The ray meets the triangle in front of its origin; a hit on an edge counts.
bool RayIntersectsTriangle(const math::Vector3& origin, const math::Vector3& direction, const math::Vector3& v0,
                           const math::Vector3& v1, const math::Vector3& v2);

namespace Render
{
// Reduce 8-bit components (clamped to 0..255 first) to the precision of the 16-bit pixel formats,
// repeating the high bits into the low ones so that the 8-bit read-back spans 0..255. In place,
// order kept.
void QuantizeTo4444(int& c0, int& c1, int& c2, int& c3);
// c3 is alpha: below 128 gives 0, else 255.
void QuantizeTo5551(int& c0, int& c1, int& c2, int& c3);
// c1 is green (6 bits), c3 alpha becomes 255.
void QuantizeTo565(int& c0, int& c1, int& c2, int& c3);
} // namespace Render
