#pragma once

#include "game/screen/ScreenTank.h"
#include "game/screen/TankTutorial.h"
#include "game/tankscene/Tank.h"

// The tank screen's aquarium: the tank scene held by value, with the tutorial wrappers over the
// tutorial that the scene carries.
class SceneTank : public ScreenTank
{
  public:
    // The scene becomes the process-wide current tank (flying items, the money check).
    explicit SceneTank(TankOwner* owner) : _tank(true, owner) { Tank::SetCurrentTank(&_tank); }

    void InitializeTank(bool first) override { _tank.InitializeTank(first); }
    void Draw() override { _tank.Draw(); }
    void DrawCovered() override { _tank.SortItems(); }
    bool IsFirstDrawCoveringWindow() const override { return _tank.IsFirstDrawCoveringWindow(); }
    void Update(float dt) override { _tank.Update(dt); }
    void AcceptMessage(const Message& message) override { _tank.AcceptMessage(message); }
    bool MouseDown(const IPoint& point) override { return _tank.MouseDown(point); }
    void MouseUp(const IPoint& point) override { _tank.MouseUp(point); }
    void MouseMove(const IPoint& point) override { _tank.MouseMove(point); }
    int GetHoverState(const IPoint& point) override { return _tank.GetHoverState(point); }
    void KeyPress(int steps) override { _tank.KeyPress(steps); }

    bool IsTutorialActive() override { return _tank.GetTutorial().IsActive(); }
    std::string GetTutorialStep() override { return _tank.GetTutorialStep(); }
    void FinishTutorialStep() override { _tank.GetTutorial().FinishStep(); }
    // The gates of the screen's own tutorial; another tutorial lets everything through.
    bool TutorialAllowsClick(const IPoint& point) override
    {
        TankTutorial* tutorial = Tutorial();
        return !tutorial || !tutorial->IsActive() || tutorial->AllowsClickAt(point);
    }
    bool TutorialAllowsMouse(const IPoint& point) override
    {
        TankTutorial* tutorial = Tutorial();
        return !tutorial || !tutorial->IsActive() || tutorial->MoveAllowed(point);
    }
    bool TutorialAllowsInput() override
    {
        TankTutorial* tutorial = Tutorial();
        return !tutorial || tutorial->AllowsInput();
    }

    void RenderToTexture() override { _tank.RenderToTexture(); }
    // The design panel, when it keeps the decoration inventory.
    void SetWidgetLink(const PanelPtr& designPanel) override
    {
        _tank.SetWidgetLink(boost::dynamic_pointer_cast<TankInventory>(designPanel));
    }
    void DrawAppearingBackground() override { _tank.DrawAppearingBackground(); }
    void DrawDisappearingXpStars(bool onlyDisappearing) override { _tank.DrawDisappearingXpStars(onlyDisappearing); }
    void DrawDisappearingTankCoins() override { _tank.DrawDisappearingTankCoins(); }
    void DrawDisappearingTankShells() override { _tank.DrawDisappearingTankShells(); }
    void DrawOverlay() override { _tank.DrawOverlay(); }

    Tank& GetScene() { return _tank; }
    TankTutorial* Tutorial() { return dynamic_cast<TankTutorial*>(&_tank.GetTutorial()); }

  private:
    Tank _tank;
};
