/*
 * Ties each class name used in layer files to a function that creates the matching widget, so
 * these strings must stay equal to the names in the data; "Texture" is the one that creates a
 * differently named class, ExTexture.
 */
#include "game/widgets/GameWidgetRegistration.h"

#include "game/widgets/GameControlsWidget.h"
#include "game/widgets/HelpWidget.h"
#include "game/widgets/PopupGroupWidget.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/SwitchGroupWidget.h"
#include "gui/WidgetFactory.h"

void RegisterGameWidgets()
{
    WidgetFactory::Register("SwitchGroupWidget", &WidgetFactory::CreatorOf<SwitchGroupWidget>);
    WidgetFactory::Register("Texture", &WidgetFactory::CreatorOf<ExTexture>);
    WidgetFactory::Register("HelpWidget", &WidgetFactory::CreatorOf<HelpWidget>);
    WidgetFactory::Register("PopupGroupWidget", &WidgetFactory::CreatorOf<PopupGroupWidget>);
    WidgetFactory::Register("GameControls", &WidgetFactory::CreatorOf<GameControlsWidget>);
}
