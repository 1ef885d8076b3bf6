/*
 * Runs the feeding tool: a button that hands the player a food jar, and the jar that follows the
 * mouse and pours. _foodMode decides which of the two gets the input, and it changes through
 * button messages, a click on the panel or another tool's "SetCursorMode". Clicks only set
 * _pourPhase or _queuedShakes; Update advances the phase, sends the "AddFood" messages at its
 * middle and derives _tilt from it. Draw shows the button, while DrawToolCursor shows the jar from
 * the tilt and position that Update left.
 */
#include "game/screen/FoodPanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/screen/ButtonPanels.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <cmath>

namespace
{
FPoint MouseFPoint()
{
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    return FPoint(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
}

// A missing element yields the origin, so "jarShift" may be left out of the panel's data.
FPoint PointOf(const TiXmlElement* element)
{
    return element ? FPoint(Xml::ElemFloatAttr(element, "x"), Xml::ElemFloatAttr(element, "y")) : FPoint(0.0f, 0.0f);
}
} // namespace

FoodPanel::FoodPanel(int drawPriority)
    : Panel(drawPriority), _jarPosition(new SmoothChangable<FPoint>(FPoint(0.0f, 0.0f), 0.25f, 0.5f, 0.5f, true))
{
}

FoodPanel::~FoodPanel() = default;

void FoodPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "FoodPanel";
    if (!element)
        return;
    _pieceCount = Xml::ElemIntAttr(element, "nPieces");
    if (const TiXmlElement* piece = element->FirstChildElement("foodPiece"))
    {
        _pieceTextureId = Xml::ElemStringAttr(piece, "textureId");
        _satiety = Xml::ElemIntAttr(piece, "satietyGiven");
    }
    else
    {
        WriteError("FoodPanel: no \"foodPiece\" element");
    }
    if (const TiXmlElement* button = element->FirstChildElement("button"))
    {
        const IPoint at(_position.x + Xml::ElemIntAttr(button, "x"), _position.y + Xml::ElemIntAttr(button, "y"));
        _button.reset(new UsualButton(Xml::ElemStringAttr(button, "name"), at, 3.0f,
                                      Xml::ElemStringAttr(button, "textureIdBase"), false, -1));
    }
    else
    {
        WriteError("FoodPanel: no \"button\" element");
    }
    if (const TiXmlElement* jar = element->FirstChildElement("jar"))
        _jarTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(jar, "textureId"));
    _jarPivot = PointOf(element->FirstChildElement("jarShift"));
    // Starting from an empty path keeps a repeated Load from adding the keys a second time. The
    // path is the jar's offset as it tilts, ending at (55, 0) for full tilt.
    _jarPath = SplinePath<FPoint>();
    _jarPath.addKey(FPoint(0.0f, 0.0f));
    _jarPath.addKey(FPoint(55.0f, 20.0f));
    _jarPath.addKey(FPoint(55.0f, 0.0f));
    _jarPath.CalculateGradient(false);
}

// Lets the jar start at the button and glide to the mouse; Update keeps moving the target until it
// arrives. Without a button the glide starts from the jar's last position.
void FoodPanel::SwitchOn()
{
    _foodMode = true;
    if (_button)
        _jarPosition->SetValue(_button->GetPosition());
    _jarPosition->ChangeTo(MouseFPoint());
    Message announce("SetCursorMode", "FoodPanel");
    announce.getVariables().setInt("drawPriority", _drawPriority);
    SendToTankScreen(announce);
    GameInfo* info = GameInfo::Current();
    if (info && info->IsStatisticsEnabled() && _button)
        CountButtonClick(_button->GetName());
}

// The button's release message and "FoodPanelRestore" both take up the jar. "SetCursorMode" ends
// food mode only for the four tools named here, so the "FoodPanel" announcement sent by SwitchOn
// does not cancel it.
void FoodPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if ((_button && _button->IsUpMessage(message)) || message.is("FoodPanelRestore"))
    {
        SwitchOn();
    }
    else if (_foodMode && message.is("SetCursorMode"))
    {
        const std::string& tool = message.getData();
        if (tool == "SpongePanel" || tool == "CursorPanel" || tool == "MoveDecorationPanel" ||
            tool == "LandingNetPanel")
        {
            _foodMode = false;
            Panel::AcceptMessage(Message("Reset_STATE_APPEARANCE"));
        }
    }
}

bool FoodPanel::MouseDown(IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    Core::InputSystemImpl& input = Core::GetInputSystem();
    // A click on the panel itself puts the jar back and is consumed. Pouring clicks return false
    // below, so they go on to other handlers.
    if (_state == STATE_SHOWN && _foodMode && _rect.Contains(point) && !input.IsRightButtonDown())
    {
        _foodMode = false;
        SendToTankScreen(Message("ActivateCursorMode"));
        return true;
    }
    // Outside food mode the button alone decides whether the press is taken.
    if (!_foodMode)
        return _button ? _button->MouseDown(point) : false;
    if (input.IsLeftButtonDown() && input.GetMousePos().y > 250)
    {
        GameWidgets::PlaySample("FoodIn");
        // The phase picks the response. From 1 on, the last pour is over and a new one starts at
        // 0. Past 0.55 the jar is on its way back, so the phase is mirrored, 0.7 becoming 0.3,
        // which swings it forward again without a full restart. Earlier than that the click is
        // queued for Update.
        if (_pourPhase >= 1.0f)
        {
            _pourPhase = 0.0f;
            _poured = false;
        }
        else if (_pourPhase > 0.55f)
        {
            _poured = false;
            _pourPhase = 1.0f - _pourPhase;
        }
        else
        {
            ++_queuedShakes;
        }
    }
    return false;
}

