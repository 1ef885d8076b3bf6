/*
 * Drives the row of background upgrade panels, the popup that confirms a purchase and the list of
 * backgrounds by handing them messages, without the real tank screen. What they send leaves by two
 * ways: messages for the tank screen land in a recorder widget and are read from the fixture's
 * vector, while messages for popups and the store wait in the global message manager, where a test
 * pops them. Several tests carry a popped message over to the other widget by hand, so both ends
 * of the exchange are checked. Tests empty both records just before the step they examine.
 */
#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "game/data/RapidXmlDocument.h"
#include "game/data/TankInfo.h"
#include "game/popups/BackgroundUpgradeBuyPopup.h"
#include "game/screen/BackgroundUpgradePanel.h"
#include "game/screen/BackgroundsPanel.h"
#include "game/tank/TankTestKit.h"
#include "game/widgets/TextPrinter.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "render/DrawFunctions.h"
#include "resources/Animation.h"
#include "resources/ResourceRegistry.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <cmath>

namespace
{
// The factory builds the recorder from an XML element alone, so it can't be given the fixture's
// vector directly and finds it through this pointer. While it is null, messages are dropped.
std::vector<Message>* g_tank = nullptr;

// Stands in for the tank screen's widget: records what it is handed.
class TankRecorder final : public GUI::Widget
{
  public:
    explicit TankRecorder(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element) {}
    void AcceptMessage(const Message& message) override
    {
        if (g_tank)
            g_tank->push_back(message);
    }
};

GUI::Widget* CreateTankRecorder(const TiXmlElement* element)
{
    return new TankRecorder(element);
}

// Used in two ways: written to a file for the game's common descriptions, and parsed again to load
// a single panel. The coordinates return in the expected values below, for example the panel at
// (512, 600), its start price 30 under that y value, and the board's price at (200, 90).
const char* COMMON = R"(<CommonDescriptions>
  <tankBackgroundUpgradePanel x="512" y="600">
    <price><startPrice textId="Price" x="0" y="-30"/><endPrice textId="Price" x="0" y="0"/>
      <coins startCoinAnimationId="Coin" endCoinAnimationId="Coin"/></price>
    <priceBackground x="-40" y="-45"/>
    <button x="0" y="0" textureIdBase="UpgradeButton"/>
    <TextPos x="0" y="60"/>
  </tankBackgroundUpgradePanel>
  <upgradeBuyPopup>
    <buyButton name="BuyUpgradeOk" textureIdBase="PopupButton" x="100" y="40"/>
    <noButton name="BuyUpgradeNo" textureIdBase="PopupButton" x="300" y="40"/>
    <errorPopup name="NotEnoughMoneyPopup"/>
    <background textureId="PopupBackground" x="0" y="0"/>
    <contentBackground textureId="UpgradeContent" x="200" y="150"/>
    <nameText x="200" y="230"/>
    <descriptionText x="200" y="200"/>
    <price x="200" y="90"><startPrice textId="Price" x="0" y="0"/><endPrice textId="Price" x="0" y="0"/>
      <coins startCoinAnimationId="Coin" endCoinAnimationId="Coin"/></price>
    <experiencePos x="250" y="90"/>
  </upgradeBuyPopup>
</CommonDescriptions>)";

// Five slots start at x = 200 and lie 150 apart, so they stand at 200, 350, 500, 650 and 800. The
// list tests derive their button positions from these numbers.
const char* PANEL = R"(<BackgroundsPanel x="0" y="0">
  <bottom textureId="PanelBottom" x="0" y="0"/>
  <top textureId="PanelTop" x="0" y="100"/>
  <closeButton x="950" y="60" textureIdBase="CloseButton"/>
  <list name="BackgroundsList" activeStatesNumber="5" easeA="0.5" easeB="0.5" easeDuration="0.3">
    <firstScrollingObjectPos x="200" y="60"/>
    <shift x="150" y="0"/>
    <clippingRect x="120" y="0" width="760" height="130"/>
    <scrollLeftButton x="100" y="60" textureIdBase="ScrollLeft"/>
    <scrollRightButton x="900" y="60" textureIdBase="ScrollRight"/>
  </list>
</BackgroundsPanel>)";

