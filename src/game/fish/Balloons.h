#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplinePath.h"
#include "effects/ParticleEffect.h"
#include "game/fish/FishPanel.h"

#include <memory>

class BeautyMover;
class TText;
namespace Render
{
class Animation;
class Target;
class Texture;
} // namespace Render

// A nine-patch speech balloon over a fish, its pointer reaching down to the fish, holding a text
// of the text table, a picture, a particle effect or an animation, with an optional hint that
// asks for a click. Lives in its fish's mouth queue; main thread. The pointer strip is a render
// target of its own, redrawn every update and deleted with the balloon.
class SpeechBalloon final : public FishPanel
{
  public:
    SpeechBalloon(const FishPanelPoint& fishPoint, const math::Vector3& balloonShift, const math::Matrix4& orientation,
                  const std::string& contentType, const std::string& content, float lifetime, const FPoint& contentSize,
                  const std::string& removeCondition);
    ~SpeechBalloon() override;

    void AcceptMessage(const Message& message) override;
    void UpdateOnFish(float dt, const FishPanelPoint& fishPoint) override;
    void DrawContent() override;
    void SetShift(float shift) override { _shiftFactor = shift; }
    // The fish's balloon shift and orientation, handed in by the manager on every update.
    void SetAnchor(const math::Vector3& balloonShift, const math::Matrix4& orientation);

    int GetSide() const { return _side; }
    float GetSideProgress() const { return _sideProgress; }
    float GetSideSwitchTime() const { return _sideSwitchTime; }
    float GetEdgeCorrection() const { return _edgeCorrection; }
    const FPoint& GetContentSize() const { return _contentSize; }
    const FPoint& GetContentOffset() const { return _contentOffset; }
    bool IsHintOn() const { return _isHintOn; }
    float GetHintTimer() const { return _hintTimer; }
    const Render::Target* GetPointerStrip() const { return _pointerStrip; }

  private:
    void Placement(float dt);
    void RedrawPointerStrip();
    float Width(const Render::Texture* texture) const;
    float Height(const Render::Texture* texture) const;

    std::unique_ptr<TText> _text;
    Render::Texture* _ruCorner = nullptr;
    Render::Texture* _rdCorner = nullptr;
    Render::Texture* _luCorner = nullptr;
    Render::Texture* _ldCorner = nullptr;
    Render::Texture* _rBorder = nullptr;
    Render::Texture* _uBorder = nullptr;
    Render::Texture* _lBorder = nullptr;
    Render::Texture* _dBorder = nullptr;
    Render::Texture* _body = nullptr;
    Render::Texture* _pointerBottom = nullptr;
    Render::Texture* _pointerTop = nullptr;
    Render::Target* _pointerStrip = nullptr;
    Render::Texture* _hintMouse = nullptr;
    Render::Texture* _hintButton = nullptr;
    bool _isHintOn = false;
    float _hintTimer = 0.0f;
    std::string _contentType;
    FPoint _contentSize;
    float _balloonX = 0.0f;
    float _leftEnd = 0.0f;
    float _rightEnd = 0.0f;
    float _swayX = 0.0f;
    float _swayMin = -25.0f;
    float _swayMax = 25.0f;
    float _shiftFactor = 1.0f;
    boost::shared_ptr<Render::Animation> _animation;
    Render::Texture* _picture = nullptr;
    ParticleEffect _effect;
    FPoint _contentOffset;
    int _side = 0;
    float _sideProgress = 0.0f;
    float _sideSwitchTime = 1.0f;
    math::Vector3 _balloonShift;
    math::Matrix4 _orientation;
    float _edgeCorrection = 0.0f;
    float _inversePerspective = 1.0f;
    float _appearanceFactor = 1.0f;
};

// A thought cloud joined to the fish by two small bubbles that bob; the kinds draw the cloud's
// picture. Lives in its fish's mouth queue; main thread.
class ThinkBalloonBase : public FishPanel
{
  public:
    ThinkBalloonBase(const FishPanelPoint& fishPoint, const math::Vector3& balloonShift, float lifetime,
                     const std::string& removeCondition);
    ~ThinkBalloonBase() override;

    void UpdateOnFish(float dt, const FishPanelPoint& fishPoint) override;
    void DrawContent() override;
    void SetShift(float shift) override { _shiftFactor = shift; }
    // Draws the cloud's content around the origin.
    virtual void DrawPicture() = 0;

    int GetSide() const { return _side; }
    float GetSideProgress() const { return _sideProgress; }
    float GetEdgeCorrection() const { return _edgeCorrection; }

  protected:
    FPoint _cloudHalfSize;

  private:
    void Placement(float dt);

    float _phase = 0.0f;
    int _side = 0;
    float _cloudX = 0.0f;
    float _cloudMin = -100.0f;
    float _cloudMax = 100.0f;
    float _shiftFactor = 1.0f;
    float _sideProgress = 0.0f;
    float _sideSwitchTime = 1.0f;
    math::Vector3 _balloonShift;
    float _inversePerspective = 1.0f;
    float _appearanceFactor = 1.0f;
    float _edgeCorrection = 0.0f;
    Render::Texture* _cloud = nullptr;
    Render::Texture* _smallBubble = nullptr;
    Render::Texture* _largeBubble = nullptr;
    FPoint _smallHalfSize;
    FPoint _largeHalfSize;
    SplinePath<FPoint> _bubblePath;
};

// A picture ("#" + its name) in the cloud.
class ThinkBalloonByTexture final : public ThinkBalloonBase
{
  public:
    ThinkBalloonByTexture(const std::string& pictureName, const FishPanelPoint& fishPoint,
                          const math::Vector3& balloonShift, float lifetime, const std::string& removeCondition);
    void DrawPicture() override;

  private:
    Render::Texture* _picture = nullptr;
    float _halfWidth = 0.0f;
    float _halfHeight = 0.0f;
};

// A small flat drawing of a decoration in the cloud.
class ThinkBalloonAboutDecor final : public ThinkBalloonBase
{
  public:
    ThinkBalloonAboutDecor(const boost::shared_ptr<BeautyMover>& decoration, const FishPanelPoint& fishPoint,
                           const math::Vector3& balloonShift, float lifetime, const std::string& removeCondition);
    void DrawPicture() override;

    // The decoration of that name as the cloud shows it; null when the game state has none.
    static boost::shared_ptr<BeautyMover> MakeDecoration(const std::string& name);

  private:
    boost::shared_ptr<BeautyMover> _decoration;
    float _width = 0.0f;
    float _height = 0.0f;
};
