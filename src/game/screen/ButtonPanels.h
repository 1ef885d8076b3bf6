#pragma once

#include "game/screen/BubbleButton.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"

#include <string>

namespace Render
{
class Texture;
}

// The one-button panels around the tank: each turns its button's click into an action (a
// regime switch of the tank screen, the store, a popup, an event for the scripts). Input, drawing
// and hover go to the button; presses, releases and hit tests are refused while the panel
// disappears. Main thread only.
class ButtonPanel : public Panel
{
  public:
    enum ButtonKind
    {
        TANK_INTERFACE,
        STORE_INTERFACE,
        USUAL,
        BUBBLE
    };
    enum UpdateForm
    {
        UPDATE_PLAIN,
        UPDATE_RESETTING,
        UPDATE_TOOLTIP,
        UPDATE_TOOLTIP_RESETTING
    };
    struct Form
    {
        const char* panelName;
        ButtonKind button;
        // The button element's "x", "y" are added to the panel's position.
        bool relative;
        UpdateForm update;
        // UsualButton: cross-fade rate and whether it can be inactive.
        float rate;
        bool canBeInactive;
        // The tooltip of the tooltip forms (id, text id, show delay).
        const char* tooltip;
        const char* tooltipText;
        float tooltipDelay;
    };

    ButtonPanel(int drawPriority, const Form& form);
    ~ButtonPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    const ButtonPtr& GetButton() const { return _button; }
    BubbleButton* GetBubbleButton() const { return dynamic_cast<BubbleButton*>(_button.get()); }

  protected:
    bool Refusing() const { return _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS; }
    // The member's own keys, read before the button.
    virtual void LoadOwn(const TiXmlElement*) {}
    // The button of the form from the "button" element, at the given place.
    virtual ButtonPtr MakeButton(const TiXmlElement* button, const IPoint& at);
    virtual void OnClick() = 0;
    // Messages that are not the click.
    virtual void OnOtherMessage(const Message& message);
    // Asks for the form's tooltip for this frame while the pointer is over the button.
    void AskTooltip() const;
    // Counts the click under "ButtonClick_" + the button's name when statistics are on.
    void CountClick() const;
    // Drops the tool cursor, then switches the tank screen's regime.
    static void SwitchRegime(const std::string& regime);

    Form _form;
    ButtonPtr _button;
    // The members that hand every message to their button first.
    bool _forwardsMessages = false;
};

class BackgroundsButtonPanel : public ButtonPanel
{
  public:
    explicit BackgroundsButtonPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class DesignButtonPanel : public ButtonPanel
{
  public:
    explicit DesignButtonPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class StorePanel : public ButtonPanel
{
  public:
    explicit StorePanel(int drawPriority);

  protected:
    void OnClick() override;
    void OnOtherMessage(const Message& message) override;
};

class MainMenuPanel : public ButtonPanel
{
  public:
    explicit MainMenuPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class TrophiesPanel2 : public ButtonPanel
{
  public:
    explicit TrophiesPanel2(int drawPriority);

  protected:
    void OnClick() override;
    void OnOtherMessage(const Message& message) override;
};

class ExitPanel : public ButtonPanel
{
  public:
    explicit ExitPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class StartPanel : public ButtonPanel
{
  public:
    explicit StartPanel(int drawPriority);

  protected:
    void OnClick() override;
    // The start bubble takes its caption's shift from the element and animates three times as fast.
    ButtonPtr MakeButton(const TiXmlElement* button, const IPoint& at) override;
};

class TrophiesPanel : public ButtonPanel
{
  public:
    explicit TrophiesPanel(int drawPriority);

  protected:
    void OnClick() override;
    void OnOtherMessage(const Message& message) override;
};

class FishipediaPanel : public ButtonPanel
{
  public:
    explicit FishipediaPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class OptionsPanel : public ButtonPanel
{
  public:
    explicit OptionsPanel(int drawPriority);
    const std::string& GetPopupName() const { return _popupName; }

  protected:
    void LoadOwn(const TiXmlElement* element) override;
    void OnClick() override;

  private:
    std::string _popupName;
};

class ScreensaverPanel : public ButtonPanel
{
  public:
    explicit ScreensaverPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class BonusesButtonPanel : public ButtonPanel
{
  public:
    explicit BonusesButtonPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class MoreQuorvelGamesPanel : public ButtonPanel
{
  public:
    explicit MoreQuorvelGamesPanel(int drawPriority);

  protected:
    void OnClick() override;
};

class ExtrasPanel : public ButtonPanel
{
  public:
    explicit ExtrasPanel(int drawPriority);

  protected:
    void OnClick() override;
};

// A backdrop picture that slides in and out with the buttons; no input.
class ButtonsPanel : public Panel
{
  public:
    explicit ButtonsPanel(int drawPriority);

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    void AcceptMessage(const Message& message) override;

  private:
    Render::Texture* _texture = nullptr;
    IPoint _texturePosition = IPoint(0, 0);
};

// Adds 1 to the statistic "ButtonClick_" + the button's name.
void CountButtonClick(const std::string& button);

// Hands the message at once to the named widget of the named layer; nothing happens while the
// layer is not loaded.
void SendToWidget(const std::string& layer, const std::string& widget, const Message& message);

// The message that opens a popup of the popup file: (layer, "Init") with "name" (unless empty)
// and the calling layer and widget "TankLayer" / "TankWidget".
Message PopupInitMessage(const std::string& layer, const std::string& popup);
