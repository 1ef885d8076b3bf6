#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SmoothChangable.h"
#include "game/widgets/Button.h"
#include "game/screen/ToolCursor.h"
#include "game/widgets/Panel.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

// The tool panels of the tank screen beside the food jar and the sponge. A panel that becomes the
// tool announces ("SetCursorMode", its name) with its draw priority to the tank screen, which
// hands the message to every panel; every other tool panel that sees another tool's name turns
// itself off. "ActivateCursorMode" reaches the plain cursor, which announces "CursorPanel".
// Main thread.

// The plain cursor: its button is greyed out while the plain cursor is the mode and lights up
// while another tool is; its click, or a right press that reaches it, drops the tool.
class CursorPanel : public Panel
{
  public:
    explicit CursorPanel(int drawPriority);
    ~CursorPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    bool IsActive() const { return _active; }
    const boost::shared_ptr<UsualButton>& GetButton() const { return _button; }

  private:
    boost::shared_ptr<UsualButton> _button;
    bool _active = true;
};

// Shared by the landing net and the decoration mover: a button, and while the panel is the tool
// an icon (the button's "Up" picture) that flies from the button to the mouse and follows it.
class IconToolPanel : public Panel
{
  public:
    IconToolPanel(int drawPriority, float iconFlightTime);
    ~IconToolPanel() override;

    void Load(const TiXmlElement* element) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    bool HitTest(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;

    bool IsToolOn() const { return _toolOn; }
    const boost::shared_ptr<UsualButton>& GetButton() const { return _button; }
    FPoint GetIconPosition() const { return _iconPosition->GetValue(); }
    float GetIconScale() const { return _iconScale->GetValue(); }

  protected:
    void StartIcon();
    void FollowMouse();
    void Announce(const std::string& tool);

    IPoint _iconShift;
    boost::shared_ptr<UsualButton> _button;
    boost::shared_ptr<SmoothChangable<float>> _iconScale;
    boost::shared_ptr<SmoothChangable<FPoint>> _iconPosition;
    bool _toolOn = false;
};

// The landing net: a click on a fish offers it for sale, a click on a decoration asks whether to
// sell it (the fish and the decorations do that); until the first sale a hint hangs above it.
class LandingNetPanel : public IconToolPanel, public ToolCursor
{
  public:
    explicit LandingNetPanel(int drawPriority);
    ~LandingNetPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    void DrawToolCursor() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool HasHint() const { return static_cast<bool>(_hint); }

  private:
    TTextPtr _hint;
};

// The decoration mover: the decorations can be picked up and moved, and the fish are told each
// frame where the hand is ("CheckFishesFear").
class MoveDecorationPanel : public IconToolPanel, public ToolCursor
{
  public:
    explicit MoveDecorationPanel(int drawPriority);
    ~MoveDecorationPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    void DrawToolCursor() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    float GetIconAlpha() const { return _iconAlpha->GetValue(); }

  private:
    void Begin();

    boost::shared_ptr<SmoothChangable<float>> _iconAlpha;
};
