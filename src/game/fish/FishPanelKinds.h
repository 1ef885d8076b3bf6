#pragma once

#include "Core/Color.h"
#include "effects/ParticleEffect.h"
#include "game/fish/FishPanel.h"

#include <vector>

class ProgressBarEx;

// A particle effect at the fish's mouth (the hearts of a happy fish) or, flat, at a point of the
// screen plane. Lives in its fish's mouth queue or inside a star trace; main thread.
class Fish2DParticleEffect : public FishPanel
{
  public:
    Fish2DParticleEffect(const FishPanelPoint& fishPoint, const std::string& effectName, bool flat,
                         const math::Vector3& offset, bool finishedWhenHidden, float appearDuration,
                         float disappearDuration, const std::string& removeCondition);

    void Draw() override;
    bool IsFinished() override;
    void UpdateOnFish(float dt, const FishPanelPoint& fishPoint) override;
    void DrawContent() override;
    void Show(const float& delay) override;
    virtual void FinishEffect();
    virtual bool IsEffectFinished() const;

    const ParticleEffect& GetEffect() const { return _effect; }

  private:
    std::string _effectName;
    ParticleEffect _effect;
    bool _isFlat;
};
typedef boost::shared_ptr<Fish2DParticleEffect> Fish2DParticleEffectPtr;

// A trail of star effects behind a moving collectible: every Show adds one more effect, Hide
// lets them all die out. Owned by its coin, shell or star; main thread.
class StarTrace final : public FishPanel
{
  public:
    StarTrace(const FishPanelPoint& fishPoint, const std::string& rightEffect, const std::string& leftEffect,
              float direction, float drawFactor, float appearDuration, float disappearDuration);

    void Draw() override;
    void UpdateOnFish(float dt, const FishPanelPoint& fishPoint) override;
    void Show(const float& delay) override;
    void Hide() override;

    void SetDirection(float direction) { _direction = direction; }
    const std::vector<Fish2DParticleEffectPtr>& GetEffects() const { return _effects; }

  private:
    float _direction;
    std::vector<Fish2DParticleEffectPtr> _effects;
    std::string _rightEffect;
    std::string _leftEffect;
};
typedef boost::shared_ptr<StarTrace> StarTracePtr;

// The fish's name and, in feeding mode, a coloured bar of its satiety, at one size on screen at
// every depth. A free panel of the fish's manager; main thread.
class SatietyProgressBar final : public FishPanel
{
  public:
    SatietyProgressBar(const FishPanelPoint& fishPoint, const TiXmlElement* barElement, float value,
                       const math::Vector3& offset, bool finishedWhenHidden, const std::string& label, float drawFactor,
                       float appearDuration, float disappearDuration);
    ~SatietyProgressBar() override;

    void UpdateOnFish(float dt, const FishPanelPoint& fishPoint) override;
    void DrawContent() override;
    void SetSatiety(float value);
    void ShowWithBar(float delay, bool withBar);

    const Color& GetBarColor() const { return _barColor; }
    bool IsBarVisible() const { return _isBarVisible; }
    // Red to yellow below 0.25, yellow to green below 0.5, green from there.
    static Color ColorForSatiety(float value);
    // The "satietyProgressBar" element of "CommonForFish.xml", read once and kept; null (logged)
    // when the file or the element is missing, which leaves the bar without pictures.
    static const TiXmlElement* CommonBarElement();
    // Its "satietyProgressBarShift" (x, y, z), in the species' size units; 0 when missing.
    static math::Vector3 CommonBarShift();

  private:
    boost::shared_ptr<ProgressBarEx> _bar;
    Color _barColor;
    bool _isBarVisible = false;
    std::string _label;
    // The bar's bottom texture size, which places the label and the bar.
    float _bottomWidth = 0.0f;
    float _bottomHeight = 0.0f;
};
typedef boost::shared_ptr<SatietyProgressBar> SatietyProgressBarPtr;
