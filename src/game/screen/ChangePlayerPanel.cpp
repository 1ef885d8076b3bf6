/*
 * Lays out, draws and animates two texts and turns a mouse release over either of them into a
 * popup message. Load fixes the click-here text and its rectangle from the XML, while the
 * rectangle of the name and welcome line is worked out again in Draw, because the player's name
 * can change. Mouse handling relies on both rectangles, so the line reacts where the last Draw put
 * it. MouseMove starts the glow, Update runs it down and Draw shows it.
 */
#include "game/screen/ChangePlayerPanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/screen/ButtonPanels.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/ResourceRegistry.h"

#include <cmath>

namespace
{
// Also accepts a null element. The error is only logged: the null goes back to the caller, and
// Load carries on with the next element.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    if (!child)
        WriteError(std::string("ChangePlayerPanel: no \"") + name + "\" element");
    return child;
}
} // namespace

ChangePlayerPanel::ChangePlayerPanel(int drawPriority) : Panel(drawPriority) {}

ChangePlayerPanel::~ChangePlayerPanel() = default;

// Centres name and welcome text as one line and finds the x where they meet. With screen 1024,
// welcome 300 x 40, name 100 and y 200, the line starts at (1024 - 400) / 2 = 312 and the joint is
// (1024 - 300 + 100) / 2 = 412, leaving 100 for the name and 300 for the welcome text.
ChangePlayerPanel::Layout ChangePlayerPanel::ComputeLayout(int screenWidth, int welcomeWidth, int welcomeHeight,
                                                           int nameWidth, int welcomeY)
{
    Layout layout;
    layout.jointX = (screenWidth - welcomeWidth + nameWidth) / 2;
    layout.lineRect = IRect((screenWidth - (nameWidth + welcomeWidth)) / 2, welcomeY - welcomeHeight / 2,
                            nameWidth + welcomeWidth, welcomeHeight);
    return layout;
}

void ChangePlayerPanel::Load(const TiXmlElement* element)
{
    // Must come first, since the positions below are offsets added to _position.
    Panel::Load(element);
    _name = "ChangePlayerPanel";
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    _popupName = Xml::ElemStringAttr(Child(element, "popup"), "name");
    const TiXmlElement* clickHere = Child(element, "clickHere");
    _clickHereText = registry.GetText(Xml::ElemStringAttr(clickHere, "textId"));
    _clickHerePosition = IPoint(_position.x + Xml::ElemIntAttrOr(clickHere, "x", 0),
                                _position.y + Xml::ElemIntAttrOr(clickHere, "y", 0));
    const TiXmlElement* welcome = Child(element, "welcomeTo");
    _welcomeText = registry.GetText(Xml::ElemStringAttr(welcome, "textId"));
    _welcomePosition =
        IPoint(_position.x + Xml::ElemIntAttrOr(welcome, "x", 0), _position.y + Xml::ElemIntAttrOr(welcome, "y", 0));
    const TiXmlElement* name = Child(element, "nameText");
    _nameLabel.reset(new TextPrinter(Xml::ElemStringAttr(name, "textId"), std::string(),
                                     FPoint(float(_position.x) + Xml::ElemFloatAttrOr(name, "x", 0.0f),
                                            float(_position.y) + Xml::ElemFloatAttrOr(name, "y", 0.0f))));
    const IPoint size = _clickHereText.GetSize();
    // The rectangle is centred on the text's position, so a 200 wide text at x 500 reacts from x
    // 400.
    _clickRect = IRect(_clickHerePosition.x - size.x / 2, _clickHerePosition.y - size.y / 2, size.x, size.y);
    _glow = 0.0f;
    _hovering = false;
}

void ChangePlayerPanel::Draw(IPoint&, float)
{
    GameInfo* info = GameInfo::Current();
    const std::string playerName = info ? info->getName() : std::string();
    // The alignment is redone only when the name changes, and before GetWidth below, so that the
    // layout uses the new name's width.
    if (_nameLabel && _nameLabel->text != playerName)
    {
        _nameLabel->text = playerName;
        _nameLabel->UpdateAlignment();
    }
    const int screenWidth = Render::device ? Render::device->GetScreenWidth() : 1024;
    const IPoint welcome = _welcomeText.GetSize();
    const int nameWidth = _nameLabel ? _nameLabel->GetWidth() : 0;
    const Layout layout = ComputeLayout(screenWidth, welcome.x, welcome.y, nameWidth, _welcomePosition.y);
    if (_nameLabel)
        _nameLabel->position.x = float(layout.jointX);
    _welcomePosition.x = layout.jointX;
    // Stored before the device check, so the mouse area is kept up to date even when nothing can
    // be drawn.
    _lineRect = layout.lineRect;
    if (!Render::device)
        return;
    _clickHereText.Draw(float(_clickHerePosition.x), float(_clickHerePosition.y));
    if (_glow > 0.0f)
    {
        Render::device->SetBlendMode(2);
        // The sine turns the falling _glow into a swell: 1 gives opacity 0, 0.5 gives 1 and 0
        // gives 0 again, so a pulse starts and ends without a jump.
        Render::BeginAlpha(std::sin(float(M_PI) * _glow));
        _clickHereText.Draw(float(_clickHerePosition.x), float(_clickHerePosition.y));
        Render::EndAlpha();
        Render::device->SetBlendMode(0);
    }
    if (_nameLabel)
        _nameLabel->Draw();
    _welcomeText.Draw(float(_welcomePosition.x), float(_welcomePosition.y));
}

bool ChangePlayerPanel::MouseDown(IPoint&)
{
    return false;
}

void ChangePlayerPanel::MouseMove(const IPoint& point)
{
    // Leaving the texts only clears the flag, and a running pulse fades out by itself. Coming back
    // during that fade starts nothing until a move arrives after the glow has reached 0.
    if (!OnTexts(point))
        _hovering = false;
    else if (!_hovering && _glow <= 0.0f)
    {
        _hovering = true;
        _glow = 1.0f;
    }
}

void ChangePlayerPanel::Update(float dt)
{
    Panel::Update(dt);
    if (_glow > 0.0f)
    {
        // At 0.8 per second a pulse lasts 1 / 0.8 = 1.25 seconds, and it starts over at 1 while
        // the pointer stays on the texts.
        _glow -= 0.8f * dt;
        if (_glow <= 0.0f && _hovering)
            _glow = 1.0f;
    }
    _glow = math::Clamp(0.0f, 1.0f, _glow);
}

// The release alone counts, because MouseDown keeps no record of a press.
void ChangePlayerPanel::MouseUp(const IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS || !OnTexts(point))
        return;
    Core::GetMessageManager().putMessage(PopupInitMessage("ChangePlayerPopupLayer", _popupName));
    _hovering = false;
}

bool ChangePlayerPanel::HitTest(const IPoint&)
{
    return false;
}

// Ignores its argument and asks the input system for the current mouse position.
int ChangePlayerPanel::GetHoverState(const IPoint&)
{
    return OnTexts(Core::GetInputSystem().GetMousePos()) ? 1 : 0;
}
