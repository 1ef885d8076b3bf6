/*
 * Drives the sell-fish popup through its Init, Ok and Cancel messages and checks what becomes of
 * the fish, the player's data, the sounds and the messages collected in tank. Popup and fish meet
 * in the static pointer Fish::fishForSell, which Open sets before Init and which both buttons are
 * expected to clear. CountingFish only records Remove messages, so the popup tests see the request
 * without the fish's own reaction. The last test uses PlainFish, which keeps that reaction, and
 * needs no popup messages.
 */
#include "PopupsTestKit.h"
#include "game/fish/Fish.h"
#include "game/popups/SellFishPopupWidget.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"

namespace
{

// A fish of the tank that counts how often it is told to leave.
class CountingFish final : public Fish
{
  public:
    CountingFish()
        : Fish(0, false, math::Vector3(500.0f, 300.0f, -400.0f), "Male", "Nemo", "Fish_Test", 0.0f, 0.0f, 0, nullptr,
               "Nemo0", "", true)
    {
    }
    // The inherited handling is not called, so a Remove is only counted here and the fish neither
    // leaves nor pays.
    void AcceptMessage(const Message& message) override
    {
        removals += message.is("Remove") ? 1 : 0;
        if (message.is("Remove"))
            addressedTo = message.getVariables().getInt("uid_fish");
    }
    int removals = 0;
    // Holds -1 until the first Remove, then the uid_fish of the latest one.
    int addressedTo = -1;
};

// A fish of the tank as the tank hands it messages.
class PlainFish final : public Fish
{
  public:
    PlainFish()
        : Fish(0, false, math::Vector3(500.0f, 300.0f, -400.0f), "Male", "Nemo", "Fish_Test", 0.0f, 0.0f, 0, nullptr,
               "Nemo0", "", true)
    {
    }
};

const char* POPUPS = R"(<Popups>
  <SellFishPopup>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="100" y="40"/>
    <button name="Cancel" textureBase="Btn" x="300" y="40"/>
    <price x="200" y="120" font="Fixed"/>
  </SellFishPopup>
</Popups>)";

class SellFishPopupTest : public PopupsTest::TankFixture
{
  protected:
    void SetUp() override
    {
        TankFixture::SetUp();
        for (const char* name : {"Back", "BtnUp", "BtnOver", "BtnDown"})
            AddTexture(name, 400, 300);
        AddTexture("TrophiesCoin", 20, 20);
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->AddNewPlayer("Ann");
        info->setActivePlayer("Ann");
        FishDescription species;
        species.animationId = "Fish_Test";
        species.size = 1.0f;
        FishStage stage;
        species.stages.push_back(stage);
        // The single species carries the same Fish_Test string that both fish classes pass to the
        // Fish constructor, and it is in place before the first fish is built.
        info->fishDescriptions.assign(1, species);
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", POPUPS));
        fish.reset(new CountingFish());
        widget.reset(new SellFishPopupWidget("sell", Parse("<SellFishPopupWidget name='sell'/>")));
        tank.clear();
    }
    void TearDown() override
    {
        // The static pointer outlives the test, so it is cleared before the fish it may point to
        // is destroyed.
        Fish::fishForSell = nullptr;
        widget.reset();
        fish.reset();
        TankFixture::TearDown();
    }

    void Open(int price)
    {
        // This pointer does not own the fish; the fixture's unique_ptr keeps it alive until
        // TearDown.
        Fish::fishForSell = fish.get();
        Message init("SellFishPopupLayer", "Init");
        init.getVariables().setString("name", "SellFishPopup");
        init.getVariables().setString("callingLayerName", "TankLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        init.getVariables().setInt("price", price);
        widget->AcceptMessage(init);
        widget->Update(1.0f);
    }

    std::unique_ptr<CountingFish> fish;
    std::unique_ptr<SellFishPopupWidget> widget;
};

TEST_F(SellFishPopupTest, OkRemovesTheFishOnceCountsTheCatchAndSavesTheTank)
{
    Open(35);
    EXPECT_EQ("35", widget->GetPriceText());
    EXPECT_EQ(IPoint(200, 120), widget->GetPricePosition());
    widget->Draw();
    tank.clear();
    widget->AcceptMessage(Message("SellFishPopupOk", "up"));
    // A second Ok after the sale must change nothing: the removal, the catch count, the sound and
    // the save are each expected once.
    widget->AcceptMessage(Message("SellFishPopupOk", "up"));
    EXPECT_EQ(1, fish->removals);
    EXPECT_EQ(fish->GetUniqueId(), fish->addressedTo) << "the sale names the fish it sells";
    EXPECT_EQ(nullptr, Fish::fishForSell);
    EXPECT_EQ(1, info->getLocalInt("LandingNetFirstCount", 0));
    EXPECT_EQ(1u, CountSamples("fish_sell"));
    int saves = 0;
    for (const Message& m : tank)
        saves += m.is("SaveTankInfo", "no_turn") ? 1 : 0;
    EXPECT_EQ(1, saves);
    EXPECT_FALSE(widget->IsShown());
}

TEST_F(SellFishPopupTest, CancelKeepsTheFishAndTheCountAndAPriceOfZeroIsPrinted)
{
    Open(0);
    EXPECT_EQ("0", widget->GetPriceText());
    widget->AcceptMessage(Message("SellFishPopupCancel", "up"));
    EXPECT_EQ(0, fish->removals);
    EXPECT_EQ(nullptr, Fish::fishForSell);
    EXPECT_EQ(0, info->getLocalInt("LandingNetFirstCount", 0));
    EXPECT_EQ(0u, CountSamples("fish_sell"));
    EXPECT_FALSE(widget->IsShown());
}
TEST_F(SellFishPopupTest, ARemoveWithoutTheFishsIdSellsNothing)
{
    PlainFish a, b;
    const auto paid = [this]
    {
        // Counts the payment messages, not the amounts they carry.
        int coins = 0;
        for (const Message& m : tank)
            coins += m.is("AddTankCoins") ? 1 : 0;
        return coins;
    };
    tank.clear();
    Message stray("Remove");
    a.AcceptMessage(stray);
    b.AcceptMessage(stray);
    Message other("Remove");
    // Raising b's id by 1000 gives an id that a must not take for its own.
    other.getVariables().setInt("uid_fish", b.GetUniqueId() + 1000);
    a.AcceptMessage(other);
    EXPECT_FALSE(a.IsFinished());
    EXPECT_FALSE(b.IsFinished());
    EXPECT_EQ(0, paid());

    Message sell("Remove");
    sell.getVariables().setInt("uid_fish", b.GetUniqueId());
    // The same message reaches both fish, and only the one whose id it names may finish. The
    // repeat to b checks that a fish already sold is not paid for again.
    a.AcceptMessage(sell);
    b.AcceptMessage(sell);
    b.AcceptMessage(sell);
    EXPECT_FALSE(a.IsFinished());
    EXPECT_TRUE(b.IsFinished());
    EXPECT_EQ(1, paid()) << "a sold fish pays once";
}
} // namespace
