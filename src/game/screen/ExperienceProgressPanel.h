#pragma once

#include "Core/FPoint.h"
#include "game/widgets/Panel.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/TextPrinter.h"

#include <boost/shared_ptr.hpp>

#include <string>

class TankWidget;

// The experience bar of the tank screen (panels-file kind "experienceProgress"): the player's
// experience within the current rank, the experience popup on click and the whole rank change.
// Passing the next threshold fills the bar, sends the rank star along it, opens the rank-up
// popup, raises "Rank" and tells the tank screen; falling below the rank lowers it. It also
// computes the star's slide, turn and flash for the star panel. Main thread only.
class ExperienceProgressPanel : public Panel
{
  public:
    enum Pending
    {
        PENDING_NONE = 0,
        PENDING_UP = 1,
        PENDING_DOWN = 2,
        PENDING_UP_DONE = 3
    };

    // The owner is asked whether the store is open and whether its tutorial runs; may be null.
    ExperienceProgressPanel(int drawPriority, TankWidget* owner);
    ~ExperienceProgressPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    void UpdateContent(float dt) override;
    int GetHoverState(const IPoint& point) override;

    FPoint GetShift() const { return FPoint(_starShift, 0.0f); }
    float GetStarAngle() const { return _starAngle; }
    float GetStarFlash() const { return _starFlash; }
    void AddExperience(int delta);
    // (experience - start of the rank) / the rank's span; not clamped.
    float GetRankProgress() const;

    int GetPhase() const { return _phase; }
    int GetPendingChange() const { return _pending; }
    const ProgressBarExPtr& GetBar() const { return _bar; }
    std::string GetExperienceText() const { return _text ? _text->text : std::string(); }

  private:
    void UpdatePhase(float dt, int& rank);
    void UpdateBar(int& rank);
    bool ScreenFree() const;
    static int Rank();

    int _phase = 0;
    float _phaseTime = 0.0f;
    float _barGlow = 0.0f;
    float _starAngle = 0.0f;
    float _starFlash = 0.0f;
    float _starShift = 0.0f;
    float _returnStart = 0.0f;
    float _runLength = 0.0f;
    int _pending = PENDING_NONE;
    ProgressBarExPtr _bar;
    TextPrinterPtr _text;
    std::string _experiencePopup;
    std::string _rankUpPopup;
    TankWidget* _owner;
};

typedef boost::shared_ptr<ExperienceProgressPanel> ExperienceProgressPanelPtr;
