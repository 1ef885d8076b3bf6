#pragma once

#include "game/screen/BubbleButton.h"
#include "game/screen/ButtonPanels.h"

#include <string>

// The play button's bubble button: left alone it bursts into bubbles and a shimmer for one second,
// first 15 s after it is made, then 30 s after the last effect or the last change of its state;
// time stands while the tank screen shows no panels. "PushMe" asks for the effect at once.
class PlayBubbleButton : public BubbleButton
{
  public:
    PlayBubbleButton(const std::string& name, const std::string& textureBase, const IPoint& position,
                     const FPoint& textShift, float rate);

    bool SetState(int state) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    float GetIdleTimeLeft() const { return _idleTimeLeft; }
    float GetEffectProgress() const { return _effectProgress; }

  private:
    float _idleTimeLeft = 15.0f;
    float _repeatInterval = 30.0f;
    float _effectProgress = 1.0f;
    PeriodicEvent _effectBubbles = PeriodicEvent(0.25f, 0.4f, 0.0f);
};

// The play button (panels-file kind "play"): its click sends "PlayButtonPressed" to the tank
// screen, which starts the hidden-object game.
class PlayPanel : public ButtonPanel
{
  public:
    explicit PlayPanel(int drawPriority);
    void Update(float dt) override;

  protected:
    ButtonPtr MakeButton(const TiXmlElement* button, const IPoint& at) override;
    void OnClick() override;
    void OnOtherMessage(const Message& message) override;
};

// The eye button (panels-file kind "Eye"): its click counts in the statistics and hands
// ("SetWidgetState", "Eye") to the widget the element names, which hides the panels.
class EyePanel : public ButtonPanel
{
  public:
    explicit EyePanel(int drawPriority);

    void Update(float dt) override;

  protected:
    void LoadOwn(const TiXmlElement* element) override;
    void OnClick() override;
    void OnOtherMessage(const Message&) override {}

  private:
    std::string _targetWidget;
    std::string _targetLayer;
    bool _tooltip = true;
};
