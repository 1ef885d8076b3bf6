#pragma once

#include "Core/IPoint.h"
#include "game/widgets/Panel.h"
#include "gui/ListedControls.h"

#include <string>

class Message;

// What the tank screen asks of the aquarium scene it owns: drawing, update, input, messages and
// the thin wrappers over the scene's tutorial. The scene itself sits behind it so that the
// screen's routing stands on its own; the quiet form does nothing and lets every input through.
class ScreenTank
{
  public:
    virtual ~ScreenTank() = default;

    virtual void InitializeTank(bool) {}
    virtual void Draw() {}
    // A frame passes the tank by undrawn (a screen over it): what its drawing keeps up to date
    // for its updates is kept all the same.
    virtual void DrawCovered() {}
    // Whether Draw's first draw, from the device's state now, covers the whole window opaquely.
    virtual bool IsFirstDrawCoveringWindow() const { return false; }
    virtual void Update(float) {}
    virtual void AcceptMessage(const Message&) {}
    virtual bool MouseDown(const IPoint&) { return false; }
    virtual void MouseUp(const IPoint&) {}
    virtual void MouseMove(const IPoint&) {}
    virtual int GetHoverState(const IPoint&) { return 0; }
    // The screen hands the tank its mouse wheel steps this way.
    virtual void KeyPress(int) {}

    virtual bool IsTutorialActive() { return false; }
    virtual bool TutorialAllowsClick(const IPoint&) { return true; }
    virtual bool TutorialAllowsMouse(const IPoint&) { return true; }
    virtual bool TutorialAllowsInput() { return true; }
    virtual std::string GetTutorialStep() { return std::string(); }
    virtual void FinishTutorialStep() {}

    virtual void RenderToTexture() {}
    virtual void SetWidgetLink(const PanelPtr&) {}
    virtual void DrawAppearingBackground() {}
    virtual void DrawDisappearingXpStars(bool) {}
    virtual void DrawDisappearingTankCoins() {}
    virtual void DrawDisappearingTankShells() {}
    virtual void DrawOverlay() {}
};

// What the tank screen asks of its store while the store is open; absent until a store exists.
class ScreenStore
{
  public:
    virtual ~ScreenStore() = default;
    virtual void AcceptMessage(const Message&) {}
    virtual void MouseDown(const IPoint&) {}
    virtual void MouseDoubleClick(const IPoint&) {}
    virtual int MouseUp(const IPoint&) { return 0; }
    virtual int MouseMove(const IPoint&) { return 0; }
    virtual void MouseWheel(int) {}
    virtual void Update(float, bool) {}
    virtual void DrawTankContent() {}
    // The controls it draws and hit-tests itself, in the tank screen's points.
    virtual void ListControls(std::vector<GUI::ListedControl>&) {}
};

// Extra per-frame work of the panels that the tank screen keeps by name (the dirt under the
// panels, flying texts over them). A panel class takes part by deriving from it as well.
class ScreenPanelExtras
{
  public:
    virtual ~ScreenPanelExtras() = default;
    virtual void DrawUnderPanels() {}
    virtual void DrawOverPanels() {}
    virtual void UpdateOverPanels(float) {}
};
