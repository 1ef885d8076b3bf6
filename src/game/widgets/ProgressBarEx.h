#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/math/Vector3.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

#include <string>

class TiXmlElement;

namespace Render
{
class Texture;
}

// A widget that only draws one texture ("id") at its position; layer class name "Texture".
class ExTexture : public GUI::Widget
{
  public:
    ExTexture(const std::string& name, const TiXmlElement* element);
    void Draw() override;

  private:
    Render::Texture* _texture = nullptr;
};

// A horizontal bar: a bottom texture, a three-part progress texture whose middle stretches with
// the eased value, an optional top texture, and an optional looped sound while the value moves.
class ProgressBarEx
{
  public:
    ProgressBarEx(const TiXmlElement* element, float value, bool smooth, float easeA, float easeB, float duration);
    ~ProgressBarEx();

    void SetValue(float value, bool immediately);
    float GetValue() const;
    float GetTargetValue() const { return _target; }
    bool IsIncreasing() const { return _target > _start; }
    bool IsChanging() const { return !_smooth || _duration > _elapsed; }
    // True while the value still moves.
    bool Update(float dt, bool withSound);
    void Draw(const FPoint& at, const Color& color, float& glow);
    bool HitTest(const IPoint& pointer, float x, float y) const;
    // -1 off the bar.
    float GetValueAt(const IPoint& pointer, float x, float y) const;
    FPoint GetPosition() const { return _position; }
    void SetPosition(float x, float y);
    FPoint GetProgressStart() const;
    float GetTrackLength() const { return _w2; }
    int GetSoundChannel() const { return _channel; }
    float GetSoundVolume() const { return _volume; }

  private:
    bool IsOverBar(const IPoint& pointer, float x, float y, IPoint* bottomLocal) const;

    std::string _soundName;
    int _channel = -1;
    float _volume = 0.0f;
    float _target = 0.0f;
    float _shown = 0.0f;
    bool _smooth;
    float _easeA;
    float _easeB;
    float _duration;
    float _elapsed = 0.0f;
    float _start = 0.0f;
    FPoint _position;
    Render::Texture* _top = nullptr;
    FPoint _topOffset;
    Render::Texture* _progress = nullptr;
    math::Vector3 _progressOffset;
    float _w1 = 0.0f;
    float _w2 = 0.0f;
    float _w3 = 0.0f;
    float _progressHeight = 0.0f;
    FRect _leftRect;
    FRect _leftUv;
    FRect _middleUv;
    FRect _rightUv;
    Render::Texture* _bottom = nullptr;
    FPoint _bottomOffset;
};

typedef boost::shared_ptr<ProgressBarEx> ProgressBarExPtr;
