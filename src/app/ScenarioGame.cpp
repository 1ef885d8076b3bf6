#include "app/ScenarioGame.h"

#include "Core/DisplayInterface.h"
#include "Core/FRect.h"
#include "game/screen/ButtonPanels.h"
#include "game/screen/TankWidget.h"
#include "game/widgets/Button.h"
#include "game/widgets/Popup.h"
#include "game/widgets/PopupGroupWidget.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

#include <algorithm>
#include <climits>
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

// The middle of the design points the hit test takes, every second one of the design screen; the
// taken point nearest to the middle of their bounds, so that a ring's centre is not chosen.
bool HitCentre(const std::function<bool(const IPoint&)>& hits, Point& centre)
{
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN;
    std::vector<IPoint> taken;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2)
            if (hits(IPoint(x, y)))
            {
                taken.push_back(IPoint(x, y));
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (taken.empty())
        return false;
    const int middleX = (left + right) / 2, middleY = (bottom + top) / 2;
    IPoint best = taken.front();
    long bestDistance = LONG_MAX;
    for (const IPoint& point : taken)
    {
        const long dx = point.x - middleX, dy = point.y - middleY;
        if (dx * dx + dy * dy < bestDistance)
        {
            bestDistance = dx * dx + dy * dy;
            best = point;
        }
    }
    centre = DesignToWindow(float(best.x), float(best.y));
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

bool WidgetCentre(const std::string& layerName, const std::string& widgetName, Point& centre, bool& visible)
{
    Layer* layer = OnScreenLayer(layerName);
    GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    if (!widget)
        return false;
    visible = true;
    for (const GUI::Widget* w = widget; w; w = w->GetParent())
        visible = visible && w->isVisible();
    // The hit rectangle lies in the parent's space; the layer's origin is its position.
    const IRect& r = widget->getClientRect();
    const IPoint parent = widget->getParentPosition();
    const math::Vector3 origin = layer->position;
    centre = DesignToWindow(origin.x + float(parent.x) + float(r.x) + float(r.width) / 2.0f,
                            origin.y + float(parent.y) + float(r.y) + float(r.height) / 2.0f);
    return true;
}

bool ControlCentre(const std::string& layerName, const std::string& control, Point& centre, bool& visible)
{
    Layer* layer = OnScreenLayer(layerName);
    if (!layer)
        return false;
    std::function<bool(const IPoint&)> hits;
    bool found = false;
    visible = false;
    for (GUI::Widget* widget : layer->GetWidgets())
    {
        if (found)
            break;
        if (auto* group = dynamic_cast<PopupGroupWidget*>(widget))
        {
            Popup* popup = group->IsShown() ? group->GetTopPopup() : nullptr;
            if (!popup)
                continue;
            // A popup takes presses only at its full size.
            const bool whole = popup->GetScale() == 1.0f;
            for (const auto& button : popup->GetButtons())
                if (!found && button->GetName() == control)
                {
                    found = true;
                    visible = whole && !button->IsInactive();
                    UsualButton* pressed = button.get();
                    hits = [pressed](const IPoint& point) { return pressed->HitTest(point); };
                }
            for (const PopupCheckBox& check : popup->GetCheckBoxes())
                if (!found && check.GetName() == control)
                {
                    found = true;
                    visible = whole;
                    const PopupCheckBox* box = &check;
                    hits = [box](const IPoint& point) { return box->IsInside(point); };
                }
        }
        else if (auto* tank = dynamic_cast<TankWidget*>(widget))
        {
            for (const auto& panel : tank->GetPanels())
            {
                auto* buttons = dynamic_cast<ButtonPanel*>(panel.get());
                if (found || !buttons || buttons->GetName() != control)
                    continue;
                found = true;
                // A panel of another regime is not on the screen.
                visible = tank->IsPanelActive(panel);
                hits = [buttons](const IPoint& point) { return buttons->HitTest(point); };
            }
        }
    }
    if (!found)
        return false;
    if (visible)
        visible = HitCentre(hits, centre);
    return true;
}
} // namespace ScenarioGame
