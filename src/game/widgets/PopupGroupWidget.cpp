#include "game/widgets/PopupGroupWidget.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/Services.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
void SetKeys(SplinePath<float>& spline, std::initializer_list<float> keys)
{
    spline.Clear();
    for (float key : keys)
        spline.addKey(key);
    spline.CalculateGradient(false);
}

void SetPlayerRelax(bool relax)
{
    if (IGameInfo* game = IGameInfo::Instance())
    {
        game->SetLocalString("OptionsRelax", relax ? "1" : "0");
    }
}
} // namespace

PopupGroupWidget::PopupGroupWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    _fadeSpeed = Xml::ElemFloatAttrOr(element, "increasingScale", 2.0f);
    SetKeys(_scaleSpline, {0.7f, 0.9f, 1.01f, 1.0f});
}

PopupGroupWidget::~PopupGroupWidget() = default;

void PopupGroupWidget::Load(const Message& init)
{
    GameWidgets::PlaySample("PanelMoveIn");
    _popups.clear();
    const VariableSet& variables = init.getVariables();
    _popupName = variables.getString("name");
    GameWidgets::CallLuaFunctionStdString("FishPanelOnScreen", _popupName);
    _callingLayerName = variables.getString("callingLayerName");
    _callingWidgetName = variables.getString("callingWidgetName");
    if (variables.findName("scaleCenter"))
    {
        const IPoint centre = variables.getPoint("scaleCenter");
        _scaleCenter = math::Vector3(static_cast<float>(centre.x), static_cast<float>(centre.y), 0.0f);
        SetKeys(_scaleSpline, {0.1f, 0.4f, 0.7f, 0.9f, 1.01f, 1.0f});
    }
    PopupPtr popup(new Popup(_popupName, false));
    _popups.push_back(popup);
    Message popupInit(_popupName, "Init");
    popupInit.getVariables() = variables;
    popup->AcceptMessage(popupInit);
    _shown = true;
    _opening = true;
    _inPlace = false;
    // A new popup grows in from nothing, also where the last one's layer was taken off the
    // screen before it had shrunk away (it kept the progress it had then: the next opening
    // stood at its full size at once).
    _progress = 0.0f;
    if (_popupName == "TankIsVerySmall")
    {
        _fadeSpeed = 3.0f;
    }
}

void PopupGroupWidget::Update(float dt)
{
    _progress = math::Clamp(0.0f, 1.0f, _progress + (_opening ? _fadeSpeed : -_fadeSpeed) * dt);
    if (_opening && !_inPlace && !(_progress < 1.0f))
    {
        // Scaled in to its full size: what a screenshot or a player's eye takes as the popup.
        _inPlace = true;
        WriteMessage("Popup group: " + _popupName + " in place");
    }
    UpdatePopup(dt);
}

void PopupGroupWidget::UpdatePopup(float dt)
{
    if (Popup* top = GetTopPopup())
        top->Update(dt);
}

void PopupGroupWidget::Draw()
{
    // A group that stays on its layer after its answer (the tank layer's) shows nothing once its
    // popup has shrunk away.
    if (!Render::device || (!_shown && !(_progress > 0.0f)))
        return;
    Render::device->PushMatrix();
    Render::device->Translate(_scaleCenter);
    Render::device->ScaleUniform(_scaleSpline.getGlobalFrame(_progress));
    Render::device->Translate(math::Vector3(-_scaleCenter.x, -_scaleCenter.y, -_scaleCenter.z));
    if (_popupName == "TankIsVerySmall")
    {
        Render::BeginAlpha(_progress);
        DrawPopups();
        Render::EndAlpha();
    }
    else
    {
        DrawPopups();
    }
    Render::device->PopMatrix();
}

void PopupGroupWidget::DrawPopups()
{
    for (auto& popup : _popups)
        popup->Draw(false);
}

bool PopupGroupWidget::HitTestPopup(const IPoint& point)
{
    Popup* top = GetTopPopup();
    return top && top->HitTest(point);
}

int PopupGroupWidget::GetHoverState(const IPoint& point)
{
    Popup* top = GetTopPopup();
    return top ? top->GetHoverState(ToPopupSpace(point)) : 0;
}

IPoint PopupGroupWidget::ToPopupSpace(const IPoint& point) const
{
    const float scale = _scaleSpline.getGlobalFrame(_progress);
    if (!(scale > 0.0f) || std::fabs(scale - 1.0f) < 1e-4f)
        return point;
    const float x = _scaleCenter.x + (static_cast<float>(point.x) - _scaleCenter.x) / scale;
    const float y = _scaleCenter.y + (static_cast<float>(point.y) - _scaleCenter.y) / scale;
    return GameWidgets::RoundPoint(FPoint(x, y));
}

bool PopupGroupWidget::MouseDown(const IPoint& screenPoint)
{
    Popup* top = _shown ? GetTopPopup() : nullptr;
    if (!top)
        return false;
    // While the popup still grows, a press goes where the popup is drawn.
    const IPoint point = ToPopupSpace(screenPoint);
    const bool taken = top->MouseDown(point);
    if (!taken && !HitTestPopup(point))
    {
        // As if its cancel button were clicked: the same path, so a hidden widget ignores it.
        AcceptMessage(Message(top->GetName() + "Cancel", "up"));
    }
    return taken;
}

