/*
 * Switches the mouse between the plain cursor and two icon tools, and draws the icon of the tool
 * in use. A click on a button or a restore message reaches AcceptMessage, which sets the panel's
 * own flag and announces the new mode; the other panels clear their flags when that announcement
 * reaches them, so the flags agree only through this round trip. Update moves the icon after the
 * mouse each frame, Draw paints just the button, and DrawToolCursor paints the icon separately. A
 * panel whose button could not be read keeps a null pointer and goes on without it.
 */
#include "game/screen/CursorModePanels.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <luabind/luabind.hpp>

namespace
{
IPoint Mouse()
{
    return Core::GetInputSystem().GetMousePos();
}

FPoint MousePlus(const IPoint& shift)
{
    const IPoint mouse = Mouse();
    return FPoint(static_cast<float>(mouse.x + shift.x), static_cast<float>(mouse.y + shift.y));
}

bool Hidden(int state)
{
    return state == Panel::STATE_DISAPPEARANCE || state == Panel::STATE_BACKWARDS;
}

void SetTutorialShown(const std::string& name)
{
    if (GameInfo* info = GameInfo::Current())
        info->TutorialSetShow(name, true);
}

// The child's x and y are relative to the panel: a panel at (100, 20) and a button at (5, 7) give
// (105, 27). Without a "button" child the error is logged and null returned, so every use of the
// result needs a test.
boost::shared_ptr<UsualButton> ReadButton(const TiXmlElement* element, const IPoint& panelPosition, bool canBeInactive,
                                          const std::string& panel)
{
    const TiXmlElement* button = element ? element->FirstChildElement("button") : nullptr;
    if (!button)
    {
        WriteError(panel + ": no \"button\" element");
        return boost::shared_ptr<UsualButton>();
    }
    const IPoint at(panelPosition.x + Xml::ElemIntAttr(button, "x"), panelPosition.y + Xml::ElemIntAttr(button, "y"));
    return boost::shared_ptr<UsualButton>(new UsualButton(Xml::ElemStringAttr(button, "name"), at, 3.0f,
                                                          Xml::ElemStringAttr(button, "textureIdBase"), canBeInactive,
                                                          -1));
}

// IconToolPanel has a member of the same name that hides this function inside the class, so the
// member has to call it as ::Announce.
void Announce(const std::string& tool, int drawPriority)
{
    Message announce("SetCursorMode", tool);
    announce.getVariables().setInt("drawPriority", drawPriority);
    SendToTankScreen(announce);
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// The icon picture centred on the current matrix's origin.
void DrawCentred(Render::Texture* picture)
{
    // This moves the current matrix and does not restore it, so the caller wraps the call in
    // PushMatrix and PopMatrix. The shift comes after the caller's scale and shrinks with it: a
    // picture 60 wide at scale 0.7 moves by 30 units, 21 on the screen, which is half of its drawn
    // width of 42.
    const IRect size = picture->GetBitmapRect();
    Render::device->Translate(math::Vector3(-size.width / 2.0f, -size.height / 2.0f, 0.0f));
    picture->DrawIPoint(IPoint(0, 0));
}

// Calls the script function with the mouse position, when the scripts define it.
void CallFishesFear(const IPoint& point)
{
    // The lock is held from fetching the state to the end of the call, so other threads that take
    // it cannot use the scripts in between.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
        return;
    try
    {
        // The function is looked up at each call, so the scripts may define or replace it later; a
        // global that is not a function is skipped without an error.
        luabind::object function = luabind::globals(state)["CheckFishesFear"];
        if (luabind::type(function) == LUA_TFUNCTION)
            luabind::call_function<void>(function, point);
    }
    catch (const luabind::error&)
    {
        // This handler has to stand before the one for std::exception, the base of luabind::error.
        // The message is still on the Lua stack, so it is read first and popped afterwards; left
        // there, it would add an entry at each failing call.
        WriteError(FailedLuaCallText("CheckFishesFear", LuaErrorText(state, "lua runtime error")));
        lua_pop(state, 1);
    }
    catch (const std::exception& error)
    {
        WriteError(FailedLuaCallText("CheckFishesFear", error.what()));
    }
}
} // namespace

// The plain cursor.

CursorPanel::CursorPanel(int drawPriority) : Panel(drawPriority) {}

CursorPanel::~CursorPanel() = default;

void CursorPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "CursorPanel";
    _button = ReadButton(element, _position, true, _name);
    // The button starts greyed to match _active, which is true from construction.
    if (_button)
        _button->Deactivate();
}

