#pragma once

#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/widgets/Popup.h"
#include "gui/Widget.h"

#include <vector>

// The engine widget that shows popups (layer class name "PopupGroupWidget"): it opens with a
// scale animation on ("PopupGroupLayer", "Init"), keeps a stack of popups whose top one takes the
// input, and answers the calling widget with "Close" (data: the popup name; "result" "Ok" or
// "Cancel"; the edit texts), directly and through the message queue. With its stack empty it
// ignores input and replies.
class PopupGroupWidget : public GUI::Widget
{
  public:
    PopupGroupWidget(const std::string& name, const TiXmlElement* element);
    ~PopupGroupWidget() override;

    bool MouseDown(const IPoint& point) override;
    bool MouseDownTree(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int step) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    virtual void Load(const Message& init);
    virtual int GetHoverState(const IPoint& point);
    virtual void DrawPopups();
    virtual void UpdatePopup(float dt);
    virtual bool HitTestPopup(const IPoint& point);

    void SendToCaller(const Message& message);

    bool IsShown() const { return _shown; }
    bool IsOpening() const { return _opening; }
    float GetProgress() const { return _progress; }
    const std::vector<PopupPtr>& GetPopups() const { return _popups; }
    Popup* GetTopPopup() const { return _popups.empty() ? nullptr : _popups.back().get(); }

  protected:
    void Close();
    Message BuildReply(const Message& trigger, const std::string& result, bool withEditTexts) const;
    void Reply(const Message& reply);
    void ApplyReplyRules(const Message& message);
    void UpdateCursor(const IPoint& point);
    // A screen point where the popups are while the group scales in or out: the point of the
    // full-size popup that is drawn under it.
    IPoint ToPopupSpace(const IPoint& point) const;

    float _fadeSpeed = 2.0f;
    math::Vector3 _scaleCenter = math::Vector3(512.0f, 384.0f, 0.0f);
    std::string _callingLayerName;
    std::string _callingWidgetName;
    std::vector<PopupPtr> _popups;
    std::string _popupName;
    bool _shown = false;
    bool _opening = false;
    bool _inPlace = false; // the opening scale has reached the full size (logged once an opening)
    SplinePath<float> _scaleSpline;
    float _progress = 0.0f;
};
