#pragma once

#include <functional>
#include <string>

class Layer;
namespace GUI
{
class Widget;
}

// What a scenario finds of the running game on the screen, in the window's pixels (rows from the
// top), as the pointer's events take them: the helpers of the scenario's queries and of its
// press(). Main thread.
namespace ScenarioGame
{
struct Point
{
    int x = 0;
    int y = 0;
};

// A point of the game's design space (y up) in the window, and back.
Point DesignToWindow(float x, float y);

// The layer of that name on the screen, or null.
Layer* OnScreenLayer(const std::string& name);
// Every widget on the screen, the topmost layer's first, children after their parents.
void EachWidgetOnScreen(const std::function<void(GUI::Widget*)>& visit);

// The widget's centre in the window; false when the layer is not on the screen or has no such
// widget. visible: the widget and every parent are shown.
bool WidgetCentre(const std::string& layer, const std::string& widget, Point& centre, bool& visible);

// A game control that is no engine widget, by its name: a button or check box of the top popup
// of a popup group in the layer, or a button panel of the tank screen in the layer. Its centre in
// the window is the middle of the design points its own hit test takes (every second one); false
// when the layer holds no such control. visible: the control takes a press there now (the popup
// at its full size, the panel not refusing).
bool ControlCentre(const std::string& layer, const std::string& control, Point& centre, bool& visible);
} // namespace ScenarioGame