// Shared world for the tests here: a player whose tank stands on Yard, with three unbought
// upgrades, and a second background, Reef, that needs rank 3 and is not owned.
class BackgroundPanelsTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        // The size 40 x 20 matters: the tooltip test takes it as the shape of a list button.
        for (const char* name :
             {"Coin", "UpgradeButtonUp", "UpgradeButtonOver", "UpgradeButtonDown", "UpgradeButtonInactive",
              "TankUpgradePanelPriceBackgroundNotBought", "TankUpgradePanelPriceBackgroundBought", "UpgradeContent",
              "PopupButtonUp", "RocksIcon", "BackgroundsListButtonPreviewShadow", "BackgroundsListButtonPreviewFrame",
              "PanelBottom", "PanelTop", "CloseButtonUp"})
            AddTexture(name, 40, 20);
        // The board's size enters the expected values for its scale and for the place of its
        // price, whose origin is the board's corner, half of 400 x 250 from the centre.
        AddTexture("PopupBackground", 400, 250);
        // The type must be registered before the layer is loaded, because the layer's XML names a
        // TankRecorder element that the factory has to create.
        WidgetFactory::Register("TankRecorder", &CreateTankRecorder);
        g_tank = &tank;
        Core::GetGUIManager().LoadLayers(_folder.Write(
            "layer.xml",
            "<Layers><Layer name=\"TankLayer\"><Controls><TankRecorder name=\"TankWidget\"/></Controls></Layer>"
            "</Layers>"));
        ASSERT_TRUE(Core::GetGUIManager().isLayerLoaded("TankLayer"));
        info->commonDescriptions.reset(new Xml::RapidXmlDocument(_folder.Write("CommonDescriptions.xml", COMMON)));
        BackgroundDescription& yard = info->backgrounds["Yard"];
        // The order fixes the indices the tests rely on: Palisade is 0, Rocks is 1 and Lamp is 2.
        // It also sets the order of the panels in the row.
        for (auto u : {std::make_pair("Palisade", 300), std::make_pair("Rocks", 500), std::make_pair("Lamp", 200)})
        {
            BackgroundUpgrade upgrade;
            upgrade.name = u.first;
            upgrade.price = u.second;
            upgrade.iconTextureId = std::string(u.first) + "Icon";
            upgrade.buyPopupPos = FPoint(400, 300);
            yard.upgrades.push_back(upgrade);
        }
        info->backgrounds["Reef"].minRank = 3;
        // The order gives the list indices: Yard is 0 and Reef is 1.
        info->purchasableBackgrounds = {"Yard", "Reef"};
        player.reset(new PlayerInfo("Yard"));
        // The "Default" entry stands for the background itself, the other keys for its upgrades.
        player->backgroundsBought["Yard"] = {{"Default", true}, {"Palisade", false}, {"Rocks", false}, {"Lamp", false}};
        player->backgroundsBought["Reef"] = {{"Default", false}};
        player->tanks.push_back(TankInfo(0, "Yard"));
        // The fixture and the game info share this player, so what a test changes through player
        // is seen by the widgets, and the other way round.
        info->activePlayer = player;
        // With this rate a price of 500 is worth 50 experience.
        info->setGlobalFloat("PriceToExp", 0.1f);
        // Loading may already have produced messages; both records start empty so that a test sees
        // only its own.
        tank.clear();
        Core::GetMessageManager().ClearAll();
    }
    void TearDown() override
    {
        // The layers go first, while g_tank still points to a live vector; the pointer is then
        // cleared because the vector dies with the fixture.
        Core::GetGUIManager().ClearLayers();
        g_tank = nullptr;
        TankTest::Fixture::TearDown();
    }

    // "name data" of each message the tank screen was handed; the record is emptied.
    std::vector<std::string> TakeTank()
    {
        std::vector<std::string> out;
        for (const Message& m : tank)
            out.push_back(m.getPublisher() + " " + m.getData());
        tank.clear();
        return out;
    }

    // The offset (-122, 0) is that of the leftmost panel in a row of three, whichever upgrade is
    // asked for. Updates of a whole second run the appearance to its end; the loop stops at
    // STATE_SHOWN or after five of them, without checking which it was.
    BackgroundUpgradePanelPtr MakeShownPanel(const std::string& upgrade)
    {
        BackgroundUpgradePanelPtr panel(new BackgroundUpgradePanel("Yard", upgrade, FPoint(-122, 0)));
        panel->Load(CommonDescriptionElementForTest("tankBackgroundUpgradePanel"));
        for (int i = 0; i < 5 && panel->GetAppearanceState() != Panel::STATE_SHOWN; ++i)
            panel->Update(1.0f);
        return panel;
    }

    const TiXmlElement* CommonDescriptionElementForTest(const char* name)
    {
        // Parse returns the root element, so the name must be that of a direct child of
        // CommonDescriptions.
        return Parse(COMMON)->FirstChildElement(name);
    }

    std::vector<Message> tank;
    PlayerInfoPtr player;
    TestSupport::TempDir _folder;
};

