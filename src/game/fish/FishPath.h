#pragma once

#include "Core/IRect.h"
#include "Core/math/Matrix4.h"
#include "Core/math/SplinePath.h"
#include "game/fish/Path.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Render
{
class ModelAnimation;
}

// The path of a fish: a slow wandering offset around the path, a soft depth limit, turns on the
// spot, the placement and orientation of the fish's model and its body anchors (eyes, throat,
// mouth, balloon). Display fish use it in display mode. Main thread.
class FishPath : public Path
{
  public:
    // Random-point draws before the best point drawn is taken (a minimum distance that no point
    // of the tank satisfies must not loop for ever).
    static const int RANDOM_POINT_TRIES = 64;

    FishPath(int speciesIndex, const math::Vector3& position, const math::Vector3& direction, bool displayMode);

    math::Vector3 GetPosition() override;
    void SetPosition(const math::Vector3& position) override;
    void SetDirection(const math::Vector3& direction) override;
    PathPoint GetCurrentPoint() override;
    void BeginSegment() override;

    void Update(float dt, float distance, Render::ModelAnimation* model, const std::string& speciesId,
                bool developerPose, float developerYaw, float developerTilt);

    math::Vector3 FaceDirection();
    void ForceDirection(const math::Vector3& direction);
    float GetTurnProgress() const { return _turnProgress; }
    math::Vector3 GetEyesPosition();
    math::Vector3 GetMouthPosition();
    math::Vector3 GetThroatPosition();
    math::Vector3 GetMouthShiftForDirection(const math::Vector3& direction);
    const math::Vector3& GetBalloonShift() const { return _balloonShiftModel; }
    const math::Matrix4& GetOrientation() const { return _orientation; }
    const math::Vector3& GetDeveloperPoint() const { return _developerPoint; }
    float GetDeveloperDepth() const { return _developerDepth; }
    bool IsDeveloperPose() const { return _developerPose; }
    // One of the five shifts as the developer texts show it (0 centre, 1 eyes, 2 throat, 3 mouth,
    // 4 balloon): "Name = (x, y, z)".
    std::string DescribeShift(int which) const;
    void SetSizeMultiplier(float multiplier) { _sizeMultiplier = multiplier; }
    void SetTransform(const math::Matrix4& transform) { _extraTransform = transform; }
    float GetEffectiveSize() const { return _size * _sizeMultiplier; }
    void ScaleSize(float factor) { _size *= factor; }
    void SetDisplayMode(bool displayMode) { _displayMode = displayMode; }
    void SetScreenConfined(bool confined, const IRect& rect)
    {
        _screenConfined = confined;
        _confiningRect = rect;
    }

    // Developer texts: the label and the path's size at a screen point; the five model shifts at
    // the right edge of the screen (leaves the view's projection for the print and returns to it).
    void PrintSize(const FPoint& point, const std::string& label) const;
    void PrintShifts() const;

    math::Vector3 GetOffset() const;
    static math::Vector3 ClampDepth(const math::Vector3& p);
    float GetRoll() const { return _roll; }

    void AddRandomPoint(float minimumDistance);
    void AddRandomPointRotatedToUser(float minimumDistance);
    void TurnToPlayer(float rate);
    void TurnToVector(const math::Vector3& target, float rate);
    void TurnToHorizontal(float rate);
    void StopTurning();

  private:
    void SetTurnAngleSpline(float angle);
    void DrawTurnDrift();
    // Draws with draw() until a point lies at least minimumDistance from the raw position, at most
    // RANDOM_POINT_TRIES times; then the farthest point drawn.
    template <class Draw> math::Vector3 DrawDistantPoint(float minimumDistance, Draw draw);

    bool _screenConfined = false;
    IRect _confiningRect;
    float _size = 1.0f;
    math::Vector3 _centerShift;
    math::Vector3 _eyesShiftWorld, _eyesShiftModel;
    math::Vector3 _throatShiftWorld, _throatShiftModel;
    math::Vector3 _mouthShiftWorld, _mouthShiftModel;
    math::Vector3 _balloonShiftWorld, _balloonShiftModel;
    math::Matrix4 _orientation;
    SplinePath<math::Vector3> _offsetSpline;
    float _offsetPhase = 0.0f;
    int _turnMode = 1;
    math::Vector3 _turnTarget;
    float _turnProgress = 1.0f;
    float _turnRate = 1.0f;
    float _turnAngle = 0.0f;
    SplinePath<float> _turnAngleSpline;
    math::Vector3 _turnDrift;
    math::Vector3 _turnAxis;
    math::Vector3 _horizontalTarget;
    bool _developerPose = false;
    math::Vector3 _anchor;
    bool _displayMode;
    float _storeShiftY = 0.0f;
    float _sizeMultiplier = 1.0f;
    math::Matrix4 _extraTransform;
    float _developerDepth = 0.0f;
    math::Vector3 _developerPoint;
    float _roll = 0.0f;
};

typedef boost::shared_ptr<FishPath> FishPathPtr;
