#include "harness/ScenarioGame.h"

#include "Core/DisplayInterface.h"
#include "Core/FRect.h"
#include "game/widgets/Button.h"
#include "game/widgets/PopupGroupWidget.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ListedControls.h"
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

// The middle of the points of `area` that take a press, every `step` points (their box's, or the
// taking point nearest to it when the shape leaves the box's middle out); false when none does.
bool HitCentre(const std::function<bool(const IPoint&)>& hit, const IRect& area, int step, FPoint& centre,
               bool rightOfHalf = false)
{
    int left = 0, right = -1, bottom = 0, top = -1;
    for (int y = area.y; y < area.y + area.height; y += step)
        for (int x = area.x; x < area.x + area.width; x += step)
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

// Where a listed control is pressed: the middle of what its own hit test takes. False while it takes
// no press or nowhere.
bool PressPoint(const GUI::ListedControl& control, FPoint& at)
{
    return control.takesPress && HitCentre(control.hit, control.area, control.step, at, control.rightOfHalf);
}

bool Shown(const GUI::Widget* widget)
{
    for (const GUI::Widget* w = widget; w; w = w->GetParent())
        if (!w->isVisible())
            return false;
    return true;
}

// Where a widget's own mouse handlers take a design point from: the layer's origin and its
// parents' positions.
FPoint WidgetOrigin(const Layer& layer, const GUI::Widget& widget)
{
    const IPoint parent = widget.getParentPosition();
    return FPoint(layer.position.x + float(parent.x), layer.position.y + float(parent.y));
}

// The controls the layer's shown widgets list, each widget's after its parent's.
std::vector<GUI::ListedControl> ListedControls(Layer& layer)
{
    GUI::ControlsContext context;
    // A press goes down the layers from the top while they let it through.
    context.layerTakesInput = Core::GetScreenImpl().isLayerAccessible(&layer);
    context.mainLayer = Core::GetScreenImpl().getMainLayerName() == layer.getName();
    context.popupShown = ShownPopup(&layer) != nullptr;
    std::vector<GUI::ListedControl> controls;
    for (GUI::Widget* top : layer.GetWidgets())
        if (!top->GetParent())
            EachWidget(top,
                       [&](GUI::Widget* widget)
                       {
                           auto* lister = dynamic_cast<GUI::ControlsLister*>(widget);
                           if (!lister || !Shown(widget))
                               return;
                           context.origin = WidgetOrigin(layer, *widget);
                           lister->ListControls(context, controls);
                       });
    return controls;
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
    // A control a widget of the layer draws itself; a plain button a widget holds, named as in its
    // layer or panels file, or a panel of the tank screen by its name, while no popup stands.
    const std::vector<GUI::ListedControl> controls = ListedControls(*layer);
    Popup* popup = ShownPopup(layer);
    for (bool held : {false, true})
        for (const GUI::ListedControl& control : controls)
            if (control.held == held && (!held || !popup) && control.Named(widgetName))
            {
                FPoint at;
                visible = PressPoint(control, at);
                if (visible)
                    centre = DesignToWindow(at.x, at.y);
                return true;
            }
    // A button or check box of the popup the layer shows, named as in the popup file.
    if (!popup)
        return false;
    // A popup's button is named after the popup ("OptionsPopup" + "Credits"); the popup file's own
    // name for it finds it too.
    for (const auto& button : popup->GetButtons())
        if (button && (button->GetName() == widgetName || button->GetName() == popup->GetName() + widgetName))
        {
            visible = !button->IsInactive();
            FPoint at = ButtonCentre(*button);
            // A button whose texture's box is not where it takes presses (one placed by its
            // position alone): the middle of the points its own hit test takes.
            if (!button->HitTest(GameWidgets::RoundPoint(at)))
                HitCentre([&button](const IPoint& point) { return button->HitTest(point); },
                          GUI::AreaAbout(GameWidgets::RoundPoint(button->GetPosition()), 256), 2, at);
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
        // A control a widget of the layer draws itself, then a plain button or panel a widget holds.
        const std::vector<GUI::ListedControl> controls = ListedControls(**layer);
        for (bool held : {false, true})
            for (const GUI::ListedControl& control : controls)
                if (control.held == held && control.takesPress && control.hit(rounded))
                {
                    widgetName = control.names.front();
                    return true;
                }
        widgetName.clear();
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
        // The screen hands a press down only through layers that let it pass.
        if (!(*layer)->IsInputTransparent())
            return false;
    }
    return false;
}
} // namespace ScenarioGame
