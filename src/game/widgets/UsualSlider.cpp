/*
 * Turns pointer input into a value and the value into the position of a button thumb. The stored
 * value may leave 0..1 during a drag, while GetValue, which places the thumb, is clamped.
 * PlaceThumb remembers the owner's offset, so drawing, hit tests and later placements all use the
 * last one given. While the value is easing and the input lock is on, presses and drags are
 * ignored.
 */
#include "game/widgets/UsualSlider.h"

#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/Button.h"
#include "game/widgets/WidgetSupport.h"
#include "render/Texture.h"

#include <algorithm>

UsualSlider::UsualSlider(const TiXmlElement* element)
{
    _name = Xml::ElemStringAttr(element, "name");
    _track = GameWidgets::GetTexture(Xml::ElemStringAttr(element, "bottomTextureId"));
    _position = FPoint(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
    _leftShift = Xml::ElemFloatAttr(element, "leftShift");
    _rightShift = Xml::ElemFloatAttr(element, "rightShift");
    _value.reset(new SmoothChangable<float>(Xml::ElemFloatAttr(element, "value"),
                                            Xml::ElemFloatAttr(element, "easeDuration"),
                                            Xml::ElemFloatAttr(element, "easeA"), Xml::ElemFloatAttr(element, "easeB"),
                                            Xml::ElemBoolAttr(element, "assuredDuration")));
    // This is the thumb's place at value 0; PlaceThumb only adds a shift to it. The thumb and
    // _value must both exist before the first PlaceThumb below.
    const IPoint thumbAt(math::Round(_position.x + _leftShift), GameWidgets::TextureHeight(_track) / 2 +
                                                                    Xml::ElemIntAttr(element, "buttonShiftY") +
                                                                    static_cast<int>(_position.y));
    _thumb.reset(new UsualButton(_name + "Button", thumbAt, 3.0f, Xml::ElemStringAttr(element, "buttonTextureIdBase"),
                                 false, -1));
    PlaceThumb(_ownerOffset);
}

UsualSlider::~UsualSlider() = default;

float UsualSlider::GetTrackLength() const
{
    // A track 200 wide with shifts of 20 and 30 leaves 150, so value 0.5 puts the thumb 75 from
    // its start. Shifts wider than the track give a negative length, which is why the mouse
    // handlers check it before dividing.
    return GameWidgets::TextureWidth(_track) - _leftShift - _rightShift;
}

float UsualSlider::GetValue() const
{
    return math::Clamp(0.0f, 1.0f, _value->GetValue());
}

void UsualSlider::SetValue(float value)
{
    _value->SetValue(math::Clamp(0.0f, 1.0f, value));
    PlaceThumb(_ownerOffset);
}

void UsualSlider::ChangeTo(float value)
{
    _value->ChangeTo(math::Clamp(0.0f, 1.0f, value));
}

void UsualSlider::PlaceThumb(const FPoint& ownerOffset)
{
    _ownerOffset = ownerOffset;
    _thumb->SetShift(FPoint(GetValue() * GetTrackLength() + ownerOffset.x, ownerOffset.y));
}

bool UsualSlider::IsThumbPressed() const
{
    return _thumb->IsPressed();
}

bool UsualSlider::IsTrackOpaque(const IPoint& point) const
{
    const IPoint origin = GameWidgets::RoundPoint(_position + _ownerOffset);
    return GameWidgets::IsOpaqueAt(_track, IPoint(point.x - origin.x, point.y - origin.y));
}

void UsualSlider::Draw()
{
    if (_track)
        _track->DrawFPoint(_position + _ownerOffset);
    _thumb->Draw();
}

void UsualSlider::Update(float dt)
{
    _thumb->Update(dt);
    PlaceThumb(_ownerOffset);
    _value->Update(dt);
}

void UsualSlider::AcceptMessage(const Message& message)
{
    _thumb->AcceptMessage(message);
}

bool UsualSlider::MouseDown(const IPoint& point)
{
    if (IsLocked())
        return false;
    if (_thumb->MouseDown(point))
        return true;
    if (!IsTrackOpaque(point))
        return false;
    const float length = GetTrackLength();
    // With the track at 0, a left shift of 20 and a length of 150, a press at x = 95 gives 0.5.
    const float value = length > 0.0f ? (point.x - _position.x - _ownerOffset.x - _leftShift) / length : 0.0f;
    _value->SetValue(math::Clamp(0.0f, 1.0f, value));
    PlaceThumb(_ownerOffset);
    // The thumb has been moved under the pointer first, so this press can take hold of it and the
    // same gesture goes on as a drag.
    _thumb->MouseDown(point);
    return true;
}

void UsualSlider::MouseMove(const IPoint& point)
{
    _thumb->MouseMove(point);
    if (!IsLocked() && _thumb->IsPressed())
    {
        const float length = GetTrackLength();
        // The sum is not clamped, so the thumb waits for the pointer to come back: from 0.9, a
        // move of 45 on a length of 150 gives 1.2, and moving back 15 gives 1.1 with the thumb
        // still at the end.
        if (length > 0.0f)
            _value->SetValue(_value->GetValue() + (point.x - _lastPointer.x) / length);
        PlaceThumb(_ownerOffset);
    }
    // Kept on each move, pressed or not, so that a drag adds only the distance since the last
    // move.
    _lastPointer = point;
}

void UsualSlider::MouseUp(const IPoint& point)
{
    if (IsLocked())
        return;
    if (_thumb->IsPressed())
        _value->SetValue(GetValue());
    _thumb->MouseUp(point);
}

bool UsualSlider::IsMouseOver(const IPoint& point)
{
    return _thumb->HitTest(point) || IsTrackOpaque(point);
}

int UsualSlider::GetHoverState(const IPoint& point)
{
    return std::max(_thumb->GetHoverState(point), IsTrackOpaque(point) ? 1 : 0);
}
