#pragma once

#include "effects/Sprite2D.h"
#include "effects/SpriteEffects.h"
#include "effects/SpriteParticleAnim.h"

#include <vector>

// A sprite that carries effects: a list of grid distortions, a list of particle emitters, at most
// one effect of each other kind. Each frame it advances them in a fixed order and takes its alpha,
// rotation, scale and position from them when it draws; mouse changes go to one chosen effect.
// Main thread only.
class Sprite2D_Eff : public Sprite2D
{
  public:
    Sprite2D_Eff(const std::string& name, const std::string& textureName, const FPoint& position);
    Sprite2D_Eff(const std::string& name, const std::string& textureName, const FPoint& position,
                 const std::string& atlasName);
    Sprite2D_Eff(const std::string& name, const std::string& textureName, const FPoint& position,
                 const TiXmlElement* animation);
    ~Sprite2D_Eff() override;

    void Draw() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override;
    IRect GetRect() const override;
    void OnGlobalPositionChanged() override;
    GridMeshPtr GetDistortion() const override;
    void DrawSelf() override;

    void AddDistortion(const SE_DistortionAnimPtr& effect);
    void SetDistortionMouse(const SE_DistortionMousePtr& effect);
    void SetAlphaAnim(const SE_AlphaAnimPtr& effect);
    void SetPosAlphaScale(const SE_PosAlphaScalePtr& effect);
    void SetRotationAnim(const SE_RotationAnimPtr& effect);
    void SetRotationMouse(const SE_RotationMousePtr& effect);
    void SetScaleAnim(const SE_ScaleAnimPtr& effect);
    void SetAlphaScale(const SE_AlphaScalePtr& effect);
    void SetAlphaMouse(const SE_AlphaMousePtr& effect);
    void SetPositionAnim(const SE_PositionAnimPtr& effect);
    void SetFullEffect(const SE_FullPtr& effect);
    // Places the emitter, and its first effect, at the sprite's global position as it is now;
    // later moves of the sprite leave it there.
    void AddParticleAnim(const SE_ParticleAnimPtr& emitter);

    // Makes the grid once, from the first distortion element: "cells_w" x "cells_h" points.
    void BuildDistortionGrid(const TiXmlElement* element);
    void LinkDistortions();
    void SetGlobalPosition(const FPoint& position);
    float GetEffectAlpha();
    float GetEffectRotation();
    FPoint GetEffectScale();
    FPoint GetEffectPosition();
    void NotifyMouseHover();
    void NotifyMouseOutside();
    void NotifyMousePress();
    void NotifyMouseLeave();
    void BindPicture();
    // The emitters' effects, in the frame the sprite is drawn in (its parent's).
    void DrawParticles();

    int GetMouseState() const { return _mouseState; }
    bool IsPressed() const { return _isPressed; }
    bool IsPressedOver() const { return _isPressedOver; }
    FPoint GetStoredGlobalPosition() const { return _globalPosition; }
    const std::vector<SE_DistortionAnimPtr>& GetDistortions() const { return _distortions; }
    const SE_DistortionMousePtr& GetDistortionMouse() const { return _distortionMouse; }
    const std::vector<SE_ParticleAnimPtr>& GetParticleAnims() const { return _particleAnims; }

  private:
    void InitEffectSprite();

    int _mouseState = 0; // 0 outside, 1 hover, 2 pressed
    bool _isPressed = false;
    bool _isPressedOver = false;
    FPoint _globalPosition;
    IRect _pictureRect;
    GridMeshPtr _ownGrid;
    std::vector<SE_DistortionAnimPtr> _distortions;
    SE_DistortionMousePtr _distortionMouse;
    std::vector<SE_ParticleAnimPtr> _particleAnims;
    SE_AlphaAnimPtr _alphaAnim;
    SE_PosAlphaScalePtr _posAlphaScale;
    SE_RotationAnimPtr _rotationAnim;
    SE_RotationMousePtr _rotationMouse;
    SE_ScaleAnimPtr _scaleAnim;
    SE_AlphaScalePtr _alphaScale;
    SE_AlphaMousePtr _alphaMouse;
    SE_PositionAnimPtr _positionAnim;
    SE_FullPtr _fullEffect;
    bool _isGridBuilt = false;
};

typedef boost::shared_ptr<Sprite2D_Eff> Sprite2D_EffPtr;
