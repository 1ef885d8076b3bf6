#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/Matrix4.h"
#include "Core/math/Vector3.h"

#include <utility>

// The tank's 3D view space: a fixed perspective camera looking slightly down into the water, the
// conversions between design-screen pixels, the screen-aligned 3D system and the tilted tank
// space, random fish positions and the tank's fog settings. A member of the game state; main
// thread.
class ThreeD
{
  public:
    ThreeD();

    void UpdateCamera(float tuning1, float tuning2);
    void SetTilt(float tilt, float turn);
    void UpdateViewMatrix();
    void CalcScreenCenter3D();
    void SetScreenRect(int height);

    float GetFishZFar() const { return _farFishDepth; }
    float GetTiltAngle() const { return _tilt; }
    float GetFocalLength() const { return _focal; }
    float GetNearDistance() const { return _nearDistance; }
    float GetFarDistance() const { return _farDistance; }
    float GetFarPlaneScreenY() const { return _farPlaneScreenY; }
    const math::Vector3& GetScreenCenter3D() const { return _screenCenter3D; }
    const IRect& GetScreenRect() const { return _screenRect; }
    bool IsFogEnabled() const { return _fogEnabled; }
    // Range A for true, B for false, as (start, end).
    std::pair<float, float> GetFogRange(bool rangeA) const;
    std::pair<math::Vector3, math::Vector3> GetViewDirection() const { return {_eye, _target}; }
    const math::Matrix4& GetViewMatrix() const { return _view; }

    math::Vector3 Get3DScreenPosFrom2DScreenPos(const FPoint& p) const;
    math::Vector3 Get3DScreenPosFromIPoint(const IPoint& p) const;
    math::Vector3 Get3DScreenPosFrom3DSpacePos(const math::Vector3& p) const;
    FPoint Get2DScreenPosFrom3DSpacePos(const math::Vector3& p) const;
    float GetPerspectiveScale(const math::Vector3& p) const;
    float GetVisibleHeightAtPoint(const math::Vector3& p) const;
    bool IsOnScreen(const math::Vector3& p) const;
    bool IsOutsideScreenRect(const math::Vector3& p) const;
    math::Vector3 PointOnViewLine(float distance) const;
    math::Vector3 ClampToScreenRect(const math::Vector3& p, float halfWidth) const;
    math::Vector3 ScreenPosToSpaceAtDepth(const FPoint& p, const FPoint& offset, float halfWidth) const;
    FPoint ProjectWithTilt(const FPoint& p, const math::Vector3& planePoint, float angleDegrees, float halfWidth) const;

    math::Vector3 GetRandomFishPos() const;
    math::Vector3 GetRandomPosInRect(IRect rect) const;
    math::Vector3 GetRandomNearFishPos(const math::Vector3& position, float minimumDistance) const;
    math::Vector3 GetAllowedFishPos(const math::Vector3& position) const;
    math::Vector3 GetMinViewPoint(float depth) const;
    math::Vector3 GetMaxViewPoint(float depth) const;
    static math::Vector3 RandomDirectionTowardsUser();

    // Render-device helpers; nothing happens without a device.
    void BeginProjection() const;
    void EndProjection() const;
    void PushItemTransform(const math::Vector3& position) const;
    void ApplyFog(const Color& color, bool wanted, bool useRangeA) const;
    void DisableFog() const;

    // Developer keys: only with the global bool "devMode" and the key T held.
    void StepCamera(int count);

  private:
    // The render target's size, or the design screen without a device.
    static float TargetWidth();
    static float TargetHeight();
    math::Vector3 ViewNormal() const { return _target - _eye; }

    math::Matrix4 _projection;
    math::Matrix4 _viewProjection;
    float _fov = 0.0f;
    float _nearDistance = 0.0f;
    float _tuning1 = 0.0f;
    float _farDistance = 0.0f;
    float _tuning2 = 0.0f;
    float _focal = 0.0f;
    math::Vector3 _baseEye;
    math::Vector3 _baseTarget;
    float _tilt = 0.0f;
    float _turn = 0.0f;
    math::Vector3 _screenCenter3D;
    math::Vector3 _eye;
    math::Vector3 _target;
    float _nearFishDepth = 0.0f;
    float _farFishDepth = 0.0f;
    float _farFishDepthCopy = 0.0f;
    float _farPlaneScreenY = 0.0f;
    IRect _screenRect;
    math::Matrix4 _view;
    float _fogAStart = 1000.0f;
    float _fogAEnd = 4000.0f;
    float _fogBStart = 1300.0f;
    float _fogBEnd = 2900.0f;
    float _fogStart = 1400.0f;
    float _fogEnd = 4000.0f;
    float _fogDensity = 0.0f;
    int _fogFormula = 3;
    bool _fogEnabled = true;
};
