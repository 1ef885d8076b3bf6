/*
 * Drives the rank, price and lose-life popup widgets directly, handing them messages and reading
 * back their strips, texts and closing answers. The fixture writes page layouts and a store file
 * to a temporary folder, then fills the game state with tanks, ranks and species whose required
 * ranks decide which icons a popup shows. The player's rank must be set before "Init" is sent,
 * because the icons are chosen on opening. Button clicks arrive as messages named after the page
 * plus the button. What the popups send to the tank screen lands in the vector tank, where content
 * and order are checked.
 */
#include "PopupsTestKit.h"
#include "Core/InputSystemImpl.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/ExperiencePanelPopupWidget.h"
#include "game/popups/PriceErrorPopupWidget.h"
#include "game/popups/RankUpPopupWidget.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/WidgetSupport.h"
#include "render/Texture.h"

namespace
{
// The experience and rank-up popups each have a page with an icon list and one without, whose name
// ends in 2; the widgets switch to the latter when a rank unlocks nothing. The lists have five and
// three slots, 100 pixels apart, and the centring and wheel tests count on these numbers.
const char* POPUPS = R"(<Popups>
  <ExperiencePanelPopup>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="200" y="40"/>
    <experienceNeeded x="200.4" y="189.5" textId1="T1" textId2="T2" textureId="Star" textId3="T3" textId4="T4"/>
    <list name="Icons" activeStatesNumber="5">
      <firstScrollingObjectPos x="50" y="70"/>
      <shift x="100" y="0"/>
      <clippingRect x="30" y="60" width="340" height="110"/>
      <scrollLeftButton x="18" y="115" textureIdBase="Btn"/>
      <scrollRightButton x="382" y="115" textureIdBase="Btn"/>
    </list>
  </ExperiencePanelPopup>
  <ExperiencePanelPopup2>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="200" y="40"/>
    <experienceNeeded x="100" y="100" textId1="T1" textId2="T2" textureId="Star" textId3="T3" textId4="T4"/>
  </ExperiencePanelPopup2>
  <RankUpPopup>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="200" y="40"/>
    <rank x="330" y="225" font="Fixed"/>
    <money x="200" y="85"/>
    <listTop name="Icons" activeStatesNumber="3">
      <firstScrollingObjectPos x="50" y="70"/>
      <shift x="100" y="0"/>
      <clippingRect x="30" y="60" width="340" height="110"/>
      <scrollLeftButton x="18" y="115" textureIdBase="Btn"/>
      <scrollRightButton x="382" y="115" textureIdBase="Btn"/>
    </listTop>
  </RankUpPopup>
  <RankUpPopup2>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="200" y="40"/>
    <rank x="330" y="225" font="Fixed"/>
    <money x="200" y="85"/>
  </RankUpPopup2>
  <PriceErrorPopup>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="200" y="40"/>
    <image textureId="First" x="10.5" y="20"/>
    <image textureId="Second" x="30" y="40"/>
  </PriceErrorPopup>
</Popups>)";

// The icon texture named here must be one that SetUp registers through AddTexture.
const char* STORE = R"(<Store>
  <bookmark name="Fish"><contents><contentButton id="0" minRank="0"/></contents></bookmark>
  <bookmark name="Tank">
    <textures notBoughtIconTextureId="TankIcon"/>
    <tankIdText textId="T2" x="3" y="7"/>
  </bookmark>
</Store>)";

