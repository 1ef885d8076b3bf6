#pragma once

#include "Core/FPoint.h"
#include "Core/math/SmoothChangable.h"
#include "effects/VisualObject.h"

#include <boost/shared_ptr.hpp>

#include <string>

class TiXmlElement;
class UsualButton;

namespace Render
{
class Texture;
}

// A horizontal slider: a track texture and a button thumb sliding along it, its value 0..1
// eased so the thumb can glide. Its owner forwards input and places it by an offset each frame.
class UsualSlider : public VisualObject
{
  public:
    explicit UsualSlider(const TiXmlElement* element);
    ~UsualSlider() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    void KeyPress(int) override {}
    bool IsFinished() override { return false; }

    float GetValue() const;
    // The stored value, which a drag may carry outside 0..1 until the release.
    float GetRawValue() const { return _value->GetValue(); }
    void SetValue(float value);
    void ChangeTo(float value);
    void PlaceThumb(const FPoint& ownerOffset);
    bool IsThumbPressed() const;
    void SetInputLockedWhileMoving(bool locked) { _inputLockedWhileMoving = locked; }
    bool IsGliding() const { return _value->IsChanging(); }
    float GetTrackLength() const;
    const std::string& GetName() const { return _name; }
    UsualButton& GetThumb() { return *_thumb; }

  private:
    bool IsLocked() const { return _inputLockedWhileMoving && _value->IsChanging(); }
    bool IsTrackOpaque(const IPoint& point) const;

    std::string _name;
    Render::Texture* _track = nullptr;
    boost::shared_ptr<UsualButton> _thumb;
    FPoint _position;
    FPoint _ownerOffset;
    float _leftShift = 0.0f;
    float _rightShift = 0.0f;
    boost::shared_ptr<SmoothChangable<float>> _value;
    IPoint _lastPointer;
    bool _inputLockedWhileMoving = true;
};

typedef boost::shared_ptr<UsualSlider> UsualSliderPtr;
