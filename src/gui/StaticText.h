#pragma once

#include "gui/Widget.h"
#include "resources/TText.h"

namespace GUI
{
// A block of rich text that scripts can replace; never takes a press. Owns its text only when it
// made it (XML content, "CreateText"); registry texts stay the registry's. Main thread.
class StaticText : public Widget
{
  public:
    StaticText(const std::string& name, const TiXmlElement* element);
    ~StaticText() override;

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    const TText* GetText() const { return _text; }
    bool OwnsText() const { return _ownsText; }
    const TextStyle& GetSavedStyle() const { return _style; }

  private:
    void FreeText();

    TText* _text = nullptr;
    bool _ownsText = false;
    TextStyle _style;
};
} // namespace GUI
