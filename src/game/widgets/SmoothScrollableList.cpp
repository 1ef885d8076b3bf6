/*
 * Moves a fractional scroll position between whole indices and keeps buttons, slider and item
 * dragging in step with it. The base class eases from a start to a target index and stands still
 * while a drag is on. The list feeds it from several inputs: button presses and the wheel go
 * through ScrollStep, while the slider thumb and dragged items write the position directly between
 * BeginDrag and EndDrag. Update must run each frame, since it carries out the drags, notices
 * releases, repeats held buttons and switches the buttons at the ends.
 */
#include "game/widgets/SmoothScrollableList.h"

#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/Button.h"
#include "game/widgets/UsualSlider.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"

#include <algorithm>

#include <cmath>

using GameWidgets::ChildPoint;
using GameWidgets::ChildRect;
using GameWidgets::ScrollButton;

SmoothScrollable::SmoothScrollable(int startIndex, const TiXmlElement* node)
    : SmoothScrollable(startIndex, Xml::ElemFloatAttr(node, "easeA"), Xml::ElemFloatAttr(node, "easeB"),
                       Xml::ElemFloatAttr(node, "easeDuration"))
{
}

SmoothScrollable::SmoothScrollable(int startIndex, float easeA, float easeB, float easeDuration)
    : _targetIndex(startIndex), _start(static_cast<float>(startIndex)), _easeA(easeA), _easeB(easeB),
      _easeDuration(easeDuration), _position(static_cast<float>(startIndex))
{
}

SmoothScrollable::~SmoothScrollable() = default;

// Starts a glide from the present position, so a new target given in mid-glide causes no jump. A
// drag owns the position, so the request is refused while one is on.
bool SmoothScrollable::ScrollTo(int index)
{
    if (_dragging)
        return false;
    _start = _position;
    _targetIndex = index;
    _progress = 0.0f;
    return true;
}

void SmoothScrollable::Update(float dt)
{
    if (_dragging || _progress >= 1.0f)
        return;
    // A zero duration lands at once.
    _progress = _easeDuration > 0.0f ? _progress + dt / _easeDuration : 1.0f;
    // The clamp stops the last step from passing the end: with a duration of 0.4 and a dt of 0.3,
    // progress goes 0.75, then 1.5, which eases as 1. The next call then returns early.
    _position =
        math::Lerp(_start, static_cast<float>(_targetIndex), ease(math::Clamp(0.0f, 1.0f, _progress), _easeA, _easeB));
}

int SmoothScrollable::GetCurrentIndex() const
{
    // During a glide this is the target and not the nearest index, so quick steps add up: at 2.3
    // on the way to 3, the next step forward aims at 4. In a drag, 2.6 gives 3.
    return _dragging ? static_cast<int>(_position + 0.5f) : _targetIndex;
}

void SmoothScrollable::EndDrag(int index)
{
    if (!_dragging)
        return;
    // The glide to the chosen index begins where the drag left the position. Clearing _dragging is
    // what lets Update move it again.
    _start = _position;
    _dragging = false;
    _targetIndex = index;
    _progress = 0.0f;
}

SmoothScrollableList::SmoothScrollableList(int itemCount, int startIndex, const FPoint& listPosition,
                                           const TiXmlElement* node)
    : SmoothScrollable(startIndex, node), _listPosition(listPosition), _itemCount(itemCount)
{
    // Must be read before the buttons are made: their names are built from it, and AcceptMessage
    // recognises them by those names.
    _name = Xml::ElemStringAttr(node, "name");
    _visibleCount = Xml::ElemIntAttr(node, "activeStatesNumber");
    _firstItemPosition = ChildPoint(node, "firstScrollingObjectPos");
    _shift = ChildPoint(node, "shift");
    _clippingRect = ChildRect(node, "clippingRect");
    _leftButton = ScrollButton(node, "scrollLeftButton", _name + "ScrollLeftButton");
    _rightButton = ScrollButton(node, "scrollRightButton", _name + "ScrollRightButton");
    _leftButton->Deactivate();
    _repeatTimer.reset(new PeriodicEvent(0.2f));
    // The slider is optional; without this child _slider stays null, hence the checks before its
    // uses.
    if (const TiXmlElement* slider = node ? node->FirstChildElement("Slider") : nullptr)
    {
        _slider.reset(new UsualSlider(slider));
        _slider->SetInputLockedWhileMoving(false);
    }
}

SmoothScrollableList::~SmoothScrollableList() = default;

// Maps a position to the slider's 0 to 1 range. With 12 items and 5 visible the last start is 7,
// so position 3.5 gives 0.5. When all items fit, the result is 0 and nothing is divided by zero.
float SmoothScrollableList::SliderValueOf(float position) const
{
    return LastStart() > 0 ? position / static_cast<float>(LastStart()) : 0.0f;
}

bool SmoothScrollableList::ScrollTo(int index)
{
    if (!SmoothScrollable::ScrollTo(index))
        return false;
    // Passing the whole ease duration completes the glide in one call, so this override jumps
    // where the base version glides. The rest of the list's Update runs with that time step too.
    Update(_easeDuration, _listPosition);
    if (_slider)
        _slider->SetValue(SliderValueOf(_position));
    return true;
}

