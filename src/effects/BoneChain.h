#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"

#include <vector>

// A chain of bones, one per grid row of a plant: the first is fixed, the others turn within
// limits about the base angle towards targets set by mouse strokes and drift back. Positions
// are in bone units (bone n rests at (0, n)). Main thread only.
class BoneSystem
{
  public:
    struct Bone
    {
        FPoint restPosition;
        FPoint position;
        float angle = 1.5707964f;
        float leftLimit = 0.0f;
        float rightLimit = 0.0f;
        float targetDelta = 0.0f;
        float progress = 0.0f;
        float timer = 0.0f;
        bool isSettled = true;
        bool isIdle = true;
        bool isRoot = false;
    };

    BoneSystem(int x, int y, int width, int height, float globalX, float globalY);

    // Limits in degrees, clamped to 0 .. 90.
    void AddBone(float leftLimit, float rightLimit);
    void ResetPositions();
    void Update(float dt);
    void MouseMove(const IPoint& point, const FPoint& delta);
    void SetHover() { _isHovered = true; }
    void ClearHover() { _isHovered = false; }
    float GetBoneDirection(int n) const;
    void SetGlobalPosition(const FPoint& p)
    {
        _globalX = p.x;
        _globalY = p.y;
    }

    void SetBoneAngle(int n, float angle);
    void RotateChain(int pivot, int from, float delta);
    void Push(int n, const IPoint& point, const FPoint& delta);
    void SetTarget(int n, float angle);
    void SetTargetChain(int n, float angle);

    const std::vector<Bone>& GetBones() const { return _bones; }
    float GetBaseAngle() const { return _baseAngle; }

  private:
    void Arm(Bone& bone);

    std::vector<Bone> _bones;
    int _halfWidth;
    int _height;
    float _globalX, _globalY;
    float _baseAngle = 1.5707964f;
    bool _isHovered = false;
};
