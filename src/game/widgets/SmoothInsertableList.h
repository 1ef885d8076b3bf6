/*
 * Holds the state of a strip of slots whose items are shared objects kept in per-slot vectors.
 * Each slot carries its own start, current and target points with a progress value, and the strip
 * keeps the same four values once more for its centering offset. The ease parameters are stored
 * once for the whole list. Outside code reads the slots, gap, offsets and clipping rectangle
 * through const getters, while changes go through the non-const methods.
 */
#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Message;
class PeriodicEvent;
class TiXmlElement;
class UsualButton;
class UsualSlider;
class VisualObject;

typedef boost::shared_ptr<VisualObject> VisualObjectPtr;

// A horizontal strip of slots that scrolls by buttons, slider and edge hovering, takes items out
// by a press and opens a gap under a dragged item where it would be dropped. Its owner (the
// design panel) draws the items at the slots' positions.
class SmoothInsertableList
{
  public:
    // Copying a Slot copies the pointers and not the objects, so both copies then share ownership
    // of the same items.
    struct Slot
    {
        FPoint start;
        FPoint current;
        FPoint target;
        float progress = 1.0f;
        std::vector<VisualObjectPtr> items;
    };

    SmoothInsertableList(const FPoint& listPosition, const TiXmlElement* element,
                         const std::vector<VisualObjectPtr>& items);
    ~SmoothInsertableList();

    void AddSlot(const VisualObjectPtr& item, bool newSlot);
    void Clear();
    const IRect& GetClippingRect() const { return _clip; }
    FPoint GetSlotPosition(int index) const;
    void DrawControls();
    void UpdateItems(float dt);
    void UploadItemResources();
    void Scroll(int steps);
    int GetHoverState(const IPoint& point);
    void AcceptMessage(const Message& message);
    bool MouseDown(const IPoint& point, VisualObjectPtr& item);
    void UpdateInsertion(const IPoint& point);
    void InsertItem(const IPoint& point, const VisualObjectPtr& item);
    void SetInsertMode(bool on, int target);
    void Update(float dt, const FPoint& listPosition);
    bool IsSlotVisible(int slot) const;

    // Refers to the live vector: adding or removing slots can invalidate references and iterators
    // taken from it, so don't keep them across such a change.
    const std::vector<Slot>& GetSlots() const { return _slots; }
    int GetGap() const { return _gap; }
    bool IsInsertMode() const { return _insertMode; }
    const FPoint& GetCenteringOffset() const { return _centering; }
    const FPoint& GetListPosition() const { return _listPosition; }
    const FPoint& GetScrollShift() const { return _scrollShift; }
    const std::string& GetName() const { return _name; }

  private:
    // The cast keeps the comparison signed, as size() is unsigned. With 5 visible places, 5 slots
    // need no controls and 6 do.
    bool HasControls() const { return static_cast<int>(_slots.size()) > _visibleCount; }
    void SetCentering();
    FPoint CenteringTarget() const;
    void UpdateSlider();
    void ScrollStep(bool back);
    void Glide(Slot& slot, const FPoint& delta);
    Slot MakeSlot(const FPoint& at) const;

    // These three and _visibleCount have no initializer here, so each constructor must set them
    // before they are read.
    float _easeA;
    float _easeB;
    float _easeDuration;
    FPoint _centering;
    FPoint _centeringStart;
    FPoint _centeringTarget;
    float _centeringProgress = 1.0f;
    int _countedSlots = 0;
    std::vector<Slot> _slots;
    // Starts negative, as does _insertTarget, so neither equals an index into _slots.
    int _gap = -5;
    FPoint _listPosition;
    std::string _name;
    int _visibleCount;
    FPoint _firstPosition;
    FPoint _shift;
    IRect _clip;
    IRect _leftEdge;
    IRect _rightEdge;
    bool _inLeftEdge = false;
    bool _inRightEdge = false;
    boost::shared_ptr<UsualButton> _leftButton;
    boost::shared_ptr<UsualButton> _rightButton;
    boost::shared_ptr<PeriodicEvent> _repeatTimer;
    bool _insertMode = false;
    int _insertTarget = -5;
    boost::shared_ptr<UsualSlider> _slider;
    FPoint _scrollShift;
    bool _sliderDragging = false;
    float _sliderValueAtDragStart = 0.0f;
};
