/*
 * Runs a strip of slots that scrolls in steps and opens a gap where a dragged item may be dropped.
 * Each slot holds a stack of items and glides from its start to its target, while the centering
 * and the slider's drag offset are kept apart from the slots. MouseDown lifts an item out and
 * enters insert mode, UpdateInsertion moves the gap with the pointer, and InsertItem fills it.
 * InsertItem has to come before SetInsertMode(false), which removes a gap left empty. Update
 * advances all movement once per frame.
 */
#include "game/widgets/SmoothInsertableList.h"

#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "Core/math/PointMath.h"
#include "effects/VisualObject.h"
#include "game/widgets/Button.h"
#include "game/widgets/UsualSlider.h"
#include "game/widgets/WidgetSupport.h"

#include <algorithm>

using GameWidgets::ChildPoint;
using GameWidgets::ChildRect;
using GameWidgets::ScrollButton;

namespace
{

// Progress runs past 1 on the last step of a glide, say 0.95 + 0.1, and the clamp makes that step
// count as the end.
float Eased(float progress, float a, float b)
{
    return ease(math::Clamp(0.0f, 1.0f, progress), a, b);
}
} // namespace

SmoothInsertableList::SmoothInsertableList(const FPoint& listPosition, const TiXmlElement* element,
                                           const std::vector<VisualObjectPtr>& items)
    : _easeA(Xml::ElemFloatAttr(element, "easeA")), _easeB(Xml::ElemFloatAttr(element, "easeB")),
      _easeDuration(Xml::ElemFloatAttr(element, "easeDuration")), _listPosition(listPosition),
      _name(Xml::ElemStringAttr(element, "name")), _visibleCount(Xml::ElemIntAttr(element, "activeStatesNumber"))
{
    _firstPosition = ChildPoint(element, "firstScrollingObjectPos");
    _shift = ChildPoint(element, "shift");
    _clip = ChildRect(element, "clippingRect");
    _leftEdge = ChildRect(element, "scrollingLeftRect");
    _rightEdge = ChildRect(element, "scrollingRightRect");
    _leftButton = ScrollButton(element, "scrollLeftButton", _name + "ScrollLeftButton");
    _rightButton = ScrollButton(element, "scrollRightButton", _name + "ScrollRightButton");
    _leftButton->Deactivate();
    _repeatTimer.reset(new PeriodicEvent(0.2f));
    if (const TiXmlElement* slider = element ? element->FirstChildElement("Slider") : nullptr)
    {
        _slider.reset(new UsualSlider(slider));
    }
    for (size_t i = 0; i < items.size(); ++i)
    {
        Slot slot = MakeSlot(_firstPosition + _shift * static_cast<float>(i));
        slot.items.push_back(items[i]);
        _slots.push_back(slot);
    }
    SetCentering();
}

SmoothInsertableList::~SmoothInsertableList() = default;

SmoothInsertableList::Slot SmoothInsertableList::MakeSlot(const FPoint& at) const
{
    Slot slot;
    slot.start = slot.current = slot.target = at;
    return slot;
}

FPoint SmoothInsertableList::CenteringTarget() const
{
    // A strip shorter than the window moves by half of its free places: 5 visible and 3 slots
    // leave 2 free, so it shifts by one whole _shift. A full strip gets 0.
    const int free = std::max(0, _visibleCount - static_cast<int>(_slots.size()));
    return _shift * (free * 0.5f);
}

// Centres at once, without the ease that Update uses when the slot count changes. Progress 1 and
// the fresh count keep Update from starting one.
void SmoothInsertableList::SetCentering()
{
    _centering = _centeringStart = _centeringTarget = CenteringTarget();
    _centeringProgress = 1.0f;
    _countedSlots = static_cast<int>(_slots.size());
    UpdateSlider();
}

void SmoothInsertableList::UpdateSlider()
{
    if (!_slider)
        return;
    const int n = static_cast<int>(_slots.size());
    if (HasControls())
    {
        // The span is the whole travel of the strip: 8 slots 100 apart with 5 visible give 300, so
        // one step forward gives 100 / 300. The index n - _visibleCount is read only under
        // HasControls.
        const float span = _slots[n - _visibleCount].target.x - _slots[0].target.x;
        _slider->ChangeTo(span != 0.0f ? (_firstPosition.x - _slots[0].target.x) / span : 0.0f);
    }
    else
    {
        _slider->SetValue(0.0f);
    }
}

