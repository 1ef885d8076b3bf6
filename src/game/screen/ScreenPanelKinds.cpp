/*
 * Fills the kind table of PanelsFile with the tank screen's panels, so that a panels file can
 * create them by name. Most kinds go through one template that passes only the draw priority; the
 * experience panels also use the Context, and panels built without a priority get it from a
 * wrapper. RegisterScreenPanelKinds has to run before PanelsFile::Read, which logs and skips kinds
 * it does not find.
 */
#include "game/screen/ScreenPanelKinds.h"

#include "Core/Log.h"
#include "game/screen/BackgroundsPanel.h"
#include "game/screen/ChooseTankPanel.h"
#include "game/screen/CursorModePanels.h"
#include "game/screen/FoodPanel.h"
#include "game/screen/PanelsFile.h"
#include "game/screen/SpongePanel.h"
#include "game/screen/TankNamePanel.h"
// Counters, experience and button panels.
#include "game/screen/ButtonPanels.h"
#include "game/screen/ChangePlayerPanel.h"
#include "game/screen/ExperienceProgressPanel.h"
#include "game/screen/ExperienceStarPanel.h"
#include "game/screen/FreeCoinButton.h"
#include "game/screen/LogoPanel.h"
#include "game/screen/MoneyPanel.h"
#include "game/screen/PlayEyePanels.h"
#include "game/screen/PrequelPanel.h"
// End of counters, experience and button panels.

namespace
{
// The signature matches Creator, so &Make<T> can be registered as it is. T needs a constructor
// that takes the priority alone; the context is ignored.
template <class T> PanelPtr Make(int drawPriority, const PanelsFile::Context&)
{
    return PanelPtr(new T(drawPriority));
}

// Panels whose constructors take no priority get theirs afterwards.
PanelsFile::Creator WithPriority(OuterPanelMaker maker)
{
    // The maker is captured by value because the returned creator is called long after this
    // function has ended.
    return [maker](int drawPriority, const PanelsFile::Context&)
    {
        PanelPtr panel = maker();
        // A maker may return null; the null is passed on and Read leaves that panel out without
        // using up a priority.
        if (panel)
            panel->SetDrawPriority(drawPriority);
        return panel;
    };
}
} // namespace

void RegisterScreenPanelKinds(OuterPanelMaker design, OuterPanelMaker freemium)
{
    // The order of these calls does not affect drawing: priorities follow the order of elements in
    // the file. The names must match the file exactly, capitals included.
    PanelsFile::RegisterKind("cursor", &Make<CursorPanel>);
    PanelsFile::RegisterKind("food", &Make<FoodPanel>);
    PanelsFile::RegisterKind("LandingNetPanel", &Make<LandingNetPanel>);
    PanelsFile::RegisterKind("MoveDecorationPanel", &Make<MoveDecorationPanel>);
    // The cleaning tool, the tank chooser and the tank name panel.
    PanelsFile::RegisterKind("sponge", &Make<SpongePanel>);
    PanelsFile::RegisterKind("chooseTank", &Make<ChooseTankPanel>);
    PanelsFile::RegisterKind("tankName", &Make<TankNamePanel>);
    // Counters, experience and button panels.
    PanelsFile::RegisterKind("money", &Make<JewelryPanel>);
    // A lambda and not Make, as this panel also takes the screen, which is null when Read was
    // called without one.
    PanelsFile::RegisterKind("experienceProgress", [](int drawPriority, const PanelsFile::Context& context)
                             { return PanelPtr(new ExperienceProgressPanel(drawPriority, context.screen)); });
    PanelsFile::RegisterKind(
        "experienceStar",
        [](int drawPriority, const PanelsFile::Context& context)
        {
            // Yields null both when no bar was created earlier in the file and when the panel
            // stored under that kind is of another class.
            ExperienceProgressPanelPtr bar =
                boost::dynamic_pointer_cast<ExperienceProgressPanel>(context.Created("experienceProgress"));
            if (!bar)
                WriteError("Panels file: \"experienceStar\" needs an \"experienceProgress\" before it");
            // The star is created even without a bar, so its constructor must accept a null one.
            return PanelPtr(new ExperienceStarPanel(drawPriority, bar));
        });
    PanelsFile::RegisterKind("BackgroundsButton", &Make<BackgroundsButtonPanel>);
    PanelsFile::RegisterKind("designButton", &Make<DesignButtonPanel>);
    PanelsFile::RegisterKind("store", &Make<StorePanel>);
    PanelsFile::RegisterKind("mainMenu", &Make<MainMenuPanel>);
    // A kind separate from "trophies": the "extras_button" setting hides only the latter.
    PanelsFile::RegisterKind("trophies2", &Make<TrophiesPanel2>);
    PanelsFile::RegisterKind("exit", &Make<ExitPanel>);
    PanelsFile::RegisterKind("start", &Make<StartPanel>);
    PanelsFile::RegisterKind("trophies", &Make<TrophiesPanel>);
    PanelsFile::RegisterKind("fishipedia", &Make<FishipediaPanel>);
    PanelsFile::RegisterKind("options", &Make<OptionsPanel>);
    PanelsFile::RegisterKind("screensaver", &Make<ScreensaverPanel>);
    // "bonus_levels_right" has no entry here; IsKindShown turns it down before the lookup, so it
    // brings no warning.
    PanelsFile::RegisterKind("bonus_levels_left", &Make<BonusesButtonPanel>);
    PanelsFile::RegisterKind("moreQuorvelGames", &Make<MoreQuorvelGamesPanel>);
    PanelsFile::RegisterKind("extras", &Make<ExtrasPanel>);
    PanelsFile::RegisterKind("buttons", &Make<ButtonsPanel>);
    PanelsFile::RegisterKind("play", &Make<PlayPanel>);
    PanelsFile::RegisterKind("Eye", &Make<EyePanel>);
    PanelsFile::RegisterKind("FreeCoinButton", &Make<FreeCoinButton>);
    PanelsFile::RegisterKind("changePlayer", &Make<ChangePlayerPanel>);
    PanelsFile::RegisterKind("prequel", &Make<PrequelPanel>);
    PanelsFile::RegisterKind("Pelagor3D", &Make<Pelagor3DPanel>);
    // End of counters, experience and button panels.
    // The mode panels: the backgrounds list of the "Backgrounds" regime, the decoration inventory
    // of the "Design" regime and the distribution's logo.
    PanelsFile::RegisterKind("Backgrounds", WithPriority([] { return PanelPtr(new BackgroundsPanel); }));
    // An empty maker must not be wrapped: the wrapper would count as a valid creator and fail only
    // when a file is read. Left out, the kind is merely logged and skipped, unless it was
    // registered elsewhere.
    if (design)
        PanelsFile::RegisterKind("Design", WithPriority(design));
    // Registration alone does not show the logo: IsKindShown also wants the global bool
    // "LogoFreemium", which is false by default.
    if (freemium)
        PanelsFile::RegisterKind("LogoFreemium", WithPriority(freemium));
}
