/*
 * Tests the screensaver options popup inside a loaded layer, along with the function that applies
 * its on/off option. A test first sets the active player, the tanks and the stored choice, and
 * then calls Open, because the popup builds its entries and selection from that state when it
 * opens. Ok and Cancel arrive as messages, while a tank is chosen by a mouse press on its frame.
 * The stored choice is a player name and a tank number counted from 1, whereas the entries hold
 * tank indexes counted from 0.
 */
#include "PopupsTestKit.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/popups/ScreensaverOptionsWidget.h"
#include "game/widgets/SmoothScrollableList.h"

namespace
{
// The check button is tied to OptionsEnableScreensaver, the flag that ApplyScreensaverOption works
// on. The shift of 225 exceeds the frame's width of 208, so neighbouring frames do not overlap.
const char* POPUPS = R"(<Popups>
  <SSOptionsPopup>
    <background textureId="SSBack"/>
    <checkButton name="EnableScreensaverCheck" gameInfoVarName="OptionsEnableScreensaver"><Pos x="40" y="330"/></checkButton>
    <button name="Preview" textureBase="Btn" x="240" y="110"/>
    <button name="Ok" textureBase="Btn" key="enter" x="140" y="50"/>
    <button name="Cancel" textureBase="Btn" key="escape" x="340" y="50"/>
    <list name="SSOptionsList" activeStatesNumber="2" easeA="0.3" easeB="0.3" easeDuration="0.4">
      <firstScrollingObjectPos x="20" y="150"/>
      <shift x="225" y="0"/>
      <clippingRect x="10" y="120" width="460" height="200"/>
      <scrollLeftButton x="0" y="220" textureIdBase="Btn"/>
      <scrollRightButton x="460" y="220" textureIdBase="Btn"/>
    </list>
  </SSOptionsPopup>
</Popups>)";

class ScreensaverOptionsTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"BtnUp", "BtnOver", "BtnDown", "BtnInactive", "CheckBoxOver", "CheckBoxUp",
                                 "CheckBoxCheck", "SSOptionsSelectedPreview"})
            AddTexture(name, 40, 20);
        AddTexture("SSBack", 480, 400);
        AddTexture("SSOptionsPreviewFrame", 208, 158);
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->SetUserFolder(folder.Path() + "/");
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", POPUPS));
        info->AddNewPlayer("Ann");
        info->AddNewPlayer("Bob");
        // In its layer: a click on a frame reaches the popup through the layer.
        WidgetFactory::Register("ScreensaverOptionsWidget", &WidgetFactory::CreatorOf<ScreensaverOptionsWidget>);
        // The widget type has to be registered before this call, since the layer file names it as
        // an element to create.
        Core::GetGUIManager().LoadLayers(folder.Write(
            "layers.xml", "<Layers><Layer name='ScreensaverOptionsLayer'><Controls><ScreensaverOptionsWidget "
                          "name='ScreensaverOptionsWidget'/></Controls></Layer></Layers>"));
        Layer* layer = Core::GetGUIManager().getLayer("ScreensaverOptionsLayer");
        ASSERT_NE(nullptr, layer);
        // The pointer only borrows the layer's widget and must not be used after ClearLayers. A
        // missing widget or one of another type gives null, and the failed ASSERT then keeps the
        // test body from running.
        widget = dynamic_cast<ScreensaverOptionsWidget*>(layer->getWidget("ScreensaverOptionsWidget"));
        ASSERT_NE(nullptr, widget);
    }
    void TearDown() override
    {
        // The layer goes first, while info still exists; the base's TearDown drops info.
        Core::GetGUIManager().ClearLayers();
        Fixture::TearDown();
    }

    // The active player's tanks: one per flag, bought or not.
    void GiveTanks(std::initializer_list<bool> bought)
    {
        // Works on the active player, so setActivePlayer has to come first. Ids and names count
        // the tanks not bought as well: {true, false, true, true} gives bought tanks 0, 2 and 3.
        PlayerInfo* player = info->CurrentPlayerInfo();
        player->tanks.clear();
        int i = 0;
        for (const bool b : bought)
        {
            TankInfo tank(i, "WildWest");
            tank.bought = b;
            tank.name = "Tank " + std::to_string(i);
            player->tanks.push_back(tank);
            ++i;
        }
    }

    void Open()
    {
        Message init("ScreensaverOptionsLayer", "Init");
        init.getVariables().setString("name", "SSOptionsPopup");
        init.getVariables().setString("callingLayerName", "TankLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        widget->AcceptMessage(init);
        // Gives the popup a second to finish opening before a test clicks on it.
        widget->Update(1.0f);
    }

    ScreensaverOptionsWidget* widget = nullptr;
};

