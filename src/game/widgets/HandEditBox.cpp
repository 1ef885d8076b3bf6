/*
 * Implements a text input and a value slider. The input takes key codes through AcceptMessage, and
 * TypeKey filters each one before it joins the label's text. Two flags shared by all boxes, set in
 * Draw and rolled over in EndFrame, tell the rest of the program that keys are being typed. The
 * slider keeps its value in the progress bar and derives the thumb's place from it. Its pointer
 * handling uses the offset of the last Draw, so it must be drawn before it is pressed.
 */
#include "game/widgets/HandEditBox.h"

#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/StringUtils.h"
#include "Core/Utf8.h"
#include "Core/Xml.h"
#include "game/widgets/Button.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"

#include <cmath>
#include <cstdlib>

namespace
{
bool IsPathCharacter(int code)
{
    switch (code)
    {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return code < 32 || code == 127;
    }
}

// The range 0xD800 to 0xDFFF is left out because surrogates are not characters on their own.
bool IsValidCodePoint(int code)
{
    return code >= 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// Data without a leading number gives 0, which TypeKey then refuses as a control code. Large
// values are clamped so that the cast to int cannot overflow.
int ParseKey(const std::string& data)
{
    char* end = nullptr;
    const long value = std::strtol(data.c_str(), &end, 10);
    if (end == data.c_str())
    {
        return 0;
    }
    return value > 0x7fffffffL ? 0x7fffffff : (value < -0x7fffffffL ? -0x7fffffff : static_cast<int>(value));
}
} // namespace

// "a/b:c" becomes "abc" and "../x" becomes "..x", while ".." becomes empty.
std::string SanitizeTypedName(const std::string& text)
{
    std::string result;
    uint32_t position = 0;
    while (position < text.size())
    {
        const int32_t code = Utf8::Next(text, position);
        // A negative code ends the loop, and what was read before it is kept.
        if (code < 0)
        {
            break;
        }
        if (!IsPathCharacter(code) && IsValidCodePoint(code))
        {
            result += Utf8::Encode(code);
        }
    }
    if (result.find_first_not_of('.') == std::string::npos)
    {
        return std::string();
    }
    return result;
}

HandEditBox::HandEditBox(const TiXmlElement* element)
{
    _name = Xml::ElemStringAttr(element, "name");
    const std::string textId = Xml::ElemStringAttr(element, "textId");
    const FPoint position(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
    _label = TextPrinter(textId, Xml::ElemStringAttrOr(element, "defaultText", ""), position);
    _caret = TextPrinter(textId, "|", position);
    _caret.style.align = 0;
    _caret.UpdateAlignment();
    _limit = Xml::ElemIntAttr(element, "limit");
    _limitWidth = Xml::ElemIntAttrOr(element, "limitWidth", 200);
}

void HandEditBox::SetText(const std::string& text)
{
    _label.text = text;
    _label.UpdateAlignment();
}

namespace
{
// g_focusedDrawn collects during the current frame and g_typing holds the result of the previous
// one, so the answer to TakesKey does not depend on whether the box has been drawn yet in this
// frame.
bool g_focusedDrawn = false;
bool g_typing = false;
} // namespace

bool HandEditBox::TakesKey(int virtualKey)
{
    // Virtual key codes of letters and digits equal their upper-case ASCII codes.
    const bool typed =
        (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z') || virtualKey == ' ';
    return g_typing && typed;
}

bool HandEditBox::IsTyping()
{
    return g_typing || g_focusedDrawn;
}

void HandEditBox::EndFrame()
{
    // The copy must come before the reset. A box that is no longer drawn or focused thus gives the
    // keys back at the end of the next frame without having to report it.
    g_typing = g_focusedDrawn;
    g_focusedDrawn = false;
}

void HandEditBox::Draw()
{
    if (_focused)
        g_focusedDrawn = true;
    _label.Draw();
    _caret.position = FPoint(GameWidgets::RoundPoint(_label.GetEndPosition()));
    _caret.UpdateAlignment();
    if (_focused)
    {
        // The caret pulses from 0 to full and back: alpha is 0 at time 0, peaks near 0.39 and is 0
        // again near 0.79.
        const int alpha = static_cast<int>(std::fabs(std::sin(4.0f * _caretTime)) * 255.0f);
        Render::BeginColor(Color(255, 255, 255, static_cast<uint8_t>(alpha)));
        _caret.Draw();
        Render::EndColor();
    }
    else
    {
        _caret.Draw();
    }
}

bool HandEditBox::HitTest(const IPoint& point) const
{
    // The label's x is the middle of the text and its y the top: at x = 200 a width of 100 covers
    // 150 to 250.
    const FPoint p = _label.position;
    const int w = _label.GetWidth();
    const int h = _label.GetFontHeight();
    return p.x - w / 2 <= point.x && point.x <= p.x + w / 2 && p.y <= point.y && point.y <= p.y + h;
}

void HandEditBox::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
    {
        // Key presses carry no box name, so focus alone decides which box takes them; the other
        // messages must be published under this box's name.
        if (_focused)
        {
            TypeKey(ParseKey(message.getData()));
        }
        return;
    }
    if (message.getPublisher() != _name)
    {
        return;
    }
    if (message.getData() == "SetPos")
    {
        _label.position = message.getVariables().getFPoint("pos");
    }
    else if (message.getData() == "SetText")
    {
        SetText(message.getVariables().getString("text"));
    }
    else if (message.getData() == "ClearText")
    {
        SetText(std::string());
    }
}

void HandEditBox::TypeKey(int code)
{
    _caretTime = 0.0f;
    if (code < 0)
    {
        return;
    }
    const int n = Utf8::Length(_label.text);
    // Backspace is handled before the limit check, so a full box can still be shortened. It
    // removes a whole code point, not a byte.
    if (code == 8)
    {
        if (n > 0)
        {
            SetText(Utf8::Erase(_label.text, static_cast<uint32_t>(n - 1), 1));
        }
        return;
    }
    if (n >= _limit)
    {
        return;
    }
    // A text cannot begin with a space; later ones are accepted.
    if (_label.text.empty() && ((code >= 9 && code <= 13) || code == 32))
    {
        return;
    }
    if (!IsValidCodePoint(code) || IsPathCharacter(code))
    {
        return;
    }
    // The new character is tried on a copy, so a refusal leaves the label as it was.
    TextPrinter candidate = _label;
    candidate.text += Utf8::Encode(code);
    const int width = candidate.GetWidth();
    // A character that adds no width is refused, as it would be in the text without taking up
    // room.
    if (width == _label.GetWidth())
    {
        return;
    }
    // The limit itself is excluded: with 200, a width of 199 fits and 200 does not. Zero or less
    // turns the check off.
    if (_limitWidth > 0 && width >= _limitWidth)
    {
        return;
    }
    SetText(candidate.text);
}

HandSlider::HandSlider(const TiXmlElement* element, float value)
{
    // The name is the element's tag, not an attribute; the thumb's name adds "Button" to it.
    _name = element ? element->Value() : "";
    _bar.reset(new ProgressBarEx(element ? element->FirstChildElement("progressBar") : nullptr, value, false, 0.2f,
                                 0.8f, 0.3f));
    const TiXmlElement* slider = element ? element->FirstChildElement("slider") : nullptr;
    _thumb.reset(
        new UsualButton(_name + "Button", IPoint(0, 0), 3.0f, Xml::ElemStringAttr(slider, "textureBase"), false, -1));
    _thumbOffset = FPoint(Xml::ElemFloatAttrOr(slider, "x", 0.0f), Xml::ElemFloatAttrOr(slider, "y", 0.0f));
    _thumbPoint = FPoint(TrackStart() + _bar->GetTrackLength() * _bar->GetValue(), _bar->GetPosition().y);
}

float HandSlider::TrackStart() const
{
    // Relative to the slider's draw offset, which callers add when they compare with the pointer.
    return _bar->GetPosition().x + _bar->GetProgressStart().x;
}

void HandSlider::Draw(float x, float y)
{
    _drawnAt = FPoint(x, y);
    float glow = 0.0f;
    _bar->Draw(FPoint(x, y), Color(255, 255, 255, 255), glow);
    _thumb->SetShift(FPoint(_thumbOffset.x + x + _thumbPoint.x, _thumbOffset.y + y + _thumbPoint.y));
    _thumb->Draw();
}

void HandSlider::Update(float dt)
{
    // The pointer is polled here, so a drag goes on with each update while the thumb is pressed,
    // even if no MouseMove arrives.
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    _thumb->Update(dt);
    const float s = TrackStart() + _drawnAt.x;
    const float length = _bar->GetTrackLength();
    if (_thumb->IsPressed() && length > 0.0f)
    {
        // With the track starting at 110 and 200 long, a pointer at 160 gives 0.25. The length
        // check above prevents a division by zero.
        _bar->SetValue((mouse.x - s) / length, true);
    }
    const float value = _bar->GetTargetValue();
    const float start = TrackStart();
    // The thumb is held to the ends of the track even if the target value lies outside 0 to 1.
    _thumbPoint.x = value <= 0.0f ? start : (value >= 1.0f ? start + length : start + length * value);
}

bool HandSlider::MouseDown(const IPoint& point)
{
    // The thumb is asked first, so grabbing it starts a drag instead of setting the value from the
    // pressed point.
    if (_thumb->MouseDown(point))
    {
        return true;
    }
    const float value = _bar->GetValueAt(point, _drawnAt.x, _drawnAt.y);
    // A negative value means that the press missed the bar, so it is left for others.
    if (value < 0.0f)
    {
        return false;
    }
    _bar->SetValue(value, true);
    return true;
}

void HandSlider::MouseMove(const IPoint& point)
{
    _thumb->MouseMove(point);
}

void HandSlider::MouseUp(const IPoint& point)
{
    _thumb->MouseUp(point);
}

float HandSlider::GetValue() const
{
    return _bar->GetTargetValue();
}

void HandSlider::SetValue(float value)
{
    _bar->SetValue(value, true);
}

FPoint HandSlider::GetPosition() const
{
    return _bar->GetPosition();
}

void HandSlider::SetPosition(float x, float y)
{
    _bar->SetPosition(x, y);
    // Only y is set here; the next Update works out x from the bar's new position.
    _thumbPoint.y = y;
}

int HandSlider::GetHoverState(const IPoint& point)
{
    const int bar = _bar->HitTest(point, _drawnAt.x, _drawnAt.y) ? 1 : 0;
    // The thumb's state wins where it is higher than the bar's 1.
    return std::max(bar, _thumb->GetHoverState(point));
}
