#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "game/widgets/TextPrinter.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Message;
class ProgressBarEx;
class TiXmlElement;
class UsualButton;

// A one-line text input that its owner focuses, feeds with messages (typed keys arrive as
// "KeyPress" with the key code in decimal) and reads. Typed characters that could turn a name
// into a path ("/", "\", ":" and the like) and code points outside Unicode are refused.
class HandEditBox
{
  public:
    // "name", "textId", "defaultText", "x", "y", "limit", "limitWidth" (default 200; 0 none).
    explicit HandEditBox(const TiXmlElement* element);

    void Update(float dt) { _caretTime += dt; }
    void Draw();
    bool HitTest(const IPoint& point) const;
    std::string GetText() const { return _label.text; }
    FPoint GetPosition() const { return _label.position; }
    const std::string& GetName() const { return _name; }
    void AcceptMessage(const Message& message);
    void SetFocus(bool focused) { _focused = focused; }
    bool IsFocused() const { return _focused; }

    // Whether a key going down belongs to the text being typed: a focused box was drawn in the
    // frame before (see EndFrame) and the key types a letter, a digit or a space. The key map's
    // scripts of such keys wait while a name is typed.
    static bool TakesKey(int virtualKey);
    // A focused box is drawn (in this frame or the one before): keys are its text, so the
    // developer keys wait.
    static bool IsTyping();
    // Called once a frame after drawing.
    static void EndFrame();

  private:
    void TypeKey(int code);
    void SetText(const std::string& text);

    std::string _name;
    TextPrinter _label;
    TextPrinter _caret;
    int _limit = 0;
    int _limitWidth = 200;
    float _caretTime = 0.0f;
    bool _focused = false;
};

// Removes from a typed name what would make it a path: separators, drive colons, control
// characters, and a name that is only dots.
std::string SanitizeTypedName(const std::string& text);

// A value slider: a progress bar whose value the thumb button drags or a press on the bar sets.
class HandSlider
{
  public:
    HandSlider(const TiXmlElement* element, float value);

    void Draw(float x, float y);
    void Update(float dt);
    bool MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseUp(const IPoint& point);
    float GetValue() const;
    void SetValue(float value);
    FPoint GetPosition() const;
    void SetPosition(float x, float y);
    int GetHoverState(const IPoint& point);
    const std::string& GetName() const { return _name; }
    // Where the thumb sits on the track, in the bar's own coordinates.
    const FPoint& GetThumbPoint() const { return _thumbPoint; }

  private:
    float TrackStart() const;

    std::string _name;
    boost::shared_ptr<ProgressBarEx> _bar;
    boost::shared_ptr<UsualButton> _thumb;
    FPoint _thumbOffset;
    FPoint _thumbPoint;
    FPoint _drawnAt;
};

typedef boost::shared_ptr<HandEditBox> HandEditBoxPtr;
typedef boost::shared_ptr<HandSlider> HandSliderPtr;
