/*
 * Drives a decoration mover through buying, dragging, selling, resizing and flying back, and
 * checks the money, the messages and the states that result. The fixture loads a GUI layer whose
 * tank is replaced by a recording widget, so whatever is sent to the tank lands in the vector
 * `tank`, while messages posted to the global queue are collected with `Queued()`. `Placed()` and
 * `Bought()` build the two usual starting points: a decoration already in the tank and a new one
 * still hanging on the mouse. Render device, layers, textures, statistics and message queue are
 * process-wide, so they are set up before a mover exists and put back or emptied afterwards.
 */
#include "game/tank/BeautyMover.h"

#include "Core/InputSystemImpl.h"
#include "Core/MessageManager.h"
#include "game/data/Achievement.h"
#include "game/data/GameDataTestKit.h"
#include "game/data/PlayerStatistics.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <rapidxml.hpp>
#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Points at the running fixture's `tank` vector between SetUp and TearDown and is null otherwise.
// It has to be a global because the widget is built by a plain factory function that receives
// nothing but the XML element.
std::vector<Message>* g_tankMessages = nullptr;

// Stands in for the tank screen: records what it is handed.
class TankStandIn final : public GUI::Widget
{
  public:
    explicit TankStandIn(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element) {}
    void AcceptMessage(const Message& message) override
    {
        // The widget may get messages while no fixture is listening, for instance during layer
        // loading outside a test, so a null recorder just drops them.
        if (g_tankMessages)
            g_tankMessages->push_back(message);
    }
};

// Has the plain function signature the widget factory registers. It keeps no reference to the new
// widget, so the pointer it returns is the sole handle to it.
GUI::Widget* CreateTankStandIn(const TiXmlElement* element)
{
    return new TankStandIn(element);
}

// One decoration with a 100-coin price and a three-second idle event. Its texture id and element
// name must match the texture and the `Decor_Box` name set up in the fixture.
const char* DECORATIONS =
    "<Decorations><Decor_Box t='beauty' price='100' minRank='0'><baseTex texId='BoxPicture'/>"
    "<States><State t='idle'><item t='static' texId='BoxPicture'/></State></States>"
    "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/>"
    "<fPoints><fPoint><pos x='50' y='10' z='0'/><gr x='1' y='0' z='0'/><lookTo x='0' y='0'/></fPoint></fPoints>"
    "</Decor_Box></Decorations>";

