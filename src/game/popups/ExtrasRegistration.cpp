/*
 * Enters the extra screens' widget classes in the widget factory under fixed names, so that code
 * holding only a name can have the widget created.
 */
#include "game/popups/ExtrasRegistration.h"

#include "game/popups/Bonuses.h"
#include "game/popups/ConceptArtWidget.h"
#include "game/popups/CreditsWidget.h"
#include "game/popups/CupWidget.h"
#include "game/popups/ExtrasWidget.h"
#include "game/popups/FinalMovieWidget.h"
#include "game/popups/ScreensaverOptionsWidget.h"
#include "game/popups/ScreensaverTankWidget.h"
#include "gui/WidgetFactory.h"

void RegisterExtrasWidgets()
{
    WidgetFactory::Register("ScreensaverOptionsWidget", &WidgetFactory::CreatorOf<ScreensaverOptionsWidget>);
    WidgetFactory::Register("ScreensaverTankWidget", &WidgetFactory::CreatorOf<ScreensaverTankWidget>);
    // One class serves two screens, told apart by the widget's name; the developer's rebuild in
    // ExtrasWidget also searches the layer file for elements called "ExtrasWidget".
    WidgetFactory::Register("ExtrasWidget", &WidgetFactory::CreatorOf<ExtrasWidget>);
    WidgetFactory::Register("CreditsWidget", &WidgetFactory::CreatorOf<CreditsWidget>);
    WidgetFactory::Register("ConceptArtWidget", &WidgetFactory::CreatorOf<ConceptArtWidget>);
    WidgetFactory::Register("CupWidget", &WidgetFactory::CreatorOf<CupWidget>);
    WidgetFactory::Register("Bonuses", &WidgetFactory::CreatorOf<Bonuses>);
    WidgetFactory::Register("EndMoviePlayerWidget", &WidgetFactory::CreatorOf<EndMoviePlayerWidget>);
}
