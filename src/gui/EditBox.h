#pragma once

#include "Core/Color.h"
#include "gui/Widget.h"
#include "resources/BitmapFont.h"

#include <cstdint>
#include <set>
#include <string>

namespace GUI
{
// One-line text input. Takes its keys as "KeyPress" messages from its layer (there is no focus:
// every edit box of the layer takes every key); draws the text and a blinking caret. Main thread.
class EditBox : public Widget
{
  public:
    EditBox(const std::string& name, const TiXmlElement* element);
    ~EditBox() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    const std::string& GetText() const { return _text; }
    unsigned GetCaret() const { return _caret; }
    float GetBlinkPhase() const { return _blinkPhase; }

  protected:
    void KeyPress(int key);
    void SetText(const std::string& text);
    bool FontHasChar(int32_t code) const;

    std::string _text;
    unsigned _caret = 0; // code point index
    Render::FontId _font;
    Color _color = Color(255, 255, 255, 255);
    int _limit = 20;
    float _blinkPhase = 0;
    std::set<int32_t> _denied;
};
} // namespace GUI
