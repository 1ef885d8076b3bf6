#pragma once

#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"

#include <functional>
#include <string>
#include <vector>

// The rotating links to the maker's other games (panels-file kind "prequel"): one button per game
// whose link is configured, one shown at a time; every 7 to 15 s the shown one shrinks and fades
// and another grows in. A click opens the game's web address in the browser and records that
// the player clicked. Main thread only.
class PrequelPanel : public Panel
{
  public:
    // What opens a web address; the platform's browser opener unless replaced (tests).
    typedef std::function<bool(const std::string& url)> Opener;
    static void SetOpener(Opener opener);

    explicit PrequelPanel(int drawPriority);
    ~PrequelPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    size_t GetButtonCount() const { return _buttons.size(); }
    int GetCurrent() const { return _current; }
    int GetNext() const { return _next; }
    float GetTimer() const { return _timer; }
    const UsualButtonPtr& GetShown() const { return _buttons[size_t(_current)]; }

  private:
    bool Refusing() const { return _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS; }
    int RandomButton() const;
    void PickNextOtherThanCurrent();

    std::vector<UsualButtonPtr> _buttons;
    int _current = 0;
    int _next = 0;
    float _timer = -5.0f;
    SplinePath<float> _scaleSpline;
    math::Vector3 _centre = math::Vector3(0.0f, 0.0f, 0.0f);
};
