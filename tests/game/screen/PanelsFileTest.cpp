/*
 * Checks how a panels file becomes panels: which kinds are created, the draw priority and regimes
 * each gets, and whether the screen lists a panel or only keeps it for lookup by kind. The parsing
 * tests flatten the entries into text lines through Created, while the later ones use Build, so
 * that a real screen reads the file. The edition gates depend on global values and a field of the
 * shared game state, so the tests that change these put them back by hand.
 */
#include "game/screen/ScreenTestKit.h"
#include "support/LogCapture.h"

using namespace ScreenTest;

namespace
{
class PanelsFileTest : public ScreenFixture
{
  protected:
    // "label priority listed regimes" of every panel the file created, in file order.
    Lines Created(const std::string& panels)
    {
        // The regimes Read may accept. "Nowhere" is absent on purpose, so a panel naming it shows
        // what happens to an unknown regime.
        std::set<std::string> known = {"MainMenu", "Tank", "Design", "Backgrounds", "WithoutPanels"};
        Lines out;
        for (const PanelsFile::Entry& entry :
             PanelsFile::Read(dir.Write("Panels.xml", "<Panels>" + panels + "</Panels>"), known))
        {
            auto* recording = dynamic_cast<RecordingPanel*>(entry.panel.get());
            // Only recording panels carry a label; a panel of another kind appears under its kind,
            // so an unexpected one still shows up in the comparison.
            std::string line = (recording ? recording->label : entry.kind) + " " +
                               std::to_string(entry.panel->GetDrawPriority()) + (entry.listed ? " listed" : " kept");
            for (const std::string& regime : entry.panel->GetModes())
                line += " " + regime;
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(PanelsFileTest, PrioritiesFollowTheCreatedPanelsAndTheNumberedStateNamesStopAtAGap)
{
    IGameInfo::Instance()->setGlobalBool("need_vorsk", false);
    const std::string file =
        RecordingElement("a", "stateName=\"MainMenu\"") +
        // Numbered from 3; 4 is missing, so 5 is never read.
        RecordingElement("b", "stateName=\"Tank\" stateName3=\"Design\" stateName5=\"Backgrounds\"") +
        "<panel name=\"moreQuorvelGames\" stateName=\"MainMenu\"/>" +
        "<panel name=\"noSuchKind\" stateName=\"Tank\"/>" + RecordingElement("c", "stateName=\"none\"") +
        RecordingElement("d", "stateName=\"Tank\" stateName3=\"Design\" stateName4=\"WithoutPanels\"") +
        "<panel name=\"bonus_levels_right\" stateName=\"Tank\"/>" + RecordingElement("e", "");
    TestSupport::LogCapture log;
    // Only created panels use up a priority: the gated and unknown kinds between b and c leave no
    // hole, so c gets 2. The regimes come out in alphabetical order, not file order. "none" makes
    // a panel kept, while e, with no stateName at all, is still listed.
    EXPECT_EQ(Created(file), (Lines{"a 0 listed MainMenu", "b 1 listed Design Tank", "c 2 kept",
                                    "d 3 listed Design Tank WithoutPanels", "e 4 listed"}));
    EXPECT_TRUE(log.Contains("no panel of the kind \"noSuchKind\""));
    // ScreenFixture's own TearDown resets no global value but devMode, so this one is restored
    // here.
    IGameInfo::Instance()->setGlobalBool("need_vorsk", true);
}

TEST_F(PanelsFileTest, EditionGatesPickTheButtonsOfTheDistribution)
{
    struct Case
    {
        const char* publisher;
        bool collectors;
        bool extras;
        bool vorsk;
        Lines shown;
    };
    // The first two rows differ only in the publisher, which swaps the screensaver for
    // bonus_levels_left. The third turns need_vorsk off, losing moreQuorvelGames and trophies, and
    // gets bonus_levels_left as a collector's edition.
    const Case cases[] = {
        {"", false, false, true, {"moreQuorvelGames", "trophies", "screensaver"}},
        {"quillomark", false, false, true, {"moreQuorvelGames", "trophies", "bonus_levels_left"}},
        {"", true, true, false, {"extras", "bonus_levels_left"}},
    };
    // The kinds are asked in this order, so each row's shown list must follow it. The last three
    // are expected in no row.
    const char* kinds[] = {"moreQuorvelGames",  "trophies",           "extras",  "screensaver",
                           "bonus_levels_left", "bonus_levels_right", "prequel", "LogoFreemium"};
    for (const Case& c : cases)
    {
        IGameInfo::Instance()->setGlobalString("publisher", c.publisher);
        info->collectorsEdition = c.collectors;
        IGameInfo::Instance()->setGlobalBool("extras_button", c.extras);
        IGameInfo::Instance()->setGlobalBool("need_vorsk", c.vorsk);
        IGameInfo::Instance()->setGlobalBool("need_banner", false);
        Lines shown;
        for (const char* kind : kinds)
            if (PanelsFile::IsKindShown(kind))
                shown.push_back(kind);
        EXPECT_EQ(shown, c.shown) << c.publisher << " " << c.collectors;
    }
    // The edition is the program's: a global value of that name changes nothing.
    info->collectorsEdition = false;
    IGameInfo::Instance()->setGlobalBool("isCollectorsEdition", true);
    EXPECT_FALSE(PanelsFile::IsKindShown("bonus_levels_left"));
    EXPECT_TRUE(PanelsFile::IsKindShown("screensaver"));
    IGameInfo::Instance()->setGlobalBool("isCollectorsEdition", false);
    IGameInfo::Instance()->setGlobalString("publisher", "");
    IGameInfo::Instance()->setGlobalBool("extras_button", false);
    IGameInfo::Instance()->setGlobalBool("need_vorsk", true);
    IGameInfo::Instance()->setGlobalBool("need_banner", true);
}

TEST_F(PanelsFileTest, AMissingOrMalformedFileIsLoggedAndGivesNoPanels)
{
    TestSupport::LogCapture log;
    const std::set<std::string> known = {"Tank"};
    EXPECT_TRUE(PanelsFile::Read(dir.File("absent.xml"), known).empty());
    EXPECT_TRUE(PanelsFile::Read(dir.Write("bad.xml", "<Panels><panel name=\"recording\""), known).empty());
    EXPECT_TRUE(log.Contains("cannot be read"));
    // A regime outside the table is left out of the panel's set.
    const Lines created = Created(RecordingElement("x", "stateName=\"Nowhere\" stateName3=\"Tank\""));
    EXPECT_EQ(created, (Lines{"x 0 listed Tank"}));
    EXPECT_TRUE(log.Contains("names no regime \"Nowhere\""));
}

TEST_F(PanelsFileTest, TheScreenKeepsPanelsByKindAndListsOnlyThoseWithRegimes)
{
    Build(RecordingElement("menu", "stateName=\"MainMenu\"") + RecordingElement("hidden", "stateName=\"none\"") +
          "<panel name=\"food\" stateName=\"Tank\" nPieces=\"2\"><button name=\"food\" textureIdBase=\"Food\"/>"
          "<foodPiece textureId=\"Pellet\" satietyGiven=\"3\"/><jar textureId=\"Jar\"/></panel>");
    // Three panels are created but two are listed; "hidden" has no regime.
    ASSERT_EQ(screen->GetPanels().size(), 2u);
    EXPECT_TRUE(screen->GetNamedPanel("food"));
    // The lookup goes by the kind in the file, "food", which differs from the panel's own name.
    EXPECT_EQ(screen->GetNamedPanel("food")->GetName(), "FoodPanel");
    ASSERT_TRUE(screen->GetNamedPanel("recording"));
    // Never drawn, updated or given input by the list walks.
    Run(0.1f);
    screen->Draw();
    EXPECT_TRUE(Only(Events(), "hidden").empty());
    EXPECT_TRUE(Has(Events(), "menu draw"));
}
} // namespace

namespace
{
class PanelsContextTest : public ScreenFixture
{
};

// A panel may take the screen and the panels created before it (the experience star takes the
// experience bar).
TEST_F(PanelsContextTest, APanelIsGivenTheScreenAndThePanelsCreatedBeforeIt)
{
    PanelPtr seenFirst;
    TankWidget* seenScreen = nullptr;
    // Must be registered before Build, which reads the file. The maker writes to this test's
    // locals by reference, so it is unregistered before they go out of scope; the fixture removes
    // only "recording".
    PanelsFile::RegisterKind("second",
                             [&](int priority, const PanelsFile::Context& context)
                             {
                                 seenFirst = context.Created("recording");
                                 seenScreen = context.screen;
                                 return PanelPtr(new RecordingPanel(priority));
                             });
    Build(RecordingElement("first", "stateName=\"Tank\"") +
          "<panel name=\"second\" label=\"second\" stateName=\"Tank\"/>");
    PanelsFile::UnregisterKind("second");
    EXPECT_EQ(seenScreen, screen);
    ASSERT_TRUE(seenFirst);
    EXPECT_EQ(static_cast<RecordingPanel*>(seenFirst.get())->label, "first");
}
} // namespace