// Owns everything the mover reaches through globals: the recording device, the parsed decoration
// XML and the recorded tank messages. The globals point into these members, so they may not be
// used after the fixture is gone.
class BeautyMoverTest : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        // Saved before it is overwritten, so that TearDown can hand the device back to whoever
        // runs next.
        _previousDevice = Render::device;
        Render::device = &device;
        // The type has to be registered before the layer file is loaded, because widgets are
        // created by looking up their type name while the XML is read.
        WidgetFactory::Register("TankStandIn", &CreateTankStandIn);
        g_tankMessages = &tank;
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("game/tank/tank_layer.xml"));
        ASSERT_TRUE(Core::GetGUIManager().isLayerLoaded("TankLayer"));
        info->Load();
        // Without an active player there is no profile to hold money, shells and rank, so a
        // failure here ends the set-up at once.
        ASSERT_TRUE(info->AddNewPlayer("Ada"));
        info->setActivePlayer("Ada");
        auto texture = boost::make_shared<Render::Texture>(100, 80, uint8_t(255));
        Core::ResourceRegistry::Instance().RegisterTexture("BoxPicture", texture, "BoxPicture", "test");
        // rapidxml parses in place: it writes into the text and its nodes point into it. The
        // literal therefore has to be copied into a writable buffer, and the + 1 takes the
        // terminating zero along, at which the parser stops.
        _buffer.assign(DECORATIONS, DECORATIONS + std::strlen(DECORATIONS) + 1);
        _document.parse<0>(_buffer.data());
        // The node belongs to `_document`, so the game data holds a borrowed pointer that is valid
        // as long as the fixture lives.
        info->decorationsRoot = _document.first_node();
        info->setGlobalFloat("DecorationSizeCoefficient", 1.0f);
        description.name = "Decor_Box";
        description.type = "beauty";
        description.price = 100;
        description.buyExp = 10;
        // A new decoration hangs on the mouse, so the pointer gets a known place before a mover is
        // built.
        Core::GetInputSystem().SetMousePos(500, 300);
        // Throws away what the set-up itself caused, so a test sees just the messages of its own
        // actions.
        tank.clear();
        Core::GetMessageManager().ClearAll();
    }
    // Layers go first, while the recorder still exists, and the recorder is detached before the
    // fixture's members die. The device is put back last because `device` is a member and would
    // otherwise leave a dangling global.
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        Core::ResourceRegistry::Instance().Clear();
        Core::GetMessageManager().ClearAll();
        g_tankMessages = nullptr;
        GameStateTest::TearDown();
        Render::device = _previousDevice;
    }

    // A decoration that is not new, at the spot seen at screen point (500, 200) at depth 50, so it
    // lies inside the view. The stored size -1 is invalid and makes it take the default size.
    BeautyMoverPtr Placed()
    {
        const math::Vector3 at =
            info->threeD.ScreenPosToSpaceAtDepth(FPoint(500.0f, 200.0f), FPoint(0.0f, 0.0f), 50.0f);
        const bool withPanel = false;
        return BeautyMoverPtr(
            new BeautyMover(description, "", at, false, "beauty", "Decor_Box", -1.0f, false, withPanel));
    }
    // A new decoration, which starts in STATE_DRAGGING and is not paid for until it is set to
    // STATE_NORMAL. The 2.0 passed as stored size has no effect, since new ones begin at the
    // default multiplier.
    BeautyMoverPtr Bought()
    {
        const bool withPanel = false;
        return BeautyMoverPtr(new BeautyMover(description, "", math::Vector3(0, 0, 0), true, "beauty", "Decor_Box",
                                              2.0f, false, withPanel));
    }
    // Flattens each recorded message to its publisher, followed by a colon and the data if there
    // is any, so "SaveTankInfo" with "no_turn" becomes "SaveTankInfo:no_turn". Order is kept,
    // which lets a test compare a whole sequence at once.
    std::vector<std::string> TankNames() const
    {
        std::vector<std::string> names;
        for (const Message& m : tank)
            names.push_back(m.getPublisher() + (m.getData().empty() ? "" : ":" + m.getData()));
        return names;
    }
    // Popping empties the global queue, so a call whose result is ignored serves to discard
    // earlier messages before the step under test.
    std::vector<Message> Queued()
    {
        std::vector<Message> out;
        while (Core::GetMessageManager().HasMessages())
            out.push_back(Core::GetMessageManager().PopMessage());
        return out;
    }

    std::vector<Message> tank;
    DecorationDescription description;
    TestSupport::RecordingRenderDevice device;

  private:
    Render::RenderDeviceInterface* _previousDevice = nullptr;
    // Declared before `_document` so that it is destroyed after it; the document's nodes point
    // into this text.
    std::vector<char> _buffer;
    rapidxml::xml_document<char> _document;
};

// A stored multiplier counts only if it is finite and not negative like -1: 1.3 is kept, while -1,
// NaN and both infinities give 1.1. NaN deserves its own case because every ordered comparison
// with it is false, so a simple range check can let it through.
TEST_F(BeautyMoverTest, AStoredSizeThatIsNoSizeTakesTheDefault)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float stored;
        float expected;
    } cases[] = {{1.3f, 1.3f}, {-1.0f, 1.1f}, {std::nanf(""), 1.1f}, {inf, 1.1f}, {-inf, 1.1f}};
    for (const Case& c : cases)
    {
        BeautyMover mover(description, "", math::Vector3(0, 0, 0), false, "beauty", "Decor_Box", c.stored, false, true);
        EXPECT_FLOAT_EQ(mover.GetSizeMultiplier(), c.expected) << c.stored;
    }
}

