/*
 * Forwards the screens' overlay calls to two shared objects, the achievement queue and the tooltip
 * manager, and adds the little state that a press needs. A press taken by a board is remembered in
 * _boardPressed until the mouse goes up, where it helps to decide whether a dismissal is logged.
 */
#include "game/popups/PopupOverlays.h"

#include "Core/Log.h"
#include "game/popups/AchievementPopups.h"
#include "game/popups/TooltipManager.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"

void PopupOverlays::UpdateAchievements(float dt)
{
    GetAchievementPopups().Update(dt);
}

void PopupOverlays::DrawAchievements()
{
    GetAchievementPopups().Draw();
}

bool PopupOverlays::AchievementMouseDown(const IPoint& point)
{
    _boardPressed = GetAchievementPopups().OnMouseDown(point);
    if (_boardPressed)
        WriteMessage("Achievement board pressed");
    return _boardPressed;
}

void PopupOverlays::AchievementMouseUp(const IPoint& point)
{
    AchievementPopups& boards = GetAchievementPopups();
    // Read before the release is passed on, so that the check below knows whether the front board
    // was held until now.
    const bool pressedBefore = !boards.GetQueue().empty() && boards.GetQueue().front()->pressed;
    boards.OnMouseUp(point);
    if (pressedBefore && _boardPressed)
    {
        const auto& front = boards.GetQueue().front();
        // A board in its closing stretch counts as sent away: with a total time of 5 and an
        // appearance time of 0.5, that is from 4.5 on.
        if (front->time >= front->totalTime - front->appearanceTime)
            WriteMessage("Achievement board sent away");
    }
    _boardPressed = false;
}

void PopupOverlays::ListAchievementBoard(const FPoint& origin, bool takesPress,
                                         std::vector<GUI::ListedControl>& controls)
{
    const auto& queue = GetAchievementPopups().GetQueue();
    if (queue.empty() || !queue.front())
        return;
    AchievementPopups::AchievementPopup* board = queue.front().get();
    // The hit test keeps a bare pointer, so the listed control is usable only while the queue
    // still holds this board.
    controls.push_back(GameWidgets::Listed(
        {"AchievementBoard"}, [board](const IPoint& point) { return board->IsHit(point); },
        GameWidgets::RoundPoint(FPoint(board->position) + FPoint(0.0f, board->yShift)), origin,
        takesPress && board->IsSteady()));
}

void PopupOverlays::ShowTooltip(const std::string& id, const std::string& textId, float showDelay)
{
    GetTooltipManager().ShowTooltip(id, textId, showDelay);
}

void PopupOverlays::UpdateTooltip(float dt)
{
    GetTooltipManager().Update(dt);
}

void PopupOverlays::HideTooltip()
{
    GetTooltipManager().Hide();
}

void PopupOverlays::DrawTooltip()
{
    GetTooltipManager().Draw();
}
