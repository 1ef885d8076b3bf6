#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "gui/ListedControls.h"

#include <memory>
#include <string>
#include <vector>

// The two helpers that every screen lays over its own picture: the hover tooltip and the queue of
// "New Achievement!" boards. Both belong to the popups, which the screens below them (the tank
// screen, the store, the hidden-object screen) do not see; the program installs the implementation
// at start-up and the screens reach it through Get (null until then: the screens then leave the
// helpers out). Main thread only.
//
// What a screen does with it, once per frame:
//   - update: UpdateAchievements (dt) and UpdateTooltip (dt), while the screen is the one in front;
//   - draw: at the end of its own draw, DrawTooltip () and then DrawAchievements ();
//   - input: offer every press to AchievementMouseDown first (true: a board took it, a screen
//     stops handling it; the store goes on), and every release to AchievementMouseUp.
// Panels ask for their tooltip in their update, every frame while the pointer is over them, with
// ShowTooltip (an id of the tooltip settings); the store places its own through ScreenTooltips.
class ScreenOverlays
{
  public:
    virtual ~ScreenOverlays() = default;

    // The achievement boards.
    virtual void UpdateAchievements(float dt) = 0;
    virtual void DrawAchievements() = 0;
    virtual bool AchievementMouseDown(const IPoint& point) = 0;
    virtual void AchievementMouseUp(const IPoint& point) = 0;
    // The board in front ("AchievementBoard"), over a screen whose mouse handlers take a layer
    // point less `origin`: a press sends it away while it stands still between its entrance and its
    // exit and `takesPress` (the presses reach the screen).
    virtual void ListAchievementBoard(const FPoint&, bool, std::vector<GUI::ListedControl>&) {}

    // The hover tooltip.
    virtual void ShowTooltip(const std::string& id, const std::string& textId, float showDelay) = 0;
    virtual void UpdateTooltip(float dt) = 0;
    virtual void HideTooltip() = 0;
    virtual void DrawTooltip() = 0;

    static void Set(std::unique_ptr<ScreenOverlays> overlays);
    static ScreenOverlays* Get();
};