// Rocks costs 500, so 500 and 499 lie on the two sides of the limit.
TEST_F(BackgroundPanelsTest, UpgradeClickOpensTheBuyPopupWithExactlyThePriceAndOtherwiseTheMoneyPopup)
{
    struct Case
    {
        int money;
        bool opens;
    } cases[] = {{500, true}, {499, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.money);
        info->setLocalInt("Money", c.money);
        BackgroundUpgradePanelPtr panel = MakeShownPanel("Rocks");
        tank.clear();
        // Both records are emptied after the panel has appeared, so the first message in each of
        // them must come from the click.
        Core::GetMessageManager().ClearAll();
        panel->AcceptMessage(Message(panel->GetButton()->GetName(), "up"));
        // The preview ends first, through the tank screen.
        const std::vector<std::string> handed = TakeTank();
        ASSERT_FALSE(handed.empty());
        EXPECT_EQ(handed[0], "BackgroundPanelUpgradeButtonYardRocks not_over");
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        ASSERT_TRUE(queue.HasMessages());
        // The click's answer must be the first message in the queue: either the Init of the buy
        // popup or the Init of the error popup named in the common descriptions.
        const Message queued = queue.PopMessage();
        EXPECT_EQ(panel->IsPopupOpen(), c.opens);
        if (c.opens)
        {
            EXPECT_TRUE(queued.is("BackgroundUpgradeBuyPopup", "Init"));
            const VariableSet& v = queued.getVariables();
            EXPECT_EQ(v.getString("backgroundName"), "Yard");
            EXPECT_EQ(v.getString("upgradeName"), "Rocks");
            EXPECT_FLOAT_EQ(v.getFloat("iconSizeMultiplier"), 1.0f);
            EXPECT_EQ(v.getFPoint("endPos"), FPoint(400, 300));
            EXPECT_EQ(v.getFPoint("ICON_SHIFT"), FPoint(0, 7));
            // The panel's place (512, 600) plus its offset (-122, 0) gives (390, 600).
            EXPECT_EQ(v.getFPoint("startPos"), FPoint(512 - 122, 600));
            // The price's place handed over in screen terms: panel position + offset + its own point.
            EXPECT_EQ(v.getFPoint("startPricePos"), FPoint(512 - 122, 600 - 30));
        }
        else
        {
            EXPECT_TRUE(queued.is("PopupGroupLayer", "Init"));
            EXPECT_EQ(queued.getVariables().getString("name"), "NotEnoughMoneyPopup");
            EXPECT_EQ(queued.getVariables().getString("callingWidgetName"), "TankWidget");
        }
        // In both cases the click alone buys nothing; the purchase waits for the popup's "Ok".
        EXPECT_FALSE(player->IsBackgroundUpgradeBought("Yard", "Rocks"));
    }
}

TEST_F(BackgroundPanelsTest, ConfirmingBuysOnceWhileThePopupIsOpenAndNeverBelowZero)
{
    // 800 pays for Rocks at 500 and leaves 300.
    info->setLocalInt("Money", 800);
    BackgroundUpgradePanelPtr panel = MakeShownPanel("Rocks");
    // An "Ok" without an open popup buys nothing.
    panel->AcceptMessage(Message("BackgroundUpgradeBuyPopupClosing", "Ok"));
    EXPECT_EQ(info->getLocalInt("Money", 0), 800);
    panel->AcceptMessage(Message(panel->GetButton()->GetName(), "up"));
    ASSERT_TRUE(panel->IsPopupOpen());
    // Clears what the click handed over, so the search below sees only messages caused by the
    // confirmation.
    tank.clear();
    panel->AcceptMessage(Message("BackgroundUpgradeBuyPopupClosing", "Ok"));
    EXPECT_EQ(info->getLocalInt("Money", 0), 300);
    EXPECT_TRUE(player->IsBackgroundUpgradeBought("Yard", "Rocks"));
    EXPECT_TRUE(info->getLocalBool("buyUpgrade", false));
    EXPECT_TRUE(panel->IsBought());
    EXPECT_TRUE(panel->GetButton()->IsInactive());
    EXPECT_EQ(samples.back(), "UpgradeBuy");
    bool flashed = false;
    // Looks through the whole record, since the place of this message among the others is not
    // fixed by the test.
    for (const Message& m : tank)
        flashed = flashed || (m.is("Yard", "UpgradeBought") && m.getVariables().getString("UpgradeName") == "Rocks");
    EXPECT_TRUE(flashed);
    // A bought panel is no longer hit.
    EXPECT_FALSE(panel->HitTest(IPoint(512 - 122, 600)));

    // Money spent elsewhere while the popup was open: the confirmation takes nothing.
    info->setLocalInt("Money", 300);
    // Palisade costs 300, so the popup opens with exactly enough. The money then drops to 100 and
    // the "Ok" has to check the price again: neither the money nor the ownership may change.
    BackgroundUpgradePanelPtr lamp = MakeShownPanel("Palisade");
    lamp->AcceptMessage(Message(lamp->GetButton()->GetName(), "up"));
    ASSERT_TRUE(lamp->IsPopupOpen());
    info->setLocalInt("Money", 100);
    lamp->AcceptMessage(Message("BackgroundUpgradeBuyPopupClosing", "Ok"));
    EXPECT_EQ(info->getLocalInt("Money", 0), 100);
    EXPECT_FALSE(player->IsBackgroundUpgradeBought("Yard", "Palisade"));
}

TEST_F(BackgroundPanelsTest, HoverPreviewsTheUpgradeAndThePopupZoomsThePanel)
{
    BackgroundUpgradePanelPtr panel = MakeShownPanel("Lamp");
    tank.clear();
    panel->AcceptMessage(Message(panel->GetButton()->GetName(), "over"));
    // One message exactly: the hover asks for the preview once. The next message adds one more,
    // which takes the preview away.
    ASSERT_EQ(tank.size(), 1u);
    EXPECT_TRUE(tank[0].is("Yard", "UpgradeAppear"));
    EXPECT_EQ(tank[0].getVariables().getString("UpgradeName"), "Lamp");
    panel->AcceptMessage(Message("RemoveBackgroundUpgrade"));
    ASSERT_EQ(tank.size(), 2u);
    EXPECT_TRUE(tank[1].is("Yard", "UpgradeDisappear"));
    // The popup's timer zooms the panel only while its popup is open.
    Message timer("BackgroundUpgradePanelSetTimer");
    timer.getVariables().setFloat("timer", 0.5f);
    // The popup is still closed here, so the same timer message that scales the panel further down
    // must leave the zoom at 0.
    panel->AcceptMessage(timer);
    EXPECT_EQ(panel->GetZoom(), 0.0f);
    info->setLocalInt("Money", 1000);
    panel->AcceptMessage(Message(panel->GetButton()->GetName(), "up"));
    panel->AcceptMessage(timer);
    // At a timer of 0.5 the panel is stretched unevenly: x grows twice as much as y and z, 2.9
    // against 1.45.
    const math::Vector3 s = panel->ZoomScale();
    EXPECT_FLOAT_EQ(s.x, 2.9f);
    EXPECT_FLOAT_EQ(s.y, 1.45f);
    EXPECT_FLOAT_EQ(s.z, 1.45f);
    panel->AcceptMessage(Message("Close", "BackgroundUpgradeBuyPopup"));
    EXPECT_FALSE(panel->IsPopupOpen());
}

