/*
 * Ties string names to creator functions in the widget factory, so that these popup widgets can be
 * made by name.
 */
#include "game/popups/FishipediaPopups.h"

#include "game/popups/ExperiencePanelPopupWidget.h"
#include "game/popups/FishipediaPopupWidget.h"
#include "game/popups/FishipediaWidget.h"
#include "game/popups/OtherGamesPopupWidget.h"
#include "game/popups/PriceErrorPopupWidget.h"
#include "game/popups/RankUpPopupWidget.h"
#include "gui/WidgetFactory.h"

void RegisterFishipediaPopups()
{
    // The string is the key and the template argument picks the class, so the two change
    // independently: a renamed class keeps its old key until the string is edited too.
    WidgetFactory::Register("FishipediaPopupWidget", &WidgetFactory::CreatorOf<FishipediaPopupWidget>);
    WidgetFactory::Register("FishipediaWidget", &WidgetFactory::CreatorOf<FishipediaWidget>);
    WidgetFactory::Register("ExperiencePanelPopupWidget", &WidgetFactory::CreatorOf<ExperiencePanelPopupWidget>);
    WidgetFactory::Register("RankUpPopupWidget", &WidgetFactory::CreatorOf<RankUpPopupWidget>);
    WidgetFactory::Register("PriceErrorPopupWidget", &WidgetFactory::CreatorOf<PriceErrorPopupWidget>);
    WidgetFactory::Register("OtherGamesPopupWidget", &WidgetFactory::CreatorOf<OtherGamesPopupWidget>);
    WidgetFactory::Register("LoseLifePopupWidget", &WidgetFactory::CreatorOf<LoseLifePopupWidget>);
}
