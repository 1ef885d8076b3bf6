#pragma once

#include "effects/SpriteEffects.h"

#include <vector>

// Mouse-driven grid distortions: rows lifted while hovered, a lantern swinging from the middle
// of row 0, and a ribbon of spring dots pushed by the mouse.
class SEDM_Hide final : public SE_DistortionMouse
{
  public:
    SEDM_Hide(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointPosition(float dt, int i, int j) override;
    void OnMouseHover() override { _state = 1; }
    void OnMouseOutside() override { _state = 2; }

    float GetLift() const { return _time; }
    float GetAmplitude() const { return _amplitude; }
    int GetState() const { return _state; }

  private:
    int _state = 0; // 0 idle, 1 hiding, 2 springing back
    float _maxLift = 0.0f;
    float _amplitude = 0.0f;
    float _speed, _elasticity, _density;
};

class SEDM_Lantern final : public SE_DistortionMouse
{
  public:
    SEDM_Lantern(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointPosition(float dt, int i, int j) override;
    void MouseMove(const IPoint& point) override;
    void OnMouseHover() override { _isHovered = true; }
    void OnMouseOutside() override { _isHovered = false; }
    float GetChildRotation() override { return 0.0f; }
    FPoint GetChildOffset() override { return _childOffset; }
    float GetChildAlpha() override { return _childAlpha; }

    float GetAngle() const { return _angle; }
    float GetVelocity() const { return _velocity; }
    float GetAngleLimit() const { return _angleLimit; }

  private:
    float _angle = 0.0f;
    float _velocity = 0.0f;
    bool _isHovered = false;
    IPoint _last = IPoint(-1, -1);
    FPoint _pivot;
    int _pivotX = 0;
    int _yMouse;
    int _yPoints;
    float _angleLimit;
    float _childAngleLimit;
    float _childMulX, _childMulY;
    FPoint _childOffset;
    float _childAlpha = 1.0f;
};

class SEDM_Lenta final : public SE_DistortionMouse
{
  public:
    // A spring dot of the ribbon.
    class DistDot
    {
      public:
        DistDot(const FPoint& position, float ferq, float friction, float ampLimit, int radius, float density);
        // Velocity change by a push at this dot, passed on to the neighbours within the radius.
        // Each dot takes one push at most, at its smallest distance from the pushed dot, so one
        // entry costs at most one update per dot.
        // Returns the number of dots whose velocity changed.
        int Push(const FPoint& force);
        void Spring(float& p, float& v, float dt) const;

        FPoint position;
        float stiffness, friction, ampLimit;
        int radius;
        float density;
        FPoint offset;
        FPoint velocity;
        std::vector<DistDot*> neighbours;
        bool isMouseInside = false;
    };

    SEDM_Lenta(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointPosition(float dt, int i, int j) override;
    void MouseMove(const IPoint& point) override;
    void OnMouseHover() override { _state = 1; }
    void OnMouseOutside() override { _state = 2; }

    DistDot& GetDot(int i, int j) { return *_dots[size_t(j * _columns + i)]; }
    // Velocity updates made by pushes since construction (bounded: at most one per dot per push).
    long GetPushUpdates() const { return _pushUpdates; }

  private:
    int _state = 0;
    IPoint _mouse = IPoint(-1, -1);
    IPoint _previousMouse = IPoint(-1, -1);
    FPoint _halfCell;
    float _mouseForce;
    bool _right, _left, _top, _bottom;
    int _fixedCells;
    std::vector<boost::shared_ptr<DistDot>> _dots;
    long _pushUpdates = 0;

    friend class DistDot;
};