// Starts from where the slot is now but adds to the old target, so steps given during a glide add
// up: a slot at 340 bound for 300 and moved by -100 goes from 340 to 200.
void SmoothInsertableList::Glide(Slot& slot, const FPoint& delta)
{
    slot.start = slot.current;
    slot.target = slot.target + delta;
    slot.progress = 0.0f;
}

void SmoothInsertableList::AddSlot(const VisualObjectPtr& item, bool newSlot)
{
    // Without newSlot the item joins the stack of the last slot; an empty list has none, so one is
    // made.
    if (newSlot || _slots.empty())
    {
        _slots.push_back(MakeSlot(_firstPosition + _shift * static_cast<float>(_slots.size())));
    }
    _slots.back().items.push_back(item);
    SetCentering();
}

void SmoothInsertableList::Clear()
{
    _slots.clear();
    // -5 means no slot, in _gap as in _insertTarget; an old index would point at a slot that is
    // gone.
    _gap = -5;
    SetCentering();
}

FPoint SmoothInsertableList::GetSlotPosition(int index) const
{
    if (index < 0 || index >= static_cast<int>(_slots.size()))
        return FPoint();
    return _slots[index].current + _centering + _listPosition + _scrollShift;
}

void SmoothInsertableList::DrawControls()
{
    if (!HasControls())
        return;
    _leftButton->Draw();
    _rightButton->Draw();
    if (_slider)
        _slider->Draw();
}

bool SmoothInsertableList::IsSlotVisible(int slot) const
{
    if (slot < 0 || slot >= static_cast<int>(_slots.size()))
        return false;
    IRect wide = _clip;
    // Half a step is added on both sides so that slots partly cut by the clip still update: a clip
    // from 0 to 500 with a shift of 100 accepts -50 to 550.
    const int half = static_cast<int>(_shift.x / 2.0f);
    wide.x -= half;
    wide.width += 2 * half;
    return wide.Contains(GameWidgets::RoundPoint(_slots[slot].current + _scrollShift));
}

void SmoothInsertableList::UpdateItems(float dt)
{
    for (size_t i = 0; i < _slots.size(); ++i)
    {
        if (!_slots[i].items.empty() && IsSlotVisible(static_cast<int>(i)))
        {
            for (auto& item : _slots[i].items)
                item->Update(dt);
        }
    }
}

void SmoothInsertableList::UploadItemResources()
{
    for (auto& slot : _slots)
        if (!slot.items.empty())
            slot.items.front()->UploadResources();
}

void SmoothInsertableList::ScrollStep(bool back)
{
    if (!_slots.empty())
    {
        // Back moves the strip right while its first slot lies left of the clip, forward moves it
        // left while the last lies beyond the right edge. Targets are tested, not current places,
        // so quick repeats during a glide cannot overrun the end.
        const bool allowed = back ? _slots.front().target.x < _clip.x : _slots.back().target.x > _clip.x + _clip.width;
        if (allowed)
        {
            for (auto& slot : _slots)
                Glide(slot, back ? _shift : -_shift);
        }
    }
    UpdateSlider();
}

void SmoothInsertableList::Scroll(int steps)
{
    for (int i = 0; i < std::abs(steps); ++i)
        ScrollStep(steps > 0);
}

int SmoothInsertableList::GetHoverState(const IPoint& point)
{
    int state = std::max(_leftButton->GetHoverState(point), _rightButton->GetHoverState(point));
    if (_slider)
        state = std::max(state, _slider->GetHoverState(point));
    for (auto& slot : _slots)
        if (!slot.items.empty())
            state = std::max(state, slot.items.front()->GetHoverState(point));
    return std::max(0, state);
}