TEST_F(BackgroundPanelsTest, AnUpgradeWithoutADescriptionIsShownAndClickedSafely)
{
    // The subscript creates an empty entry, so Bare exists but has no upgrade named "Nothing".
    info->backgrounds["Bare"];
    BackgroundUpgradePanelPtr panel(new BackgroundUpgradePanel("Bare", "Nothing", FPoint(0, 0)));
    panel->Load(CommonDescriptionElementForTest("tankBackgroundUpgradePanel"));
    for (int i = 0; i < 5; ++i)
        panel->Update(1.0f);
    EXPECT_EQ(panel->GetUpgradePrice(), 0);
    IPoint origin(0, 0);
    panel->BeginDraw(origin, 1.0f);
    panel->AcceptMessage(Message(panel->GetButton()->GetName(), "up"));
    // An upgrade that can't be found has the price 0, which any amount of money from 0 up covers,
    // so the popup opens.
    EXPECT_TRUE(panel->IsPopupOpen());
    BackgroundUpgradeBuyPopupWidget popup("BuyPopup", Parse("<BuyPopup name=\"BuyPopup\"/>"));
    // The Init the panel made for the unknown upgrade goes to a real popup, which must take it,
    // update and draw. After 0.2 s the board is still opening, as that takes longer than 0.3 s.
    popup.AcceptMessage(Core::GetMessageManager().PopMessage());
    popup.Update(0.2f);
    popup.Draw();
    EXPECT_EQ(popup.GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_OPENING);
}

// Tests the popup on its own: Init messages are written here instead of coming from a panel, and
// its buttons are worked by sending their names with "up".
class BuyPopupTest : public BackgroundPanelsTest
{
  protected:
    void SetUp() override
    {
        // The base part comes first, so the popup is built when the descriptions, textures and
        // player are already in place.
        BackgroundPanelsTest::SetUp();
        popup.reset(new BackgroundUpgradeBuyPopupWidget("BuyPopup", Parse("<BuyPopup name=\"BuyPopup\"/>")));
    }

    // Leaves out some of what a panel sends, such as the coin frame, the price's start position
    // and the icon shift, so the popup also has to open without them. The endPos given here is
    // where the board stands once it is open.
    void Init(const std::string& upgrade)
    {
        Message init("BackgroundUpgradeBuyPopup", "Init");
        init.getVariables().setString("backgroundName", "Yard");
        init.getVariables().setString("upgradeName", upgrade);
        init.getVariables().setFloat("iconSizeMultiplier", 1.0f);
        init.getVariables().setFPoint("startPos", FPoint(390, 600));
        init.getVariables().setFPoint("endPos", FPoint(512, 384));
        popup->AcceptMessage(init);
    }

    std::unique_ptr<BackgroundUpgradeBuyPopupWidget> popup;
};

TEST_F(BuyPopupTest, ModesRunOpenThenCloseOnBuyOrNo)
{
    info->setLocalInt("Money", 500);
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_CLOSED);
    Init("Rocks");
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_OPENING);
    EXPECT_EQ(popup->GetProgress(), 0.0f);
    EXPECT_EQ(popup->GetExperienceText(), "50");
    // The board is not open after 0.3 s but is after 0.6 s, so a single update of 0.6 s is enough
    // to open it in the tests that follow.
    popup->Update(0.3f);
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_OPENING);
    popup->Update(0.3f);
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_OPEN);
    EXPECT_EQ(popup->GetBoardPosition(), FPoint(512, 384));
    // A second Init while open opens again from nothing.
    Init("Rocks");
    EXPECT_EQ(popup->GetProgress(), 0.0f);
    popup->Update(0.6f);
    // Buying with exactly the price closes the board with "Ok".
    tank.clear();
    // The button's name comes from buyButton in the common descriptions.
    popup->AcceptMessage(Message("BuyUpgradeOk", "up"));
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_CLOSING);
    ASSERT_FALSE(tank.empty());
    EXPECT_TRUE(tank[0].is("BackgroundUpgradeBuyPopupClosing", "Ok"));
    // Closing takes as long as opening: still under way after 0.3 s, done after 0.6 s.
    popup->Update(0.3f);
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_CLOSING);
    // The records are emptied before the update that completes the close, so the counts below
    // cover that update and the one after it: two of each message.
    Core::GetMessageManager().ClearAll();
    tank.clear();
    popup->Update(0.3f);
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_CLOSED);
    // While closed every update asks for the close again and hands the coin back.
    popup->Update(0.1f);
    EXPECT_EQ(TakeMessages(),
              (WidgetTest::Lines{"Close BackgroundUpgradeBuyPopup", "Close BackgroundUpgradeBuyPopup"}));
    int frames = 0, timers = 0;
    for (const Message& m : tank)
    {
        // Each comparison adds 1 when true and 0 when false; only frames handed back for Rocks
        // count.
        frames += m.is("SetPriceWithCoinFrame") && m.getVariables().getString("upgradeName") == "Rocks";
        timers += m.is("BackgroundUpgradePanelSetTimer");
    }
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(timers, 2);

    // "No" closes with "No".
    Init("Lamp");
    popup->Update(0.6f);
    tank.clear();
    popup->AcceptMessage(Message("BuyUpgradeNo", "up"));
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_CLOSING);
    EXPECT_TRUE(tank[0].is("BackgroundUpgradeBuyPopupClosing", "No"));
}