// The rank popups over a player with three tanks; tank i needs rank i + 2, and species 1 rank 3.
class RankPopupsTest : public PopupsTest::TankFixture
{
  protected:
    void SetUp() override
    {
        // The base runs first, since it creates info and loads the tank screen's layer. Further
        // down, the player has to be active before GetCurrentPlayer can be used to add tanks.
        TankFixture::SetUp();
        for (const char* name : {"Back", "BtnUp", "BtnOver", "BtnDown", "Star", "TankIcon", "First", "Second"})
            AddTexture(name, 40, 40);
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->AddNewPlayer("Ann");
        info->setActivePlayer("Ann");
        // The player's tank i and row i of tankTable belong together, so both lists grow in step:
        // tanks 0, 1 and 2 need ranks 2, 3 and 4. Nothing needs rank 5 or 6, which the tests of
        // the second pages depend on.
        for (int i = 0; i < 3; ++i)
        {
            info->GetCurrentPlayer()->tanks.emplace_back(i, "Sand");
            TankUpgrade upgrade;
            upgrade.minRank = i + 2;
            info->tankTable.push_back(upgrade);
        }
        // Record i belongs to rank i + 1, and the amounts differ so that a neighbouring record
        // would show up as a wrong award.
        for (int i = 0; i < 6; ++i)
        {
            RankRecord rank;
            rank.experience = 100 * i;
            rank.money = 1000 + 10 * i;
            info->experienceTable.push_back(rank);
        }
        FishDescription species;
        species.animationId = "Fish_Test";
        species.size = 1.0f;
        species.stages.push_back(FishStage());
        info->fishDescriptions.assign(2, species);
        info->fishDescriptions[1].id = 1;
        info->fishDescriptions[1].minRank = 3;
        // The popups find their layouts and store data through these two global strings, so both
        // are set before a test opens anything.
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", POPUPS));
        info->setGlobalString("StoreFilename", folder.Write("ISpyStore.xml", STORE));
        // Drops what the recorder was handed during set-up, so a test sees only its own messages.
        tank.clear();
    }

    void SetRank(int rank) { info->GetCurrentPlayer()->setInt("Rank", rank); }

    // Builds the opening message: page is the popup element to open, and caller with "Caller"
    // names the opener that may hear the close. The needed experience travels as a string and
    // comes back in the amount text with a space on each side.
    Message Init(const std::string& layer, const std::string& page, const std::string& caller)
    {
        Message init(layer, "Init");
        init.getVariables().setString("name", page);
        init.getVariables().setString("callingLayerName", caller);
        init.getVariables().setString("callingWidgetName", "Caller");
        init.getVariables().setPoint("scaleCenter", IPoint(700, 60));
        init.getVariables().setString("ExperienceNeeded", "250");
        return init;
    }

    // Lists the icon kinds in strip order. Kind 0 is a species and 1 a tank, so {0, 1} means the
    // fish stands before the tank.
    std::vector<int> Kinds(const RankUpStrip& strip)
    {
        std::vector<int> kinds;
        for (const auto& icon : strip.icons)
            kinds.push_back(icon->kind);
        return kinds;
    }
};

TEST_F(RankPopupsTest, TheExperiencePopupShowsWhatTheNextRankUnlocksFishFirst)
{
    ExperiencePanelPopupWidget widget("xp", Parse("<ExperiencePanelPopupWidget name='xp'/>"));
    SetRank(2);
    // This popup looks one rank ahead: at rank 2 it collects what needs exactly rank 3, so tank 0
    // (rank 2) and tank 2 (rank 4) stay out.
    widget.AcceptMessage(Init("ExperiencePanelPopupLayer", "ExperiencePanelPopup", "TankLayer"));
    ASSERT_TRUE(widget.IsShown());
    // Rank 3 brings species 1 and tank 1 (its number label reads 2).
    EXPECT_EQ(std::vector<int>({0, 1}), Kinds(widget.GetStrip()));
    EXPECT_EQ(1, widget.GetStrip().icons[1]->index);
    EXPECT_EQ(widget.GetStrip().tankIcon, widget.GetStrip().icons[1]->picture);
    EXPECT_EQ(" 250 ", widget.GetAmountText());
    // Five slots for two icons: the first slot moves by one and a half shifts, centring them.
    ASSERT_TRUE(widget.GetStrip().list);
    // (5 - 2) / 2 = 1.5 shifts of 100 pixels are added to the layout's x of 50.
    EXPECT_FLOAT_EQ(50.0f + 150.0f, widget.GetStrip().list->GetItemPosition(0).x);
    EXPECT_EQ(2, widget.GetStrip().list->GetItemCount());
    // The row stands on "experienceNeeded" + the page's position, to the nearest pixel.
    const FPoint page = widget.GetTopPopup()->GetPosition();
    // The sum is rounded as a whole; rounding 200.4 and 189.5 before adding the page's position
    // could land a pixel away.
    EXPECT_EQ(GameWidgets::RoundPoint(FPoint(200.4f, 189.5f) + page), widget.GetRowPoint());
    // A second "Init" while open rebuilds nothing.
    SetRank(0);
    // The next rank would now be 1, too low for the tanks and for species 1, so a rebuild could
    // not give two icons again.
    widget.AcceptMessage(Init("ExperiencePanelPopupLayer", "ExperiencePanelPopup", "TankLayer"));
    EXPECT_EQ(2u, widget.GetStrip().icons.size());
}

