/*
 * Carries drawing, updates, mouse events and ownership through a tree of widgets, and passes
 * changed game variables to the live texts. The Tree methods walk the children and call the plain
 * virtual method of each widget, which derived classes override. Positions are relative to the
 * parent, so mouse walks subtract a widget's position on the way down, while DrawTree adds it to
 * the world matrix. A press stores its anchor in MouseDown, later moves drag from that anchor, and
 * MouseUp ends it. The size is kept twice, in width and height and in clientRect, and
 * setClientRect sets both.
 */
#include "gui/Widget.h"

#include "Core/Cursor.h"
#include "Core/IGameInfo.h"
#include "Core/StringUtils.h"
#include "Core/math/Vector3.h"
#include "gui/EffectHolder.h"
#include "gui/Services.h"
#include "render/RenderDeviceInterface.h"
#include "resources/ResourceRegistry.h"

#include <tinyxml.h>

#include <cstring>

namespace GUI
{
namespace
{
// A missing attribute leaves out untouched, so the caller's default stands.
bool ReadBoolAttribute(const TiXmlElement* element, const char* attribute, bool& out)
{
    const char* value = element->Attribute(attribute);
    if (!value)
    {
        return false;
    }
    out = StringToBool(value);
    return true;
}
} // namespace

Widget::Widget(const std::string& widgetName) : name(widgetName), effects(new EffectHolder)
{
}

Widget::Widget(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName)
{
    ReadBaseAttributes(element);
}

// The holder goes with the widget: its effects are flagged finished and dropped at the
// observer's next step instead of staying frozen for the rest of the run.
Widget::~Widget()
{
    // Nothing here takes a child out of the list, so a child deleted elsewhere would be deleted a
    // second time by this loop.
    for (Widget* child : children)
    {
        delete child;
    }
}

void Widget::ReadBaseAttributes(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    ReadBoolAttribute(element, "freeze", freeze);
    ReadBoolAttribute(element, "static", isStatic);
    ReadBoolAttribute(element, "visible", visible);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "position")
        {
            const IPoint point(child);
            // Each size attribute is optional: a missing or unreadable one keeps the size
            // clientRect already has. The rectangle is set only after both were read, because
            // setClientRect also copies the size into width and height.
            int value = 0;
            if (child->QueryIntAttribute("width", &value) == TIXML_SUCCESS)
            {
                clientRect.width = value;
            }
            if (child->QueryIntAttribute("height", &value) == TIXML_SUCCESS)
            {
                clientRect.height = value;
            }
            setClientRect(IRect(point, clientRect.width, clientRect.height));
            initPosition = point;
        }
        else if (tag == "input_mask")
        {
            const TiXmlElement* texture = child->FirstChildElement("texture");
            if (texture && texture->Attribute("name"))
            {
                inputMask = GetLayerTexture(texture->Attribute("name"));
            }
        }
    }
}

void Widget::AddChild(Widget* child)
{
    children.push_back(child);
    child->parent = this;
}

void Widget::SetTextById(const std::string& id)
{
    text = Core::ResourceRegistry::Instance().GetText(!id.empty() && id[0] == '#' ? id.substr(1) : id);
}

EffectBase* Widget::AddEffect(const std::string& effectName)
{
    return effects->AddEffect(effectName);
}

bool Widget::HitTest(const IPoint& point)
{
    if (!inputMask)
    {
        // The inset shrinks the rectangle on all four sides: an inset of 5 turns 100 by 40 at (0,
        // 0) into 90 by 30 at (5, 5). It has no effect when there is a mask.
        const IRect inner(clientRect.x + hitInset, clientRect.y + hitInset, clientRect.width - 2 * hitInset,
                          clientRect.height - 2 * hitInset);
        return inner.Contains(point);
    }
    if (!clientRect.Contains(point))
    {
        return false;
    }
    const IPoint local = point - position;
    // The mask is asked in coordinates relative to the widget's own position, and its answer is
    // inverted: where the mask reports a hit, the widget has none.
    return !inputMask->HitTest(local.x, local.y);
}