// The popup checks the money itself, without a panel's help. One coin short of 500, it must stay
// open, queue only the request for the error popup and hand nothing to the tank screen, since an
// "Ok" there would make a panel buy.
TEST_F(BuyPopupTest, BuyWithoutTheMoneyKeepsTheBoardOpenAndAsksForTheErrorPopup)
{
    info->setLocalInt("Money", 499);
    Init("Rocks");
    popup->Update(0.6f);
    tank.clear();
    Core::GetMessageManager().ClearAll();
    popup->AcceptMessage(Message("BuyUpgradeOk", "up"));
    EXPECT_EQ(popup->GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_OPEN);
    EXPECT_EQ(TakeMessages(), (WidgetTest::Lines{"PopupGroupLayer Init"}));
    EXPECT_TRUE(tank.empty());
    EXPECT_FALSE(popup->IsBought());
}

TEST_F(BuyPopupTest, ExperienceTextAndBoardScale)
{
    struct Case
    {
        float rate;
        int price;
        // The text is price * rate without needless decimals: 250 * 0.1 gives "25", while 101 *
        // 0.15 gives "15.15".
        const char* text;
    } cases[] = {{0.1f, 250, "25"}, {0.15f, 101, "15.15"}, {0.0f, 300, "0"}};
    for (const Case& c : cases)
    {
        info->setGlobalFloat("PriceToExp", c.rate);
        // Index 1 is Rocks. The new price counts only because each Init reads the description
        // again.
        info->backgrounds["Yard"].upgrades[1].price = c.price;
        Init("Rocks");
        EXPECT_EQ(popup->GetExperienceText(), c.text);
    }
    // At 0 the board is 0.22 of its width wide and as high; full size at 1.
    const math::Vector3 closed = popup->BoardScale(0.0f);
    EXPECT_FLOAT_EQ(closed.x, 0.22f);
    // 0.22 * 400 = 88 units of height on a board 250 high, so the y scale is 0.352 while x is
    // 0.22: the closed board is square.
    EXPECT_FLOAT_EQ(closed.y * 250.0f, 0.22f * 400.0f);
    const math::Vector3 open = popup->BoardScale(1.0f);
    EXPECT_FLOAT_EQ(open.x, 1.0f);
    EXPECT_FLOAT_EQ(open.y, 1.0f);
}

// The coin animation "Coin": eight 10 x 10 frames in a strip, turning at 10 frames a second.
class CoinHandOverTest : public BackgroundPanelsTest
{
  protected:
    void SetUp() override
    {
        BackgroundPanelsTest::SetUp();
        AddTexture("CoinStrip", 80, 10);
        // The strip of 80 x 10 holds the frames 0 to 7, each lasting 0.1 s, and then starts over.
        std::string xml = R"(<animation id="Coin" texture="CoinStrip"><frames width="10" height="10" count="8" )"
                          R"(last="7"/><playback fps="10" loop="true"/></animation>)";
        // RapidXml parses in place and its nodes point into the text, so it needs a writable
        // buffer that ends in a zero and outlives the document. The animation is built while both
        // still exist.
        std::vector<char> buffer(xml.begin(), xml.end());
        buffer.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(buffer.data());
        boost::shared_ptr<Render::Animation> coin = boost::make_shared<Render::Animation>(document.first_node());
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        // The animation is added while holding the registry's lock, which is released when SetUp
        // returns.
        boost::recursive_mutex::scoped_lock lock(registry.Lock());
        registry.Animations().Add("Coin", coin, "None", "test");
    }
};