// Messages that would not change the state fall through: an activation while active, or another
// tool's announcement while inactive. The panel's own name is not in the list that turns it off,
// so its returning announcement leaves it active.
void CursorPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    const bool click = _button && _button->IsUpMessage(message);
    if (!_active && (click || message.is("ActivateCursorMode") || message.is("CursorPanelRestore")))
    {
        // Set before the announcement, so that a further activation arriving meanwhile finds the
        // panel active and does not announce again.
        _active = true;
        if (_button)
            _button->Deactivate();
        if (message.is("cursor", "up"))
            SetTutorialShown("ExitRegim");
        Announce("CursorPanel", _drawPriority);
    }
    else if (_active && message.is("SetCursorMode") &&
             IsOneOf(message.getData(), {"SpongePanel", "FoodPanel", "MoveDecorationPanel", "LandingNetPanel"}))
    {
        _active = false;
        if (_button)
            _button->Activate(Mouse());
    }
}

bool CursorPanel::MouseDown(IPoint& point)
{
    if (_active || Hidden(_state))
        return false;
    // The right press counts wherever it falls, with no test against the button. It enters
    // AcceptMessage as "ActivateCursorMode", which does not pass the "cursor", "up" test there, so
    // the tutorial is marked here.
    if (Core::GetInputSystem().IsRightButtonDown())
    {
        GameWidgets::PlaySample("CancelCursor");
        AcceptMessage(Message("ActivateCursorMode"));
        SetTutorialShown("ExitRegim");
        SendToTankScreen(Message("DeleteInsertingDecoration"));
        return true;
    }
    return _button && _button->MouseDown(point);
}

void CursorPanel::MouseMove(const IPoint& point)
{
    if (_button)
        _button->MouseMove(point);
}

void CursorPanel::MouseUp(const IPoint& point)
{
    if (_active || Hidden(_state) || !_button)
        return;
    _button->MouseUp(point);
}

// The greyed button of the plain cursor still stands where it is drawn: a press on it is the
// button's and does not reach the water behind it.
bool CursorPanel::HitTest(const IPoint& point)
{
    if (Hidden(_state) || !_button)
        return false;
    return _button->HitTest(point);
}

int CursorPanel::GetHoverState(const IPoint& point)
{
    if (_active || !_button)
        return 0;
    return _button->GetHoverState(point);
}

void CursorPanel::Update(float dt)
{
    Panel::Update(dt);
    if (_button)
        _button->Update(dt);
    // HitTest does not look at _active, so the greyed button shows its tooltip too.
    ScreenTooltips::ShowWhile(_button && _button->HitTest(Mouse()), "TankCursor", "TankCursorTooltip", 0.2f);
}

void CursorPanel::Draw(IPoint&, float)
{
    if (_button)
        _button->Draw();
}

// The tools with an icon.

IconToolPanel::IconToolPanel(int drawPriority, float iconFlightTime)
    : Panel(drawPriority), _iconScale(new SmoothChangable<float>(1.0f, 0.25f, 0.5f, 0.5f, true)),
      _iconPosition(new SmoothChangable<FPoint>(FPoint(0.0f, 0.0f), iconFlightTime, 0.5f, 0.5f, true))
{
}

IconToolPanel::~IconToolPanel() = default;

void IconToolPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _button = ReadButton(element, _position, false, _name);
    const TiXmlElement* shift = element ? element->FirstChildElement("shift_draw") : nullptr;
    _iconShift = shift ? IPoint(Xml::ElemIntAttr(shift, "x"), Xml::ElemIntAttr(shift, "y")) : IPoint(0, 0);
}

