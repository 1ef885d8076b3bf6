#pragma once

#include "gui/Widget.h"

namespace GUI
{
// Turns the mouse and draw events it receives into messages for a widget of another layer,
// found by layer and widget name on first use. Main thread.
class DelegateWidget final : public Widget
{
  public:
    DelegateWidget(const std::string& name, const TiXmlElement* element);

    // Null when the layer or the widget does not exist (looked up again next time).
    Widget* GetTarget();

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int step) override;
    // Forwarded every frame, whatever the "Draw" flag says.
    void Draw() override;

  private:
    bool IsForwarding() const;
    void Send(const std::string& event, int integerParam = 0);

    std::string _layerName;
    std::string _widgetName;
    std::string _messagePrefix;
    bool _isDraw = false;
    bool _isMouseDown = false;
    bool _isMouseUp = false;
    bool _isMouseMove = false;
    bool _isMouseDoubleClick = false;
    bool _isMouseWheel = false;
    Widget* _target = nullptr; // not owned; lives with its layer
};
} // namespace GUI
