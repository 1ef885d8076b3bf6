/*
 * Maps the mouse onto a unit half-sphere and derives a rotation from the drag's start and current
 * points. SetBounds must precede the mapping for it to fit the window; then BeginDrag, Drag and
 * EndDrag follow in turn.
 */
#include "Core/math/ArcBall.h"

namespace Core
{

void ArcBall::Reset()
{
    _start = math::Vector3();
    _current = math::Vector3();
    _rotation = math::Quaternion();
    _isDragging = false;
}

void ArcBall::SetBounds(int width, int height)
{
    // For a width of 801 the scale is 1/400, so x = 0, 400 and 800 map to 1, 0 and -1. Both sides
    // must exceed 1 pixel.
    _scale.x = 1.0f / ((static_cast<float>(width) - 1.0f) * 0.5f);
    _scale.y = 1.0f / ((static_cast<float>(height) - 1.0f) * 0.5f);
}

math::Vector3 ArcBall::MapToSphere(const IPoint& mouse) const
{
    const float a = 1.0f - static_cast<float>(mouse.x) * _scale.x;
    const float b = 1.0f - static_cast<float>(mouse.y) * _scale.y;
    const float len2 = a * a + b * b;
    if (len2 > 1.0f)
    {
        const float r = math::InvSqrt(len2);
        return math::Vector3(a * r, b * r, 0.0f);
    }
    return math::Vector3(a, b, math::Sqrt(1.0f - len2));
}

void ArcBall::BeginDrag(const IPoint& mouse)
{
    _isDragging = true;
    _start = MapToSphere(mouse);
    _rotation = math::Quaternion();
}

void ArcBall::Drag(const IPoint& mouse)
{
    if (!_isDragging)
        return;
    _current = MapToSphere(mouse);
    math::Vector3 p;
    _start.Cross(p, _current);
    // Cross and dot of unit vectors give sine and cosine of the full arc, so the rotation turns by
    // twice the arc. A tiny cross product has no usable axis.
    if (p.Length() > 0.0001f)
        _rotation = math::Quaternion(p.x, p.y, p.z, _start.Dot(_current));
    else
        _rotation = math::Quaternion();
}

void ArcBall::EndDrag()
{
    _isDragging = false;
}

void ArcBall::GetMatrix(math::Matrix4& out) const
{
    _rotation.ToMatrix(out);
}

void ArcBall::ResetRotation()
{
    _rotation = math::Quaternion();
    _start = math::Vector3();
    _current = math::Vector3();
}

} // namespace Core