// This system cannot set the desktop's screensaver: switching the option on is never reported
// as done, the option goes off and the failure is logged; off stays off without a word.
TEST_F(ScreensaverOptionsTest, ApplyingTheOptionReportsTheFailedInstallationAndSwitchesTheOptionOff)
{
    struct Case
    {
        bool option;
        bool failureLogged;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}})
    {
        SCOPED_TRACE(c.option ? "option on" : "option off");
        // Made anew for each case, so the failure logged by the first is not found in the second.
        TestSupport::LogCapture log;
        info->setGlobalBool("OptionsEnableScreensaver", c.option);
        ApplyScreensaverOption();
        // The fallback is true, so a flag that was missing altogether would fail the check.
        EXPECT_FALSE(info->getGlobalBool("OptionsEnableScreensaver", true));
        EXPECT_EQ(c.failureLogged, log.Contains("Install screensaver failed!", Log::LEVEL_ERROR));
    }
}

TEST_F(ScreensaverOptionsTest, OpeningListsTheBoughtTanksAndStartsFromTheSystemsRealState)
{
    info->setActivePlayer("Ann");
    GiveTanks({true, false, true, true});
    info->SetScreensaverPlayer("Ann");
    info->SetScreensaverTankId(3);
    // Left on by an earlier run: the system has no screensaver installed.
    info->setGlobalBool("OptionsEnableScreensaver", true);
    Open();
    EXPECT_FALSE(info->getGlobalBool("OptionsEnableScreensaver", true));
    const auto& entries = widget->GetEntries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(0, entries[0].tankIndex);
    EXPECT_EQ(2, entries[1].tankIndex);
    EXPECT_EQ("Tank 3", entries[2].name);
    // The stored number 3 means tank index 3 - 1 = 2. Tank 1 is not bought and has no entry, so
    // tank 2 stands in entry 1; GetSelectedIndex gives the tank's index, not the entry's.
    EXPECT_EQ(2, widget->GetSelectedIndex());
    EXPECT_TRUE(entries[1].selected);
    EXPECT_FALSE(entries[0].selected || entries[2].selected);
    EXPECT_EQ(3, widget->GetStrip()->GetItemCount());
    widget->Draw();
}

// Ok makes the active player and the chosen tank the screensaver's and applies the option; a
// player without bought tanks still stores tank 1. Cancel keeps what was stored.
TEST_F(ScreensaverOptionsTest, OkStoresThePlayerAndTankAndAppliesTheOptionCancelKeepsTheStoredChoice)
{
    info->setActivePlayer("Bob");
    GiveTanks({});
    info->SetScreensaverPlayer("Ann");
    info->SetScreensaverTankId(2);
    Open();
    EXPECT_TRUE(widget->GetEntries().empty());
    widget->AcceptMessage(Message("SSOptionsPopupCancel", "up"));
    EXPECT_EQ("Ann", info->GetScreensaverPlayer());
    EXPECT_EQ(2, info->GetScreensaverTankId());

    // Lets the popup finish closing before it is opened a second time.
    widget->Update(1.0f);
    Open();
    // Set after Open, because opening brings the flag back to the system's real state. Set
    // earlier, it would be off again when Ok applies it, and no failure would be logged.
    info->setGlobalBool("OptionsEnableScreensaver", true);
    TestSupport::LogCapture log;
    widget->AcceptMessage(Message("SSOptionsPopupOk", "up"));
    EXPECT_EQ("Bob", info->GetScreensaverPlayer());
    // Bob has no tanks, so this 1 is the fallback, and it replaces the 2 stored for Ann.
    EXPECT_EQ(1, info->GetScreensaverTankId());
    EXPECT_TRUE(log.Contains("Install screensaver failed!", Log::LEVEL_ERROR));
    EXPECT_FALSE(info->getGlobalBool("OptionsEnableScreensaver", true));
}

// A click on a tank's frame selects it (the popup tells itself through its layer) and the other
// tanks lose their selection; a click beside every frame changes nothing.
TEST_F(ScreensaverOptionsTest, ClickingATanksFrameSelectsItAndDeselectsTheOthers)
{
    info->setActivePlayer("Ann");
    GiveTanks({true, true});
    Open();
    ASSERT_EQ(2u, widget->GetEntries().size());
    ASSERT_TRUE(widget->GetEntries()[0].selected);

    const IPoint second = widget->EntryPoint(1);
    // EntryPoint gives a corner of the frame, so 10 further along both axes is inside its 208 by
    // 158 pixels.
    widget->MouseDown(IPoint(second.x + 10, second.y + 10));
    EXPECT_EQ(1, widget->GetSelectedIndex());
    EXPECT_TRUE(widget->GetEntries()[1].selected);
    EXPECT_FALSE(widget->GetEntries()[0].selected);

    const IPoint first = widget->EntryPoint(0);
    // 30 before the corner on both axes is outside the first frame, and no other frame lies on
    // that side, so tank 1 stays selected.
    widget->MouseDown(IPoint(first.x - 30, first.y - 30));
    EXPECT_EQ(1, widget->GetSelectedIndex());
    EXPECT_FALSE(widget->GetEntries()[0].selected);
}
} // namespace