void SmoothScrollableList::ScrollStep(bool back)
{
    if (!CanScroll())
        return;
    int i = GetCurrentIndex();
    i = back ? std::max(0, i - 1) : std::min(LastStart(), i + 1);
    // Calls the base version by name to keep the glide; the override would jump. The slider
    // follows only if the scroll was accepted.
    if (SmoothScrollable::ScrollTo(i) && _slider)
        _slider->ChangeTo(SliderValueOf(static_cast<float>(i)));
}

bool SmoothScrollableList::MouseDown(const IPoint& point)
{
    if (!CanScroll())
        return false;
    bool taken = _leftButton->MouseDown(point);
    // The call stands before "|| taken" so that the right button gets the press even when the left
    // one took it.
    taken = _rightButton->MouseDown(point) || taken;
    if (_slider)
    {
        // Read before the press is passed on, so the drag is measured from the earlier value
        // whatever the press does to it.
        const float v = _slider->GetValue();
        if (_slider->MouseDown(point))
        {
            _dragStart = _position;
            _sliderDragging = true;
            _sliderValueAtDragStart = v;
            BeginDrag();
            taken = true;
        }
    }
    // Only arms an item drag and leaves the result alone, so a plain click on an item can still be
    // handled by the caller.
    if (Core::GetInputSystem().IsLeftButtonDown() && HitTest(point))
    {
        _pressPoint = point;
        _pressState = 1;
    }
    return taken;
}

void SmoothScrollableList::MouseMove(const IPoint& point)
{
    // A purely vertical move keeps the last horizontal direction, which SnapAfterDrag needs.
    if (point.x != _lastPointer.x)
        _movingRight = point.x - _lastPointer.x > 0;
    _lastPointer = point;
    if (!CanScroll())
        return;
    _leftButton->MouseMove(point);
    _rightButton->MouseMove(point);
    if (_slider)
        _slider->MouseMove(point);
}

void SmoothScrollableList::MouseUp(const IPoint& point)
{
    if (_pressState == 2)
        SnapAfterDrag();
    _pressState = 0;
    if (!CanScroll())
        return;
    _leftButton->MouseUp(point);
    _rightButton->MouseUp(point);
    if (_slider)
        _slider->MouseUp(point);
}

// Picks the index to settle on after an item drag. With a positive shift, at 3.3 a medium drag to
// the right gives 3 and to the left 4; a speed above 20 goes one further, to 2 or 5; below 10 the
// nearest index, 3, wins. EndDrag gets the result clamped to the valid starts.
void SmoothScrollableList::SnapAfterDrag()
{
    const int truncated = static_cast<int>(_position);
    int i;
    if (!_movingRight || (static_cast<int>(_dragStart) == LastStart() && _position == static_cast<float>(LastStart())))
        i = static_cast<int>(_position + 1.0f);
    else
        i = truncated;
    if (_dragSpeed > 20.0f)
        i = i == truncated ? i - 1 : i + 1;
    if (_dragSpeed < 10.0f)
        i = static_cast<int>(_position + 0.5f);
    EndDrag(math::ClampInt(0, std::max(0, LastStart()), i));
    if (_slider)
        _slider->ChangeTo(SliderValueOf(static_cast<float>(i)));
}

