#pragma once

#include "game/widgets/PopupGroupWidget.h"

#include <string>
#include <vector>

namespace Render
{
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

    bool MouseDown(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    void DrawPopups() override;

    std::vector<Image> images;
    Render::Texture* back = nullptr;
    FPoint aquariumPosition;
    int fishClip[4] = {0, 0, 0, 0};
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
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    void CloseHelp();

    bool shown = false;
};
