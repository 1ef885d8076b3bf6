#pragma once

#include "Core/math/KeyTrack.h"
#include "Core/math/Matrix4.h"
#include "effects/VisualObject.h"
#include "game/tank/BackgroundLayers.h"
#include "game/tank/BaseTankItem.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Target;
class Texture;
} // namespace Render

// A tank's back wall, floor and front rim: the 2D sprite scene of one background of the tank
// backgrounds file. A background layer behind everything, the upgrades that are not "front",
// the foreground layer, then the "front" upgrades. Sprites replaced by a bought (or, for
// "Palisade", previewed) upgrade are hidden. Owned by the tank, by the store while a bought
// background or tank flies in, and by the credits screen. Main thread.
class TankBackground : public VisualObject
{
  public:
    // The tank (withShine false) and the store for a just bought background or tank (true).
    TankBackground(const std::string& name, bool withShine);
    // The credits screen: reads the named file and nothing else.
    TankBackground(const std::string& name, const std::string& fileName);
    ~TankBackground() override;

    void Read();

    void Draw() override;
    // Whether Draw's first picture, under the world matrix world (scale and move only) in a frame
    // of width x height, covers the whole frame opaquely: its first shown sprite, an opaque
    // picture drawn plainly.
    bool IsFirstDrawCoveringFrame(const math::Matrix4& world, int width, int height) const;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    // Wheel steps.
    void KeyPress(int steps) override;
    void MouseWheel(int steps) { KeyPress(steps); }
    bool IsFinished() override { return false; }

    // The additive shine over a background that has just appeared: one pulse of a second.
    void StartShine();
    void RestartAppearance() { StartShine(); }
    // Appearance effects at progress t (0..1); the caller has set the position and the scale.
    void DrawAppearing(float t);
    void DrawNewTankAppearing(float t);
    // The full-screen preview, fading out as t goes from 0 to 1.
    void DrawPreview(float t);
    void RemoveHidden(const std::string& upgradeName);

    const std::string& GetName() const { return _name; }
    const std::string& GetFileName() const { return _fileName; }
    // The screen-sized target the store fills with the background's picture (null unless made).
    Render::Target* GetRenderTarget() const { return _shineTarget; }
    const std::vector<std::string>& GetHiddenSprites() const { return _hiddenSprites; }
    const std::vector<BackgroundUpgradesPtr>& GetUpgrades() const { return _upgrades; }
    BackgroundUpgrades* FindUpgrade(const std::string& upgradeName) const;
    const BackgroundBasicPtr& GetBackgroundLayer() const { return _background; }
    const BackgroundBasicPtr& GetForegroundLayer() const { return _foreground; }
    bool IsShineOn() const { return _shineOn; }
    float GetAppearanceScale(float t) const { return _appearanceScale.GetValue(t); }

    // The store's picture of the bought item; the store writes it after construction.
    Render::Texture* storePicture = nullptr;

  private:
    static int Quality();

    std::string _name;
    BackgroundBasicPtr _background;
    BackgroundBasicPtr _foreground;
    std::vector<BackgroundUpgradesPtr> _upgrades;
    Render::Texture* _previewFrame = nullptr;
    Render::Texture* _buyTankFrame = nullptr;
    Render::Texture* _previewPicture = nullptr;
    Render::Target* _shineTarget = nullptr;
    KeyTrack _appearanceScale;
    float _shineTime = 0.0f;
    bool _shineOn = false;
    bool _reloadLatch = true;
    std::string _fileName;
    std::vector<std::string> _hiddenSprites;
};

typedef boost::shared_ptr<TankBackground> TankBackgroundPtr;

// The drawing order of tank items (true when a is drawn first): a decoration mover whose
// placement is bad comes before everything else, the rest by the z of their tank position. A
// strict weak ordering, so any sort routine may use it.
bool CompareItemsForDrawing(const BaseTankItemPtr& a, const BaseTankItemPtr& b);