// Follows one frame number along the whole way: from the panel's coin into the Init message, on in
// the popup's coin, back in SetPriceWithCoinFrame and into the panel's coin again.
TEST_F(CoinHandOverTest, TheCoinTurnsOnFromThePanelInThePopupAndBackInThePanel)
{
    info->setLocalInt("Money", 1000);
    BackgroundUpgradePanelPtr panel = MakeShownPanel("Rocks");
    Render::Animation* coin = panel->GetPrice()->GetStartCoin();
    ASSERT_TRUE(coin);
    // Hovered, the coin turns once its quarter of a second has passed.
    panel->AcceptMessage(Message(panel->GetButton()->GetName(), "over"));
    // 0.3 s gets past the waiting time; the four updates after it give the coin 0.4 s to move on
    // from frame 0.
    panel->Update(0.3f);
    for (int i = 0; i < 4; ++i)
        panel->Update(0.1f);
    const int turned = coin->GetCurrentFrame();
    EXPECT_GT(turned, 0);
    // Hovering may have queued messages, and the next one popped has to be the Init.
    Core::GetMessageManager().ClearAll();
    panel->AcceptMessage(Message(panel->GetButton()->GetName(), "up"));
    ASSERT_TRUE(Core::GetMessageManager().HasMessages());
    const Message init = Core::GetMessageManager().PopMessage();
    ASSERT_TRUE(init.is("BackgroundUpgradeBuyPopup", "Init"));
    EXPECT_EQ(init.getVariables().getInt("frame"), turned);

    // The popup's coin goes on from that frame, its price from the panel's place to the board's.
    BackgroundUpgradeBuyPopupWidget popup("BuyPopup", Parse("<BuyPopup name=\"BuyPopup\"/>"));
    popup.AcceptMessage(init);
    const PricePtr& price = popup.GetPrice();
    ASSERT_TRUE(price->GetStartCoin());
    EXPECT_EQ(price->GetStartCoin()->GetCurrentFrame(), turned);
    // The panel at (390, 600) plus the start price's own point (0, -30).
    EXPECT_EQ(price->GetStartPosition(), IPoint(512 - 122, 600 - 30));
    // The board's centre (400, 300) + the price's point (200, 90) - the board's half size (200, 125).
    EXPECT_EQ(price->GetEndPosition(), IPoint(400, 265));
    EXPECT_EQ(price->GetCurrentStartText()->text, " 500");

    // Closed, it hands its frame back and the panel's coin goes on from there.
    popup.Update(0.6f);
    popup.Update(0.2f);
    popup.AcceptMessage(Message("BuyUpgradeNo", "up"));
    tank.clear();
    // Six steps of 0.1 s cover the close. Stopping at the first MODE_CLOSED keeps the coin from
    // moving on after its frame was handed over.
    for (int i = 0; i < 6 && popup.GetMode() != BackgroundUpgradeBuyPopupWidget::MODE_CLOSED; ++i)
        popup.Update(0.1f);
    ASSERT_EQ(popup.GetMode(), BackgroundUpgradeBuyPopupWidget::MODE_CLOSED);
    const Message* back = nullptr;
    // Keeps the last match, so the frame compared is the latest one the popup sent.
    for (const Message& m : tank)
        if (m.is("SetPriceWithCoinFrame"))
            back = &m;
    ASSERT_TRUE(back);
    const int handedBack = back->getVariables().getInt("frame");
    EXPECT_EQ(handedBack, price->GetStartCoin()->GetCurrentFrame());
    EXPECT_EQ(back->getVariables().getString("upgradeName"), "Rocks");
    panel->AcceptMessage(*back);
    EXPECT_EQ(coin->GetCurrentFrame(), handedBack);
    // Another upgrade's frame is not this panel's.
    Message other = *back;
    other.getVariables().setString("upgradeName", "Lamp");
    // Always a valid frame and always different from the current one, for example 6 becomes 1, so
    // the panel's coin would visibly jump if it took the message.
    other.getVariables().setInt("frame", (handedBack + 3) % 8);
    panel->AcceptMessage(other);
    EXPECT_EQ(coin->GetCurrentFrame(), handedBack);
}

class BackgroundsPanelTest : public BackgroundPanelsTest
{
  protected:
    struct BuyPopupStandIn
    {
        BuyPopupStandIn()
        {
            element.Parse("<BuyPopup name=\"BuyPopup\"/>");
            widget.reset(new BackgroundUpgradeBuyPopupWidget("BuyPopup", element.RootElement()));
        }
        // Declared before the widget, and so destroyed after it: the widget was built from an
        // element this document owns.
        TiXmlDocument element;
        std::unique_ptr<BackgroundUpgradeBuyPopupWidget> widget;
    };

    // The panel reads the backgrounds, upgrades and player as they are now, so tests that need
    // other values set them before calling this.
    std::unique_ptr<BackgroundsPanel> MakePanel()
    {
        std::unique_ptr<BackgroundsPanel> panel(new BackgroundsPanel);
        panel->Load(Parse(PANEL));
        return panel;
    }
};