TEST_F(RankPopupsTest, ANextRankThatUnlocksNothingOpensTheSecondPageAnsweringTheTankScreen)
{
    ExperiencePanelPopupWidget widget("xp", Parse("<ExperiencePanelPopupWidget name='xp'/>"));
    SetRank(5);
    // Rank 6 comes next and nothing needs it, so the widget replaces the requested page with the
    // one without a list. The opener is "OtherLayer", yet the closing answer below still reaches
    // the tank screen.
    widget.AcceptMessage(Init("ExperiencePanelPopupLayer", "ExperiencePanelPopup", "OtherLayer"));
    ASSERT_TRUE(widget.IsShown());
    EXPECT_FALSE(widget.GetStrip().hasItems);
    EXPECT_EQ("ExperiencePanelPopup2", widget.GetTopPopup()->GetName());
    EXPECT_EQ(" 250 ", widget.GetAmountText());
    widget.AcceptMessage(Message("ExperiencePanelPopup2Ok", "up"));
    EXPECT_FALSE(widget.IsShown());
    ASSERT_FALSE(tank.empty());
    EXPECT_TRUE(tank.back().is("Close", "ExperiencePanelPopup2"));
}

TEST_F(RankPopupsTest, OkPaysTheRanksAwardOnceAfterHandingTheClickToTheTankScreen)
{
    struct Case
    {
        int rank;
        const char* page;
        bool shell;
    };
    // Rank 3 unlocks tank 1 and species 1; rank 2 tank 0; rank 5 nothing (the second page).
    for (const Case c : {Case{2, "RankUpPopup", false}, Case{3, "RankUpPopup", true}, Case{5, "RankUpPopup2", true}})
    {
        // A new widget for each case starts closed, so its "Init" is not passed over as a repeat.
        RankUpPopupWidget widget("rank", Parse("<RankUpPopupWidget name='rank'/>"));
        SetRank(c.rank);
        samples.clear();
        tank.clear();
        // Unlike the experience popup, this one goes by the rank the player already has. The
        // message asks for "RankUpPopup" in all three cases; at rank 5 the widget itself moves to
        // "RankUpPopup2".
        widget.AcceptMessage(Init("RankUpPopupLayer", "RankUpPopup", "TankLayer"));
        ASSERT_TRUE(widget.IsShown()) << c.rank;
        EXPECT_EQ(1u, CountSamples("RankUp"));
        EXPECT_EQ(c.page, widget.GetTopPopup()->GetName());
        // Ranks count from 1 and the table from 0, so ranks 2, 3 and 5 pay 1010, 1020 and 1040.
        const int award = 1000 + 10 * (c.rank - 1);
        EXPECT_EQ(" " + std::to_string(award) + " ", widget.GetMoneyText());
        const std::string ok = std::string(c.page) + "Ok";
        widget.AcceptMessage(Message(ok, "up"));
        // The click reaches the tank screen before the coins. The opener ("Caller") hears the close;
        // the second page always answers "TankWidget", so there the close answer comes first.
        std::vector<std::string> expected = {ok + " up", "AddTankCoins "};
        if (std::string(c.page) == "RankUpPopup2")
            expected.insert(expected.begin(), "Close RankUpPopup2");
        // Publisher and data are joined by a space. "AddTankCoins" carries no data, which is why
        // its expected entry ends in one.
        std::vector<std::string> names;
        for (const Message& m : tank)
            names.push_back(m.getPublisher() + " " + m.getData());
        EXPECT_EQ(expected, names) << c.rank;
        // A wrong count ends the test here, so back() is not called on an empty vector.
        ASSERT_EQ(expected.size(), tank.size());
        EXPECT_EQ(award, tank.back().getIntegerParam());
        // Coins and shells travel in one message: the coins as its integer parameter, the shells
        // as a variable.
        EXPECT_EQ(c.shell ? 1 : 0, tank.back().getVariables().getInt("AddShells")) << c.rank;
        // A second click on the closed popup pays nothing.
        widget.AcceptMessage(Message(ok, "up"));
        EXPECT_EQ(expected.size(), tank.size());
    }
}

