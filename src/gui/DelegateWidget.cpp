/*
 * Stands in for a widget of another layer by turning its own events into prefixed messages. Each
 * handler first checks its gate, then reaches the target through GetTarget, which looks it up once
 * and keeps the pointer. A press is sent as a query because its answer is needed; the other events
 * are sent one way.
 */
#include "gui/DelegateWidget.h"

#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"

namespace GUI
{
DelegateWidget::DelegateWidget(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    if (!element)
        return;
    _layerName = Xml::ElemStringAttr(element, "layer");
    _widgetName = Xml::ElemStringAttr(element, "widget");
    _messagePrefix = Xml::ElemStringAttr(element, "messagePrefix");
    _isDraw = Xml::ElemBoolAttr(element, "Draw");
    _isMouseDown = Xml::ElemBoolAttr(element, "MouseDown");
    _isMouseUp = Xml::ElemBoolAttr(element, "MouseUp");
    _isMouseMove = Xml::ElemBoolAttr(element, "MouseMove");
    _isMouseDoubleClick = Xml::ElemBoolAttr(element, "MouseDoubleClick");
    _isMouseWheel = Xml::ElemBoolAttr(element, "MouseWheel");
}

Widget* DelegateWidget::GetTarget()
{
    if (!_target)
    {
        // A failed lookup leaves the pointer null, so the layer may be created after this widget.
        if (Layer* layer = Core::GetGUIManager().getLayer(_layerName))
            _target = layer->getWidget(_widgetName);
    }
    return _target;
}

bool DelegateWidget::IsForwarding() const
{
    // While the screen is locked nothing is forwarded, draw messages included.
    return !Core::GetScreenImpl().isLocked();
}

void DelegateWidget::Send(const std::string& event, int integerParam)
{
    // With the prefix "Map" the event "MouseUp" arrives as "MapMouseUp". The mouse position is not
    // passed on; the wheel step is the one number sent.
    if (Widget* target = GetTarget())
        target->AcceptMessage(Message(_messagePrefix + event, integerParam));
}

bool DelegateWidget::MouseDown(const IPoint&)
{
    if (!_isMouseDown || !IsForwarding())
        return false;
    Widget* target = GetTarget();
    // The target decides whether the press is taken; a missing target leaves it untaken.
    return target && IsTrueAnswer(target->QueryState(Message(_messagePrefix + "MouseDown")));
}

void DelegateWidget::MouseDoubleClick(const IPoint&)
{
    if (_isMouseDoubleClick && IsForwarding())
        Send("MouseDoubleClick");
}

void DelegateWidget::MouseUp(const IPoint&)
{
    if (_isMouseUp && IsForwarding())
        Send("MouseUp");
}

void DelegateWidget::MouseMove(const IPoint&)
{
    if (_isMouseMove && IsForwarding())
        Send("MouseMove");
}

void DelegateWidget::MouseWheel(int step)
{
    if (_isMouseWheel && IsForwarding())
        Send("MouseWheel", step);
}

void DelegateWidget::Draw()
{
    if (IsForwarding())
        Send("Draw");
}
} // namespace GUI