bool Widget::MouseDown(const IPoint& point)
{
    if (!HitTest(point) || isStatic)
    {
        return false;
    }
    hovered = true;
    pressed = true;
    // Drag measures from this pair, so the widget keeps its offset from the pointer instead of
    // jumping to it.
    pressPoint = point;
    positionAtPress = position;
    if (Core::Cursor* cursor = GetPressCursor())
    {
        cursor->SetPressed();
    }
    return true;
}

void Widget::MouseDoubleClick(const IPoint&)
{
}

void Widget::MouseUp(const IPoint& point)
{
    // Cleared before MouseMove runs, so the release itself does not drag; the call then only
    // refreshes the hover flag and the cursor.
    pressed = false;
    MouseMove(point);
}

void Widget::MouseMove(const IPoint& point)
{
    // Dragging comes before the hit test and does not depend on it: a fast pointer may have left
    // the old rectangle, and the test below must see the moved one.
    if (pressed && !freeze)
    {
        Drag(point);
    }
    if (!HitTest(point))
    {
        hovered = false;
        return;
    }
    Core::Cursor* cursor = GetPressCursor();
    if (cursor && ((!isStatic && mouseActive) || (!mouseActive && pressed)))
    {
        cursor->SetActive();
    }
    hovered = true;
}

void Widget::MouseWheel(int)
{
}

void Widget::Draw()
{
}

bool Widget::IsCoveringScreen() const
{
    return false;
}

bool Widget::IsFirstDrawCoveringWindow() const
{
    return false;
}

void Widget::DrawCovered() {}

void Widget::DrawCoveredTree()
{
    if (!visible)
    {
        return;
    }
    DrawCovered();
    for (Widget* child : children)
    {
        child->DrawCoveredTree();
    }
}

bool SpansScreen(const FRect& area)
{
    // Without a device, or on a screen of another shape, the answer is false. The bounds are
    // inclusive, so an area exactly as large as the screen spans it.
    const Render::RenderDeviceInterface* device = Render::device;
    if (!device || device->IsScreenWider() || device->IsScreenNarrower())
    {
        return false;
    }
    return area.xStart <= 0.0f && area.yStart <= 0.0f && area.xEnd >= float(device->GetScreenWidth()) &&
           area.yEnd >= float(device->GetScreenHeight());
}

void Widget::Reserved()
{
}

void Widget::Update(float)
{
}

void Widget::AcceptMessage(const Message&)
{
}

Message Widget::QueryState(const Message&)
{
    return Message();
}

void Widget::Drag(const IPoint& point)
{
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    position = positionAtPress + (point - pressPoint);
    bool isClamped = false;
    // With a screen 800 wide and a widget 100 wide, x stays between -50 and 750. Halves are whole
    // numbers, so a width of 101 also gives 50.
    if (position.x > screenWidth - halfWidth)
    {
        position.x = screenWidth - halfWidth;
        isClamped = true;
    }
    if (position.y > screenHeight - halfHeight)
    {
        position.y = screenHeight - halfHeight;
        isClamped = true;
    }
    if (position.x < -halfWidth)
    {
        position.x = -halfWidth;
        isClamped = true;
    }
    if (position.y < -halfHeight)
    {
        position.y = -halfHeight;
        isClamped = true;
    }
    // Re-anchored at the clamp, so moving back moves the widget at once.
    if (isClamped)
    {
        pressPoint = point;
        positionAtPress = position;
    }
    clientRect = IRect(position, width, height);
}

void Widget::DrawTree()
{
    if (!visible)
    {
        return;
    }
    // The tint stays in force for the widget, its children and its effects until EndColor. Draw
    // runs before the translation because it works in the parent's space, while children and
    // effects are placed relative to this widget. Effects come last and so lie over the children.
    BeginColor(color);
    Draw();
    if (Render::device)
    {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    }
    for (Widget* child : children)
    {
        child->DrawTree();
    }
    if (!effects->IsEmpty())
    {
        effects->Draw();
    }
    if (Render::device)
    {
        // The mode is chosen again because drawing the children or effects may have left another
        // one selected, and the pop must match the push above.
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PopMatrix();
    }
    EndColor();
}