TEST_F(BackgroundsPanelTest, ListButtonsAreCentredInTheirSlotsAndTheShownOneIsSelected)
{
    std::unique_ptr<BackgroundsPanel> panel = MakePanel();
    EXPECT_EQ(panel->GetName(), "BackgroundsPanel");
    // Two backgrounds in five slots: shifted by 1.5 item shifts.
    EXPECT_EQ(panel->GetCentring(), FPoint(225, 0));
    ASSERT_EQ(panel->GetListButtons().size(), 2u);
    // The first slot's x of 200 plus the centring of 225 gives 425; the next button stands 150
    // further on.
    EXPECT_EQ(panel->GetListButtons()[0]->GetPosition(), FPoint(425, 60));
    EXPECT_EQ(panel->GetListButtons()[1]->GetPosition(), FPoint(575, 60));
    // The player's tank stands on Yard. The button of the background in use is inactive, which
    // marks it as selected.
    EXPECT_EQ(panel->GetSelectedIndex(), 0);
    EXPECT_TRUE(panel->GetListButtons()[0]->IsInactive());
    // Reef is above the player's rank: locked, inactive, its lock shown.
    EXPECT_TRUE(panel->GetListButtons()[1]->IsLocked());
    EXPECT_TRUE(panel->GetListButtons()[1]->IsInactive());
    EXPECT_EQ(panel->GetListButtons()[1]->GetLockAlpha(), 1.0f);
    // A rank-up unlocks it: active again, the lock fading within a third of a second.
    info->setLocalInt("Rank", 3);
    panel->AcceptMessage(Message("OnIncreaseRank"));
    EXPECT_FALSE(panel->GetListButtons()[1]->IsLocked());
    EXPECT_FALSE(panel->GetListButtons()[1]->IsInactive());
    // 0.34 s is just over the third of a second the lock needs to fade.
    panel->GetListButtons()[1]->UpdateEx(0.34f, false);
    EXPECT_EQ(panel->GetListButtons()[1]->GetLockAlpha(), 0.0f);
}

TEST_F(BackgroundsPanelTest, AListButtonUnderThePointerAsksForItsBackgroundsNameAsTheTooltip)
{
    std::unique_ptr<BackgroundsPanel> panel = MakePanel();
    struct Asked
    {
        std::string textId;
        IPoint anchor;
        int direction;
        float delay;
        std::string group;
        IPoint extra;
        float scale;
    };
    std::vector<Asked> asked;
    // The asker belongs to the class and not to one button, and this one refers to the local
    // vector asked; the test therefore ends by setting it back to nullptr.
    BackgroundsListButton::SetTooltipAsker(
        [&asked](const std::string& textId, const IPoint& anchor, int direction, float delay, const std::string& group,
                 const IPoint& extra, float scale)
        { asked.push_back(Asked{textId, anchor, direction, delay, group, extra, scale}); });
    // The locked Reef button stands at (575, 60); its shape is 40 x 20 around that point.
    struct Case
    {
        const char* what;
        IPoint mouse;
        bool mayShow;
        bool asks;
    };
    // The shape reaches from x = 555 to 595, so 640 misses it. The second case has the pointer on
    // the button but mayShow false, which must be enough to prevent the tooltip.
    for (const Case& c : {Case{"on the button", IPoint(575, 60), true, true},
                          Case{"on it, the list not under the pointer", IPoint(575, 60), false, false},
                          Case{"beside it", IPoint(640, 60), true, false}})
    {
        SCOPED_TRACE(c.what);
        asked.clear();
        Core::GetInputSystem().SetMousePos(c.mouse.x, c.mouse.y);
        panel->GetListButtons()[1]->UpdateEx(0.01f, c.mayShow);
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
        if (!c.asks)
            continue;
        // The text id is "NameBackground_" followed by the background's name. It is asked for
        // although the button is locked and inactive.
        EXPECT_EQ(asked[0].textId, "NameBackground_Reef");
        // The anchor lies 48 above the button's y of 60.
        EXPECT_EQ(asked[0].anchor, IPoint(575, 108));
        EXPECT_EQ(asked[0].direction, 3);
        EXPECT_FLOAT_EQ(asked[0].delay, 0.05f);
        EXPECT_EQ(asked[0].group, "Store");
        EXPECT_EQ(asked[0].extra, IPoint(-28, -24));
        EXPECT_FLOAT_EQ(asked[0].scale, 0.75f);
    }
    BackgroundsListButton::SetTooltipAsker(nullptr);
}

