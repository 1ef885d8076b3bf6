/*
 * Runs a horizontal or vertical slider: a track, a filled part and a manipulator that is dragged
 * along it. The constructor reads textures, limits and samples from XML; after that the state is
 * mostly _value, a pixel offset that counts from _limitMin, with _range as the full travel. A
 * press either grabs the manipulator, after which moves drag it until release, or jumps the value
 * to the pressed point of the track. Both report the new position as a percentage through
 * PutPercent, and Draw places everything from the same _value.
 */
#include "gui/Slider.h"

#include "Core/Cursor.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Services.h"
#include "render/Texture.h"
#include "resources/FadingTexture.h"

#include <tinyxml.h>

#include <algorithm>

namespace GUI
{
namespace
{
// The texture drawn from the point over the share (fx, fy) of its nominal size. The coordinates
// are shares of the picture: the bind-and-draw scales them to a larger image itself.
void DrawPart(Render::Texture* texture, const IPoint& point, float fx, float fy)
{
    const IRect bitmap = texture->GetBitmapRect();
    // Screen size and texture coordinates shrink by the same share, so the picture is cut off, not
    // squeezed. A 200 x 20 texture at (10, 5) with fx 0.5 and fy 1 covers x 10 to 110 and y 5 to
    // 25, using the left half of the image.
    const FRect rect(float(point.x), float(point.x) + fx * float(bitmap.width), float(point.y),
                     float(point.y) + fy * float(bitmap.height));
    texture->BindAndDraw(rect, FRect(0.0f, fx, 0.0f, fy));
}
} // namespace

Slider::Slider(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    freeze = true;
    if (!element)
        return;
    const std::string vertical = Xml::ElemStringAttr(element, "vertical");
    _isVertical = vertical == "true" || vertical == "1";
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "manipulatorOffset")
            _manipulatorOffset = ReadPoint(child->FirstChildElement());
        else if (tag == "state")
        {
            _active = GetWidgetTexture(Xml::ElemStringAttr(child, "active"));
            _manipulatorActive = GetWidgetTexture(Xml::ElemStringAttr(child, "manipulator_active"));
            _manipulatorPressed = GetWidgetTexture(Xml::ElemStringAttr(child, "manipulator_pressed"));
            _manipulatorShadow = GetWidgetTexture(Xml::ElemStringAttr(child, "manipulator_shadow"));
            if (Xml::ElemHasAttr(child, "inactive"))
            {
                _inactive = GetWidgetTexture(Xml::ElemStringAttr(child, "inactive"));
                // The background's length serves as the travel unless limits were read before this
                // element.
                if (_inactive && _limitMin == 0 && _limitMax == 0)
                    _range = _isVertical ? _inactive->GetBitmapRect().height : _inactive->GetBitmapRect().width;
                // The fill is measured against this length. Limits that come after this element
                // change _range but not _fullLength, so the order of the elements matters.
                _fullLength = _range;
            }
            if (Xml::ElemHasAttr(child, "manipulator"))
            {
                _manipulator = GetWidgetTexture(Xml::ElemStringAttr(child, "manipulator"));
                if (_manipulator)
                {
                    const IRect bitmap = _manipulator->GetBitmapRect();
                    _manipulatorRect = IRect(0, 0, bitmap.width, bitmap.height);
                    // Without a manipulator texture there is no face, which is why the other
                    // methods test _face before using it.
                    _face.reset(new Render::FadingTexture(_manipulator));
                }
            }
        }
        else if (tag == "limitOffsets")
        {
            _limitMin = Xml::ElemIntAttrOr(child, "min", 0);
            if (Xml::ElemHasAttr(child, "max"))
            {
                _limitMax = Xml::ElemIntAttr(child, "max");
                // With min 20 and max 180 the manipulator travels 160 pixels.
                _range = _limitMax - _limitMin;
            }
        }
        else if (tag == "samples")
        {
            _mouseDownSample = Xml::ElemStringAttr(child, "mouseDown");
            _mouseUpSample = Xml::ElemStringAttr(child, "mouseUp");
        }
    }
}

Slider::~Slider() = default;

IPoint Slider::TrackOrigin() const
{
    return position + _manipulatorOffset;
}

IRect Slider::GetManipulatorRect() const
{
    // _value leaves out the lower limit, so it is added back here: value 30 with a lower limit of
    // 20 puts the manipulator 50 pixels along from the track origin.
    const int v = _value + _limitMin;
    const IPoint place = TrackOrigin() + (_isVertical ? IPoint(0, v) : IPoint(v, 0));
    return IRect(place, _manipulatorRect.width, _manipulatorRect.height);
}

// A slider without range reports 0 instead of dividing by it.
int Slider::GetPercent() const
{
    // Cuts the fraction off, unlike the GetPos answer, which rounds: value 2 of range 3 is 66 here
    // and 67 there.
    return _range > 0 ? int(float(_value) / float(_range) * 100.0f) : 0;
}

