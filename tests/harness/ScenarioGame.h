#pragma once

#include "Core/FPoint.h"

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
FPoint WindowToDesign(int x, int y);

// The layer of that name on the screen, or null.
Layer* OnScreenLayer(const std::string& name);
// Every widget on the screen, the topmost layer's first, children after their parents.
void EachWidgetOnScreen(const std::function<void(GUI::Widget*)>& visit);

// The widget's centre in the window; false when the layer is not on the screen or has no such
// widget. visible: the widget and every parent are shown. A layer that shows a popup also finds
// the popup's buttons (visible while active) and check boxes by their names in the popup file.
bool WidgetCentre(const std::string& layer, const std::string& widget, Point& centre, bool& visible);
// The topmost layer's widget under the window's point: a button or check box of the popup it
// shows, else its deepest shown widget whose hit rectangle holds the point. False when none does.
bool WidgetAt(int x, int y, std::string& layer, std::string& widget);
} // namespace ScenarioGame
