#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "gui/ListedControls.h"

#include <functional>
#include <string>
#include <vector>

class Button;
class Panel;
class PopupGroupWidget;
class UsualButton;

// The game's widgets list the controls they draw and hit-test themselves with these.
namespace GameWidgets
{
// The point less `by`, rounded.
IPoint Moved(const IPoint& point, const FPoint& by);

// A control whose hit test takes its owner's points, the layer point less `origin`; `around` (in
// the owner's points) lies among its points, which lie within 256 points of it.
GUI::ListedControl Listed(std::vector<std::string> names, std::function<bool(const IPoint&)> hit, const IPoint& around,
                          const FPoint& origin, bool takesPress);

// One that takes no press and lies nowhere (its widget has no such part now).
GUI::ListedControl Absent(std::vector<std::string> names);

// A button drawn shifted by `shift` (the owner's origin, or the frame its points lie in), by the
// names given, then its own.
GUI::ListedControl ListedButton(UsualButton& button, const FPoint& shift, bool takesPress,
                                std::vector<std::string> names = {});

// A rectangle that takes presses (in its owner's points less `origin`), its middle sought at
// every point.
GUI::ListedControl ListedRect(std::vector<std::string> names, const IRect& rect, const FPoint& origin, bool takesPress);

// A plain button a widget holds, by its name, about its position; `exact`: its middle sought at
// every point (the developer overlay prints where the pointer is).
GUI::ListedControl HeldButton(Button& button, bool exact);

// A panel that takes presses itself (the food jar), anywhere on the screen; one whose hit test asks
// where the pointer is now instead of the point (the money panel) takes none this way.
GUI::ListedControl HeldPanel(Panel& panel);

// Whether the panel's hit test asks the point at all: one that asks where the pointer is now (the
// money panel) holds far off the screen too, or nowhere.
bool TestsThePoint(Panel& panel);

// Whether the popup group stands open at its full size.
bool Placed(const PopupGroupWidget& group);
} // namespace GameWidgets
