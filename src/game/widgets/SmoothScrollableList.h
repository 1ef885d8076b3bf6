/*
 * Splits scrolling into a base that eases one fractional position and a list that adds controls,
 * dragging and geometry. The list shares the base's protected position, and the base's dragging
 * flag decides who may move it: the easing when clear, a drag when set. ScrollTo is virtual, but
 * Update is not: the list's two-argument Update hides the base's and calls it first. Owners
 * therefore call the list's Update each frame and then read GetPosition.
 */
#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Message;
class PeriodicEvent;
class TiXmlElement;
class UsualButton;
class UsualSlider;

// An eased scroll position over integer indices: glides to a target or follows a drag.
class SmoothScrollable
{
  public:
    // "easeA", "easeB", "easeDuration" of the node.
    SmoothScrollable(int startIndex, const TiXmlElement* node);
    SmoothScrollable(int startIndex, float easeA, float easeB, float easeDuration);
    virtual ~SmoothScrollable();

    virtual bool ScrollTo(int index);
    // Not virtual: called through a base reference to a list, it advances the easing alone,
    // without slider, buttons or item drag.
    void Update(float dt);
    float GetPosition() const { return _position; }
    bool IsMoving() const { return _progress < 1.0f || _dragging; }
    int GetCurrentIndex() const;
    void BeginDrag() { _dragging = true; }
    void EndDrag(int index);
    float GetEaseDuration() const { return _easeDuration; }

  protected:
    // Where the glide ends; _start is where it began, and _position runs between them and may be
    // fractional.
    int _targetIndex;
    float _start;
    float _easeA;
    float _easeB;
    float _easeDuration;
    // Share of the ease duration that has passed; 1 or more means at rest, so a new object doesn't
    // move.
    float _progress = 1.0f;
    bool _dragging = false;
    float _position;
};

// A horizontal list control over a window of visible slots: repeating scroll buttons, an
// optional slider, dragging the items with a flick, the wheel and a clipping rectangle. The
// owner draws the items at GetItemPosition.
class SmoothScrollableList : public SmoothScrollable
{
  public:
    SmoothScrollableList(int itemCount, int startIndex, const FPoint& listPosition, const TiXmlElement* node);
    ~SmoothScrollableList() override;

    bool ScrollTo(int index) override;
    void Update(float dt, const FPoint& listPosition);
    void Draw();
    bool MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseWheel(int steps);
    void AcceptMessage(const Message& message);
    bool IsMouseOver();
    int GetHoverState(const IPoint& point);
    bool HitTest(const IPoint& point) const;
    FPoint GetItemPosition(int slot) const;
    void SetItemCount(int count);
    void ShiftFirstPosition(const FPoint& shift);
    const IRect& GetClippingRect() const { return _clippingRect; }
    int GetVisibleCount() const { return _visibleCount; }
    int GetItemCount() const { return _itemCount; }
    const FPoint& GetShift() const { return _shift; }
    // True only once a press has become an item drag, not for a press that is still within the
    // threshold.
    bool IsPressed() const { return _pressState == 2; }
    void SetControlsHidden(bool hidden) { _controlsHidden = hidden; }
    UsualButton& GetLeftButton() { return *_leftButton; }
    UsualButton& GetRightButton() { return *_rightButton; }
    // Null when the node has no "Slider" child.
    UsualSlider* GetSlider() { return _slider.get(); }
    const std::string& GetName() const { return _name; }

  private:
    bool CanScroll() const { return _visibleCount < _itemCount; }
    // The highest index that still fills the window: 12 items with 5 visible give 7. It is zero or
    // negative when everything fits, so callers guard it before dividing or clamping.
    int LastStart() const { return _itemCount - _visibleCount; }
    float SliderValueOf(float position) const;
    void ScrollStep(bool back);
    void SnapAfterDrag();

    FPoint _listPosition;
    std::string _name;
    int _itemCount;
    int _visibleCount = 0;
    FPoint _firstItemPosition;
    FPoint _shift;
    IRect _clippingRect;
    boost::shared_ptr<UsualButton> _leftButton;
    boost::shared_ptr<UsualButton> _rightButton;
    boost::shared_ptr<PeriodicEvent> _repeatTimer;
    // 0 is no press on the items, 1 a press that hasn't moved far enough, 2 a drag.
    int _pressState = 0;
    // In pixels, and must be exceeded: a move of 10 is still a click, 11 starts a drag.
    float _dragThreshold = 10.0f;
    float _dragStart = 0.0f;
    IPoint _pressPoint;
    // Made anew at the start of each item drag, so it is null before the first.
    boost::shared_ptr<PeriodicEvent> _dragSampler;
    // Pixels moved between the last two samples, taken 0.1 seconds apart.
    float _dragSpeed = 0.0f;
    int _lastSampleX = 0;
    IPoint _lastPointer;
    bool _movingRight = false;
    boost::shared_ptr<UsualSlider> _slider;
    bool _sliderDragging = false;
    float _sliderValueAtDragStart = 0.0f;
    float _sliderAlpha = 1.0f;
    bool _controlsHidden = false;
};
