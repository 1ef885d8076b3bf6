/*
 * Shows the game speed for a short time after a Control + wheel step, then fades it out.
 * MouseWheel changes the speed and calls Show, which builds the text once and enters state 1.
 * Update moves the state on by a timer, and Draw reads both to choose full or fading text.
 */
#include "gui/TimeFactorWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/TimeFactor.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "render/DrawFunctions.h"

namespace GUI
{
TimeFactorWidget::TimeFactorWidget(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName)
{
    if (!element)
        return;
    _position = ReadPoint(element->FirstChildElement("position"));
    if (const TiXmlElement* format = element->FirstChildElement("textFormat"))
        _textFormat = Xml::ElemStringAttr(format, "value");
}

TimeFactorWidget::~TimeFactorWidget() = default;

void TimeFactorWidget::MouseWheel(int step)
{
    if (!Core::GetInputSystem().IsControlDown() || step == 0)
        return;
    if (step < 0)
        Core::TimeFactor::Slower();
    else
        Core::TimeFactor::Faster();
    Show();
}

void TimeFactorWidget::Show()
{
    _timer = 0;
    _state = 1;
    _text = TText("Speed: " + Core::TimeFactor::ToString() + " x", _textFormat, nullptr);
}

void TimeFactorWidget::Update(float dt)
{
    if (_state == 0)
        return;
    const float factor = Core::TimeFactor::Get();
    // Takes the game speed back out of dt: at factor 3 a dt of 0.03 adds 0.01. A factor of 0
    // cannot be divided by, so dt is then added as it is.
    _timer += factor > 0 ? dt / factor : dt;
    if (_state == 1 && _timer > _showTime)
    {
        _state = 2;
        _timer = 0;
    }
    else if (_state == 2 && _timer > _fadeTime)
    {
        _state = 0;
        _timer = 0;
    }
}

void TimeFactorWidget::Draw()
{
    if (_state == 1)
    {
        _text.Draw(float(_position.x), float(_position.y));
    }
    else if (_state == 2)
    {
        Render::BeginAlpha(1.0f - _timer / _fadeTime);
        _text.Draw(float(_position.x), float(_position.y));
        Render::EndAlpha();
    }
}
} // namespace GUI