void FoodPanel::ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls)
{
    const IRect& box = GetRect();
    // Also guards the _button dereference below, which is reached only outside food mode.
    if (!_foodMode && !_button)
        return;
    controls.push_back(GameWidgets::Listed(
        {"food"},
        [this](const IPoint& point)
        {
            // The mode is read when the test runs, not when the control is listed. HitTest refuses
            // every point in food mode, so the panel's rectangle is tested directly. The lambda
            // holds this, so the panel must outlive the listed control.
            if (IsFoodMode())
                return GetAppearanceState() == Panel::STATE_SHOWN && GetRect().Contains(point);
            return HitTest(point);
        },
        _foodMode ? IPoint(box.x + box.width / 2, box.y + box.height / 2)
                  : GameWidgets::RoundPoint(_button->GetPosition()),
        FPoint(), takesPress));
}

void FoodPanel::MouseMove(const IPoint& point)
{
    if (_button)
        _button->MouseMove(point);
}

void FoodPanel::MouseUp(const IPoint& point)
{
    // In food mode the button gets no release, so letting go of the mouse after a pour cannot
    // press it.
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS || _foodMode)
        return;
    if (_button)
        _button->MouseUp(point);
}

bool FoodPanel::HitTest(const IPoint& point)
{
    if (_foodMode || _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    return _button && _button->HitTest(point);
}

int FoodPanel::GetHoverState(const IPoint& point)
{
    return _button ? _button->GetHoverState(point) : 0;
}

void FoodPanel::Update(float dt)
{
    ScreenTooltips::ShowWhile(_button && _button->HitTest(Core::GetInputSystem().GetMousePos()), "TankFood",
                              "TankFoodTooltip", 0.2f);
    Panel::Update(dt);
    if (_button)
        _button->Update(dt);
    _jarPosition->Update(dt);
    const FPoint mouse = MouseFPoint();
    // While the glide runs, its target is renewed each frame because the mouse may move;
    // afterwards the jar is pinned to the mouse.
    if (_jarPosition->IsChanging())
        _jarPosition->ChangeTo(mouse);
    else
        _jarPosition->SetValue(mouse);
    // A whole pour lasts about 0.75 s. The phase keeps growing past 1 until the next click, and
    // MouseDown reads that as idle.
    _pourPhase += dt * 1.33f;
    // However many clicks were queued, they give one further pour: the counter is cleared and the
    // phase mirrored once. Clearing _poured lets the next pass through the middle drop food again.
    if (_pourPhase > 0.55f && _queuedShakes != 0)
    {
        _poured = false;
        _queuedShakes = 0;
        _pourPhase = 1.0f - _pourPhase;
    }
    // _poured limits each pass to one portion. It is set outside food mode too, so a pour whose
    // middle comes after the jar was put away drops nothing later.
    if (_pourPhase > 0.5f && !_poured)
    {
        _poured = true;
        if (_foodMode && _pieceCount > 0)
        {
            const FPoint at(mouse.x + _pourOffset.x, mouse.y + _pourOffset.y);
            WriteMessage("FoodPanel: " + std::to_string(_pieceCount) + " food pieces at (" +
                         std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) + ")");
            for (int i = 0; i < _pieceCount; ++i)
            {
                Message food("AddFood");
                food.getVariables().setFPoint("appearancePoint", at);
                food.getVariables().setString("textureId", _pieceTextureId);
                food.getVariables().setInt("satietyGiven", _satiety);
                SendToTankScreen(food);
            }
        }
    }
    // Turns the eased phase into a there-and-back swing: zero tilt at both ends and _maximumTilt
    // where e is 0.5. The clamp holds the jar upright once the phase has passed 1.
    const float e = ease(math::Clamp(0.0f, 1.0f, _pourPhase), 0.5f, 0.5f);
    _tilt = _maximumTilt * math::Clamp(0.0f, 1.0f, 1.0f - std::fabs(2.0f * e - 1.0f));
}

void FoodPanel::Draw(IPoint&, float)
{
    if (_button)
        _button->Draw();
}

void FoodPanel::DrawToolCursor()
{
    if (!_foodMode || _state != STATE_SHOWN || !_jarTexture || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect size = _jarTexture->GetBitmapRect();
    const FPoint s = _jarPath.getGlobalFrame(math::Clamp(0.0f, 1.0f, _tilt / _maximumTilt));
    const FPoint& at = _jarPosition->GetValue();
    device.PushMatrix();
    // Turns the jar about _jarPivot, a point measured from the texture's top left corner, by
    // moving there, rotating and moving back. With no tilt the pivot cancels out and the jar is
    // centred on its position: a 100 by 80 jar at (400, 300) starts at (350, 260).
    device.Translate(math::Vector3(at.x - size.width / 2.0f + _jarPivot.x + s.x,
                                   at.y - size.height / 2.0f + _jarPivot.y + s.y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _tilt);
    device.Translate(math::Vector3(-_jarPivot.x, -_jarPivot.y, 0.0f));
    _jarTexture->DrawIPoint(IPoint(0, 0));
    device.PopMatrix();
}
