#include "GameDataTestKit.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"

#include <tinyxml.h>

namespace
{
// The factory creates widgets through a plain function pointer that cannot carry the fixture, so
// the widget finds the current test's list here. It is null outside a test.
std::vector<std::string>* g_received = nullptr;

// Records each message with the active player at the time it arrives.
class RecordingTank final : public GUI::Widget
{
  public:
    explicit RecordingTank(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element) {}
    void AcceptMessage(const Message& message) override
    {
        GameInfo* info = GameInfo::Current();
        // An entry reads "publisher@player", with ":data" added when there is data, such as
        // "CheckMoney@Ada:need_echo".
        if (g_received)
            g_received->push_back(message.getPublisher() + "@" + (info ? info->getName() : std::string()) +
                                  (message.getData().empty() ? "" : ":" + message.getData()));
        // Plays a tank with 100 uncollected coins, paid into the player's money while the sender
        // is still inside its check.
        if (message.is("CheckMoney") && info)
            info->setLocalInt("Money", info->getLocalInt("Money", 0) + 100);
    }
};

GUI::Widget* CreateRecordingTank(const TiXmlElement* element)
{
    return new RecordingTank(element);
}

class TankMessagesTest : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        // The element name must be known to the factory before the layer is loaded and its widgets
        // are created.
        WidgetFactory::Register("RecordingTank", &CreateRecordingTank);
        g_received = &received;
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("game/data/layers/tank.xml"));
        ASSERT_TRUE(Core::GetGUIManager().isLayerLoaded("TankLayer"));
        info->Load();
        ASSERT_TRUE(info->AddNewPlayer("Ada"));
        // Loading and adding a player may send messages of their own; each test starts from an
        // empty list.
        received.clear();
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        g_received = nullptr;
        GameStateTest::TearDown();
    }
    std::vector<std::string> received;
};
} // namespace

TEST_F(TankMessagesTest, TheTankStoresTheOldPlayersTankBeforeThePlayerChanges)
{
    const std::string before = info->getName();
    info->setActivePlayer("Ada");
    // The save has to arrive while the old player is still active, otherwise the old tank would be
    // stored under Ada.
    EXPECT_EQ(received, (std::vector<std::string>{"SaveTankInfo@" + before, "LoadTank@Ada", "OnPlayerSet@Ada"}));
}

TEST_F(TankMessagesTest, MoneyChecksAskTheTankForItsCoinsAndStarsGoToIt)
{
    info->setLocalInt("Money", 5);
    // 5 is too little for 50, but the widget adds 100 during the message, so the check ends with
    // 105 and succeeds.
    EXPECT_TRUE(info->CheckMoney(50));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "CheckMoney@" + info->getName() + ":need_echo");
    received.clear();
    // Zero stars send nothing, while a price of 250 at 0.1 per unit below does.
    info->SendAddStar(0, FPoint(1, 2), false);
    EXPECT_TRUE(received.empty());
    info->setGlobalFloat("PriceToExp", 0.1f);
    info->GiveExperienceForPrice(250, FPoint(1, 2), true);
    ASSERT_EQ(received.size(), 1u);
    // Just the publisher is compared; the player and the data after it are left open.
    EXPECT_EQ(received[0].substr(0, 8), "AddStar@");
}

TEST_F(TankMessagesTest, DelayedMessagesArriveWhenTheirTimeIsUp)
{
    DelayedMessages delayed;
    delayed.Add(Message("Later"), "TankLayer", "TankWidget", 0.5f);
    delayed.Add(Message("Lost"), "NoLayer", "TankWidget", 0.1f);
    delayed.Add(Message("Soon"), "TankLayer", "TankWidget", 0.2f);
    // After 0.3 seconds "Soon" arrives and "Lost" leaves the queue although its layer does not
    // exist. "Later" has 0.2 seconds left, so the second step delivers it.
    delayed.Update(0.3f);
    EXPECT_EQ(received, std::vector<std::string>{"Soon@" + info->getName()});
    EXPECT_EQ(delayed.Count(), 1u);
    delayed.Update(0.3f);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "Later@" + info->getName());
    EXPECT_EQ(delayed.Count(), 0u);
}