// The sale is completed by the change from dragging to normal, so that single call must charge,
// save, award stars and direct the view. Each case varies the currency or the distance between the
// player's rank and the decoration's minimum rank.
TEST_F(BeautyMoverTest, DroppingABoughtDecorationPaysAndTellsTheTank)
{
    struct Case
    {
        int shellPrice;
        int rank;
        int minRank;
        // Stars fall as rank exceeds minRank: gaps of 0 and 2 give 5, a gap of 3 gives 4, gaps of
        // 10 (12 - 2) and 20 give 1. A rank below the minimum (0 against 3) still gives 5, so the
        // count stays between 1 and 5 here.
        int stars;
    } cases[] = {{0, 0, 0, 5}, {0, 2, 0, 5}, {0, 3, 0, 4}, {4, 12, 2, 1}, {0, 20, 0, 1}, {0, 0, 3, 5}};
    for (const Case& c : cases)
    {
        description.shellPrice = c.shellPrice;
        description.minRank = c.minRank;
        info->setLocalInt("Rank", c.rank);
        info->setLocalInt("Money", 1000);
        info->setLocalInt("Shells", 50);
        BeautyMoverPtr mover = Bought();
        EXPECT_EQ(BeautyMover::STATE_DRAGGING, mover->GetState());
        EXPECT_FLOAT_EQ(mover->GetDefaultSizeMultiplier(), mover->GetSizeMultiplier())
            << "new ones start at the default";
        tank.clear();
        mover->SetState(BeautyMover::STATE_NORMAL);
        EXPECT_FALSE(mover->IsNew());
        // A shell price above zero replaces the coin price instead of adding to it: 50 - 4 = 46
        // shells with 1000 coins untouched, or 1000 - 100 = 900 coins with 50 shells untouched.
        EXPECT_EQ(c.shellPrice > 0 ? 1000 : 900, info->getLocalInt("Money", 0));
        EXPECT_EQ(c.shellPrice > 0 ? 46 : 50, info->getLocalInt("Shells", 0));
        // The comparison is exact, so an extra, absent or reordered message fails. The tank is
        // saved both before and after the stars are added, and the indexes 1 and 3 used below rely
        // on this order.
        const std::vector<std::string> expected = {"SaveTankInfo:no_turn", "AddStar", "SaveTankInfo:no_turn",
                                                   "LookAtNewDecoration"};
        ASSERT_EQ(expected, TankNames());
        // The message's integer is the description's buyExp, while the star count travels
        // separately as the variable "count".
        EXPECT_EQ(10, tank[1].getIntegerParam());
        EXPECT_EQ(c.stars, tank[1].getVariables().getInt("count")) << c.rank << " " << c.minRank;
        EXPECT_EQ(mover->GetUniqueId(), tank[3].getVariables().getInt("number"));
        // Empties the global queue so that nothing from this case reaches the next one.
        Queued();
    }
}