void SmoothScrollableList::Update(float dt, const FPoint& listPosition)
{
    _listPosition = listPosition;
    SmoothScrollable::Update(dt);
    const IPoint pointer = Core::GetInputSystem().GetMousePos();
    if (_slider)
    {
        _slider->Update(dt);
        _slider->PlaceThumb(listPosition);
        // True only in the first frame after the thumb is let go, because _sliderDragging still
        // holds the previous frame's state. The list then glides to the nearest index.
        if (_sliderDragging && !_slider->IsThumbPressed())
        {
            const int i = static_cast<int>(_position + 0.5f);
            _slider->ChangeTo(SliderValueOf(static_cast<float>(i)));
            EndDrag(math::ClampInt(0, std::max(0, LastStart()), i));
        }
        // The position follows the change in slider value: from 0.2 to 0.5 with a last start of 10
        // and a drag begun at 2, it becomes 5.
        if (CanScroll() && _slider->IsThumbPressed())
            _position = (_slider->GetValue() - _sliderValueAtDragStart) * LastStart() + _dragStart;
        _sliderDragging = _slider->IsThumbPressed();
    }
    if (_pressState == 1 && std::abs(pointer.x - _pressPoint.x) > _dragThreshold)
    {
        // Stands until the first sample after 0.1 seconds, so a flick released sooner counts as
        // fast.
        _dragSpeed = 100.0f;
        _pressState = 2;
        _dragSampler.reset(new PeriodicEvent(0.1f));
        _dragStart = _position;
        // Measures the drag from here on, so the items don't jump by the threshold distance.
        _pressPoint = pointer;
        _lastSampleX = pointer.x;
        _movingRight = false;
        BeginDrag();
    }
    if (_pressState == 2)
    {
        const float step = _shift.x != 0.0f ? (pointer.x - _pressPoint.x) / _shift.x : 0.0f;
        _position = math::Clamp(0.0f, static_cast<float>(std::max(0, LastStart())), _dragStart - step);
        if (_slider)
            _slider->SetValue(SliderValueOf(_position));
        if (_dragSampler && _dragSampler->Update(dt) > 0)
        {
            _dragSpeed = static_cast<float>(std::abs(_lastSampleX - pointer.x));
            _lastSampleX = pointer.x;
        }
        // Ends the drag even if no MouseUp arrives. Whichever of the two comes first clears
        // _pressState, so the snap runs once.
        if (!Core::GetInputSystem().IsLeftButtonDown())
        {
            _pressState = 0;
            SnapAfterDrag();
        }
    }
    if (CanScroll())
    {
        _leftButton->UpdateAt(dt, listPosition);
        _rightButton->UpdateAt(dt, listPosition);
    }
    if (_repeatTimer->Update(dt) > 0)
    {
        // A held button steps every 0.1 seconds, after the longer 0.4 second wait that
        // AcceptMessage sets on the press.
        _repeatTimer->SetTimeLeft(0.1f);
        if (_leftButton->IsHeldDown())
            ScrollStep(true);
        else if (_rightButton->IsHeldDown())
            ScrollStep(false);
    }
    // The margin of 0.2 switches a button off shortly before the glide reaches its end. With a
    // last start of 7 the right button goes off above 6.8.
    if (_controlsHidden || _position < 0.2f)
        _leftButton->Deactivate();
    else
        _leftButton->Activate(pointer);
    if (_controlsHidden || _position > LastStart() - 0.2f)
        _rightButton->Deactivate();
    else
        _rightButton->Activate(pointer);
    _sliderAlpha =
        _controlsHidden ? std::max(0.0f, _sliderAlpha - 4.0f * dt) : std::min(1.0f, _sliderAlpha + 4.0f * dt);
}

void SmoothScrollableList::MouseWheel(int steps)
{
    if (!CanScroll() || !HitTest(Core::GetInputSystem().GetMousePos()))
        return;
    for (int i = 0; i < std::abs(steps); ++i)
        ScrollStep(steps > 0);
}

void SmoothScrollableList::AcceptMessage(const Message& message)
{
    _leftButton->AcceptMessage(message);
    _rightButton->AcceptMessage(message);
    if (_slider)
        _slider->AcceptMessage(message);
    const std::string& name = message.getPublisher();
    // The prefix, the list name plus the six letters of "Scroll", matches both buttons; only the
    // left one's full name steps back.
    if (name.compare(0, _name.size() + 6, _name + "Scroll") == 0 && message.getData() == "down")
    {
        ScrollStep(name == _name + "ScrollLeftButton");
        _repeatTimer->SetTimeLeft(0.4f);
    }
}

void SmoothScrollableList::Draw()
{
    if (!CanScroll())
        return;
    _leftButton->Draw();
    _rightButton->Draw();
    if (_slider)
    {
        Render::BeginAlpha(_sliderAlpha);
        _slider->Draw();
        Render::EndAlpha();
    }
}

bool SmoothScrollableList::IsMouseOver()
{
    const IPoint pointer = Core::GetInputSystem().GetMousePos();
    if (_leftButton->HitTest(pointer) || _rightButton->HitTest(pointer))
        return true;
    return _slider && _slider->IsMouseOver(pointer);
}

int SmoothScrollableList::GetHoverState(const IPoint& point)
{
    if (!CanScroll())
        return 0;
    int state = std::max(_leftButton->GetHoverState(point), _rightButton->GetHoverState(point));
    if (_slider)
        state = std::max(state, _slider->GetHoverState(point));
    return std::max(0, state);
}

bool SmoothScrollableList::HitTest(const IPoint& point) const
{
    // The rectangle is relative to the list, so it is moved to the position last given to Update.
    return _clippingRect.Translated(GameWidgets::RoundPoint(_listPosition)).Contains(point);
}

// Gives the fixed place of a slot, without the scroll position: a first position of (10, 5) and a
// shift of (60, 0) put slot 3 at (190, 5).
FPoint SmoothScrollableList::GetItemPosition(int slot) const
{
    return _firstItemPosition + _shift * static_cast<float>(slot);
}

void SmoothScrollableList::SetItemCount(int count)
{
    // A count below the current index or position is ignored without notice: at index 4, a count
    // of 3 changes nothing.
    if (count < 0 || count < GetCurrentIndex() || static_cast<float>(count) < _position)
        return;
    _itemCount = count;
    // The same position is now another fraction of the range: with 4 visible, position 3 is 0.5 of
    // 10 items but 0.3 of 14.
    if (_slider)
        _slider->ChangeTo(SliderValueOf(_position));
}

void SmoothScrollableList::ShiftFirstPosition(const FPoint& shift)
{
    _firstItemPosition = _firstItemPosition + shift;
}
