#pragma once

#include "Core/FPoint.h"
#include "game/widgets/Button.h"
#include "game/widgets/WidgetSupport.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Bubble2D;

// The tank screen's round glass button: a background (its "Over" face fades in while hovered),
// rising bubbles behind the glass while hovered, the glass and the caption. Its textures are the
// base + "UpText", "UpGlass", "UpBackground", "OverBackground"; its position is its centre. The
// bubbles are drawn between the background and the glass, so the glass clips them without
// render targets; ResetRenderTargets keeps the layer's open/closed state. Main thread only.
class BubbleButton : public Button
{
  public:
    BubbleButton(const std::string& name, const std::string& textureBase, const IPoint& position,
                 const FPoint& textShift, float rate);
    ~BubbleButton() override;

    void Draw() override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;

    // release: the tank layer closes; otherwise it opens.
    void ResetRenderTargets(bool release);
    bool HasRenderTargets() const { return _targets; }
    // Starts the hover animation's clock again.
    void RestartAnimation() { _animationTime = 0.0f; }
    size_t GetBubbleCount() const { return _bubbles.size(); }

  protected:
    // A bubble rising from the bottom of the glass, at a random place across it.
    void AddBubble();
    FPoint Centre() const { return GetPosition(); }

    Render::Texture* _text = nullptr;
    Render::Texture* _glass = nullptr;
    Render::Texture* _background = nullptr;
    Render::Texture* _overBackground = nullptr;
    FPoint _textShift;
    float _rate;
    float _over = 0.0f;
    float _animationTime = 0.0f;
    bool _targets = true;
    std::vector<boost::shared_ptr<Bubble2D>> _bubbles;
    PeriodicEvent _bubbleEvent = PeriodicEvent(0.25f, 0.4f, 0.0f);
};
typedef boost::shared_ptr<BubbleButton> BubbleButtonPtr;