void SmoothInsertableList::AcceptMessage(const Message& message)
{
    for (auto& slot : _slots)
        if (!slot.items.empty())
            slot.items.front()->AcceptMessage(message);
    _leftButton->AcceptMessage(message);
    _rightButton->AcceptMessage(message);
    if (_slider)
        _slider->AcceptMessage(message);
    const std::string& name = message.getPublisher();
    // The 6 is the length of "Scroll". The timer is refilled so that a held button waits 0.2 s
    // after this first step.
    if (name.compare(0, _name.size() + 6, _name + "Scroll") == 0 && message.getData() == "down")
    {
        ScrollStep(name == _name + "ScrollLeftButton");
        _repeatTimer->SetTimeLeft(0.2f);
    }
}

bool SmoothInsertableList::MouseDown(const IPoint& point, VisualObjectPtr& item)
{
    bool taken = false;
    if (HasControls())
    {
        taken = _leftButton->MouseDown(point);
        // The call stands before || so that it is made even when the left button took the press.
        taken = _rightButton->MouseDown(point) || taken;
        if (_slider)
        {
            // Read before the press, which may already move the thumb; Update measures the drag
            // from this value.
            const float v = _slider->GetValue();
            if (_slider->MouseDown(point))
            {
                taken = true;
                _sliderDragging = true;
                _sliderValueAtDragStart = v;
            }
        }
    }
    int picked = -1;
    for (size_t i = 0; i < _slots.size(); ++i)
    {
        Slot& slot = _slots[i];
        if (slot.items.empty() || !_clip.Contains(GameWidgets::RoundPoint(slot.target)))
            continue;
        taken = slot.items.front()->MouseDown(point) || taken;
        if (!_insertMode && slot.items.front()->IsMouseOver(point))
        {
            picked = static_cast<int>(i);
            break;
        }
    }
    if (picked >= 0)
    {
        Slot& slot = _slots[picked];
        // The last item of the stack is lifted, though the first is the one tested against the
        // pointer. It leaves the slot here, so the caller must keep it until InsertItem.
        item = slot.items.back();
        slot.items.pop_back();
        int target = picked;
        if (slot.items.empty())
        {
            // An emptied slot becomes the gap and can travel. With items left, the slot itself is
            // the drop target and no gap opens.
            _gap = picked;
            target = -5;
        }
        SetInsertMode(true, target);
        taken = true;
    }
    return taken;
}

void SmoothInsertableList::UpdateInsertion(const IPoint& point)
{
    const IPoint local(point.x - static_cast<int>(_listPosition.x), point.y - static_cast<int>(_listPosition.y));
    const bool wasLeft = _inLeftEdge;
    const bool wasRight = _inRightEdge;
    _inLeftEdge = _insertMode && _leftEdge.Contains(local);
    _inRightEdge = _insertMode && _rightEdge.Contains(local);
    // Entering an edge refills the timer, so scrolling there starts 0.2 s later and not at once.
    if ((_inLeftEdge && !wasLeft) || (_inRightEdge && !wasRight))
        _repeatTimer->SetTimeLeft(0.2f);

    if (_insertMode && _insertTarget == -5)
    {
        const FPoint p = FPoint(point) - _listPosition - _centering;
        // One less when there is a gap, because the gap is taken out before it is put in again:
        // with 4 slots the largest k is 3, the last index.
        const int count = static_cast<int>(_slots.size()) - (_gap >= 0 ? 1 : 0);
        int k = count;
        for (int i = 0; i < count; ++i)
        {
            // Finds the first slot whose target plus half a step is not left of the pointer: with
            // targets 0, 100, 200 and a shift of 100, a pointer at 120 passes 50 and stops at 150,
            // so k = 1.
            if (!(_slots[i].target.x + _shift.x / 2.0f < p.x))
            {
                k = i;
                break;
            }
        }
        if (_gap < 0)
        {
            FPoint at;
            if (_slots.empty())
                at = _firstPosition;
            else if (k >= static_cast<int>(_slots.size()))
                at = _slots.back().target + _shift;
            else
                at = _slots[k].target;
            // The gap takes over the place of slot k, and the slots after it glide one step on to
            // make room.
            _slots.insert(_slots.begin() + k, MakeSlot(at));
            for (size_t i = k + 1; i < _slots.size(); ++i)
                Glide(_slots[i], _shift);
            _gap = k;
            UpdateSlider();
        }
        else if (_gap != k)
        {
            const int m = _gap;
            const FPoint lastTarget = _slots.back().target;
            _slots.erase(_slots.begin() + m);
            FPoint at;
            // Slots are read after the erase, so those past the old gap have moved down one index:
            // with places 0, 100, 200, 300, a gap going from 0 to 2 finds 300 at index 2 and takes
            // 300 - 100 = 200.
            if (k >= static_cast<int>(_slots.size()))
                at = lastTarget;
            else
                at = m < k ? _slots[k].target - _shift : _slots[k].target;
            _slots.insert(_slots.begin() + k, MakeSlot(at));
            if (m < k)
            {
                for (int i = m; i <= k - 1; ++i)
                    Glide(_slots[i], -_shift);
            }
            else
            {
                for (int i = m; i >= k + 1; --i)
                    Glide(_slots[i], _shift);
            }
            _gap = k;
        }
    }
    if (HasControls())
    {
        _leftButton->MouseMove(point);
        _rightButton->MouseMove(point);
        if (_slider)
            _slider->MouseMove(point);
    }
    for (auto& slot : _slots)
        for (auto& each : slot.items)
            each->MouseMove(point);
}

