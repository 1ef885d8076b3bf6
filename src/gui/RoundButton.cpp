/*
 * Runs a round button whose look is driven by a few numbers that change over time. The mouse
 * methods set hovered and pressed, Update turns these into press offset, press alpha and glow, and
 * Draw only reads the results. Messages tell the rest of the program of the press and the release,
 * and incoming messages switch the button on or off and set the fill level. Draw keeps world
 * matrix pushes and pops paired, so that each layer starts from a known matrix.
 */
#include "gui/RoundButton.h"

#include "Core/Cursor.h"
#include "Core/InputSystemImpl.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/Vector3.h"
#include "gui/EffectBase.h"
#include "gui/EffectHolder.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Services.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace GUI
{
namespace
{
bool IsTrueText(const std::string& value)
{
    return value == "true" || value == "1";
}

void PushTranslate(float x, float y)
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

void Pop()
{
    // The mode is set again because drawing since the push may have changed it, and the pop must
    // act on the world matrix.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}
} // namespace

void RoundButton::Quad::Set(Render::Texture* t)
{
    texture = t;
    // A null texture leaves the sizes as they were; Draw tests the texture itself.
    if (!t)
        return;
    const IRect bitmap = t->GetBitmapRect();
    const IRect image = t->GetImageRect();
    width = float(bitmap.width);
    height = float(bitmap.height);
    xStart = 0;
    yStart = 0;
    // The picture may fill only part of its image: 100 pixels in an image 128 wide give an end
    // coordinate of 0.78125. An image without width gives 0 instead of a division by zero.
    xEnd = image.width > 0 ? width / float(image.width) : 0.0f;
    yEnd = image.height > 0 ? height / float(image.height) : 0.0f;
}

void RoundButton::Quad::Draw(float x, float y, float heightFactor) const
{
    if (!texture || !Render::device)
        return;
    texture->Bind(0, 0);
    PushTranslate(x, y);
    // The factor shortens the rectangle and the texture range alike, so the picture is cut off and
    // not squashed: 0.5 on a height of 100 draws 50 pixels with the first half of the picture.
    Render::DrawRect(IRect(0, 0, int(width), int(height * heightFactor)), xStart, xEnd, yStart, yEnd * heightFactor);
    Pop();
}

RoundButton::RoundButton(const std::string& widgetName, const TiXmlElement* element)
    : Widget(widgetName), _holder(new EffectHolder)
{
    updateFlag = true;
    // Platform::Random is 15-bit on purpose: the phase spreads over 0..3.14.
    _phase = float(Platform::Random()) / 32768.0f * 3.14f;
    if (!element)
        return;
    // The base was built without the element, so the position is read here. It must be set before
    // the ball, whose client rectangle and centre are computed from it.
    setPosition(ReadPoint(element->FirstChildElement("position")));
    setInitPosition();
    _textOffset = ReadPoint(element->FirstChildElement("textOffset"));
    _pressOffset = ReadPoint(element->FirstChildElement("pressOffset"));
    if (Xml::ElemHasAttr(element, "visible"))
        visible = IsTrueText(Xml::ElemStringAttr(element, "visible"));
    if (Xml::ElemHasAttr(element, "active"))
        _isActive = IsTrueText(Xml::ElemStringAttr(element, "active"));
    if (const TiXmlElement* ball = element->FirstChildElement("ball"))
    {
        if (Render::Texture* core = GetWidgetTexture(Xml::ElemStringAttr(ball, "core")))
        {
            _core.Set(core);
            const IRect bitmap = core->GetBitmapRect();
            setClientRect(IRect(position, bitmap.width, bitmap.height));
            _radius = bitmap.width / 2;
            _center = position + IPoint(_radius, _radius);
        }
        _fill.Set(GetWidgetTexture(Xml::ElemStringAttr(ball, "core2")));
        _text.Set(GetWidgetTexture(Xml::ElemStringAttr(ball, "text")));
        _shadowText.Set(GetWidgetTexture(Xml::ElemStringAttr(ball, "shadowText")));
        _angle = Xml::ElemFloatAttrOr(ball, "angle", 0.0f);
        // Angles up to 1 count as no rotation, and Draw then skips the rotate call.
        _isRotated = _angle > 1.0f;
        const std::string magic = Xml::ElemStringAttr(ball, "magic");
        if (!magic.empty())
        {
            _magic = _holder->AddEffect(magic);
            _magic->Reset();
        }
        const std::string activeMagic = Xml::ElemStringAttr(ball, "activeMagic");
        if (!activeMagic.empty())
        {
            _activeMagic = _holder->AddEffect(activeMagic);
            _activeMagic->Reset();
        }
    }
    for (const TiXmlElement* shadow = element->FirstChildElement("shadow"); shadow;
         shadow = shadow->NextSiblingElement("shadow"))
    {
        // Each element supplies one shadow; if it has both attributes, only "normal" is read.
        if (Xml::ElemHasAttr(shadow, "normal"))
            _shadowNormal.Set(GetWidgetTexture(Xml::ElemStringAttr(shadow, "normal")));
        else if (Xml::ElemHasAttr(shadow, "pressed"))
            _shadowPressed.Set(GetWidgetTexture(Xml::ElemStringAttr(shadow, "pressed")));
    }
    if (const TiXmlElement* board = element->FirstChildElement("board"))
    {
        _board.Set(GetWidgetTexture(Xml::ElemStringAttr(board, "tex")));
        _boardOffset = ReadPoint(board);
    }
}

RoundButton::~RoundButton()
{
    // The effects are finished while the holder still exists.
    _holder->FinishAll();
}

bool RoundButton::IsInside(const IPoint& point) const
{
    const int dx = point.x - _center.x;
    // This keeps the square root below from getting a negative number. With radius 50 and dx 30, h
    // is 40, so the point is inside up to 40 pixels above or below the centre.
    if (std::abs(dx) > _radius)
        return false;
    const float h = std::sqrt(float(_radius * _radius - dx * dx));
    return float(_center.y) - h <= float(point.y) && float(point.y) <= float(_center.y) + h;
}

bool RoundButton::MouseDown(const IPoint& point)
{
    if (Core::GetInputSystem().IsRightButtonDown() || isStatic)
        return false;
    Core::Cursor* cursor = GetPressCursor();
    // The click sound and the "down" message need hovered, which the last MouseMove set, and are
    // given once per press since pressed must still be false. This is why the block stands before
    // the base call.
    if (_isActive && hovered && !pressed)
    {
        PlayWidgetSample("RoundButtonClick");
        PutWidgetMessage(Message(name, "down"));
        if (cursor)
            cursor->SetNormal();
    }
    const bool isTaken = Widget::MouseDown(point);
    if (!_isActive && isTaken && cursor)
        cursor->SetNormal();
    return isTaken;
}

void RoundButton::MouseUp(const IPoint& point)
{
    // Only a release over the active button counts as a press. The flags are read before the base
    // method handles the release.
    if (hovered && _isActive && pressed)
    {
        PutWidgetMessage(Message(name, "press"));
        // Update now plays the press to its end and back, even if the click was too short to show
        // it.
        _isAnimating = true;
    }
    Widget::MouseUp(point);
}

void RoundButton::MouseMove(const IPoint& point)
{
    if (!isStatic && _isActive && IsInside(point))
    {
        if (!hovered && !pressed)
            PlayWidgetSample("RoundButtonOnMouse");
        hovered = true;
        if (Core::Cursor* cursor = GetPressCursor())
            cursor->SetActive();
    }
    else
        hovered = false;
}

void RoundButton::Update(float dt)
{
    // One unit of progress takes 0.2 seconds.
    const float s = 5.0f * dt;
    float t = 0;
    if (_isAnimating)
    {
        // While animating, progress runs from where it is up to 2 and t folds it at 1: 0.6 gives
        // 0.6 on the way in, and 1.4 gives 0.6 on the way out. In the other two branches progress
        // stays within 0 to 1 and follows the held button.
        _pressProgress += s;
        if (_pressProgress < 1.0f)
            t = _pressProgress;
        else if (_pressProgress < 2.0f)
            t = 2.0f - _pressProgress;
        else
        {
            _isAnimating = false;
            _pressProgress = 0;
            t = 0;
        }
    }
    else if (pressed && hovered)
        t = _pressProgress = std::min(1.0f, _pressProgress + s);
    else
        t = _pressProgress = std::max(0.0f, _pressProgress - s);
    const float e = ease(t, 0.3f, 0.3f);
    if (e <= 0)
    {
        _pressOffsetX = _pressOffsetY = 0;
        _pressAlpha = 0;
    }
    else if (e >= 1)
    {
        _pressOffsetX = float(_pressOffset.x);
        _pressOffsetY = float(_pressOffset.y);
        _pressAlpha = 255;
    }
    else
    {
        _pressOffsetX = e * float(_pressOffset.x);
        _pressOffsetY = e * float(_pressOffset.y);
        _pressAlpha = int(e * 255.0f);
    }
    _phase += 4.0f * dt;
    // The glow rises in 0.2 seconds and fades in 0.4.
    if (hovered)
        _glow = std::min(1.0f, _glow + 5.0f * dt);
    else
        _glow = std::max(0.0f, _glow - 2.5f * dt);
}

void RoundButton::Draw()
{
    if (!Render::device)
        return;
    const float px = float(position.x), py = float(position.y);
    const float ox = _pressOffsetX, oy = _pressOffsetY;
    const float r = float(_radius);
    const float pressAlpha = float(_pressAlpha) / 255.0f;
    const float tx = float(_textOffset.x) + px + ox, ty = float(_textOffset.y) + py + oy;
    auto pushBall = [&]() {
        PushTranslate(float(_center.x) + ox, float(_center.y) + oy);
        if (_isRotated)
            Render::device->Rotate(math::Vector3(0, 0, 1), _angle);
    };

    // The board is drawn without the press offset, so it stays still while ball and text move.
    _board.Draw(float(_boardOffset.x) + px, float(_boardOffset.y) + py);
    pushBall();
    _core.Draw(-r, -r);
    _fill.Draw(-r, -r, _fillFactor);
    // The active magic glows in with the hover; the plain magic shows as it is. The pointer is
    // only compared: the observer may have dropped the effect.
    _holder->DrawFadingOne(_activeMagic, _glow);
    Pop();

    Render::BeginAlpha(pressAlpha);
    _shadowText.Draw(tx, ty);
    Render::EndAlpha();
    // Moving to the centre of the text, scaling and moving back makes it pulse around its own
    // middle. The scale stays between 0.98 and 1.12.
    PushTranslate(_text.width * 0.5f + tx, _text.height * 0.5f + ty);
    Render::device->ScaleUniform(std::sin(_phase) * 0.02f + _glow * 0.1f + 1.0f);
    Render::device->Translate(math::Vector3(-(_text.width * 0.5f + tx), -(_text.height * 0.5f + ty), 0.0f));
    _text.Draw(tx, ty);
    if (_glow > 0)
    {
        Render::device->SetBlendMode(2);
        // The sine can take the sum below 0 or above 1: at glow 0.1 it may reach -0.23, so it is
        // clamped to a valid alpha.
        Render::BeginAlpha(std::min(1.0f, std::max(0.0f, std::sin(_phase) * 0.3f + _glow * 0.7f)));
        _text.Draw(tx, ty);
        Render::EndAlpha();
        Render::device->SetBlendMode(0);
    }
    Render::BeginAlpha(pressAlpha);
    _shadowText.Draw(tx, ty);
    Render::EndAlpha();
    Pop();

    pushBall();
    // The two shadows cross-fade: at press alpha 0.25 the normal one has 0.75 and the pressed one
    // 0.25.
    Render::BeginAlpha(1.0f - pressAlpha);
    _shadowNormal.Draw(-r, -r);
    Render::EndAlpha();
    Render::BeginAlpha(pressAlpha);
    _shadowPressed.Draw(-r, -r);
    Render::EndAlpha();
    Pop();
}

void RoundButton::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    if (command == "Active")
    {
        _isActive = message.getIntegerParam() > 0;
        // Replaying the mouse position lets a button that comes alive under a resting pointer
        // become hovered without waiting for a move.
        if (_isActive)
            MouseMove(Core::GetInputSystem().GetMousePos());
    }
    else if (command == "BlendFactor")
        _fillFactor = float(message.getIntegerParam()) / 255.0f;
}
} // namespace GUI
