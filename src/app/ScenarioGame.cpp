#include "app/ScenarioGame.h"

#include "Core/DisplayInterface.h"
#include "Core/FRect.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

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
} // namespace ScenarioGame