void SmoothInsertableList::InsertItem(const IPoint& point, const VisualObjectPtr& item)
{
    if (_insertMode && item)
    {
        if (_insertTarget >= 0 && _insertTarget < static_cast<int>(_slots.size()))
        {
            _slots[_insertTarget].items.push_back(item);
        }
        else if (_gap >= 0 && _gap < static_cast<int>(_slots.size()))
        {
            _slots[_gap].items.push_back(item);
            // Forgetting the gap makes its slot an ordinary one; otherwise SetInsertMode(false)
            // would erase it together with the item.
            _gap = -5;
        }
    }
    if (HasControls())
    {
        _leftButton->MouseUp(point);
        _rightButton->MouseUp(point);
        if (_slider)
            _slider->MouseUp(point);
    }
    for (auto& slot : _slots)
        if (!slot.items.empty() && _clip.Contains(GameWidgets::RoundPoint(slot.target)))
            slot.items.front()->MouseUp(point);
}

void SmoothInsertableList::SetInsertMode(bool on, int target)
{
    _insertMode = on;
    _insertTarget = target;
    if (on && target >= 0 && target < static_cast<int>(_slots.size()))
    {
        // Scrolls until the target slot reaches the clip: from -150, with a shift of 100 and a
        // clip starting at 0, it takes two steps, to 50. A step that moves nothing ends the loop,
        // as ScrollStep refuses to pass the end of the strip.
        for (int guard = 0; guard < 1000 && _slots[target].target.x < _clip.x; ++guard)
        {
            const FPoint before = _slots[target].target;
            ScrollStep(true);
            if (_slots[target].target.x == before.x)
                break;
        }
        for (int guard = 0; guard < 1000 && _slots[target].target.x > _clip.x + _clip.width; ++guard)
        {
            const FPoint before = _slots[target].target;
            ScrollStep(false);
            if (_slots[target].target.x == before.x)
                break;
        }
    }
    if (!on && _gap >= 0 && _gap < static_cast<int>(_slots.size()))
    {
        _slots.erase(_slots.begin() + _gap);
        // After the erase, _gap is the index of the slot that followed it, so closing up begins
        // there.
        for (size_t i = _gap; i < _slots.size(); ++i)
            Glide(_slots[i], -_shift);
        // Only a strip scrolled forward has slots to bring back into the room on the right: moving
        // an unscrolled one would leave a free place on the left that the update does not take back.
        if (!_slots.empty() && _slots.back().target.x + _shift.x < _clip.x + _clip.width &&
            _slots.front().target.x < _clip.x)
        {
            for (auto& slot : _slots)
                Glide(slot, _shift);
        }
        _gap = -5;
        UpdateSlider();
    }
}

