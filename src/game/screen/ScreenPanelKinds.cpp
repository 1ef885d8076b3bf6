#include "game/screen/ScreenPanelKinds.h"

#include "game/screen/ChooseTankPanel.h"
#include "game/screen/CursorModePanels.h"
#include "game/screen/FoodPanel.h"
#include "game/screen/PanelsFile.h"
#include "game/screen/SpongePanel.h"
#include "game/screen/TankNamePanel.h"

namespace
{
template <class T> PanelPtr Make(int drawPriority, const PanelsFile::Context&)
{
    return PanelPtr(new T(drawPriority));
}
} // namespace

void RegisterScreenPanelKinds()
{
    PanelsFile::RegisterKind("cursor", &Make<CursorPanel>);
    PanelsFile::RegisterKind("food", &Make<FoodPanel>);
    PanelsFile::RegisterKind("LandingNetPanel", &Make<LandingNetPanel>);
    PanelsFile::RegisterKind("MoveDecorationPanel", &Make<MoveDecorationPanel>);
    // The cleaning tool, the tank chooser and the tank name panel.
    PanelsFile::RegisterKind("sponge", &Make<SpongePanel>);
    PanelsFile::RegisterKind("chooseTank", &Make<ChooseTankPanel>);
    PanelsFile::RegisterKind("tankName", &Make<TankNamePanel>);
}