// Four coin purchases bring the progress to 100, 200, 300 and 400. The first target, 150, is
// passed by the second purchase, the second target, 300, is met exactly by the third, and 1000 is
// not reached, so the last entry repeats the one before.
TEST_F(BeautyMoverTest, CoinPurchasesThatReachAStageOfTheDecorAchievementAreInTheStatistics)
{
    PlayerStatistics& statistics = PlayerStatistics::Global();
    // The statistics are one global object, so they are reset here and again at the end to keep
    // counts from leaking between tests.
    statistics = PlayerStatistics();
    info->SetStatisticsEnabled(true);
    // Achievement 2 (coins paid for decor) with targets 150, 300 and 1000; each purchase costs 100.
    TiXmlElement element("Achievement");
    element.SetAttribute("hasStage", 1);
    element.SetAttribute("intermediate", 150);
    element.SetAttribute("advanced", 300);
    element.SetAttribute("expert", 1000);
    element.SetAttribute("progress", 0);
    AchievementPtr record(new Achievement());
    record->Read(2, &element);
    // Replaces the player's record under the same number 2 it was read with, so purchases advance
    // the object this test holds.
    info->CurrentPlayerInfo()->achievements[2] = record;
    description.shellPrice = 0;
    const char* const afterEach[] = {"", "pay for tank decor_1", "pay for tank decor_1, pay for tank decor_2",
                                     "pay for tank decor_1, pay for tank decor_2"};
    int bought = 0;
    for (const char* expected : afterEach)
    {
        // Refilled before each purchase, so running out of coins cannot influence the result.
        info->setLocalInt("Money", 1000);
        BeautyMoverPtr mover = Bought();
        mover->SetState(BeautyMover::STATE_NORMAL);
        EXPECT_EQ(expected, statistics.values.getString("Achievements", "")) << record->GetProgress();
        // The purchase counter rises on each purchase, including those that reach no stage.
        EXPECT_EQ(++bought, statistics.values.getInt("Buy_beauty", 0));
        tank.clear();
        Queued();
    }
    // The statistics are the statistics file's, not values of the player's profile.
    EXPECT_FALSE(info->CurrentPlayerInfo()->Has("Achievements"));
    EXPECT_FALSE(info->CurrentPlayerInfo()->Has("stat:Buy_beauty"));
    // A shell purchase adds no coins to the achievement.
    description.shellPrice = 4;
    info->setLocalInt("Shells", 50);
    BeautyMoverPtr mover = Bought();
    mover->SetState(BeautyMover::STATE_NORMAL);
    // Still 4 * 100 from the coin purchases. The shell purchase did raise "Buy_beauty" to 5, which
    // the last check depends on.
    EXPECT_EQ(400, record->GetProgress());
    // Without statistics nothing is counted.
    info->SetStatisticsEnabled(false);
    info->setLocalInt("Shells", 50);
    BeautyMoverPtr uncounted = Bought();
    uncounted->SetState(BeautyMover::STATE_NORMAL);
    // Four coin purchases and one shell purchase; the sixth, made with statistics switched off,
    // leaves the counter at 5.
    EXPECT_EQ(5, statistics.values.getInt("Buy_beauty", 0));
    statistics = PlayerStatistics();
}

// Payment happens on dropping, so a cancelled decoration has nothing to refund: the mover finishes
// at once, the coins stay at 1000 and no stars are sent.
TEST_F(BeautyMoverTest, CancellingABoughtDecorationChargesNothing)
{
    info->setLocalInt("Money", 1000);
    BeautyMoverPtr mover = Bought();
    mover->AcceptMessage(Message("DeleteInsertingDecoration"));
    EXPECT_TRUE(mover->IsFinished());
    EXPECT_EQ(1000, info->getLocalInt("Money", 0));
    for (const std::string& name : TankNames())
        EXPECT_NE("AddStar", name);
}

TEST_F(BeautyMoverTest, DragStartsOnlyBeyondThirtyPixels)
{
    // The saved game of the fixture sets 25; the default is 30.
    OFFSET_FOR_MOVE = 30.0f;
    BeautyMoverPtr mover = Placed();
    ASSERT_EQ(BeautyMover::STATE_NORMAL, mover->GetState());
    const FPoint screen = info->threeD.Get2DScreenPosFrom3DSpacePos(mover->GetPosition());
    // The press is 20 pixels below the point to which the decoration's position projects, and it
    // has to hit the picture, or MouseDown would not take it and no drag could begin.
    const IPoint press(int(screen.x), int(screen.y) + 20);
    ASSERT_TRUE(mover->MouseDown(press));
    EXPECT_EQ(BeautyMover::STATE_PRESSED, mover->GetState());
    // Offsets (18, 24) give the square root of 324 + 576 = 900, exactly 30, and the limit itself
    // must not start a drag. The later (21, 22) gives 925, about 30.4, which does. Distance is
    // measured from the press and not from the previous move.
    mover->MouseMove(IPoint(press.x + 18, press.y + 24));
    EXPECT_EQ(BeautyMover::STATE_PRESSED, mover->GetState()) << "exactly 30 px";
    mover->MouseMove(IPoint(press.x + 21, press.y + 22));
    EXPECT_EQ(BeautyMover::STATE_DRAGGING, mover->GetState()) << "30.4 px";
    // The dragged id is shared by all movers; it names the one being dragged and is -1 when there
    // is none, so releasing the mouse has to reset it.
    EXPECT_EQ(mover->GetUniqueId(), BeautyMover::GetDraggedDecorationId());
    mover->MouseUp(IPoint(press.x + 21, press.y + 22));
    EXPECT_EQ(BeautyMover::STATE_NORMAL, mover->GetState());
    EXPECT_EQ(-1, BeautyMover::GetDraggedDecorationId());
}

