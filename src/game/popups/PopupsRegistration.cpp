#include "game/popups/PopupsRegistration.h"

#include "game/data/Achievement.h"
#include "game/popups/AchievementPopups.h"
#include "game/popups/ChangePlayerPopupWidget.h"
#include "game/popups/FishipediaPopups.h"
#include "game/popups/ExtrasRegistration.h"
#include "game/popups/OptionsPopupWidget.h"
#include "game/popups/PopupOverlays.h"
#include "game/popups/SellFishPopupWidget.h"
#include "game/popups/TrophiesPopupWidget.h"
#include "gui/WidgetFactory.h"

#include <memory>

namespace
{
// The board's achievement text: left-aligned, wrapped within the board's text column.
const char* const ACHIEVEMENT_TEXT_STYLE = "font=Floraless15_white align=left width=240";
} // namespace

void RegisterPopupWidgets()
{
    WidgetFactory::Register("OptionsPopupWidget", &WidgetFactory::CreatorOf<OptionsPopupWidget>);
    WidgetFactory::Register("ChangePlayerPopupWidget", &WidgetFactory::CreatorOf<ChangePlayerPopupWidget>);
    WidgetFactory::Register("TrophiesPopupWidget", &WidgetFactory::CreatorOf<TrophiesPopupWidget>);
    WidgetFactory::Register("SellFishPopupWidget", &WidgetFactory::CreatorOf<SellFishPopupWidget>);
    RegisterFishipediaPopups();
    // The extra screens.
    RegisterExtrasWidgets();
    Achievement::SetAnnouncer([](const std::string& text, const std::string& iconId)
                              { GetAchievementPopups().ShowAchievement(TText(text, ACHIEVEMENT_TEXT_STYLE), iconId); });
    // The screens below the popups reach the tooltip and the boards through this.
    ScreenOverlays::Set(std::unique_ptr<ScreenOverlays>(new PopupOverlays));
}
