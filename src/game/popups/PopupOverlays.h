/*
 * Lets code that knows only the ScreenOverlays interface drive the tooltip and the achievement
 * boards; the calls are passed on, and the object itself holds just the state of one press.
 */
#pragma once

#include "game/widgets/ScreenOverlays.h"

// The screens' overlays made of the popups' tooltip manager and achievement-board queue.
class PopupOverlays final : public ScreenOverlays
{
  public:
    void UpdateAchievements(float dt) override;
    void DrawAchievements() override;
    bool AchievementMouseDown(const IPoint& point) override;
    void AchievementMouseUp(const IPoint& point) override;
    void ListAchievementBoard(const FPoint& origin, bool takesPress,
                              std::vector<GUI::ListedControl>& controls) override;

    void ShowTooltip(const std::string& id, const std::string& textId, float showDelay) override;
    void UpdateTooltip(float dt) override;
    void HideTooltip() override;
    void DrawTooltip() override;

  private:
    // True from a press that a board took until the next mouse up.
    bool _boardPressed = false;
};
