#pragma once

#include "gui/Widget.h"

// The help screen (layer class name "HelpWidget", in the layer "HelpLayer"): shown by the
// layer's "Init", it dims the design area and shows the text "HELP" on the page "HelpPage"; a
// click or F1 posts "CloseHelp" for the scripts.
class HelpWidget : public GUI::Widget
{
  public:
    explicit HelpWidget(const std::string& name);
    HelpWidget(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int step) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsShown() const { return _shown; }

  private:
    void Close();

    bool _shown = false;
};
