#include "PopupsTestKit.h"
#include "Core/InputSystemImpl.h"
#include "game/popups/ExtrasWidget.h"
#include "game/popups/TooltipManager.h"
#include "gui/SmoothButton.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

namespace
{
// Page 1: three games of which "Gamma" has no link; page 2: only unlinked games (no page);
// page 3: seven linked games, of which six show. The layouts for two games come in two "page"
// elements, joined.
const char* SETTINGS = R"(<Anything>
  <ButtonSettings>
    <page count="2"><button x="100" y="500"/></page>
    <page count="2"><button x="400" y="100"/></page>
    <page count="7"><button x="10" y="10"/><button x="210" y="10"/><button x="410" y="10"/>
      <button x="10" y="210"/><button x="210" y="210"/><button x="410" y="210"/><button x="610" y="210"/></page>
  </ButtonSettings>
  <MoreGames>
    <Page>
      <Game name="Alpha"><Button bubbleOnTop="true"><texture id="IconA" x="5" y="6"/></Button>
        <Description>First game.</Description></Game>
      <Game name="Gamma"><Button><texture id="IconA"/></Button><Description>Not out.</Description></Game>
      <Game name="Beta"><Button><texture id="IconA"/></Button><Description/></Game>
    </Page>
    <Page>
      <Game name="Gamma"><Button><texture id="IconA"/></Button><Description/></Game>
    </Page>
    <Page>%SEVEN%</Page>
  </MoreGames>
  %SITE%
</Anything>)";

const char* LINKS = R"(<Links><Link name="Alpha" value="https://example.org/a"/>
  <Link name="Beta" value="https://example.org/b"/><Link name="Gamma" value=""/>
  <Link name="site" value="image"/>%SEVENLINKS%</Links>)";

class MoreGamesTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("ExtrasWater", 256, 64);
        AddTexture("Bubble", 100, 100);
        AddTexture("IconA", 40, 40);
        AddTexture("VORSK_PageActive", 24, 24);
        AddTexture("VORSK_PageInactive", 20, 20);
        AddTexture("SiteUp", 120, 40);
        std::string seven, sevenLinks;
        for (int i = 0; i < 7; ++i)
        {
            const std::string name = "Game" + std::to_string(i);
            seven += "<Game name=\"" + name + "\"><Button><texture id=\"IconA\"/></Button><Description/></Game>";
            sevenLinks += "<Link name=\"" + name + "\" value=\"https://example.org/" + name + "\"/>";
        }
        std::string links = LINKS;
        links.replace(links.find("%SEVENLINKS%"), 12, sevenLinks);
        folder.Write("vorsk_links.xml", links);
        info->SetDataFolder(folder.Path() + "/");
        info->ReadLinks();
        settings = SETTINGS;
        settings.replace(settings.find("%SEVEN%"), 7, seven);
        ExtrasWidget::SetSettingsPath(folder.Path() + "/vorsk_settings.xml");
    }
    void TearDown() override
    {
        widget.reset();
        ExtrasWidget::SetSettingsPath("");
        Fixture::TearDown();
    }

    void Make(const std::string& site = "<vorsk_link path=\"site\"/>")
    {
        std::string text = settings;
        text.replace(text.find("%SITE%"), 6, site);
        folder.Write("vorsk_settings.xml", text);
        widget.reset(new ExtrasWidget("MoreGamesWidget", Parse(R"(<ExtrasWidget name="MoreGamesWidget">
          <Water level="600" amplitude="6" period="3" waves="2"/>
          <Button texture="Bubble" x="1" y="2"/><Button texture="Bubble"/><Button texture="Bubble"/>
          <Button texture="Bubble"/><Button texture="Bubble"/><Button texture="Bubble"/><Button texture="Bubble"/>
          <ButtonVorsk name="TryVorsk"><state normal="SiteUp"/><positionQuorvelSite x="800" y="20"/>
            <positionOther x="5" y="5"/></ButtonVorsk>
        </ExtrasWidget>)")));
    }

    void Settle()
    {
        for (int i = 0; i < 10; ++i)
            widget->Update(0.1f);
    }

    std::string settings;
    std::unique_ptr<ExtrasWidget> widget;
};

// Only games with a link count: a page without any makes no page and no dot; the places of the
// layouts for the page's number of games are joined in file order; a seventh game is dropped.
TEST_F(MoreGamesTest, PagesHoldTheLinkedGamesInTheLayoutForTheirNumber)
{
    Make();
    ASSERT_EQ(2u, widget->GetPages().size());
    ASSERT_EQ(2u, widget->GetPageButtons().size());
    EXPECT_EQ(3u, widget->GetPageSettings().size());
    const auto& first = widget->GetPages()[0]->buttons;
    ASSERT_EQ(2u, first.size());
    const struct
    {
        std::string name;
        IPoint position;
        IPoint bubbleOffset;
        bool iconOnTop;
    } cases[] = {{"Alpha", IPoint(100, 500), IPoint(1, 2), true}, {"Beta", IPoint(400, 100), IPoint(0, 0), false}};
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].name, first[i]->GetName());
        EXPECT_EQ(cases[i].name, first[i]->GetLink());
        EXPECT_EQ(FPoint(cases[i].position), first[i]->GetPosition());
        EXPECT_EQ(cases[i].bubbleOffset, first[i]->bubbleOffset);
        EXPECT_EQ(cases[i].iconOnTop, first[i]->iconOnTop);
    }
    EXPECT_EQ(IPoint(5, 6), first[0]->iconOffset);
    EXPECT_EQ(6u, widget->GetPages()[1]->buttons.size());
    EXPECT_EQ(1, widget->GetPages()[1]->index);
    EXPECT_TRUE(widget->GetPages()[0]->tooltips);
    EXPECT_EQ(0.0f, widget->GetPages()[0]->offset.x);
    EXPECT_EQ(1025.0f, widget->GetPages()[1]->offset.x);
    EXPECT_TRUE(widget->GetPageButtons()[0]->active);
    EXPECT_FALSE(widget->GetPageButtons()[1]->active);
    EXPECT_EQ(FPoint(497.0f, 40.0f), widget->GetPageButtons()[1]->position);
    // The tooltip texts: the name in gold, then the description; numbered six a page.
    TText& alpha = const_cast<TText&>(Core::ResourceRegistry::Instance().GetText("VORSK_GameTooltip0"));
    EXPECT_NE(std::string::npos, alpha.GetSourceText().find("{font=Floraless18_gold}Alpha{}"));
    EXPECT_NE(std::string::npos, alpha.GetSourceText().find("First game."));
    TText& sixth = const_cast<TText&>(Core::ResourceRegistry::Instance().GetText("VORSK_GameTooltip11"));
    EXPECT_NE(std::string::npos, sixth.GetSourceText().find("Game5"));
    widget->Draw();
}

