/*
 * Bends a chain of bones under mouse strokes. MouseMove picks the bone nearest the pointer and, if
 * that bone is settled, Push gives it and its neighbours new targets. Update then eases the armed
 * bones towards those targets and lets them drift to the base angle. Each turn goes through
 * SetBoneAngle, which carries the rest of the chain along. Angles are in radians from the x axis,
 * so 1.5708 is upright.
 */
#include "effects/BoneChain.h"

#include "Core/math/MathUtils.h"

#include <algorithm>
#include <cmath>

BoneSystem::BoneSystem(int, int, int width, int height, float globalX, float globalY)
    : _halfWidth(math::Round(float(width) / 2.0f)), _height(height), _globalX(globalX), _globalY(globalY)
{
}

// Build the chain before moving it: each call puts all positions back at rest but leaves the
// angles of earlier bones alone.
void BoneSystem::AddBone(float leftLimit, float rightLimit)
{
    Bone bone;
    bone.leftLimit = math::Clamp(0.0f, 90.0f, leftLimit) * 3.1415927f / 180.0f;
    bone.rightLimit = math::Clamp(0.0f, 90.0f, rightLimit) * 3.1415927f / 180.0f;
    bone.angle = _baseAngle;
    bone.isRoot = _bones.empty();
    _bones.push_back(bone);
    ResetPositions();
}

void BoneSystem::ResetPositions()
{
    for (size_t n = 0; n < _bones.size(); ++n)
        _bones[n].restPosition = _bones[n].position = FPoint(0.0f, float(n));
}

void BoneSystem::Update(float dt)
{
    for (size_t n = 1; n < _bones.size(); ++n)
    {
        Bone& bone = _bones[n];
        if (bone.isRoot || bone.isIdle)
            continue;
        const float s = bone.angle;
        float a = s;
        float& v = bone.targetDelta;
        if (v != 0.0f)
        {
            bone.timer += dt * 3.0f;
            // Clamp(timer, progress / v, 1): the eased share, never behind what was reached.
            const float reached = bone.progress / v;
            const float h = math::Clamp(reached, 1.0f, bone.timer);
            // With a target of 0.4, 0.1 of it done and the timer at 0.5, the share reached is 0.25
            // and the step is dt * 0.25 * 0.4.
            const float step = dt * (h - reached) * v;
            bone.progress += step;
            a = s + step;
            if ((v > 0.0f && bone.progress > v - 0.01f) || (v < 0.0f && bone.progress <= v + 0.01f))
            {
                v = 0.0f;
                bone.progress = 0.0f;
                bone.isSettled = true;
            }
            // Since v refers to targetDelta, an arrival above has just made it 0 and passes here
            // too, which rewinds the timer.
            if (std::fabs(v) < 0.01f)
            {
                v = 0.0f;
                bone.progress = 0.0f;
                bone.timer = 0.0f;
                bone.isSettled = true;
            }
            if (!_isHovered)
                bone.isSettled = true;
        }
        if (_baseAngle == s)
            bone.isSettled = true;
        else if (_baseAngle > s)
            a += _baseAngle * dt / 20.0f;
        else
            a -= _baseAngle * dt / 20.0f;
        if (a != s)
            SetBoneAngle(int(n), a);
    }
}

void BoneSystem::SetBoneAngle(int n, float x)
{
    Bone& bone = _bones[size_t(n)];
    const float low = _baseAngle - bone.leftLimit, high = _baseAngle + bone.rightLimit;
    const float b = math::Clamp(low, high, x);
    if (b == low || b == high)
        bone.isSettled = true;
    // The turn left after clamping, so the bones above rotate by exactly what this one did. Limits
    // of 30 degrees hold the angle between 1.047 and 2.094.
    const float d = b - bone.angle;
    bone.angle = b;
    if (n > 0)
    {
        const FPoint pivot = _bones[size_t(n - 1)].position;
        bone.position = pivot + (bone.position - pivot).Rotated(d);
        if (size_t(n + 1) < _bones.size())
            RotateChain(n - 1, n + 1, d);
    }
}

void BoneSystem::RotateChain(int pivot, int from, float delta)
{
    const FPoint p = _bones[size_t(pivot)].position;
    for (size_t k = size_t(from); k < _bones.size(); ++k)
        _bones[k].position = p + (_bones[k].position - p).Rotated(delta);
}

// Measured from the positions, so it includes the turns of lower bones, which the stored angle
// does not.
float BoneSystem::GetBoneDirection(int n) const
{
    if (n <= 0 || n >= int(_bones.size()))
        return _baseAngle;
    const FPoint w = _bones[size_t(n)].position - _bones[size_t(n - 1)].position;
    if (w.x == 0.0f || w.y == 0.0f)
        return _bones[size_t(n)].angle;
    float a = std::atan2(std::fabs(w.y), w.x);
    if (a < 0.0f)
        a += 6.2831855f;
    return a;
}

void BoneSystem::MouseMove(const IPoint& p, const FPoint& delta)
{
    const int count = int(_bones.size());
    if (count < 3)
        return;
    const IPoint g = FPoint(_globalX, _globalY).Rounded();
    const FPoint m(float(p.x - g.x), float(p.y - g.y));
    auto candidate = [&](int n, int divisor) {
        const FPoint b = _bones[size_t(n)].position;
        // Bone units to sprite units: with a height of 100 and a divisor of 4, a bone at y 3 lies
        // at 78.
        return FPoint(float(_halfWidth) + b.x, b.y * float(_height) / float(divisor) + b.y);
    };
    float best = candidate(2, count - 2).Distance(m);
    int chosen = 2;
    for (int n = 3; n < count; ++n)
    {
        if (_bones[size_t(n)].isRoot)
            continue;
        const float d = candidate(n, count - 1).Distance(m);
        if (d < best)
        {
            best = d;
            chosen = n;
        }
    }
    if (_bones[size_t(chosen)].isSettled)
        Push(chosen, p, delta);
}

void BoneSystem::Arm(Bone& bone)
{
    bone.isIdle = false;
    bone.isSettled = false;
    bone.progress = 0.0f;
    bone.timer = 0.0f;
}

void BoneSystem::SetTarget(int n, float angle)
{
    Bone& bone = _bones[size_t(n)];
    bone.targetDelta = (angle - bone.angle) * 0.5f;
    Arm(bone);
}

// Gives this bone and all above it the same final angle; limits apply later, in SetBoneAngle.
void BoneSystem::SetTargetChain(int n, float angle)
{
    if (size_t(n + 1) < _bones.size())
        SetTargetChain(n + 1, angle);
    Bone& bone = _bones[size_t(n)];
    bone.targetDelta = angle - bone.angle;
    Arm(bone);
}

void BoneSystem::Push(int n, const IPoint& p, const FPoint& delta)
{
    Bone& bone = _bones[size_t(n)];
    float b = bone.angle;
    const float c = float(_halfWidth) + _globalX;
    const float e = std::fabs(c - float(p.x));
    // A stroke counts most on the centre line: there 10 units or more turn by 0.5, while 4 units
    // made 30 away turn by 0.1.
    const float f = (60.0f - e) / 60.0f * std::min(std::fabs(delta.x), 10.0f) / 20.0f;
    b = delta.x >= 0.0f ? b - f : b + f;
    if (n >= 2)
        SetTarget(n - 1, b);
    if (size_t(n + 1) < _bones.size())
        SetTargetChain(n + 1, b);
    bone.targetDelta = math::Clamp(_baseAngle - bone.leftLimit, _baseAngle + bone.rightLimit, b) - bone.angle;
    Arm(bone);
}