// Releasing the mouse does not itself start the flight: the state is normal first, and the next
// Update notices the position outside the view and begins returning.
TEST_F(BeautyMoverTest, DecorationLeftOutsideTheViewFliesBackInHalfASecond)
{
    BeautyMoverPtr mover = Placed();
    mover->SetState(BeautyMover::STATE_DRAGGING);
    mover->SetPosition(math::Vector3(4000.0f, 0.0f, -300.0f));
    mover->MouseUp(IPoint(0, 0));
    EXPECT_EQ(BeautyMover::STATE_NORMAL, mover->GetState());
    mover->Update(0.01f);
    EXPECT_EQ(BeautyMover::STATE_RETURNING, mover->GetState());
    EXPECT_FLOAT_EQ(0.5f, mover->GetReturnDuration());
    mover->Update(0.2f);
    EXPECT_EQ(BeautyMover::STATE_RETURNING, mover->GetState());
    // 0.2 + 0.31 = 0.51 seconds, just over the duration of 0.5, so the flight ends in this step.
    mover->Update(0.31f);
    EXPECT_EQ(BeautyMover::STATE_NORMAL, mover->GetState());
    EXPECT_FALSE(info->threeD.IsOutsideScreenRect(mover->GetPosition()));
    // One more step shows that the landing place counts as inside the view; otherwise the mover
    // would start to return again.
    mover->Update(0.1f);
    EXPECT_EQ(BeautyMover::STATE_NORMAL, mover->GetState());
}

// Selling costs beauty points, here price 100 * PriceToPulch 1 = 100. With 150 points 50 would
// remain, below the cup threshold of 100, and the "net" question appears; with 250 points 150
// remain and the cup is kept, so "realy" is asked.
TEST_F(BeautyMoverTest, SellQuestionDependsOnTheCup)
{
    TankInfo* tankInfo = info->CurrentPlayerInfo()->GetCurrentTankInfo();
    ASSERT_TRUE(tankInfo);
    info->setGlobalFloat("PriceToPulch", 1.0f);
    info->setGlobalFloat("SellingDecorationPriceMultiplier", 0.25f);
    BeautyMoverPtr mover = Placed();
    // Discards anything queued by building the mover, because the checks below expect exactly one
    // message.
    Queued();

    tankInfo->cupLevel = 1;
    tankInfo->cupThresholds[1] = 100;
    tankInfo->pulchritude = 150;
    mover->AcceptMessage(Message("CheckRemoveDecoration", "net"));
    std::vector<Message> queued = Queued();
    ASSERT_EQ(1u, queued.size());
    EXPECT_TRUE(queued[0].is("InitQuestion", "QuestionSellBeauty_net"));
    EXPECT_EQ(mover->GetUniqueId(), queued[0].getVariables().getInt("uid_beauty"));

    tankInfo->pulchritude = 250;
    // The message carries "net" again, so the different question comes from the changed points and
    // not from the message data.
    mover->AcceptMessage(Message("CheckRemoveDecoration", "net"));
    queued = Queued();
    ASSERT_EQ(1u, queued.size());
    EXPECT_TRUE(queued[0].is("InitQuestion", "QuestionSellBeauty_realy"));
    // The texts for the question are left in temporary variables: 100 * 0.25 = 25 coins gained and
    // 100 points lost.
    EXPECT_EQ("25", info->GetVariable("temp:SellCoin", ""));
    EXPECT_EQ("-100", info->GetVariable("temp:SellPulch", ""));
}