// SetValue puts a value at its start and ChangeTo runs it to its goal: the scale from 1.0 to 0.7,
// the position from the button to the mouse. Without the first step a second pick would begin
// where the last one ended. With no button the flight starts from the icon's last position.
void IconToolPanel::StartIcon()
{
    _toolOn = true;
    _iconScale->SetValue(1.0f);
    _iconScale->ChangeTo(0.7f);
    if (_button)
        _iconPosition->SetValue(_button->GetPosition());
    _iconPosition->ChangeTo(MousePlus(_iconShift));
}

// In flight the goal is renewed each frame, so the icon heads for where the mouse is now. After
// landing it is set straight onto the mouse, as a new ChangeTo would make it trail behind.
void IconToolPanel::FollowMouse()
{
    const FPoint target = MousePlus(_iconShift);
    if (_iconPosition->IsChanging())
        _iconPosition->ChangeTo(target);
    else
        _iconPosition->SetValue(target);
}

void IconToolPanel::Announce(const std::string& tool)
{
    ::Announce(tool, _drawPriority);
}

bool IconToolPanel::MouseDown(IPoint& point)
{
    // A right press is left out here; with the tool on it reaches the next test and returns false,
    // which leaves it to the plain cursor's panel.
    if (_state == STATE_SHOWN && _toolOn && _rect.Contains(point) && !Core::GetInputSystem().IsRightButtonDown())
    {
        _toolOn = false;
        SendToTankScreen(Message("ActivateCursorMode"));
        return true;
    }
    if (_toolOn || Hidden(_state))
        return false;
    return _button && _button->MouseDown(point);
}

void IconToolPanel::MouseMove(const IPoint& point)
{
    if (_button)
        _button->MouseMove(point);
}

void IconToolPanel::MouseUp(const IPoint& point)
{
    if (_toolOn || Hidden(_state) || !_button)
        return;
    _button->MouseUp(point);
}

bool IconToolPanel::HitTest(const IPoint& point)
{
    if (_toolOn || Hidden(_state) || !_button)
        return false;
    return _button->HitTest(point);
}

int IconToolPanel::GetHoverState(const IPoint& point)
{
    return _button ? _button->GetHoverState(point) : 0;
}

// The landing net.

LandingNetPanel::LandingNetPanel(int drawPriority) : IconToolPanel(drawPriority, 0.25f) {}

LandingNetPanel::~LandingNetPanel() = default;

void LandingNetPanel::Load(const TiXmlElement* element)
{
    // The base Load passes the name to ReadButton for its error text, so it is needed beforehand;
    // it is set again afterwards in case the base puts another there.
    _name = "LandingNetPanel";
    IconToolPanel::Load(element);
    _name = "LandingNetPanel";
    _hint.reset();
}

void LandingNetPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if ((_button && _button->IsUpMessage(message)) || message.is("LandingNetPanelRestore"))
    {
        StartIcon();
        Announce("LandingNetPanel");
        _hint.reset();
        GameInfo* info = GameInfo::Current();
        PlayerInfo* player = info ? info->CurrentPlayerInfo() : nullptr;
        // A count of 0 or no record brings the hint, 1 or more does not. Without a current player
        // there is no hint either.
        if (player && player->getInt("LandingNetFirstCount", 0) < 1)
            _hint = Core::ResourceRegistry::Instance().GetTextPtr("LandingNetFirst");
    }
    else if (_toolOn && message.is("SetCursorMode") &&
             IsOneOf(message.getData(), {"SpongePanel", "CursorPanel", "MoveDecorationPanel", "FoodPanel"}))
    {
        _hint.reset();
        _toolOn = false;
        // The qualified call runs the base handler alone, so the reset does not come back into
        // this override.
        Panel::AcceptMessage(Message("Reset_STATE_APPEARANCE"));
    }
}

void LandingNetPanel::Update(float dt)
{
    Panel::Update(dt);
    if (_button)
        _button->Update(dt);
    _iconScale->Update(dt);
    _iconPosition->Update(dt);
    ScreenTooltips::ShowWhile(_button && _button->HitTest(Mouse()), "TankLandingNet", "TankLandingNetTooltip", 0.2f);
    // Runs after the position's own step, so on the frame that ends the flight the icon is already
    // set onto the mouse.
    FollowMouse();
}

void LandingNetPanel::Draw(IPoint&, float)
{
    if (_button)
        _button->Draw();
}

