#pragma once

#include "gui/Widget.h"

namespace GUI
{
// A rectangle filled with the widget colour; static and never dragged. Main thread.
class SolidRect : public Widget
{
  public:
    SolidRect(const std::string& name, const TiXmlElement* element);
    ~SolidRect() override;

    void Draw() override;
    void AcceptMessage(const Message& message) override;
};
} // namespace GUI