TEST_F(BackgroundsPanelTest, UpgradePanelsSitCentredAndAppearOneAfterAnother)
{
    struct Case
    {
        int upgrades;
        // The spacing depends on the count: 122 for three panels and 105 for four. The first x is
        // -(n - 1) / 2 * spacing, so four panels start at -1.5 * 105 = -157.5.
        std::vector<float> xs;
    } cases[] = {{3, {-122, 0, 122}}, {4, {-157.5f, -52.5f, 52.5f, 157.5f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.upgrades);
        std::vector<BackgroundUpgrade>& upgrades = info->backgrounds["Yard"].upgrades;
        // Cuts the row back to the three upgrades of the fixture, so each case starts from the
        // same list; the fourth is a copy of the first under another name.
        upgrades.resize(3);
        if (c.upgrades == 4)
        {
            upgrades.push_back(upgrades[0]);
            upgrades.back().name = "Well";
        }
        std::unique_ptr<BackgroundsPanel> panel = MakePanel();
        ASSERT_EQ(panel->GetUpgradePanels().size(), size_t(c.upgrades));
        for (int i = 0; i < c.upgrades; ++i)
            EXPECT_FLOAT_EQ(panel->GetUpgradePanels()[size_t(i)]->GetOffset().x, c.xs[size_t(i)]);
        // Opening the panel rebuilds the row; the panels then appear every 0.05 s.
        panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
        int appearing = 0;
        for (const auto& p : panel->GetUpgradePanels())
            appearing += p->GetAppearanceState() == Panel::STATE_APPEARANCE;
        // The message only prepares the row; it takes updates to start the panels.
        EXPECT_EQ(appearing, 0);
        panel->Update(0.06f);
        panel->Update(0.06f);
        appearing = 0;
        // A panel that has already finished appearing counts as well, so the sum is the number of
        // panels started so far.
        for (const auto& p : panel->GetUpgradePanels())
            appearing +=
                p->GetAppearanceState() == Panel::STATE_APPEARANCE || p->GetAppearanceState() == Panel::STATE_SHOWN;
        EXPECT_EQ(appearing, 2);
    }
}

TEST_F(BackgroundsPanelTest, ClickingAnOwnedBackgroundSwitchesTheTankAndAnUnownedOneOpensTheStore)
{
    // Reef must be owned and the rank high enough, otherwise the click would not lead to a switch.
    player->backgroundsBought["Reef"]["Default"] = true;
    info->setLocalInt("Rank", 5);
    std::unique_ptr<BackgroundsPanel> panel = MakePanel();
    tank.clear();
    // A list button is named "ListButton" followed by its background's name.
    panel->AcceptMessage(Message("ListButtonReef", "up"));
    std::vector<std::string> handed = TakeTank();
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed[0], "SetTankBackground Reef");
    EXPECT_TRUE(panel->IsSwitching());
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
    EXPECT_TRUE(panel->GetListButtons()[1]->IsInactive());
    EXPECT_EQ(samples.back(), "PanelMove");
    // The old row leaves; once it has, the row is built again and switching ends.
    player->tanks[0].SetBackground("Reef", false);
    for (int i = 0; i < 20 && panel->IsSwitching(); ++i)
        panel->Update(0.1f);
    EXPECT_FALSE(panel->IsSwitching());
    EXPECT_TRUE(panel->GetUpgradePanels().empty()); // Reef has no upgrades

    // The same click on a background that is not owned has to lead to the store instead.
    player->backgroundsBought["Reef"]["Default"] = false;
    Core::GetMessageManager().ClearAll();
    panel->AcceptMessage(Message("ListButtonReef", "up"));
    handed = TakeTank();
    ASSERT_FALSE(handed.empty());
    // The message carries no data; the space at the end comes from the way TakeTank joins name and
    // data.
    EXPECT_EQ(handed[0], "ActivateCursorMode ");
    Core::MessageManagerImpl& queue = Core::GetMessageManager();
    ASSERT_TRUE(queue.HasMessages());
    const Message open = queue.PopMessage();
    EXPECT_TRUE(open.is("StoreLayer", "Open"));
    EXPECT_EQ(open.getVariables().getString("bookmark"), "Background");
    EXPECT_EQ(open.getVariables().getString("popup"), "StoreBuyBackgroundPopup");
    // The index is Reef's place in purchasableBackgrounds.
    EXPECT_EQ(open.getVariables().getInt("index"), 1);
    // The close button leaves the backgrounds regime.
    panel->AcceptMessage(Message("closeDesignBackgroundMode", "up"));
    EXPECT_EQ(TakeTank(), (std::vector<std::string>{"SetWidgetState Tank"}));
}

TEST_F(BackgroundsPanelTest, EverythingDrawsWithBalancedTransformsAndColours)
{
    info->setLocalInt("Money", 1000);
    std::unique_ptr<BackgroundsPanel> panel = MakePanel();
    panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
    // 1.5 s in small steps let the panels of the row appear one after another before one of them
    // is clicked.
    for (int i = 0; i < 30; ++i)
        panel->Update(0.05f);
    panel->AcceptMessage(Message(panel->GetUpgradePanels()[1]->GetButton()->GetName(), "up"));
    ASSERT_TRUE(panel->GetUpgradePanels()[1]->IsPopupOpen());
    BuyPopupStandIn popup;
    popup.widget->AcceptMessage(Core::GetMessageManager().PopMessage());
    // Drops what was recorded earlier, so the numbers below describe only the three frames that
    // follow.
    device.ClearRecord();
    // Three frames of 0.2 s draw the popup at several stages of its 0.6 s opening.
    for (int i = 0; i < 3; ++i)
    {
        IPoint origin(0, 0);
        panel->BeginDraw(origin, 1.0f);
        popup.widget->Update(0.2f);
        popup.widget->Draw();
    }
    EXPECT_EQ(device.UnbalancedPops(), 0);
    EXPECT_EQ(device.GetMatrixStackDepth(Render::MATRIX_WORLD), 0);
    EXPECT_EQ(Render::GetColorStackDepth(), 0u);
    // Keeps the balance checks from passing merely because nothing was drawn.
    EXPECT_GT(device.Draws().size(), 10u);
}

TEST_F(BackgroundsPanelTest, TheHintStaysOffAfterItsThirdShowing)
{
    info->setLocalInt("BackUpgrHintCounter", 3);
    std::unique_ptr<BackgroundsPanel> panel = MakePanel();
    // Refresh reads the counter again and decides whether the hint is off. The flag follows the
    // counter both ways: 3 turns the hint off, and 0 makes it available again.
    panel->Refresh();
    EXPECT_TRUE(panel->IsHintDisabled());
    panel->Update(1.0f);
    EXPECT_EQ(panel->GetHintHidden(), 1.0f);
    info->setLocalInt("BackUpgrHintCounter", 0);
    panel->Refresh();
    EXPECT_FALSE(panel->IsHintDisabled());
}
} // namespace
