#include "app/ScenarioGame.h"

#include "Core/DisplayInterface.h"
#include "Core/FRect.h"
#include "game/popups/ExtrasWidget.h"
#include "game/screen/ButtonPanels.h"
#include "game/screen/CursorModePanels.h"
#include "game/screen/PrequelPanel.h"
#include "game/screen/TankWidget.h"
#include "game/widgets/Button.h"
#include "game/widgets/GameControlsWidget.h"
#include "game/widgets/PopupGroupWidget.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

#include <algorithm>
#include <cmath>

namespace ScenarioGame
{
namespace
{
// Every widget of the layer, children after their parents.
void EachWidget(GUI::Widget* widget, const std::function<void(GUI::Widget*)>& visit)
{
    visit(widget);
    for (GUI::Widget* child : widget->GetChildren())
        EachWidget(child, visit);
}

// The top popup of a shown popup group of the layer, or null.
Popup* ShownPopup(Layer* layer)
{
    for (GUI::Widget* widget : layer->GetWidgets())
    {
        auto* group = dynamic_cast<PopupGroupWidget*>(widget);
        if (group && group->IsShown() && group->GetTopPopup())
            return group->GetTopPopup();
    }
    return nullptr;
}

// The middle of a popup's button in the design space: its textures are drawn from the position
// less their offset.
FPoint ButtonCentre(const UsualButton& button)
{
    const FPoint at = button.GetPosition();
    const IPoint offset = button.GetTextureOffset();
    return FPoint(at.x - float(offset.x) + float(GameWidgets::TextureWidth(button.GetUpTexture())) / 2.0f,
                  at.y - float(offset.y) + float(GameWidgets::TextureHeight(button.GetUpTexture())) / 2.0f);
}

// The widget's hit rectangle in the design space: it lies in the parent's space, the layer's
// origin is its position.
FRect DesignRect(const Layer& layer, const GUI::Widget& widget)
{
    const IRect& r = widget.getClientRect();
    const IPoint parent = widget.getParentPosition();
    const float x = layer.position.x + float(parent.x) + float(r.x);
    const float y = layer.position.y + float(parent.y) + float(r.y);
    return FRect(x, x + float(r.width), y, y + float(r.height));
}

// The game's own buttons (not engine widgets) that the layer's shown widgets hold: the tank
// screen's panels, the toolkit's controls, the extras screen's page.
// `exact`: a toolkit control's button, whose middle is sought at every design point.
void EachButton(Layer& layer, const std::function<void(Button&, bool exact)>& visit)
{
    auto each = [&](const auto& buttons, bool exact = false)
    {
        for (const auto& button : buttons)
            if (button)
                visit(*button, exact);
    };
    for (GUI::Widget* top : layer.GetWidgets())
        EachWidget(top,
                   [&](GUI::Widget* widget)
                   {
                       if (!widget->isVisible())
                           return;
                       if (auto* controls = dynamic_cast<GameControlsWidget*>(widget))
                       {
                           each(controls->GetButtons(), true);
                           each(controls->GetTankButtons());
                       }
                       else if (auto* tank = dynamic_cast<TankWidget*>(widget))
                       {
                           for (const PanelPtr& panel : tank->GetPanels())
                           {
                               // Only the panels of the regime showing take presses.
                               if (!panel || !panel->GetModes().count(tank->GetWidgetState()))
                                   continue;
                               Panel* held = panel.get();
                               Button* button = nullptr;
                               if (auto* buttonPanel = dynamic_cast<ButtonPanel*>(held))
                                   button = buttonPanel->GetButton().get();
                               else if (auto* tool = dynamic_cast<IconToolPanel*>(held))
                                   button = tool->GetButton().get();
                               else if (auto* cursor = dynamic_cast<CursorPanel*>(held))
                                   button = cursor->GetButton().get();
                               else if (auto* prequel = dynamic_cast<PrequelPanel*>(held))
                                   button = prequel->GetButtonCount() ? prequel->GetShown().get() : nullptr;
                               if (button)
                                   visit(*button, false);
                           }
                       }
                       else if (auto* extras = dynamic_cast<ExtrasWidget*>(widget))
                       {
                           const auto& pages = extras->GetPages();
                           const size_t page = size_t(extras->GetCurrentPage());
                           if (page < pages.size() && pages[page] && pages[page]->settled)
                               each(pages[page]->buttons);
                       }
                   });
}

// The middle of the points that take a press (their box's, or the taking point nearest to it when
// the shape leaves the box's middle out), searched `reach` about `at` in steps of `step`; false
// when none does.
bool HitCentre(const std::function<bool(const IPoint&)>& hit, const IPoint& at, int reach, int step,
               FPoint& centre, bool rightOfHalf = false)
{
    int left = 0, right = -1, bottom = 0, top = -1;
    for (int y = at.y - reach; y <= at.y + reach; y += step)
        for (int x = at.x - reach; x <= at.x + reach; x += step)
            if (hit(IPoint(x, y)))
            {
                if (right < left)
                {
                    left = right = x;
                    bottom = top = y;
                }
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (right < left)
        return false;
    // rightOfHalf: a middle between two pixels is taken right (and, design rows counting up, down
    // in the window).
    IPoint middle((left + right + (rightOfHalf ? 1 : 0)) / 2, (bottom + top) / 2);
    if (!hit(middle))
    {
        long best = -1;
        IPoint nearest = middle;
        for (int y = bottom; y <= top; y += step)
            for (int x = left; x <= right; x += step)
            {
                const long d = long(x - middle.x) * (x - middle.x) + long(y - middle.y) * (y - middle.y);
                if ((best < 0 || d < best) && hit(IPoint(x, y)))
                {
                    best = d;
                    nearest = IPoint(x, y);
                }
            }
        middle = nearest;
    }
    centre = FPoint(float(middle.x), float(middle.y));
    return true;
}

// A button's: about its position; a toolkit control's at every design point, for its exact middle
// (the developer overlay prints where the pointer is).
bool HitCentre(Button& button, FPoint& centre, bool exact = false)
{
    return HitCentre([&](const IPoint& point) { return button.HitTest(point); },
                     GameWidgets::RoundPoint(button.GetPosition()), 256, exact ? 1 : 2, centre, exact);
}

// Whether the panel's hit test asks the point at all: one that asks where the pointer is now (the
// money panel) holds far off the screen too, or nowhere.
bool TestsThePoint(Panel& panel)
{
    return !panel.HitTest(IPoint(-100000, -100000));
}

// A panel of the tank screen that takes presses itself (the food jar): anywhere on the screen.
bool HitCentre(Panel& panel, FPoint& centre, bool = false)
{
    if (!TestsThePoint(panel))
        return false;
    return HitCentre([&](const IPoint& point) { return panel.HitTest(point); }, IPoint(512, 384), 512, 4, centre);
}

// The tank screen's panels of the regime showing, of the layer's shown widgets.
void EachPanel(Layer& layer, const std::function<void(Panel&)>& visit)
{
    for (GUI::Widget* top : layer.GetWidgets())
        EachWidget(top,
                   [&](GUI::Widget* widget)
                   {
                       if (auto* tank = widget->isVisible() ? dynamic_cast<TankWidget*>(widget) : nullptr)
                           for (const PanelPtr& panel : tank->GetPanels())
                               if (panel && panel->GetModes().count(tank->GetWidgetState()))
                                   visit(*panel);
                   });
}

bool Shown(const GUI::Widget* widget)
{
    for (const GUI::Widget* w = widget; w; w = w->GetParent())
        if (!w->isVisible())
            return false;
    return true;
}
} // namespace

Layer* OnScreenLayer(const std::string& name)
{
    for (Layer* layer : Core::GetScreenImpl().GetLayers())
        if (layer && layer->getName() == name)
            return layer;
    return nullptr;
}

void EachWidgetOnScreen(const std::function<void(GUI::Widget*)>& visit)
{
    const std::vector<Layer*>& layers = Core::GetScreenImpl().GetLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        if (*layer)
            for (GUI::Widget* widget : (*layer)->GetWidgets())
                if (!widget->GetParent())
                    EachWidget(widget, visit);
}

Point DesignToWindow(float x, float y)
{
    const Core::DisplayInterface* display = Core::GetDisplay();
    Point point;
    if (!display || display->GetScreenWidth() <= 0 || display->GetScreenHeight() <= 0)
    {
        point.x = int(std::lround(x));
        point.y = int(std::lround(767.0f - y));
        return point;
    }
    // The input system's mapping turned round: the pointer at this pixel reads the design point.
    const FRect viewport = display->GetScreenViewport();
    const float width = viewport.xEnd - viewport.xStart;
    const float height = viewport.yEnd - viewport.yStart;
    const float windowX = viewport.xStart + x * width / float(display->GetScreenWidth());
    const float fromBottom = y * height / float(display->GetScreenHeight());
    point.x = int(std::floor(windowX + 0.5f));
    point.y = int(std::floor(viewport.yEnd - 1.0f - fromBottom + 0.5f));
    return point;
}

FPoint WindowToDesign(int x, int y)
{
    const Core::DisplayInterface* display = Core::GetDisplay();
    if (!display || display->GetScreenWidth() <= 0 || display->GetScreenHeight() <= 0)
        return FPoint(float(x), 767.0f - float(y));
    const FRect viewport = display->GetScreenViewport();
    const float width = viewport.xEnd - viewport.xStart;
    const float height = viewport.yEnd - viewport.yStart;
    if (!(width > 0.0f) || !(height > 0.0f))
        return FPoint(float(x), 767.0f - float(y));
    return FPoint((float(x) - viewport.xStart) * float(display->GetScreenWidth()) / width,
                  (viewport.yEnd - 1.0f - float(y)) * float(display->GetScreenHeight()) / height);
}

bool WidgetCentre(const std::string& layerName, const std::string& widgetName, Point& centre, bool& visible)
{
    Layer* layer = OnScreenLayer(layerName);
    if (!layer)
        return false;
    GUI::Widget* widget = layer->getWidget(widgetName);
    // A child a widget made itself (a screen's icons) is not in the layer's table of names.
    for (GUI::Widget* top : layer->GetWidgets())
        if (!widget && !top->GetParent())
            EachWidget(top,
                       [&](GUI::Widget* w)
                       {
                           if (!widget && w->getName() == widgetName)
                               widget = w;
                       });
    if (widget)
    {
        visible = Shown(widget);
        const FRect r = DesignRect(*layer, *widget);
        centre = DesignToWindow((r.xStart + r.xEnd) / 2.0f, (r.yStart + r.yEnd) / 2.0f);
        return true;
    }
    // A button or check box of the popup the layer shows, named as in the popup file.
    Popup* popup = ShownPopup(layer);
    if (!popup)
    {
        // A game button a widget of the layer holds, named as in its layer or panels file; else a
        // panel of the tank screen by its name.
        bool found = false;
        auto take = [&](auto& thing, bool exact)
        {
            FPoint at;
            if (found || thing.GetName() != widgetName)
                return;
            found = true;
            visible = HitCentre(thing, at, exact);
            if (visible)
                centre = DesignToWindow(at.x, at.y);
        };
        EachButton(*layer, [&](Button& button, bool exact) { take(button, exact); });
        EachPanel(*layer, [&](Panel& panel) { take(panel, false); });
        return found;
    }
    for (const auto& button : popup->GetButtons())
        if (button && button->GetName() == widgetName)
        {
            visible = !button->IsInactive();
            const FPoint at = ButtonCentre(*button);
            centre = DesignToWindow(at.x, at.y);
            return true;
        }
    for (const PopupCheckBox& box : popup->GetCheckBoxes())
        if (box.GetName() == widgetName)
        {
            visible = true;
            const FPoint at = box.GetCentre();
            centre = DesignToWindow(at.x, at.y);
            return true;
        }
    return false;
}

bool WidgetAt(int x, int y, std::string& layerName, std::string& widgetName)
{
    const FPoint point = WindowToDesign(x, y);
    const IPoint rounded = GameWidgets::RoundPoint(point);
    const std::vector<Layer*>& layers = Core::GetScreenImpl().GetLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    {
        if (!*layer)
            continue;
        layerName = (*layer)->getName();
        if (Popup* popup = ShownPopup(*layer))
        {
            for (const auto& button : popup->GetButtons())
                if (button && button->HitTest(rounded))
                {
                    widgetName = button->GetName();
                    return true;
                }
            for (const PopupCheckBox& box : popup->GetCheckBoxes())
                if (box.IsInside(rounded))
                {
                    widgetName = box.GetName();
                    return true;
                }
        }
        widgetName.clear();
        EachButton(**layer,
                   [&](Button& button, bool)
                   {
                       if (widgetName.empty() && button.HitTest(rounded))
                           widgetName = button.GetName();
                   });
        EachPanel(**layer,
                  [&](Panel& panel)
                  {
                      if (widgetName.empty() && panel.HitTest(rounded) && TestsThePoint(panel))
                          widgetName = panel.GetName();
                  });
        if (!widgetName.empty())
            return true;
        // The deepest shown widget holding the point: children come after their parents.
        for (GUI::Widget* top : (*layer)->GetWidgets())
            if (!top->GetParent())
                EachWidget(top,
                           [&](GUI::Widget* widget)
                           {
                               const FRect r = DesignRect(**layer, *widget);
                               if (Shown(widget) && r.xEnd > r.xStart && point.x >= r.xStart && point.x < r.xEnd &&
                                   point.y >= r.yStart && point.y < r.yEnd)
                                   widgetName = widget->getName();
                           });
        if (!widgetName.empty())
            return true;
    }
    return false;
}
} // namespace ScenarioGame