void SmoothInsertableList::Update(float dt, const FPoint& listPosition)
{
    _listPosition = listPosition;
    const IPoint pointer = Core::GetInputSystem().GetMousePos();
    // Stays valid throughout, because only UpdateInsertion, the last call here, can change the
    // number of slots.
    const int n = static_cast<int>(_slots.size());
    if (_slider)
    {
        _slider->Update(dt);
        _slider->PlaceThumb(listPosition);
        if (_sliderDragging && !_slider->IsThumbPressed())
        {
            // On release the drag settles on whole steps, rounded to the nearest: -260 with a
            // shift of 100 gives int(-0.5 - 2.6) = -3.
            const float steps = _shift.x != 0.0f ? _scrollShift.x / _shift.x : 0.0f;
            const int m = static_cast<int>(math::Sign(_scrollShift.x) * 0.5f + steps);
            for (auto& slot : _slots)
            {
                // The drag offset moves into the slots as _scrollShift is cleared below, so
                // nothing jumps; the slots then glide the rest, from -260 to -300.
                slot.start = slot.current = slot.current + _scrollShift;
                slot.target = slot.target + _shift * static_cast<float>(m);
                slot.progress = 0.0f;
            }
            _scrollShift = FPoint();
            UpdateSlider();
        }
        if (_slider->IsThumbPressed() && HasControls())
        {
            // A drag moves no slot, only the shared offset: the thumb going from 0.2 to 0.7 over a
            // span of 300 gives -150.
            _scrollShift = FPoint((_sliderValueAtDragStart - _slider->GetValue()) *
                                      (_slots[n - _visibleCount].current.x - _slots[0].current.x),
                                  0.0f);
        }
        _sliderDragging = _slider->IsThumbPressed();
    }
    for (auto& slot : _slots)
    {
        slot.progress = _easeDuration > 0.0f ? slot.progress + dt / _easeDuration : 1.0f;
        slot.current = math::LerpPoint(slot.start, slot.target, Eased(slot.progress, _easeA, _easeB));
    }
    // More than one step of free room on the left is closed by one step per update: with the clip
    // at 0 and a shift of 100, a first target of 150 becomes 50.
    if (!_slots.empty() && _clip.x < _slots.front().target.x - _shift.x)
    {
        for (auto& slot : _slots)
            Glide(slot, -_shift);
    }
    // The count differs once a gap was added or removed since the last update; the centering then
    // eases on from where it is.
    if (_countedSlots != n)
    {
        _centeringStart = _centering;
        _centeringTarget = CenteringTarget();
        _centeringProgress = 0.0f;
        _countedSlots = n;
    }
    if (_centeringProgress < 1.0f)
    {
        _centeringProgress = _easeDuration > 0.0f ? _centeringProgress + dt / _easeDuration : 1.0f;
        _centering = math::LerpPoint(_centeringStart, _centeringTarget, Eased(_centeringProgress, _easeA, _easeB));
    }
    if (HasControls())
    {
        for (auto* button : {_leftButton.get(), _rightButton.get()})
        {
            button->Update(dt);
            Message shift(button->GetName(), "SetShift");
            shift.getVariables().setFPoint("shift", listPosition);
            button->AcceptMessage(shift);
        }
    }
    // The timer is kept full while the mouse button is up, so a hold waits 0.2 s for its first
    // repeat and 0.1 s for later ones.
    if (!Core::GetInputSystem().IsLeftButtonDown())
        _repeatTimer->SetTimeLeft(0.2f);
    else if (_repeatTimer->Update(dt) > 0)
    {
        _repeatTimer->SetTimeLeft(0.1f);
        if (_leftButton->IsHeldDown() || _inLeftEdge)
            ScrollStep(true);
        else if (_rightButton->IsHeldDown() || _inRightEdge)
            ScrollStep(false);
    }
    if (!_slots.empty())
    {
        // The drag offset is included, so the buttons switch on and off while the thumb is being
        // pulled.
        if (_slots.front().current.x + _scrollShift.x > _clip.x)
            _leftButton->Deactivate();
        else
            _leftButton->Activate(pointer);
        if (_slots.back().current.x + _scrollShift.x < _clip.x + _clip.width)
            _rightButton->Deactivate();
        else
            _rightButton->Activate(pointer);
    }
    // A glide started above (the strip stepping back, a held button's repeat) counts as well.
    const bool gliding =
        std::any_of(_slots.begin(), _slots.end(), [](const Slot& slot) { return slot.progress < 1.0f; });
    // The strip moves under a pointer that may stand still, so the gap has to be found again while
    // it glides.
    if (gliding)
        UpdateInsertion(pointer);
}