// Both movers receive every message, as they would in a tank, so each must compare the id in
// "uid_beauty" with its own. A "Remove" without an id addresses nobody.
TEST_F(BeautyMoverTest, RemoveSellsOnlyTheAddressedDecoration)
{
    info->setGlobalFloat("SellingDecorationPriceMultiplier", 0.5f);
    BeautyMoverPtr a = Placed(), b = Placed();
    a->AcceptMessage(Message("Remove"));
    b->AcceptMessage(Message("Remove"));
    EXPECT_EQ(BeautyMover::STATE_NORMAL, a->GetState()) << "a stray Remove sells nothing";
    EXPECT_EQ(BeautyMover::STATE_NORMAL, b->GetState());
    EXPECT_TRUE(tank.empty());

    Message sell("RemoveDecoration");
    sell.getVariables().setInt("uid_beauty", b->GetUniqueId());
    a->AcceptMessage(sell);
    b->AcceptMessage(sell);
    EXPECT_EQ(BeautyMover::STATE_NORMAL, a->GetState());
    EXPECT_EQ(BeautyMover::STATE_SELLING, b->GetState());
    // Starts at a value no sale pays, so an absent "AddTankCoins" fails the check. Half of the
    // price of 100 makes 50.
    int coins = -1;
    for (const Message& m : tank)
        if (m.is("AddTankCoins"))
            coins = m.getIntegerParam();
    EXPECT_EQ(50, coins);
    const float k = b->GetSizeCoefficient();
    // Bubbles follow the drawn area: 100 by 80 is the texture's size and k scales both sides,
    // hence k * k. With k = 1 that is 8000 * 0.0005 = 4, and fractions are cut off.
    const int bubbles = int(100.0f * 80.0f * k * k * 0.0005f);
    int counted = 0;
    for (const Message& m : tank)
    {
        if (!m.is("AddBubble"))
            continue;
        ++counted;
        // Sizes 1 to 3 (never the smallest) and any of the three ways of swaying.
        EXPECT_GE(m.getVariables().getInt("size"), 1);
        EXPECT_LE(m.getVariables().getInt("size"), 3);
        EXPECT_GE(m.getVariables().getInt("shiftType"), 0);
        EXPECT_LE(m.getVariables().getInt("shiftType"), 2);
    }
    EXPECT_EQ(bubbles, counted);
    // The sold decoration stays for a moment to vanish: after 0.3 seconds it is still there, after
    // 0.6 it reports itself finished.
    b->Update(0.3f);
    EXPECT_FALSE(b->IsFinished());
    b->Update(0.3f);
    EXPECT_TRUE(b->IsFinished());
}
TEST_F(BeautyMoverTest, ASecondSaleAnswerPaysNothing)
{
    info->setGlobalFloat("SellingDecorationPriceMultiplier", 0.5f);
    BeautyMoverPtr mover = Placed();
    Message sell("RemoveDecoration");
    sell.getVariables().setInt("uid_beauty", mover->GetUniqueId());
    mover->AcceptMessage(sell);
    ASSERT_EQ(BeautyMover::STATE_SELLING, mover->GetState());
    Message remove("Remove");
    remove.getVariables().setInt("uid_beauty", mover->GetUniqueId());
    // The first round repeats the sale while the decoration is vanishing, the second after it has
    // finished. Neither state may pay again, since an answer can arrive twice before the mover is
    // removed.
    for (int round = 0; round < 2; ++round)
    {
        tank.clear();
        mover->AcceptMessage(sell);
        mover->AcceptMessage(remove);
        for (const Message& m : tank)
            EXPECT_FALSE(m.is("AddTankCoins")) << "round " << round << ": the sold decoration paid again";
        mover->Update(0.7f);
        EXPECT_TRUE(mover->IsFinished());
    }
}