void Widget::UpdateTree(float dt)
{
    Update(dt);
    // Hidden widgets are updated too. The index and the size read afresh at each step let an
    // update append children, which would invalidate an iterator; a child added this way is
    // updated in the same pass.
    for (size_t i = 0; i < children.size(); ++i)
    {
        children[i]->UpdateTree(dt);
    }
}

bool Widget::MouseDownTree(const IPoint& point)
{
    if (!visible)
    {
        return false;
    }
    const IPoint local = point - position;
    // Runs against the drawing order, so the child drawn last, on top, is asked first, and the
    // first taker ends the search. With two children i takes 1 and then 0; with none the loop is
    // skipped.
    for (size_t i = children.size(); i-- > 0;)
    {
        if (children[i]->MouseDownTree(local))
        {
            return true;
        }
    }
    return MouseDown(point);
}

void Widget::MouseDoubleClickTree(const IPoint& point)
{
    if (!visible)
    {
        return;
    }
    const IPoint local = point - position;
    for (Widget* child : children)
    {
        child->MouseDoubleClickTree(local);
    }
    MouseDoubleClick(point);
}

void Widget::MouseUpTree(const IPoint& point)
{
    if (!visible)
    {
        return;
    }
    const IPoint local = point - position;
    // Unlike a press, the release goes to each child, so a pressed widget can end its drag even
    // when the pointer is no longer over it.
    for (Widget* child : children)
    {
        child->MouseUpTree(local);
    }
    MouseUp(point);
}

void Widget::MouseMoveTree(const IPoint& point)
{
    if (!visible)
    {
        return;
    }
    // Taken before this widget's own MouseMove, so the children see the point relative to where
    // the widget stood before a drag by this event.
    const IPoint local = point - position;
    for (Widget* child : children)
    {
        child->MouseMoveTree(local);
    }
    MouseMove(point);
}

void Widget::MouseWheelTree(int step)
{
    if (!visible)
    {
        return;
    }
    for (Widget* child : children)
    {
        child->MouseWheelTree(step);
    }
    MouseWheel(step);
}

void Widget::setPosition(const IPoint& point)
{
    position = point;
    clientRect = IRect(point, width, height);
}

void Widget::setClientRect(const IRect& rect)
{
    clientRect = rect;
    position = IPoint(rect.x, rect.y);
    width = rect.width;
    height = rect.height;
}

void Widget::ResetPosition()
{
    setClientRect(IRect(initPosition, width, height));
}

void Widget::SetCenterPosition(const IPoint& point)
{
    // The halves are rounded down just as in GetCenterPosition, so reading the centre and setting
    // it again leaves the position unchanged even for odd sizes.
    position = point - IPoint(width / 2, height / 2);
}

IPoint Widget::GetCenterPosition() const
{
    return position + IPoint(width / 2, height / 2);
}

IPoint Widget::getParentPosition() const
{
    IPoint sum;
    // Starts at the parent, leaving out the widget's own position: a parent at (10, 20) inside a
    // top widget at (100, 0) gives (110, 20).
    for (const Widget* ancestor = parent; ancestor; ancestor = ancestor->parent)
    {
        sum += ancestor->position;
    }
    return sum;
}

Widget* Widget::getChild(const std::string& childName) const
{
    // Among children of the same name the one added first is returned.
    for (Widget* child : children)
    {
        if (child->name == childName)
        {
            return child;
        }
    }
    return nullptr;
}
} // namespace GUI

// Under the registry lock: a text unregisters under it, so none goes away during the walk, and
// SetVariable does not reach back into the registry.
void NotifyVariableListeners(const std::string& name, const std::string& value)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    boost::recursive_mutex::scoped_lock lock(registry.Lock());
    for (TText* text : registry.LiveTexts())
    {
        text->SetVariable(name, value);
    }
}

void NotifyVariableListeners()
{
    InvalidateLiveTexts();
}

void InvalidateLiveTexts()
{
    Core::ResourceRegistry::Instance().InvalidateTextLayouts();
}

void InstallVariableListener()
{
    // The lambda names the overload with two arguments and captures nothing, so it depends on no
    // object's lifetime.
    IGameInfo::SetVariableListener([](const std::string& name, const std::string& value)
                                   { NotifyVariableListeners(name, value); });
}
