#pragma once

#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"

#include <string>

// The time-limited free-coin offer of another game (panels-file kind "FreeCoinButton"): while
// the offer runs a button with a countdown opens the other-games popup for the offer's link. The
// offer's clock runs in the player's play time and lasts 1200 s from the first opening of the
// popup; its start is one of the player's saved values. Main thread only.
class FreeCoinButton : public Panel
{
  public:
    enum OfferState
    {
        OFF = 0,
        OFFER_SET = 1,
        SHOWN = 2
    };

    explicit FreeCoinButton(int drawPriority);
    ~FreeCoinButton() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    bool IsDisappearanceFinished() override;
    int GetHoverState(const IPoint& point) override;

    // The time left of the live button made last, truncated; -1 when no offer runs or no such
    // button lives.
    static int GetTimeLeft();
    bool IsOfferSet() const { return _offerState == OFFER_SET; }
    void CheckOffer();

    // The countdown as drawn: "m:ss", or "0:s" below a minute.
    static std::string CountdownText(float timeLeft);

    int GetOfferState() const { return _offerState; }
    float GetTimeLeftValue() const { return _timeLeft; }
    const std::string& GetLinkId() const { return _linkId; }

  private:
    void Handle(const std::string& name);
    bool Refusing() const { return _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS; }

    float _timeLeft = -1.0f;
    float _popupDelay = 0.0f;
    std::string _linkId;
    int _offerState = OFF;
    UsualButtonPtr _button;
};
