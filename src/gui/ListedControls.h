#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace GUI
{
// A control that a widget draws and hit-tests itself (a store's tab, a list's row, an editor's
// cell), as the widget tells it: its names, where its points lie, its own hit test and whether it
// takes a press now. Points are the layer's (the design space, rows counting up).
struct ListedControl
{
    // The first is the one a lookup by point answers.
    std::vector<std::string> names;
    // The box its points lie in; its middle is sought there, every `step` points.
    IRect area;
    // The widget's own test of a layer point.
    std::function<bool(const IPoint&)> hit;
    bool takesPress = true;
    int step = 2;
    // A middle between two points is taken right (and, rows counting up, down on the screen).
    bool rightOfHalf = false;
    // A plain button the widget holds (a tank panel's, a toolkit's), asked after the widget's
    // drawn controls and not while a popup of the layer stands.
    bool held = false;

    bool Named(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
};

// What the widget's layer tells a widget that lists its controls.
struct ControlsContext
{
    // Where the widget's own mouse handlers take a layer point from: the layer's origin and the
    // parents' positions.
    FPoint origin;
    // No layer above keeps the presses from this one.
    bool layerTakesInput = true;
    // The layer is the screen's main one.
    bool mainLayer = true;
    // A popup of the layer stands: it takes every press (one outside it closes it).
    bool popupShown = false;
};

// A widget that draws and hit-tests controls of its own lists them, computed by the code its
// mouse handlers use, so that whatever finds controls on the screen asks the widget.
class ControlsLister
{
  public:
    virtual ~ControlsLister() = default;
    virtual void ListControls(const ControlsContext& context, std::vector<ListedControl>& controls) = 0;
};

// The box of `reach` points about `at` each way.
inline IRect AreaAbout(const IPoint& at, int reach)
{
    return IRect(at.x - reach, at.y - reach, 2 * reach + 1, 2 * reach + 1);
}
} // namespace GUI