// A shown popup is modal: a press on it, or beside it (which cancels it), goes no further, so the
// widgets under it in its layer (the tank under the tank screen's questions and rename popup)
// never see a press meant for the popup.
bool PopupGroupWidget::MouseDownTree(const IPoint& point)
{
    const bool modal = _shown && GetTopPopup() && isVisible();
    const bool taken = GUI::Widget::MouseDownTree(point);
    return taken || modal;
}

void PopupGroupWidget::MouseDoubleClick(const IPoint&)
{
    Core::GetInputSystem().OnLeftButtonDown();
    Core::GetInputSystem().OnLeftButtonUp();
}

void PopupGroupWidget::MouseUp(const IPoint& point)
{
    if (Popup* top = GetTopPopup())
    {
        top->MouseUp(ToPopupSpace(point));
        UpdateCursor(point);
    }
}

void PopupGroupWidget::MouseMove(const IPoint& point)
{
    if (Popup* top = GetTopPopup())
    {
        top->MouseMove(ToPopupSpace(point));
        UpdateCursor(point);
    }
}

void PopupGroupWidget::MouseWheel(int) {}

void PopupGroupWidget::UpdateCursor(const IPoint& point)
{
    const int hover = GetHoverState(point);
    if (hover == 1)
        GameWidgets::SetCursorActive();
    else if (hover == 2)
        GameWidgets::SetCursorPressed();
}

void PopupGroupWidget::SendToCaller(const Message& message)
{
    Layer* layer = Core::GetGUIManager().getLayer(_callingLayerName);
    if (!layer)
        return;
    if (GUI::Widget* widget = layer->getWidget(_callingWidgetName))
        widget->AcceptMessage(message);
}

Message PopupGroupWidget::BuildReply(const Message& trigger, const std::string& result, bool withEditTexts) const
{
    Message reply("Close", _popupName);
    reply.getVariables() = trigger.getVariables();
    reply.getVariables().setString("result", result);
    if (withEditTexts)
    {
        if (Popup* top = GetTopPopup())
            top->AddEditTexts(reply);
    }
    return reply;
}

void PopupGroupWidget::Reply(const Message& reply)
{
    SendToCaller(Message(reply));
    GameWidgets::Post(reply);
}

void PopupGroupWidget::Close()
{
    GameWidgets::PlaySample("PanelMoveOut");
    _shown = false;
    _opening = false;
}

void PopupGroupWidget::AcceptMessage(const Message& message)
{
    if (message.is("PopupGroupLayer", "Init") && !_shown)
    {
        Load(message);
        _opening = true;
        return;
    }
    if (message.is("BonusNoResolved", "Init") && !_shown)
    {
        Message copy(message);
        copy.getVariables().setString("name", "BonusNoResolved");
        copy.getVariables().setString("callingLayerName", "TankLayer");
        copy.getVariables().setString("callingWidgetName", "TankWidget");
        Load(copy);
        _opening = true;
        return;
    }
    if (!_shown)
        return;
    if (Popup* top = GetTopPopup())
        top->AcceptMessage(message);
    if (message.is("PopupGroupLayer", "SetInactive"))
    {
        _shown = false;
        return;
    }
    ApplyReplyRules(message);
}

void PopupGroupWidget::ApplyReplyRules(const Message& message)
{
    Popup* top = GetTopPopup();
    if (!top)
    {
        // Nothing to answer for once the last popup was removed.
        return;
    }
    const std::string tn = top->GetName();
    if (message.is("NewPlayerNamePopupOk", "up") || message.is("TankPanelRenamePopupOk", "up"))
    {
        const Message reply = BuildReply(message, "Ok", true);
        const auto& boxes = top->GetEditBoxes();
        const bool hasNameBox = std::any_of(boxes.begin(), boxes.end(),
                                            [](const auto& box) { return box->GetName() == "NewName"; });
        if (!hasNameBox)
        {
            // The popup file gave this popup no name box: there is no name to refuse, so the
            // reply closes it as any Ok does.
            LogWarning("Popup '" + tn + "' has no \"NewName\" edit box; its Ok closes it without a name");
            Close();
            Reply(reply);
        }
        else if (!reply.getVariables().getString("NewName").empty())
        {
            Close();
            Reply(reply);
        }
        return;
    }
    if (message.is("GameModePopupTimed", "up") || message.is("GameModePopupRelaxed", "up"))
    {
        SetPlayerRelax(message.is("GameModePopupRelaxed", "up"));
        Reply(BuildReply(message, "Ok", false));
        Close();
        return;
    }
    if (message.is(tn + "Ok", "up"))
    {
        GameWidgets::PlaySample("PanelMoveOut");
        if (_popups.size() == 1)
        {
            _shown = false;
            _opening = false;
            Reply(BuildReply(message, "Ok", true));
        }
        else
        {
            top->SetOpening(false);
        }
        return;
    }
    if (message.is(tn + "Cancel", "up") || message.is("Escape"))
    {
        if (tn == "NewPlayerNamePopup" || tn == "GameModePopup")
            return;
        GameWidgets::PlaySample("PanelMoveOut");
        if (_popups.size() == 1)
        {
            _shown = false;
            _opening = false;
            Reply(BuildReply(message, "Cancel", false));
        }
        else
        {
            top->SetOpening(false);
        }
        return;
    }
    if (message.is("ClosePopup"))
    {
        _popups.pop_back();
    }
}