void LandingNetPanel::DrawToolCursor()
{
    Render::Texture* picture = _button ? _button->GetUpTexture() : nullptr;
    if (!_toolOn || _state != STATE_SHOWN || !picture || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint& at = _iconPosition->GetValue();
    // The outer matrix holds the place, the inner one the scale. The hint is drawn after the inner
    // one is popped, so it keeps its full size and its distance of 50 while the icon shrinks.
    device.PushMatrix();
    device.Translate(math::Vector3(at.x, at.y, 0.0f));
    device.PushMatrix();
    device.ScaleUniform(_iconScale->GetValue());
    DrawCentred(picture);
    device.PopMatrix();
    if (_hint)
        _hint->Draw(0.0f, -50.0f);
    device.PopMatrix();
}

// The decoration mover.

MoveDecorationPanel::MoveDecorationPanel(int drawPriority)
    : IconToolPanel(drawPriority, 0.1f), _iconAlpha(new SmoothChangable<float>(1.0f, 0.15f, 0.5f, 0.5f, false))
{
}

MoveDecorationPanel::~MoveDecorationPanel() = default;

void MoveDecorationPanel::Load(const TiXmlElement* element)
{
    _name = "MoveDecorationPanel";
    IconToolPanel::Load(element);
    _name = "MoveDecorationPanel";
}

void MoveDecorationPanel::Begin()
{
    StartIcon();
}

void MoveDecorationPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if ((_button && _button->IsUpMessage(message)) || message.is("MoveDecorationPanelRestore"))
    {
        // The click starts the icon through the next branch, then announces. When the announcement
        // comes back, that branch runs Begin once more and restarts the flight; it does not
        // announce, so no loop arises.
        AcceptMessage(Message("BeginMoveDecoration"));
        Announce("MoveDecorationPanel");
        SetTutorialShown("MoveItem");
    }
    else if (message.is("BeginMoveDecoration") || message.is("SetCursorMode", "MoveDecorationPanel"))
    {
        Begin();
    }
    else if (_toolOn && message.is("SetCursorMode") &&
             IsOneOf(message.getData(), {"SpongePanel", "CursorPanel", "LandingNetPanel", "FoodPanel"}))
    {
        GameWidgets::Post("Decoration", "RemoveDecorationPanel");
        _toolOn = false;
        Panel::AcceptMessage(Message("Reset_STATE_APPEARANCE"));
    }
    else if (message.is("MakeDecoartinoMoverTransparent"))
    {
        // StartIcon does not touch the alpha, so this value lasts until the opposite message, even
        // if the tool is put away and picked again.
        _iconAlpha->ChangeTo(0.3f);
    }
    else if (message.is("MakeDecoartinoMoverVisible"))
    {
        _iconAlpha->ChangeTo(1.0f);
    }
}

void MoveDecorationPanel::Update(float dt)
{
    ScreenTooltips::ShowWhile(_button && _button->HitTest(Mouse()), "TankMove", "TankMoveTooltip", 0.2f);
    Panel::Update(dt);
    if (_button)
        _button->Update(dt);
    _iconAlpha->Update(dt);
    _iconScale->Update(dt);
    _iconPosition->Update(dt);
    FollowMouse();
    // The script gets the mouse position and not the icon's, which may still be in flight.
    if (_toolOn)
        CallFishesFear(Mouse());
}

void MoveDecorationPanel::Draw(IPoint&, float)
{
    if (_button)
        _button->Draw();
}

void MoveDecorationPanel::DrawToolCursor()
{
    Render::Texture* picture = _button ? _button->GetUpTexture() : nullptr;
    // Every reason to draw nothing is tested before BeginAlpha, so the alpha and matrix calls
    // below stay paired.
    if (!_toolOn || _state != STATE_SHOWN || !picture || !Render::device)
        return;
    Render::BeginAlpha(_iconAlpha->GetValue());
    Render::device->PushMatrix();
    const FPoint& at = _iconPosition->GetValue();
    Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
    Render::device->ScaleUniform(_iconScale->GetValue());
    DrawCentred(picture);
    Render::device->PopMatrix();
    Render::EndAlpha();
}
