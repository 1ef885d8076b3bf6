#pragma once

#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "game/widgets/Panel.h"
#include "game/widgets/TextPrinter.h"
#include "resources/TText.h"

#include <string>

// The welcome line of the main menu (panels-file kind "changePlayer"): the active player's name
// and a welcome text centred on the screen, and a click-here text that pulses while the mouse
// rests on the texts. A release on either opens the change-player popup. No button; the panel
// never claims the mouse. Main thread only.
class ChangePlayerPanel : public Panel
{
  public:
    explicit ChangePlayerPanel(int drawPriority);
    ~ChangePlayerPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;

    // The line's layout for a target width, name width and welcome size (as Draw computes it).
    struct Layout
    {
        int jointX;
        IRect lineRect;
    };
    static Layout ComputeLayout(int screenWidth, int welcomeWidth, int welcomeHeight, int nameWidth, int welcomeY);

    const IRect& GetClickRect() const { return _clickRect; }
    const IRect& GetLineRect() const { return _lineRect; }
    float GetGlow() const { return _glow; }
    bool IsHovering() const { return _hovering; }
    // Whether the point lies on the click-here text or the welcome line (where a release opens the
    // player chooser).
    bool OnTexts(const IPoint& point) const { return _clickRect.Contains(point) || _lineRect.Contains(point); }

  private:
    TText _clickHereText;
    IPoint _clickHerePosition = IPoint(0, 0);
    TText _welcomeText;
    IPoint _welcomePosition = IPoint(0, 0);
    TextPrinterPtr _nameLabel;
    IRect _clickRect = IRect(0, 0, 0, 0);
    IRect _lineRect = IRect(0, 0, 0, 0);
    std::string _popupName;
    float _glow = 0.0f;
    bool _hovering = false;
};
