/*
 * Builds the records through which widgets describe their controls to the GUI. Listed does the
 * shared work of turning an owner's hit test into one for layer points, and the buttons,
 * rectangles and absent parts an owner lists itself go through it. HeldButton and HeldPanel fill a
 * record directly, because they test the point unshifted. The hit tests refer to their button or
 * panel without owning it, so a record must not outlive its widget.
 */
#include "game/widgets/ControlListing.h"

#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "game/widgets/PopupGroupWidget.h"
#include "game/widgets/WidgetSupport.h"

namespace GameWidgets
{
IPoint Moved(const IPoint& point, const FPoint& by)
{
    // With `by` (10, 20), the point (110, 70) becomes (100, 50).
    return RoundPoint(FPoint(float(point.x) - by.x, float(point.y) - by.y));
}

GUI::ListedControl Listed(std::vector<std::string> names, std::function<bool(const IPoint&)> hit, const IPoint& around,
                          const FPoint& origin, bool takesPress)
{
    GUI::ListedControl control;
    control.names = std::move(names);
    // The test subtracts the origin from the point, while the area below adds it to `around`: both
    // must use the same origin to agree.
    control.hit = [hit = std::move(hit), origin](const IPoint& point) { return hit(Moved(point, origin)); };
    control.area = GUI::AreaAbout(RoundPoint(FPoint(float(around.x) + origin.x, float(around.y) + origin.y)), 256);
    control.takesPress = takesPress;
    return control;
}

GUI::ListedControl Absent(std::vector<std::string> names)
{
    return Listed(
        std::move(names), [](const IPoint&) { return false; }, IPoint(), FPoint(), false);
}

GUI::ListedControl ListedButton(UsualButton& button, const FPoint& shift, bool takesPress,
                                std::vector<std::string> names)
{
    // The button's own name goes last, after any names given.
    names.push_back(button.GetName());
    return Listed(
        std::move(names), [&button](const IPoint& point) { return button.HitTest(point); },
        RoundPoint(button.GetPosition()), shift, takesPress);
}

GUI::ListedControl ListedRect(std::vector<std::string> names, const IRect& rect, const FPoint& origin, bool takesPress)
{
    GUI::ListedControl control = Listed(
        std::move(names), [rect](const IPoint& point) { return rect.Contains(point); },
        IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), origin, takesPress);
    control.step = 1;
    control.rightOfHalf = true;
    return control;
}

GUI::ListedControl HeldButton(Button& button, bool exact)
{
    GUI::ListedControl control;
    control.names = {button.GetName()};
    control.hit = [&button](const IPoint& point) { return button.HitTest(point); };
    control.area = GUI::AreaAbout(RoundPoint(button.GetPosition()), 256);
    control.step = exact ? 1 : 2;
    control.rightOfHalf = exact;
    control.held = true;
    return control;
}

bool TestsThePoint(Panel& panel)
{
    return !panel.HitTest(IPoint(-100000, -100000));
}

GUI::ListedControl HeldPanel(Panel& panel)
{
    GUI::ListedControl control;
    control.names = {panel.GetName()};
    // The far probe runs only when the panel has accepted the real point.
    control.hit = [&panel](const IPoint& point) { return panel.HitTest(point) && TestsThePoint(panel); };
    control.area = GUI::AreaAbout(IPoint(512, 384), 512);
    control.step = 4;
    control.held = true;
    return control;
}

bool Placed(const PopupGroupWidget& group)
{
    // Progress 1.0 passes, 0.99 does not.
    return group.IsShown() && group.IsOpening() && !(group.GetProgress() < 1.0f);
}
} // namespace GameWidgets