TEST_F(RankPopupsTest, TheSecondRankUpPageKeepsTheOpenersScaleCentreAndTheRankUpIconsSortByKind)
{
    RankUpPopupWidget widget("rank", Parse("<RankUpPopupWidget name='rank'/>"));
    SetRank(3);
    widget.AcceptMessage(Init("RankUpPopupLayer", "RankUpPopup", "TankLayer"));
    EXPECT_EQ(std::vector<int>({0, 1}), Kinds(widget.GetStrip()));
    widget.AcceptMessage(Message("RankUpPopupOk", "up"));
    RankUpPopupWidget second("rank2", Parse("<RankUpPopupWidget name='rank2'/>"));
    SetRank(5);
    second.AcceptMessage(Init("RankUpPopupLayer", "RankUpPopup", "OtherLayer"));
    EXPECT_EQ("RankUpPopup2", second.GetTopPopup()->GetName());
    tank.clear();
    second.AcceptMessage(Message("RankUpPopup2Ok", "up"));
    ASSERT_FALSE(tank.empty());
    // The front is read, not the back, because on this page the close answer goes out before the
    // click and the coins.
    EXPECT_TRUE(tank.front().is("Close", "RankUpPopup2"));
}

TEST_F(RankPopupsTest, ThePriceErrorPageDrawsItsPicturesOverItselfInOrder)
{
    PriceErrorPopupWidget widget("price", Parse("<PriceErrorPopupWidget name='price'/>"));
    widget.AcceptMessage(Init("PriceErrorPopupLayer", "PriceErrorPopup", "TankLayer"));
    ASSERT_TRUE(widget.IsShown());
    // The vector keeps the order of the image elements, and x keeps its fraction of 10.5, unlike
    // the rounded row of the experience popup.
    ASSERT_EQ(2u, widget.GetPictures().size());
    EXPECT_EQ("First", widget.GetPictures()[0].texture->GetName());
    EXPECT_EQ("Second", widget.GetPictures()[1].texture->GetName());
    EXPECT_FLOAT_EQ(10.5f, widget.GetPictures()[0].x);
    EXPECT_FALSE(widget.MouseDown(IPoint(500, 300)));
}

TEST_F(RankPopupsTest, LoseLifeButtonsDoNothingBeyondTheBaseWithoutTheGameField)
{
    LoseLifePopupWidget widget("lose", Parse("<LoseLifePopupWidget name='lose'/>"));
    // The page opened here declares two images, yet this widget ends up with no pictures: reading
    // them belongs to PriceErrorPopupWidget.
    widget.AcceptMessage(Init("LoseLifePopupLayer", "PriceErrorPopup", "TankLayer"));
    ASSERT_TRUE(widget.IsShown());
    EXPECT_TRUE(widget.GetPictures().empty());
    tank.clear();
    widget.AcceptMessage(Message("PriceErrorPopupRestart", "up"));
    widget.AcceptMessage(Message("PriceErrorPopupExitToTank", "up"));
    EXPECT_TRUE(widget.IsShown());
    EXPECT_TRUE(tank.empty());
}