// Saving a decoration before it is paid for would give it away, and saving it after its sale would
// bring it back. So it belongs in the save from the drop up to the sale message, even though the
// mover outlives that message.
TEST_F(BeautyMoverTest, OnlyPaidAndUnsoldDecorationsBelongInTheSave)
{
    info->setLocalInt("Money", 1000);
    BeautyMoverPtr bought = Bought();
    EXPECT_FALSE(bought->BelongsInSave()) << "hanging on the mouse, not paid yet";
    bought->SetState(BeautyMover::STATE_NORMAL);
    EXPECT_TRUE(bought->BelongsInSave());
    EXPECT_EQ(900, info->getLocalInt("Money", 0));

    BeautyMoverPtr sold = Placed();
    EXPECT_TRUE(sold->BelongsInSave());
    Message sell("RemoveDecoration");
    sell.getVariables().setInt("uid_beauty", sold->GetUniqueId());
    sold->AcceptMessage(sell);
    EXPECT_FALSE(sold->BelongsInSave());

    BeautyMoverPtr cancelled = Bought();
    cancelled->AcceptMessage(Message("DeleteInsertingDecoration"));
    EXPECT_FALSE(cancelled->BelongsInSave());
}

TEST_F(BeautyMoverTest, DroppedDecorationOpensItsPanelWhoseWheelAndSellButtonAct)
{
    const bool withPanel = true;
    BeautyMover mover(description, "", math::Vector3(0, 0, 0), true, "beauty", "Decor_Box", -1.0f, false, withPanel);
    ASSERT_TRUE(mover.GetPanel());
    // Index 22 goes with the default multiplier 1.1 and index 14 below with 0.7, which fits steps
    // of 0.05.
    EXPECT_EQ(22, mover.GetPanel()->GetSizeIndex());
    Queued();
    mover.MouseUp(IPoint(500, 300));
    EXPECT_EQ(BeautyMover::STATE_NORMAL, mover.GetState());
    EXPECT_EQ(mover.GetPanel(), DecorationPanel::GetOpenPanel());
    bool othersClosed = false;
    // Opening one panel closes the others by a broadcast that names this mover's id as the
    // exception, so the new panel does not close itself.
    for (const Message& m : Queued())
        othersClosed |=
            m.is("RemoveDecorationPanel") && m.getVariables().getInt("exceptionUniqueId") == mover.GetUniqueId();
    EXPECT_TRUE(othersClosed);
    // The panel needs time to appear; the wheel is tried after 0.8 seconds, once it is fully
    // shown.
    for (int i = 0; i < 8; ++i)
        mover.Update(0.1f);
    ASSERT_EQ(BeautyMover::STATE_NORMAL, mover.GetState());
    ASSERT_EQ(Panel::STATE_SHOWN, mover.GetPanel()->GetAppearanceState());
    mover.MouseWheel(-100);
    EXPECT_EQ(14, mover.GetPanel()->GetSizeIndex());
    // The index changes at once but the picture follows over time, so 0.5 seconds pass before the
    // multiplier is compared, with a tolerance for the accumulated steps.
    for (int i = 0; i < 5; ++i)
        mover.Update(0.1f);
    EXPECT_NEAR(0.7f, mover.GetSizeMultiplier(), 1e-4f);
    mover.AcceptMessage(Message("Mirror"));
    // Mirroring is requested by the message and checked after the next Update.
    mover.Update(0.01f);
    EXPECT_TRUE(mover.IsMirrored());
    mover.AcceptMessage(Message("Decoration", "RemoveDecorationPanel"));
    EXPECT_EQ(nullptr, DecorationPanel::GetOpenPanel());
}
// Only a mover with a panel knows where it lies; it knows from its construction on.
TEST_F(BeautyMoverTest, APlacedMoverWithAPanelKnowsAtOnceThatItLiesOutsideTheView)
{
    const math::Vector3 inside =
        info->threeD.ScreenPosToSpaceAtDepth(FPoint(500.0f, 200.0f), FPoint(0.0f, 0.0f), 50.0f);
    const math::Vector3 outside(4000.0f, 0.0f, -300.0f);
    // The first and third case share the same far-off point and differ in the panel alone, so a
    // mover without a panel answers false even though it lies outside.
    struct Case
    {
        math::Vector3 at;
        bool withPanel;
        bool outsideView;
    } cases[] = {{outside, true, true}, {inside, true, false}, {outside, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.at.x) + (c.withPanel ? " with a panel" : " without"));
        BeautyMover mover(description, "", c.at, false, "beauty", "Decor_Box", -1.0f, false, c.withPanel);
        EXPECT_EQ(c.outsideView, mover.IsOutsideView());
    }
}

