#pragma once

#include "game/tankscene/TankCoin.h"

// An experience star: lives the life of a coin, but waits half a second before it moves, collects
// itself only while the experience counter is visible and the store is closed, follows the
// experience panel's slide in flight and pays experience once. The first stars a player sees
// carry a tutorial index (1 to 3) and show a hint. Owned by the tank's item list; main thread.
class XpStar final : public TankCoin
{
  public:
    static const float START_DELAY;

    XpStar(Tank* tank, float x, float y, const int& value, const std::string& name, const int& tutorialIndex,
           const std::string& theme);
    ~XpStar() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void MouseHover(const IPoint& point) override;
    void DrawAfter() override { DrawExtras(); }
    // The tutorial hint above the star.
    void DrawExtras();
    void SetFallStart(const math::Vector3& start, Tank* tank) override;

    int GetTutorialIndex() const { return _tutorialIndex; }
    bool IsCounterUnavailable() const { return _isCounterUnavailable; }
    float GetHintAlpha() const { return _hintAlpha; }
    // Whether the hint's words stand above this star: of the tutorial stars, the first one made
    // draws its words and each later one only where they would overlap no words drawn already
    // (stars close together share one label).
    bool ShowsHintWords() const;
    const FPoint& GetLabelPoint() const { return _labelPoint; }

    static Kind StarKind();

  protected:
    float LaunchSpeed(float h, float r) const override;
    bool RaisesStartToFloor() const override { return false; }
    math::Vector3 LandingPoint(const IPoint& cell) const override;
    bool ClampsBounceDepth() const override { return false; }
    float ModelScale() const override { return _scale; }
    float ShadowAlpha() const override;
    float ShadowScale() const override { return _scale * 0.03f; }
    bool MayLeaveFloor() const override;
    bool MayLeaveBubble() const override;
    void UpdateFlight(float dt) override;
    void CatchInBubble() override;
    void Fly() override;
    void Arrive() override;

  private:
    void UpdateHint(float dt);
    void UpdateCounterAvailability();

    bool _isCounterUnavailable = false;
    bool _isSoundPlayed = false;
    float _startDelay = START_DELAY;
    int _tutorialIndex;
    float _hintAlpha = 0.0f;
    float _hintPhase;
    FPoint _labelPoint = FPoint(-100.0f, -100.0f);
    FPoint _arrowPoint = FPoint(-100.0f, -100.0f);
    bool _isHintShown = true;
    // Pays once: a second delete order or a late "TurnStar" finds it paid.
    bool _hasArrived = false;
};

typedef boost::shared_ptr<XpStar> XpStarPtr;
