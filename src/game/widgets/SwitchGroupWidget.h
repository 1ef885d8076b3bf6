#pragma once

#include "gui/ListedControls.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

// A row of mutually exclusive switch buttons (layer class name "SwitchGroupWidget"): the first
// starts selected; clicking another selects it and queues a message named after it, once per
// button of the group.
class SwitchGroupWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    struct SwitchButton
    {
        SwitchGroupWidget* group = nullptr;
        std::string name;
        IPoint position;
        IPoint lastPointer = IPoint(-1, -1);
        bool selected = false;
        bool hovered = false;
        Render::Texture* normal = nullptr;
        Render::Texture* active = nullptr;
        Render::Texture* pressed = nullptr;
        boost::shared_ptr<Render::FadingTexture> face;
    };

    SwitchGroupWidget(const std::string& name, const TiXmlElement* element);
    ~SwitchGroupWidget() override;

    bool MouseDown(const IPoint& point) override;
    // Its buttons by their names ("mode2"), but for the one selected, which takes no press, and none
    // while a popup of the layer stands.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;

    void Select(SwitchButton& button);
    const std::vector<SwitchButton>& GetButtons() const { return _buttons; }

  private:
    std::vector<SwitchButton> _buttons;
};