void Slider::PutPercent(const std::string& data)
{
    // Listeners tell the events apart by the data: empty while the value changes, "up" when a drag
    // ends.
    PutWidgetMessage(Message(name, data, GetPercent()));
}

void Slider::FadeManipulator(Render::Texture* texture)
{
    if (_face && texture)
        _face->FadeTo(texture);
}

bool Slider::MouseDown(const IPoint& point)
{
    if (!visible || pressed)
        return false;
    Core::Cursor* cursor = GetPressCursor();
    // Tested before the track, which it overlaps, so that grabbing the manipulator doesn't make
    // the value jump.
    if (_manipulator && GetManipulatorRect().Contains(point))
    {
        pressed = true;
        pressPoint = point;
        // Moves are measured from this value and the press point, so the manipulator keeps its
        // place under the pointer instead of snapping to it.
        _valueAtPress = _value;
        if (cursor)
            cursor->SetPressed();
        if (_manipulatorPressed)
            FadeManipulator(_manipulatorPressed);
        PlayWidgetSample(_mouseDownSample);
        return true;
    }
    const IPoint origin = TrackOrigin();
    const IRect track = _isVertical ? IRect(origin.x, origin.y + _limitMin, _manipulatorRect.height, _range)
                                    : IRect(origin.x + _limitMin, origin.y, _range, _manipulatorRect.height);
    if (track.Contains(point))
    {
        // The distance from the track's start, the reverse of the sum in GetManipulatorRect. The
        // hit test above already keeps it within the range.
        _value = _isVertical ? point.y - _manipulatorOffset.y - position.y - _limitMin
                             : point.x - _limitMin - position.x - _manipulatorOffset.x;
        PutPercent(std::string());
        if (cursor)
            cursor->SetPressed();
        // A jump doesn't set pressed, so later moves don't drag. This flag just lets MouseUp play
        // the release sample.
        _hasJumped = true;
        PlayWidgetSample(_mouseDownSample);
        return true;
    }
    _hasJumped = false;
    pressed = false;
    return false;
}

void Slider::MouseMove(const IPoint& point)
{
    Core::Cursor* cursor = GetPressCursor();
    if (pressed)
    {
        if (cursor)
            cursor->SetPressed();
        const int moved = _isVertical ? point.y - pressPoint.y : point.x - pressPoint.x;
        // Clamped to the travel: grabbed at value 30 with range 100, a move of 90 pixels gives
        // 100, not 120.
        _value = std::min(_range, std::max(0, _valueAtPress + moved));
        PutPercent(std::string());
        return;
    }
    Render::Texture* look = _manipulator;
    if (GetManipulatorRect().Contains(point))
    {
        if (cursor)
            cursor->SetActive();
        look = _manipulatorActive;
    }
    // Moves arrive repeatedly over the same spot; comparing with the current texture avoids asking
    // for the same fade again.
    if (_face && look && look != _face->GetCurrent().texture)
        _face->FadeTo(look);
}

void Slider::MouseUp(const IPoint& point)
{
    if (!_mouseUpSample.empty() && (pressed || _hasJumped))
        PlayWidgetSample(_mouseUpSample);
    // Cleared before the early return, since a jump ends here without pressed being set.
    _hasJumped = false;
    if (!pressed)
        return;
    pressed = false;
    PutPercent("up");
    // The pointer may have left the manipulator during the drag, so the hover look is chosen
    // afresh.
    FadeManipulator(GetManipulatorRect().Contains(point) ? _manipulatorActive : _manipulator);
}

void Slider::Draw()
{
    if (_inactive)
        _inactive->DrawIPoint(position);
    if (_active && _fullLength > 0)
    {
        // The fill includes the stretch before the lower limit. With a full length of 200, a lower
        // limit of 20 and value 80, half of the texture is drawn.
        const float f = float(_value + _limitMin) / float(_fullLength);
        if (_isVertical)
            DrawPart(_active, position, 1.0f, f);
        else
            DrawPart(_active, position, f, 1.0f);
    }
    const IRect place = GetManipulatorRect();
    if (_manipulatorShadow)
        _manipulatorShadow->DrawIPoint(IPoint(place.x, place.y));
    if (_face)
        _face->Draw(IPoint(place.x, place.y));
}

void Slider::Update(float dt)
{
    if (_face)
        _face->Update(dt);
}

void Slider::AcceptMessage(const Message& message)
{
    // The data is a percentage: "50" with range 160 sets 80. No message is put, so setting the
    // position from outside isn't echoed back.
    if (message.getPublisher() == "SetPos")
        _value = int(float(ScanInt(message.getData().c_str())) / 100.0f * float(_range));
}

Message Slider::QueryState(const Message& query)
{
    if (query.getPublisher() != "GetPos")
        return Message();
    // A slider without range answers 0 here too.
    const int percent = _range > 0 ? int(float(_value) / float(_range) * 100.0f + 0.5f) : 0;
    return Message(name, std::to_string(percent));
}
} // namespace GUI
