#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/Tween.h"
#include "gui/EffectHolder.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <string>

class TiXmlElement;
class EffectBase;

namespace Render
{
class Texture;
}

// The pieces a tutorial step is drawn with: text popups, pointing arrows and particle effects.
// Popups and arrows grow and fade in on Show and shrink and fade out on Hide. Main thread.
class ISpyTutorialItem
{
  public:
    virtual ~ISpyTutorialItem() = default;
    virtual void Load(const TiXmlElement* element, const std::string& prefix, float delay) = 0;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() = 0;
    virtual bool IsHidden() = 0;
    virtual void SetPosition(const IPoint& point) = 0;
    virtual std::string GetName() = 0;
};

typedef boost::shared_ptr<ISpyTutorialItem> ISpyTutorialItemPtr;

// A float or point tween whose start, delta, easing and duration the item changes between runs.
template <class T> struct ISpyTutorialTween
{
    ISpyTutorialTween(T* target_, const T& end, Tween::EasingFunction easing_, int repeat_)
        : target(target_), start(*target_), delta(end - *target_), easing(std::move(easing_)), repeat(repeat_),
          tween(target_, end, easing, 0.0f, 1.0f, 0.0f, repeat_, false)
    {
    }
    void Reverse()
    {
        start = start + delta;
        delta = -delta;
        Rebuild(tween.IsRunning());
    }
    // Built anew at the start value, running.
    void Restart()
    {
        Rebuild(true);
        tween.Restart();
    }
    void SetEasing(Tween::EasingFunction e)
    {
        easing = std::move(e);
        Rebuild(tween.IsRunning());
    }
    void SetDuration(float d)
    {
        duration = d > 0.0f ? d : 3.4028235e38f;
        Rebuild(tween.IsRunning());
    }
    void SetRange(const T& from, const T& to)
    {
        start = from;
        delta = to - from;
        Rebuild(tween.IsRunning());
    }
    void Rebuild(bool running)
    {
        const T keep = *target;
        *target = start;
        tween = Tween::Tween<T>(target, start + delta, easing, 0.0f, duration, 0.0f, repeat, false);
        *target = keep;
        if (running)
            tween.Resume();
    }

    T* target;
    T start;
    T delta;
    Tween::EasingFunction easing;
    int repeat;
    float duration = 1.0f;
    Tween::Tween<T> tween;
};

class ISpyTutorialPopup : public ISpyTutorialItem
{
  public:
    ISpyTutorialPopup();
    void Load(const TiXmlElement* element, const std::string& prefix, float delay) override;
    void Draw() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    bool IsShown() override;
    bool IsHidden() override;
    void SetPosition(const IPoint& point) override;
    std::string GetName() override { return name; }
    // The frame on the screen at its full size (y up).
    IRect Bounds() const;
    // The words inside the frame: the frame less its margins ("textX", "textY").
    IRect Words() const;
    IPoint textMargin;

    bool hidden = true;
    std::string name;
    Render::Texture* texture = nullptr;
    float fitX = 1.0f;
    float fitY = 1.0f;
    IPoint centre;
    IPoint halfTexture;
    TText text;
    IPoint textPosition;
    float alpha = 1.0f;
    FPoint scale{1.0f, 1.0f};
    ISpyTutorialTween<float> alphaTween;
    ISpyTutorialTween<FPoint> scaleTween;
    int texW = 0;
    int texH = 0;
};

class ISpyTutorialArrow : public ISpyTutorialItem
{
  public:
    ISpyTutorialArrow();
    void Load(const TiXmlElement* element, const std::string& prefix, float delay) override;
    void SetDirection(float angle);
    void Draw() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    bool IsShown() override;
    bool IsHidden() override;
    void SetPosition(const IPoint& point) override;
    std::string GetName() override { return name; }
    // Everything the arrow may cover on the screen (y up) while it pulses and bobs, its shadow too.
    IRect Reach() const;
    // Whether the arrow as drawn, turned by its angle, may cover some of the area (y up).
    bool Covers(const IRect& area) const;

    bool hidden = true;
    std::string name;
    Render::Texture* texture = nullptr;
    Render::Texture* shadowTexture = nullptr;
    Render::Texture* upTexture = nullptr;
    Render::Texture* downTexture = nullptr;
    Render::Texture* leftTexture = nullptr;
    Render::Texture* rightTexture = nullptr;
    float angle = 0.0f;
    IPoint centre;
    IPoint halfTexture;
    float alpha = 1.0f;
    FPoint scale{1.0f, 1.0f};
    float glow = 0.0f;
    FPoint bob;
    ISpyTutorialTween<float> alphaTween;
    ISpyTutorialTween<FPoint> scaleTween;
    ISpyTutorialTween<float> glowTween;
    ISpyTutorialTween<FPoint> pulseTween;
    ISpyTutorialTween<FPoint> bobTween;
    FPoint bobEnd;
};

class ISpyTutorialEffect : public ISpyTutorialItem
{
  public:
    void Load(const TiXmlElement* element, const std::string& prefix, float delay) override;
    void Draw() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    bool IsShown() override { return shown; }
    bool IsHidden() override { return hidden; }
    void SetPosition(const IPoint& point) override;
    std::string GetName() override { return name; }

    float countdown = 0.0f;
    bool shown = false;
    bool hidden = false;
    std::string name;
    FPoint position;
    EffectHolder effects;
    EffectBase* effect = nullptr;
};
