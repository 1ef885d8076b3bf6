#pragma once

#include "Core/IPoint.h"
#include "game/tank/BaseTankItem.h"

#include <functional>
#include <vector>

namespace Render
{
class ShaderProgram;
class Target;
} // namespace Render

class TankBackground;

// The tank's two off-screen targets for its water post effect: the scene (with depth) and the
// distortion effects (without), both as high as the device's logical screen and 4:3 wide,
// made on demand and re-made when the size changes. Main thread.
class TankRenderTargets
{
  public:
    TankRenderTargets() = default;
    TankRenderTargets(const TankRenderTargets&) = delete;
    TankRenderTargets& operator=(const TankRenderTargets&) = delete;
    ~TankRenderTargets();

    // With release: deletes both and nothing else.
    void EnsureRenderTargets(bool release);
    // Nothing without a post shader. Else draws the tank into the scene target (matrix reset to
    // identity, renderingToTexture set meanwhile), then the effects into the effects target
    // scaled from the 1024 x 768 design screen; both cleared to transparent black first.
    void RenderToTexture(Render::ShaderProgram* postShader, const std::function<void()>& drawTank,
                         const std::function<void()>& drawEffects);

    Render::Target* sceneTarget = nullptr;
    Render::Target* effectsTarget = nullptr;
    bool renderingToTexture = false;
};

// What the tank's input gates need of its tutorial.
class TankTutorialGate
{
  public:
    virtual ~TankTutorialGate() = default;
    virtual bool IsActive() const = 0;
    // The tutorial's answer to a mouse point (its MouseMove).
    virtual bool AllowsMouse(const IPoint& point) = 0;
    virtual bool AllowsClickAt(const IPoint& point) = 0;
    virtual bool HasCurrentStep() const = 0;
    // The current step's "sendClick" (true when the step does not say).
    virtual bool CurrentStepSendsClick() const = 0;
};

// The gates through which the tutorial filters the player's input; a missing or inactive
// tutorial lets everything through.
namespace TankGates
{
bool IsTutorialActive(const TankTutorialGate* tutorial);
bool TutorialAllowsMouse(TankTutorialGate* tutorial, const IPoint& point);
bool TutorialAllowsClick(TankTutorialGate* tutorial, const IPoint& point);
bool TutorialAllowsInput(const TankTutorialGate* tutorial);
} // namespace TankGates

// Shares an amount of satiety among the fish in list order: each share is about the average
// give or take 15 %, capped to 0..100, the last ones get what is left. takeSatiety gives a fish
// (by index) a share and returns what it actually took.
void ShareFood(int fishCount, int amount, const std::function<float(int index, int share)>& takeSatiety);

// The tank's answers for the mouse: over something when an item (in list order) or else the
// background says so; the hover state is the largest of the items', the open decoration
// panel's and the background's.
bool TankIsMouseOver(const std::vector<BaseTankItemPtr>& items, TankBackground* background, const IPoint& point);
int TankGetHoverState(const std::vector<BaseTankItemPtr>& items, TankBackground* background, const IPoint& point);

// UploadResources / ReleaseResources of every decoration and plant of the list.
void UploadDecorationResources(const std::vector<BaseTankItemPtr>& items);
void ReleaseDecorationResources(const std::vector<BaseTankItemPtr>& items);
