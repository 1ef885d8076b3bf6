#pragma once

#include "Core/FPoint.h"
#include "game/data/GameHelpers.h"
#include "game/widgets/Button.h"
#include "game/widgets/WidgetSupport.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class Bubble2D;

namespace Render
{
class Target;
}

// The tank screen's round glass button: a background face (its "Over" face fades in while
// hovered), bubbles that rise behind the glass while hovered, the glass and a caption that pulses
// while hovered and shrinks while held. Its textures are the base + "UpText", "UpGlass",
// "UpBackground", "OverBackground"; its position is its centre. The bubbles live in the space of
// two render targets of the glass's size rounded up to powers of two: the face is drawn into one,
// the bubbles into the other, and the two are laid over the face in one rectangle, so that the
// bubbles show only where the face does (with multitexturing; without it they rise unseen).
// A release over the button is a click even when the press began elsewhere. Main thread only.
class BubbleButton : public Button
{
  public:
    BubbleButton(const std::string& name, const std::string& textureBase, const IPoint& position,
                 const FPoint& textShift, float rate);
    ~BubbleButton() override;

    bool SetState(int state) override;
    void Draw() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& point) override;
    bool MouseUp(const IPoint& point) override;
    bool HitTest(const IPoint& point) override;
    void ResetState() override;

    // release: the tank layer closes, both targets go; otherwise the missing ones are made.
    void ResetRenderTargets(bool release);
    bool HasRenderTargets() const { return _faceTarget && _bubblesTarget; }
    // Starts the hover animation's clock again.
    void RestartAnimation() { _hoverTime = 0.0f; }
    size_t GetBubbleCount() const { return _bubbles.size(); }
    const std::vector<boost::shared_ptr<Bubble2D>>& GetBubbles() const { return _bubbles; }
    // The render targets' size: the glass's, each side rounded up to a power of two.
    const IPoint& GetTargetSize() const { return _targetSize; }
    const IPoint& GetTextureOffset() const { return _offset; }
    float GetHoverTime() const { return _hoverTime; }
    const FPoint& GetTextShift() const { return _textShift; }
    float GetRate() const { return _rate; }

  protected:
    // A bubble rising from below the glass, at a random place across it (render-target space).
    void AddBubble();
    void MakeTargets();
    void DrawIntoTargets();

    Render::Texture* _text = nullptr;
    Render::Texture* _glass = nullptr;
    Render::Texture* _background = nullptr;
    Render::Texture* _overBackground = nullptr;
    std::vector<boost::shared_ptr<Bubble2D>> _bubbles;
    PeriodicEvent _bubbleEvent = PeriodicEvent(0.25f, 0.4f, 0.0f);
    Render::Target* _bubblesTarget = nullptr;
    IPoint _targetSize;
    Render::Target* _faceTarget = nullptr;
    FPoint _textShift;
    float _hoverTime = 0.0f;
    IPoint _offset;
    boost::shared_ptr<Render::FadingTexture> _face;
    float _rate;
};
typedef boost::shared_ptr<BubbleButton> BubbleButtonPtr;

// Where the bubbles' samples go (name, volume); empty, the audio manager plays them. For tests.
void BubbleButtonSamplePlayer(std::function<void(const std::string&, float)> player);
