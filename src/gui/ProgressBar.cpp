/*
 * Draws a horizontal bar whose filled length follows a value that Update moves toward a target. A
 * message sets the target, Update closes the gap, and Draw turns the current value into pixels of
 * the front texture.
 */
#include "gui/ProgressBar.h"

#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "gui/EngineWidgetKit.h"
#include "render/Texture.h"
#include "render/DrawFunctions.h"

namespace GUI
{
ProgressBar::ProgressBar(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    if (!element)
        return;
    if (const TiXmlElement* texture = element->FirstChildElement("texture"))
    {
        _back = GetWidgetTexture(Xml::ElemStringAttr(texture, "back"));
        _front = GetWidgetTexture(Xml::ElemStringAttr(texture, "front"));
    }
    if (const TiXmlElement* scale = element->FirstChildElement("scale"))
    {
        _from = ScanInt(Xml::ElemStringAttr(scale, "from").c_str());
        _to = ScanInt(Xml::ElemStringAttr(scale, "to").c_str());
        // Value and target start equal, so the bar opens at this position without moving.
        if (Xml::ElemHasAttr(scale, "position"))
            _value = _target = float(ScanInt(Xml::ElemStringAttr(scale, "position").c_str())) * 0.01f;
        if (Xml::ElemHasAttr(scale, "speed"))
            _speed = ScanFloat(Xml::ElemStringAttr(scale, "speed").c_str());
    }
}

void ProgressBar::Update(float dt)
{
    if (_speed == 0 || _value == _target)
        return;
    if (_value < _target)
        _value = std::min(_target, _value + _speed * dt);
    else
        _value = std::max(_target, _value - _speed * dt);
}

void ProgressBar::AcceptMessage(const Message& message)
{
    if (message.getPublisher() != "SetProgress")
        return;
    // A message during a move ends that move at once: with the value at 0.3 on its way to 0.5, a
    // message of 80 continues from 0.5 to 0.8.
    _value = _target;
    _target = float(ScanInt(message.getData().c_str())) * 0.01f;
    if (_target > 1)
        _target = 1;
    if (_speed == 0)
        _value = _target;
}

void ProgressBar::Draw()
{
    if (_back)
        _back->DrawIPoint(position);
    if (!_front)
        return;
    const float w = float(_front->GetBitmapRect().width);
    if (w <= 0)
        return;
    const float v = math::Clamp(0.0f, 1.0f, _value);
    const float filled = float(_to - _from) * v;
    // With from 10, to 90, width 100 and value 0.5, filled is 40: the left part shows 50 of 100
    // pixels, and the offset of -40 brings the cap from 90 back to 50.
    Render::DrawTexturePart(_front, float(position.x), float(position.y), (filled + float(_from)) / w, 2.0f);
    const int offset = int(filled + float(_from - _to));
    Render::DrawTexturePartFromRight(_front, float(position.x + offset), float(position.y), (w - float(_to)) / w,
                                     2.0f);
}
} // namespace GUI
