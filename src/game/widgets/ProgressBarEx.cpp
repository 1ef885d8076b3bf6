/*
 * Draws a bar whose filled part eases from one value to the next, with a looped sound that swells
 * and fades with the movement; a small widget that draws a single texture stands beside it.
 * SetValue sets the start and target of an ease, Update moves the shown value along it and drives
 * the sound, and Draw stretches the middle of the fill by that value. The pointer tests rebuild
 * the places where Draw puts the bottom and top textures, so they need the same point from the
 * caller.
 */
#include "game/widgets/ProgressBarEx.h"

#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "audio/AudioManager.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <algorithm>

#include <cmath>

ExTexture::ExTexture(const std::string& widgetName, const TiXmlElement* element) : GUI::Widget(widgetName, element)
{
    _texture = GameWidgets::GetTexture(Xml::ElemStringAttr(element, "id"));
}

void ExTexture::Draw()
{
    if (_texture)
    {
        _texture->DrawIPoint(position);
    }
}

ProgressBarEx::ProgressBarEx(const TiXmlElement* element, float value, bool smooth, float easeA, float easeB,
                             float duration)
    : _smooth(smooth), _easeA(easeA), _easeB(easeB), _duration(duration)
{
    _target = _shown = _start = math::Clamp(0.0f, 1.0f, value);
    _soundName = Xml::ElemStringAttrOr(element, "soundName", "");
    _position = FPoint(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
    if (const TiXmlElement* bottom = element ? element->FirstChildElement("bottom") : nullptr)
    {
        _bottom = GameWidgets::GetTexture(Xml::ElemStringAttr(bottom, "textureId"));
        _bottomOffset = FPoint(Xml::ElemFloatAttrOr(bottom, "x", 0.0f), Xml::ElemFloatAttrOr(bottom, "y", 0.0f));
    }
    if (const TiXmlElement* top = element ? element->FirstChildElement("top") : nullptr)
    {
        _top = GameWidgets::GetTexture(Xml::ElemStringAttr(top, "textureId"));
        _topOffset = FPoint(Xml::ElemFloatAttrOr(top, "x", 0.0f), Xml::ElemFloatAttrOr(top, "y", 0.0f));
    }
    if (const TiXmlElement* progress = element ? element->FirstChildElement("progress") : nullptr)
    {
        _progress = GameWidgets::GetTexture(Xml::ElemStringAttr(progress, "textureId"));
        _progressOffset =
            math::Vector3(Xml::ElemFloatAttrOr(progress, "x", 0.0f), Xml::ElemFloatAttrOr(progress, "y", 0.0f), 0.0f);
        _w1 = Xml::ElemFloatAttr(progress, "w1");
        _w2 = Xml::ElemFloatAttr(progress, "w2");
        _w3 = Xml::ElemFloatAttr(progress, "w3");
    }
    _progressHeight = static_cast<float>(_progress ? _progress->GetImageRect().height : 0);
    const float width = static_cast<float>(GameWidgets::TextureWidth(_progress));
    if (width > 0.0f)
    {
        // Texture fractions of the three parts: for an image 100 wide with _w1 = 10 and _w2 = 80
        // they are 0 to 0.1, 0.1 to 0.9 and 0.9 to 1.
        _leftUv = FRect(0.0f, _w1 / width, 0.0f, 1.0f);
        _middleUv = FRect(_w1 / width, (_w1 + _w2) / width, 0.0f, 1.0f);
        _rightUv = FRect((_w1 + _w2) / width, 1.0f, 0.0f, 1.0f);
        FRect ignored;
        _progress->ScaleRects(ignored, _leftUv);
        _progress->ScaleRects(ignored, _middleUv);
        _progress->ScaleRects(ignored, _rightUv);
    }
    // Comes last because the left rectangle is built from _w1 and _progressHeight, both set above.
    SetPosition(_position.x, _position.y);
}

ProgressBarEx::~ProgressBarEx()
{
    if (_channel >= 0)
    {
        MM::AudioManager::Instance().StopSample(_channel);
    }
}

void ProgressBarEx::SetPosition(float x, float y)
{
    _position = FPoint(x, y);
    _leftRect = FRect(x, x + _w1, y, y + _progressHeight);
}

FPoint ProgressBarEx::GetProgressStart() const
{
    // Relative to the bar, as its y: the slider adds the bar's position itself.
    return FPoint(_w1 + _progressOffset.x, _progressOffset.y);
}

float ProgressBarEx::GetValue() const
{
    return math::Clamp(0.0f, 1.0f, _shown);
}

void ProgressBarEx::SetValue(float value, bool immediately)
{
    const float x = math::Clamp(0.0f, 1.0f, value);
    // Compares with the target, not the shown value, so a caller may repeat a value every frame
    // without restarting the ease.
    if (std::fabs(_target - x) <= 0.001f)
    {
        return;
    }
    if (!_smooth || immediately)
    {
        // All three become equal, so an ease still on the clock blends between equal values and
        // the bar stays at x.
        _target = _shown = _start = x;
        return;
    }
    _elapsed = 0.0f;
    // A change in mid-course starts from what is on the screen: a bar running from 0 to 1 that
    // shows 0.4 and is sent to 0.2 goes from 0.4 to 0.2 without a jump.
    _start = _shown;
    _target = x;
}

bool ProgressBarEx::Update(float dt, bool withSound)
{
    // The end is judged by the clock alone. The update that reaches it still returns true; the
    // next one stops the sound and returns false.
    if (_duration <= _elapsed)
    {
        if (_channel >= 0)
        {
            _volume = 0.0f;
            MM::AudioManager::Instance().StopSample(_channel);
            _channel = -1;
        }
        return false;
    }
    _elapsed += dt;
    if (_smooth)
    {
        const float t = _duration > 0.0f ? math::Clamp(0.0f, 1.0f, _elapsed / _duration) : 1.0f;
        _shown = math::Lerp(_start, _target, ease(t, _easeA, _easeB));
    }
    if (_soundName.empty() || !withSound)
    {
        return true;
    }
    MM::AudioManager& audio = MM::AudioManager::Instance();
    // The volume may not exceed twice the seconds left, which fades the sound over the last half
    // second: 0.2 s left allows 0.4. The rise below is also 2 per second.
    const float ceiling = std::min(1.0f, 2.0f * std::fabs(_elapsed - _duration));
    if (_channel < 0 || !audio.IsPlaying(_channel))
    {
        _channel = audio.PlaySample(_soundName, true, 1.0f, 1.0f, false);
    }
    _volume = std::min(_volume + 2.0f * dt, ceiling);
    audio.SetSampleVolume(_channel, _volume);
    return true;
}

void ProgressBarEx::Draw(const FPoint& at, const Color& color, float& glow)
{
    if (_bottom)
    {
        _bottom->DrawFPoint(at + _position + _bottomOffset);
    }
    if (_progress && Render::device)
    {
        Render::BeginColor(color);
        Render::device->PushMatrix();
        // _leftRect already holds the bar's position, so only the offset and the caller's point
        // are added here; the bottom and top add _position themselves.
        Render::device->Translate(math::Vector3(_progressOffset.x + at.x, _progressOffset.y + at.y, 0.0f));
        // Through the texture: a frame of a sheet binds its atlas (the frame has no device texture of its own).
        _progress->Bind(0, 0);
        Render::DrawRect(_leftRect, _leftUv);
        // The middle is stretched, not cut: its part of the texture stays whole while the width
        // follows the value. _w2 = 200 at 0.25 gives 50, and the right part moves up against it.
        const FRect middle(_leftRect.xEnd, _leftRect.xEnd + _w2 * _shown, _leftRect.yStart, _leftRect.yEnd);
        Render::DrawRect(middle, _middleUv);
        const FRect right(middle.xEnd, middle.xEnd + _w3, _leftRect.yStart, _leftRect.yEnd);
        Render::DrawRect(right, _rightUv);
        Render::device->PopMatrix();
        Render::EndColor();
        if (glow > 0.0f && glow < 1.0f)
        {
            const FPoint p = at + _position + _bottomOffset;
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
            Render::DrawTextureCells(_progress, 60, 5, 3.0f, glow, 110, 0xffffffffu, false);
            Render::device->PopMatrix();
        }
    }
    if (_top)
    {
        _top->DrawFPoint(at + _position + _topOffset);
    }
}

bool ProgressBarEx::IsOverBar(const IPoint& pointer, float x, float y, IPoint* bottomLocal) const
{
    // x and y are the point given to Draw. The local point is handed out even when the test below
    // misses.
    const IPoint b = GameWidgets::RoundPoint(FPoint(x, y) + _position + _bottomOffset);
    const IPoint local(pointer.x - b.x, pointer.y - b.y);
    if (bottomLocal)
    {
        *bottomLocal = local;
    }
    if (GameWidgets::IsOpaqueAt(_bottom, local))
    {
        return true;
    }
    if (_top)
    {
        const IPoint t = GameWidgets::RoundPoint(FPoint(x, y) + _position + _topOffset);
        return GameWidgets::IsOpaqueAt(_top, IPoint(pointer.x - t.x, pointer.y - t.y));
    }
    return false;
}

bool ProgressBarEx::HitTest(const IPoint& pointer, float x, float y) const
{
    return IsOverBar(pointer, x, y, nullptr);
}

float ProgressBarEx::GetValueAt(const IPoint& pointer, float x, float y) const
{
    IPoint local;
    if (!IsOverBar(pointer, x, y, &local))
    {
        return -1.0f;
    }
    const int width = _bottom ? _bottom->GetImageRect().width : 0;
    // A fraction of the bottom's full width, not of the track: 50 px into a bottom 200 px wide
    // gives 0.25. A hit on a top that sticks out sideways can fall outside 0 to 1.
    return width > 0 ? static_cast<float>(local.x) / static_cast<float>(width) : -1.0f;
}
