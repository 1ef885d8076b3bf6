#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SmoothChangable.h"
#include "effects/VisualObject.h"
#include "game/tank/BeautyMover.h"
#include "game/tankscene/TankOwner.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "game/widgets/SmoothInsertableList.h"
#include "game/widgets/TextPrinter.h"
#include "gui/ListedControls.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

namespace Render
{
class Target;
class Texture;
} // namespace Render

// The inventory strip of the tank screen's design mode: decorations taken out of a tank wait
// here as bookmarks, one slot per kind with a count; the player drags them back into the tank
// or drags tank decorations onto the strip. The panel and the tank talk through queued
// messages ("GiveDecorationToDesignPanel", "ReturnDecorationToTank") and the tank answers with
// PutInventoryItem and TakeInventoryItem. Made by the tank screen; main thread.
class DesignPanel : public Panel, public TankInventory
{
  public:
    // One decoration of the strip, drawn flat and fitted into the panel's box; it swells under
    // the pointer with a shadow and names itself in a tooltip.
    class DecorationBookmarkElement : public VisualObject
    {
      public:
        DecorationBookmarkElement(const BeautyMoverPtr& decoration, const IPoint& box, const std::string& labelTextId);
        ~DecorationBookmarkElement() override;

        void Draw() override;
        void Update(float dt) override;
        void AcceptMessage(const Message&) override {}
        bool MouseDown(const IPoint& point) override { return IsMouseOver(point); }
        void MouseUp(const IPoint&) override {}
        void MouseMove(const IPoint& point) override;
        void MouseHover(const IPoint&) override {}
        bool IsMouseOver(const IPoint& point) override;
        int GetHoverState(const IPoint& point) override;
        void KeyPress(int) override {}
        bool IsFinished() override { return false; }
        void Pause() override;
        void Resume() override;

        FPoint GetGrabPoint(const IPoint& point) const;
        IPoint ToDecorationPoint(const IPoint& point) const;
        float GetHoverScale() const { return _hoverScale->GetValue(); }
        void SetHoverTarget(float target) { _hoverScale->ChangeTo(target); }
        const BeautyMoverPtr& GetDecoration() const { return _decoration; }
        TextPrinter& GetLabel() { return *_label; }
        bool IsHovered() const { return _hovered; }

        float boxWidth;
        float boxHeight;
        FPoint position;
        bool dragging = false;
        float scaleFrom = 1.0f;
        float scaleTo = 1.0f;
        float scaleProgress = 1.0f;
        float baseScale = 1.0f;

      private:
        void DrawDecoration(float hoverScale, const FPoint& at);

        BeautyMoverPtr _decoration;
        bool _hovered = false;
        boost::shared_ptr<SmoothChangableFloat> _hoverScale;
        float _hoverTarget = 1.15f;
        IPoint _centre;
        boost::shared_ptr<TextPrinter> _label;
        Render::Target* _shadowTarget = nullptr;
    };
    typedef boost::shared_ptr<DecorationBookmarkElement> BookmarkPtr;

    DesignPanel();
    ~DesignPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    // The design mode's close button ("closeDesignMode"), while active.
    void ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    BeautyMoverPtr TakeInventoryItem() override;
    void PutInventoryItem(const BeautyMoverPtr& decoration) override;
    void RebuildStrip();

    SmoothInsertableList* GetStrip() const { return _strip.get(); }
    const BookmarkPtr& GetDragged() const { return _dragged; }
    const BookmarkPtr& GetHandedOver() const { return _handedOver; }
    bool GetMirrorMatch() const { return _mirrorMatch; }
    const FPoint& GetFixingPoint() const { return _fixingPoint; }
    const UsualButtonPtr& GetCloseButton() const { return _closeButton; }

  private:
    bool IsLeaving() const { return _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS; }
    BookmarkPtr MakeBookmark(const BeautyMoverPtr& decoration) const;
    void CloseDesignPanel();
    // The operation on the first item of every slot that holds one; the number of them.
    int PassToFirstBookmarks(void (VisualObject::*operation)());

    std::map<std::string, int> _startCounts;
    bool _tutorialStepPending = false;
    Render::Texture* _top = nullptr;
    FPoint _topOffset;
    Render::Texture* _bottom = nullptr;
    FPoint _bottomOffset;
    Render::Texture* _caption = nullptr;
    FPoint _captionOffset;
    // Shown in the strip while the player keeps no decorations in it.
    TTextPtr _emptyText;
    IPoint _bookmarkBox;
    std::string _labelTextId;
    bool _mirrorMatch = false;
    UsualButtonPtr _closeButton;
    boost::shared_ptr<SmoothInsertableList> _strip;
    BookmarkPtr _handedOver;
    BookmarkPtr _dragged;
    FPoint _fixingPoint;
};

typedef boost::shared_ptr<DesignPanel> DesignPanelPtr;