// As a picture in the design panel's strip the mover's hover is its panel's when that is higher;
// in the tank only its own picture counts.
TEST_F(BeautyMoverTest, OutsideTheTankThePanelsHoverCounts)
{
    // Each button finds its pictures by its base name plus the face, such as "PlusUp", so all
    // sixteen combinations are registered before the panel is initialised.
    for (const char* base : {"Plus", "Minus", "Rotate", "Sell"})
        for (const char* face : {"Up", "Over", "Down", "Inactive"})
            Core::ResourceRegistry::Instance().RegisterTexture(
                std::string(base) + face, boost::make_shared<Render::Texture>(20, 20, uint8_t(255)),
                std::string(base) + face, "test");
    Core::ResourceRegistry::Instance().RegisterTexture(
        "PanelPicture", boost::make_shared<Render::Texture>(200, 60, uint8_t(255)), "PanelPicture", "test");
    TiXmlDocument document;
    document.Parse("<decorationPanel><rect x='0' y='0' width='200' height='60'/><background textureId='PanelPicture'/>"
                   "<plusButton x='30' y='30' textureIdBase='Plus'/><minusButton x='60' y='30' textureIdBase='Minus'/>"
                   "<rotateButton x='90' y='30' textureIdBase='Rotate'/><sellButton x='120' y='30' "
                   "textureIdBase='Sell'/></decorationPanel>");
    const math::Vector3 at = info->threeD.ScreenPosToSpaceAtDepth(FPoint(500.0f, 200.0f), FPoint(0.0f, 0.0f), 50.0f);
    for (const char* mode : {"2D", "3D"})
    {
        SCOPED_TRACE(mode);
        BeautyMover mover(description, "", at, false, "beauty", "Decor_Box", -1.0f, false, true);
        DecorationPanel* panel = mover.GetPanel();
        ASSERT_TRUE(panel);
        panel->Init(document.RootElement(), mover.GetUniqueId(), 1.0f, false);
        panel->SetPosition(FPoint(20.0f, 600.0f));
        panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
        // Gives the panel up to two seconds to finish appearing; the assertion after the loop
        // makes sure that hover is not measured halfway.
        for (int i = 0; i < 20; ++i)
            panel->Update(0.1f);
        ASSERT_EQ(Panel::STATE_SHOWN, panel->GetAppearanceState());
        mover.AcceptMessage(Message("ChangeMode", mode));
        // Panel position plus rectangle offset plus the button's own (30, 30): with an offset of 0
        // this is (50, 630), far from the decoration near (500, 200), whose own picture therefore
        // adds no hover.
        const IPoint onPlus(20 + panel->GetRect().x + 30, 600 + panel->GetRect().y + 30);
        panel->MouseMove(onPlus);
        // Proves that the panel itself is hovered in both modes, so the 0 expected in 3D means
        // that the mover leaves the panel out and not that the point is off the button.
        ASSERT_EQ(1, panel->GetHoverState(onPlus));
        EXPECT_EQ(std::string(mode) == "2D" ? 1 : 0, mover.GetHoverState(onPlus));
    }
}
} // namespace
