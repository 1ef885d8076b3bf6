#pragma once

#include "gui/Widget.h"
#include "resources/TText.h"

namespace Render
{
class Texture;
}

namespace GUI
{
// A two-state box with an "off" and an "on" picture and a caption; a press toggles it and puts
// "Change" and then "On" or "Off". Owned by its layer or parent; main thread. The game derives its
// bonus check button from it.
class CheckButton : public Widget
{
  public:
    CheckButton(const std::string& name, const TiXmlElement* element);
    ~CheckButton() override;

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    // "GetState" is answered by a message named after the button, data "1" or "0".
    Message QueryState(const Message& query) override;

    bool GetState() const { return _state; }

  protected:
    IPoint _textPosition = IPoint(50, 0);
    Render::Texture* _off = nullptr;
    Render::Texture* _on = nullptr;
    bool _state = false;
};
} // namespace GUI