// A dot chooses its page: a higher one slides the old page out to the left and brings the new
// one from the right; the active dot never hovers, so a click on it falls through. The arrows
// wrap round and move the active dot with them.
TEST_F(MoreGamesTest, DotsAndArrowsChooseThePageAndSlideItIn)
{
    Make();
    widget->Update(0.01f);
    const IPoint secondDot(497, 40);
    widget->MouseMove(IPoint(457, 40));
    EXPECT_FALSE(widget->GetPageButtons()[0]->hover);
    widget->MouseMove(secondDot);
    EXPECT_TRUE(widget->GetPageButtons()[1]->hover);
    EXPECT_TRUE(widget->MouseDown(secondDot));
    EXPECT_EQ(1, widget->GetCurrentPage());
    EXPECT_EQ(0, widget->GetPreviousPage());
    EXPECT_TRUE(widget->GetPageButtons()[1]->active);
    EXPECT_FALSE(widget->GetPageButtons()[0]->active);
    // While it slides nothing else is taken.
    EXPECT_FALSE(widget->MouseDown(secondDot));
    Settle();
    widget->Draw();
    EXPECT_FLOAT_EQ(-1024.0f, widget->GetPages()[0]->offset.x);
    EXPECT_FLOAT_EQ(0.0f, widget->GetPages()[1]->offset.x);

    widget->AcceptMessage(Message("RightArrow", "press"));
    EXPECT_EQ(0, widget->GetCurrentPage());
    EXPECT_TRUE(widget->GetPageButtons()[0]->active);
    Settle();
    widget->Draw();
    EXPECT_FLOAT_EQ(0.0f, widget->GetPages()[0]->offset.x);
    widget->AcceptMessage(Message("LeftArrow", "press"));
    EXPECT_EQ(1, widget->GetCurrentPage());
    EXPECT_TRUE(widget->GetPageButtons()[1]->active);
    Settle();
    widget->Draw();
    EXPECT_FLOAT_EQ(1025.0f, widget->GetPages()[0]->offset.x);
}

// A settled page asks for the tooltip of the game under the mouse; a button in the upper half
// points at its bubble's lower edge, one lower down at its upper edge.
TEST_F(MoreGamesTest, AGameUnderTheMouseShowsItsTooltip)
{
    TooltipManager tooltips("none.xml");
    SetTooltipManager(&tooltips);
    Make();
    widget->Update(0.01f);
    Core::GetInputSystem().SetMousePos(150, 550);
    widget->Update(0.01f);
    EXPECT_EQ("VORSK_GameTooltip0", tooltips.GetCurrentTextId());
    Core::GetInputSystem().SetMousePos(450, 150);
    for (int i = 0; i < 10; ++i)
        widget->Update(0.1f);
    EXPECT_EQ("VORSK_GameTooltip1", tooltips.GetCurrentTextId());
    SetTooltipManager(nullptr);
}

// The site button stands where "vorsk_type" says, or is left out for "not_draw"; a site link
// that the link table maps to "image" opens nothing, and without "vorsk_link" there is none.
TEST_F(MoreGamesTest, TheSiteButtonFollowsTheBrandingType)
{
    Make();
    ASSERT_NE(nullptr, widget->GetSiteButton());
    EXPECT_EQ(IPoint(800, 20), widget->GetSiteButton()->getPosition());
    EXPECT_EQ("site", widget->GetSiteLink());
    widget->AcceptMessage(Message("TryVorsk", "press"));
    info->setGlobalString("vorsk_type", "Other");
    Make("");
    ASSERT_NE(nullptr, widget->GetSiteButton());
    EXPECT_EQ(IPoint(5, 5), widget->GetSiteButton()->getPosition());
    EXPECT_TRUE(widget->GetSiteLink().empty());
    info->setGlobalString("vorsk_type", "not_draw");
    Make();
    EXPECT_EQ(nullptr, widget->GetSiteButton());
}

// A missing or damaged settings file shows no games and says so; the screen still runs.
TEST_F(MoreGamesTest, ADamagedSettingsFileShowsNoGames)
{
    TestSupport::LogCapture log;
    widget.reset();
    folder.Write("vorsk_settings.xml", "<Anything><MoreGames><Page>");
    widget.reset(new ExtrasWidget("MoreGamesWidget", Parse(R"(<ExtrasWidget name="MoreGamesWidget">
          <Water level="600" amplitude="6" period="3" waves="2"/></ExtrasWidget>)")));
    EXPECT_TRUE(widget->GetPages().empty());
    EXPECT_TRUE(log.Contains("More games: the settings file"));
    widget->AcceptMessage(Message("RightArrow", "press"));
    widget->MouseMove(IPoint(497, 40));
    EXPECT_FALSE(widget->MouseDown(IPoint(497, 40)));
    widget->Update(0.1f);
    widget->Draw();
}
} // namespace
