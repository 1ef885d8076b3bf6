#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "effects/DisplayObject2D.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class TiXmlElement;

// The families of sprite effects a Sprite2D_Eff holds, one base per family. Effects never point
// back to their sprite; the sprite advances them and reads their values. Main thread only.

// Draws of the 15-bit runtime generator as the effects use them.
float SpriteRandomUnit();                           // rand / 32768, in [0, 1)
float SpriteRandomBetween(float min, float max);    // min + rand / 32768 * (max - min)
int SpriteRandomInt(int min, int max);              // min + rand % (max - min), min when max <= min

class SE_RotationAnim
{
  public:
    virtual ~SE_RotationAnim();
    virtual void Update(float dt);
    virtual float GetRotation();
};

class SE_RotationMouse : public SE_RotationAnim
{
  public:
    virtual void MouseMove(const IPoint& point);
    virtual void OnMouseLeave();
    virtual void OnMousePress();
    virtual void OnMouseHover();
    virtual void OnMouseOutside();

    // The sprite writes its global position here.
    FPoint pivot;
};

class SE_ScaleAnim
{
  public:
    virtual ~SE_ScaleAnim();
    virtual void Update(float dt);
    virtual FPoint GetScale();
};

class SE_AlphaScale
{
  public:
    virtual ~SE_AlphaScale();
    virtual void Update(float dt);
    virtual float GetAlpha();
    virtual FPoint GetScale();
};

class SE_PosAlphaScale
{
  public:
    virtual ~SE_PosAlphaScale();
    virtual void Update(float dt);
    virtual float GetAlpha();
    virtual FPoint GetScale();
    virtual FPoint GetPosition();
    virtual float GetRotation();
};

class SE_AlphaAnim
{
  public:
    virtual ~SE_AlphaAnim();
    virtual void Update(float dt) = 0;
    virtual float GetAlpha() = 0;
};

class SE_AlphaMouse : public SE_AlphaAnim
{
  public:
    virtual void MouseMove(const IPoint& point);
    virtual void OnMouseLeave();
    virtual void OnMousePress();
    virtual void OnMouseHover();
    virtual void OnMouseOutside();
};

class SE_PositionAnim
{
  public:
    virtual ~SE_PositionAnim();
    virtual void Update(float dt) = 0;
    virtual FPoint GetPosition() = 0;
};

class SE_Full
{
  public:
    virtual ~SE_Full();
    virtual void Update(float dt);
    virtual float GetAlpha();
    virtual FPoint GetScale();
    virtual FPoint GetPosition();
    virtual float GetRotation();
    virtual void MouseMove(const IPoint& point);
    virtual void OnMouseLeave();
    virtual void OnMousePress();
    virtual void OnMouseHover();
    virtual void OnMouseOutside();

    // The sprite writes its global position here.
    FPoint pivot;
};

class SE_DistortionMouse;

// Deforms the sprite's grid point by point. Update runs the per-point operations whose flags
// are set, for every column i and, inside, every row j.
class SE_DistortionAnim
{
  public:
    SE_DistortionAnim(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    virtual ~SE_DistortionAnim();

    virtual void Update(float dt);
    virtual void UpdatePointPosition(float dt, int i, int j);
    virtual void UpdatePointColor(float dt, int i, int j);
    virtual void UpdatePointTexCoord(float dt, int i, int j);
    virtual void DrawDebug();
    virtual void SetGlobalPosition(const FPoint& position);

    // After this pass calls the mouse distortion's point update right after its own.
    void LinkTo(const boost::shared_ptr<SE_DistortionMouse>& mouse);
    bool IsLinked() const { return _isLinked; }
    bool IsLinkTarget() const { return _isLinkTarget; }
    void SetLinkTarget(bool target) { _isLinkTarget = target; }
    float GetTime() const { return _time; }
    bool HasPositionsEveryFrame() const { return _positionsEveryFrame; }

  protected:
    float U(int i) const;
    float V(int j) const;

    int _columns = 0;
    int _rows = 0;
    GridMeshPtr _grid;
    // Weak: the sprite may replace its mouse distortion while the list keeps the link.
    boost::weak_ptr<SE_DistortionMouse> _linkedMouse;
    bool _isLinked = false;
    bool _positionsEveryFrame = false;
    bool _colorsEveryFrame = false;
    bool _texCoordsEveryFrame = false;
    bool _positionsOnce = false;
    bool _colorsOnce = false;
    bool _isLinkTarget = false;
    float _globalX = 0.0f;
    float _globalY = 0.0f;
    float _time = 0.0f;
};

class SE_DistortionMouse : public SE_DistortionAnim
{
  public:
    using SE_DistortionAnim::SE_DistortionAnim;

    virtual void MouseMove(const IPoint& point);
    virtual void OnMouseLeave();
    virtual void OnMousePress();
    virtual void OnMouseHover();
    virtual void OnMouseOutside();
    virtual float GetChildRotation();
    virtual FPoint GetChildOffset();
    virtual float GetChildAlpha();

  protected:
    // The own pass, unless the list distortions drive this effect.
    void RunOwnPass(float dt);
    // Mode 0; a link target adds the offset the list distortions wrote before it.
    void WriteOffset(int i, int j, FPoint offset);
};

typedef boost::shared_ptr<SE_RotationAnim> SE_RotationAnimPtr;
typedef boost::shared_ptr<SE_RotationMouse> SE_RotationMousePtr;
typedef boost::shared_ptr<SE_ScaleAnim> SE_ScaleAnimPtr;
typedef boost::shared_ptr<SE_AlphaScale> SE_AlphaScalePtr;
typedef boost::shared_ptr<SE_PosAlphaScale> SE_PosAlphaScalePtr;
typedef boost::shared_ptr<SE_AlphaAnim> SE_AlphaAnimPtr;
typedef boost::shared_ptr<SE_AlphaMouse> SE_AlphaMousePtr;
typedef boost::shared_ptr<SE_PositionAnim> SE_PositionAnimPtr;
typedef boost::shared_ptr<SE_Full> SE_FullPtr;
typedef boost::shared_ptr<SE_DistortionAnim> SE_DistortionAnimPtr;
typedef boost::shared_ptr<SE_DistortionMouse> SE_DistortionMousePtr;