// The wheel turns the strip only while the popup is open, the pointer is over the strip and
// there are more icons than slots; it stops at both ends. Rank 3 with four more species of rank
// 3 gives six icons (five species and tank 1) for the rank-up popup's three slots.
TEST_F(RankPopupsTest, TheWheelTurnsTheRankUpStripOverItWhileOpenAndStopsAtBothEnds)
{
    // The copies keep rank 3, and each id equals the entry's index, 2 to 5.
    for (int i = 0; i < 4; ++i)
    {
        info->fishDescriptions.push_back(info->fishDescriptions[1]);
        info->fishDescriptions.back().id = static_cast<int>(info->fishDescriptions.size()) - 1;
    }
    RankUpPopupWidget widget("rank", Parse("<RankUpPopupWidget name='rank'/>"));
    SetRank(3);
    widget.AcceptMessage(Init("RankUpPopupLayer", "RankUpPopup", "TankLayer"));
    ASSERT_TRUE(widget.IsShown());
    ASSERT_TRUE(widget.GetStrip().list);
    ASSERT_EQ(6, widget.GetStrip().list->GetItemCount());
    const FPoint page = widget.GetTopPopup()->GetPosition();
    // The clipping rectangle spans x 30 to 370 and y 60 to 170 on the page, so (200, 110) lies in
    // it and (200, 20) does not. Adding the page's position turns both into screen points.
    const IPoint over = GameWidgets::RoundPoint(page + FPoint(200.0f, 110.0f));
    const IPoint beside = GameWidgets::RoundPoint(page + FPoint(200.0f, 20.0f));
    // One turn of the wheel and the index expected after it. The steps share one popup, so each
    // starts where the last ended: from 0 to 1, 3, 3, 3, 2, 0, 0. Turns past an end are cut off,
    // as when five up from 2 stop at 0.
    struct Step
    {
        IPoint pointer;
        int steps;
        int index;
    };
    // Down moves on, up back; three slots of six leave three starts past the first.
    for (const Step step : {Step{over, -1, 1}, Step{over, -2, 3}, Step{over, -1, 3}, Step{beside, 1, 3},
                            Step{over, 1, 2}, Step{over, 5, 0}, Step{over, 1, 0}})
    {
        // MouseWheel receives only the number of steps; the pointer comes from the input system,
        // so it is set first.
        Core::GetInputSystem().SetMousePos(step.pointer.x, step.pointer.y);
        widget.MouseWheel(step.steps);
        EXPECT_EQ(step.index, widget.GetStrip().list->GetCurrentIndex())
            << step.pointer.x << ", " << step.pointer.y << ": " << step.steps;
    }
    EXPECT_EQ("strip at 0 of 6 (3 shown)", widget.GetStrip().Where());
    // Closed, the popup leaves the strip alone.
    widget.AcceptMessage(Message("RankUpPopupOk", "up"));
    ASSERT_FALSE(widget.IsShown());
    Core::GetInputSystem().SetMousePos(over.x, over.y);
    // The pointer is over the strip and the index is 0, where an open popup would move on to 1.
    widget.MouseWheel(-1);
    EXPECT_EQ(0, widget.GetStrip().list->GetCurrentIndex());
}

// Fewer icons than slots: they stand centred and the wheel over them turns nothing.
TEST_F(RankPopupsTest, TheWheelLeavesAnExperienceStripWithSlotsToSpareStanding)
{
    ExperiencePanelPopupWidget widget("xp", Parse("<ExperiencePanelPopupWidget name='xp'/>"));
    SetRank(2);
    widget.AcceptMessage(Init("ExperiencePanelPopupLayer", "ExperiencePanelPopup", "TankLayer"));
    ASSERT_TRUE(widget.GetStrip().list);
    const IPoint over = GameWidgets::RoundPoint(widget.GetTopPopup()->GetPosition() + FPoint(200.0f, 110.0f));
    Core::GetInputSystem().SetMousePos(over.x, over.y);
    // Read before the wheel turns, as the value to compare with; it already includes the centring.
    const float first = widget.GetStrip().list->GetItemPosition(0).x;
    widget.MouseWheel(-1);
    // Gives a scroll, had one begun, a second to move the icons.
    widget.Update(1.0f);
    EXPECT_EQ(0, widget.GetStrip().list->GetCurrentIndex());
    EXPECT_FLOAT_EQ(first, widget.GetStrip().list->GetItemPosition(0).x);
    EXPECT_EQ("strip at 0 of 2 (5 shown)", widget.GetStrip().Where());
}
} // namespace
