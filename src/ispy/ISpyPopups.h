#pragma once

#include "effects/Sprite2D.h"
#include "game/popups/DisplayFish.h"
#include "game/widgets/PopupGroupWidget.h"

#include <string>
#include <vector>

namespace Render
{
class Target;
class Texture;
}

// The popup of a lost level (layer "ISpyLoseLayer"): play again or leave for the tank.
class ISpyLoseWidget : public PopupGroupWidget
{
  public:
    ISpyLoseWidget(const std::string& widgetName, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;

    const std::string& PopupName() const { return _popupName; }
};

// The in-level game menu (layer "GameMenuPopupLayer"): pauses the level timer while it is open
// and opens the options popup; pictures of its element are drawn over the popups.
class GameMenuPopupWidget : public PopupGroupWidget
{
  public:
    struct Image
    {
        Render::Texture* texture = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    };

    GameMenuPopupWidget(const std::string& widgetName, const TiXmlElement* element);
    // Frees the fish's render target (through the device while there is one).
    ~GameMenuPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    void DrawPopups() override;
    void UpdatePopup(float dt) override;

    std::vector<Image> images;
    Sprite2DPtr grass;
    Render::Texture* back = nullptr;
    FPoint aquariumPosition;
    DisplayFish orangeFish;
    math::Vector3 orangeDirection, orangePosition;
    DisplayFish blueFish;
    math::Vector3 blueDirection, bluePosition;
    Render::Target* fishTarget = nullptr;
    int fishClip[4] = {0, 0, 0, 0};
    // The fish are made on the next frame: their actors call the fish scripts, which must not run
    // inside the script handler that opened the menu.
    bool fishPending = false;

  private:
    void MakeFish();
    void DrawFish();
    void ReleaseFishTarget();
};

// A message for a layer's handler; nothing when the layer is not loaded.
void SendToLayer(const std::string& layerName, const Message& message);

// The help screen of the mode (layer "ISpyHelpLayer"): opens on ("ISpyHelpLayer", "Init"),
// closes on F1, a release or a double click by queueing "CloseHelp".
class ISpyHelpWidget : public GUI::Widget
{
  public:
    ISpyHelpWidget(const std::string& widgetName, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    // The page in the colour that is current (the widget's own colour tints it), then the help
    // text over it, without that tint.
    void DrawTree() override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    void CloseHelp();

    bool shown = false;
};
