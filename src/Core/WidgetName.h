#pragma once

#include <string>

namespace GUI
{
class Widget;
}

namespace Core
{
// Tells the name of a widget for the text form of a VariableSet, which holds widgets by pointer
// only. The widget library installs its source at start-up; the null source gives an empty name.
class WidgetNameInterface
{
  public:
    virtual ~WidgetNameInterface() = default;
    virtual std::string GetWidgetName(const GUI::Widget& widget) const = 0;
};

class NullWidgetName final : public WidgetNameInterface
{
  public:
    std::string GetWidgetName(const GUI::Widget& widget) const override;
};

// Not owned; null puts the null source back.
void SetWidgetNameSource(const WidgetNameInterface* source);
const WidgetNameInterface& GetWidgetNameSource();
} // namespace Core
