#pragma once

#include "gui/Widget.h"

#include <string>

class TiXmlElement;

namespace Render
{
class Texture;
}

namespace Core
{
// The smallest textured push button, until the engine's button classes are registered: draws the
// texture named by its "texture" attribute at its position (the client rectangle takes the
// texture's size unless the position element gives one) and puts Message(name, "down") on a press
// inside it and Message(name, "press") on the release inside it that follows.
class StandInButton final : public GUI::Widget
{
  public:
    StandInButton(const std::string& widgetName, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Draw() override;

  private:
    std::string _textureName;
    Render::Texture* _texture = nullptr;
    bool _isHeld = false;
};

// Registers the stand-ins under the engine's class names that nothing has taken yet ("Button").
void RegisterStandInWidgets();
} // namespace Core
