#pragma once

#include "gui/Widget.h"
#include "resources/TText.h"

namespace GUI
{
// Control + wheel changes the game speed and shows it for a moment ("Speed: 3.0 x"). Made from
// its name only: the common widget attributes are not read. Main thread.
class TimeFactorWidget final : public Widget
{
  public:
    TimeFactorWidget(const std::string& name, const TiXmlElement* element);
    ~TimeFactorWidget() override;

    void MouseWheel(int step) override;
    void Draw() override;
    void Update(float dt) override;
    void Show();

    int GetState() const { return _state; }
    TText& GetText() { return _text; }

  private:
    float _showTime = 1.5f;
    float _fadeTime = 0.1f;
    float _timer = 0;
    std::string _textFormat;
    IPoint _position;
    int _state = 0; // 0 hidden, 1 shown, 2 fading
    TText _text;
};
} // namespace GUI
