#include "effects/EffectLibrary.h"
#include "game/fish/FishPanelKinds.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/TankSceneTestKit.h"
#include "game/tankscene/XpStar.h"
#include "gui/EffectHolder.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "support/TempDir.h"

#include <cmath>
#include <memory>

using namespace TankSceneTest;

namespace
{
const float FRAME = 1.0f / 60.0f;

class CollectiblesTest : public Fixture
{
  protected:
    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        Fixture::TearDown();
    }

    // The trail's two effects: sparks that live half a second and are shed until finished.
    void LoadTrailEffects()
    {
        const std::string xml = R"(<Effects version="2">
  <Effect name="StarTraceRight"><ParticleSystem name="r" numOfParticles="8" lifeInitial="0.5" lifeVariation="0"
    startTime="0.2" isVelocity="true"/></Effect>
  <Effect name="StarTraceLeft"><ParticleSystem name="l" numOfParticles="8" lifeInitial="0.5" lifeVariation="0"
    startTime="0.2" isVelocity="true"/></Effect>
</Effects>)";
        ASSERT_TRUE(EffectLibrary::Instance().LoadXml(effectsDir.Write("effects.xml", xml), "Common"));
    }

    // Runs frames (with the effect observer, which retires finished effects) until the condition
    // holds or the time is up; the seconds it took.
    template <class Item, class Condition> float RunUntil(Item& item, Condition condition, float limit)
    {
        float t = 0.0f;
        while (!condition() && t < limit)
        {
            item.Update(FRAME);
            Core::GetEffectObserver().Update(FRAME);
            t += FRAME;
        }
        return t;
    }

    int TakenCells() const
    {
        int taken = 0;
        for (int row = 0; row < Tank::FLOOR_ROWS; ++row)
            for (int column = 0; column < Tank::FLOOR_COLUMNS; ++column)
                taken += tank->IsFloorCellTaken(column, row) ? 1 : 0;
        return taken;
    }

    void FillFloor()
    {
        while (tank->ReserveFloorCell(0.0f, 0, Tank::FLOOR_ROWS).x >= 0)
        {
        }
    }

    TestSupport::TempDir effectsDir;
};
} // namespace

TEST_F(CollectiblesTest, ACoinBouncesThreeTimesLiesSevenSecondsThenFliesAndPays)
{
    TankCoin coin(tank.get(), 512.0f, 384.0f, 25, "tankCoin", "");
    ASSERT_EQ(coin.GetState(), COLLECTIBLE_FALLING);
    ASSERT_FALSE(coin.IsCaught());
    EXPECT_EQ(TakenCells(), 1);
    RunUntil(
        coin, [&] { return coin.GetState() == COLLECTIBLE_SETTLING; }, 20.0f);
    ASSERT_EQ(coin.GetState(), COLLECTIBLE_SETTLING);
    EXPECT_EQ(coin.GetBounceCount(), 3);
    RunUntil(
        coin, [&] { return coin.GetState() == COLLECTIBLE_LYING; }, 20.0f);
    ASSERT_EQ(coin.GetState(), COLLECTIBLE_LYING);
    EXPECT_EQ(TakeScreenMessages(), std::vector<std::string>{"StarFallen"});
    EXPECT_FLOAT_EQ(coin.GetPosition().y, coin.GetFloorHeight());

    const float lying = RunUntil(
        coin, [&] { return coin.GetState() == COLLECTIBLE_FLYING; }, 20.0f);
    EXPECT_NEAR(lying, TankCoin::WAIT_TIME, 2 * FRAME);
    EXPECT_EQ(TakeScreenMessages(), (std::vector<std::string>{"StarExploded", "AddMoneyText"}));
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "TankMoneyFly"), 1);

    RunUntil(
        coin, [&] { return coin.IsFinished(); }, 5.0f);
    EXPECT_TRUE(coin.IsFinished());
    ASSERT_EQ(ScreenMessages().size(), 3u);
    EXPECT_EQ(TakeScreenMessages(), (std::vector<std::string>{"TankCoinArrived", "AddMoney", "FreeFieldGridPosition"}));
    EXPECT_EQ(coin.GetValue(), 0);
    EXPECT_EQ(TakenCells(), 0);
}

TEST_F(CollectiblesTest, TheSideFollowsTheScreenEdgeTheItemComesFrom)
{
    LoadTrailEffects();
    TankCoin left(tank.get(), -20.0f, 300.0f, 5, "tankCoin", "");
    EXPECT_EQ(left.GetSide(), 1.0f);
    EXPECT_EQ(left.GetTraceEffectName(), "StarTraceRight");
    TankCoin right(tank.get(), 5000.0f, 300.0f, 5, "tankCoin", "");
    EXPECT_EQ(right.GetSide(), -1.0f);
    EXPECT_EQ(right.GetTraceEffectName(), "StarTraceLeft");
}

// Coins, shells and stars shed a trail of sparks while they fall and bounce: the side they come
// from picks its sparks, it is shown at once at the start, follows the item a frame behind (the
// trail moves before the item does), its sparks age at the item's tumble rate, and once the bounces
// are over its sparks die out and leave it.
TEST_F(CollectiblesTest, TheFallingTrailFollowsTheItemUntilItsBouncesAreOver)
{
    LoadTrailEffects();
    enum Kind
    {
        COIN,
        SHELL,
        STAR
    };
    const struct
    {
        Kind kind;
        float x;
        const char* effect;
    } cases[] = {
        {COIN, -20.0f, "StarTraceRight"},  {COIN, 5000.0f, "StarTraceLeft"}, {SHELL, -5.0f, "StarTraceRight"},
        {SHELL, 2000.0f, "StarTraceLeft"}, {STAR, -1.0f, "StarTraceRight"},  {STAR, 1100.0f, "StarTraceLeft"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " of kind " + std::to_string(c.kind) + " from x " + std::to_string(c.x));
        std::unique_ptr<TankCoin> item;
        if (c.kind == COIN)
            item.reset(new TankCoin(tank.get(), c.x, 300.0f, 5, "tankCoin", ""));
        else if (c.kind == SHELL)
            item.reset(new TankShell(tank.get(), c.x, 300.0f, 1, "tankShell", ""));
        else
            item.reset(new XpStar(tank.get(), c.x, 300.0f, 10, "xpStar", 0, ""));
        const boost::shared_ptr<StarTrace> trace = item->GetStarTrace();
        ASSERT_TRUE(trace);
        ASSERT_EQ(trace->GetEffects().size(), 1u);
        EXPECT_EQ(item->GetTraceEffectName(), c.effect);
        EXPECT_EQ(trace->GetState(), FishPanel::STATE_APPEARING) << "shown at once";
        EXPECT_TRUE(trace->GetFishPoint().position.IsEqual(item->GetPosition(), 0.0001f)) << "anchored at the start";

        // A star waits before it moves.
        if (c.kind == STAR)
            RunUntil(
                *item, [] { return false; }, XpStar::START_DELAY + FRAME);
        ASSERT_EQ(item->GetState(), COLLECTIBLE_FALLING);
        const float aged = trace->GetEffects().front()->GetEffect().time;
        int frames = 0;
        for (; frames < 12 && item->GetState() == COLLECTIBLE_FALLING; ++frames)
        {
            const math::Vector3 before = item->GetPosition();
            item->Update(FRAME);
            ASSERT_FALSE(item->GetPosition().IsEqual(before, 0.01f)) << "the item falls";
            ASSERT_TRUE(trace->GetFishPoint().position.IsEqual(before, 0.0001f)) << "at frame " << frames;
        }
        ASSERT_EQ(frames, 12);
        EXPECT_NEAR(trace->GetEffects().front()->GetEffect().time - aged, 12 * FRAME * item->GetTraceRate(), 1e-4f);
        EXPECT_GT(std::fabs(item->GetTraceRate() - 1.0f), 0.01f) << "the case tells the rate from 1";

        RunUntil(
            *item, [&] { return item->GetState() == COLLECTIBLE_BOUNCING; }, 10.0f);
        ASSERT_EQ(item->GetState(), COLLECTIBLE_BOUNCING);
        EXPECT_EQ(trace->GetState(), FishPanel::STATE_SHOWN) << "the trail goes on through the bounces";
        EXPECT_EQ(trace->GetEffects().size(), 1u);
        RunUntil(
            *item, [&] { return item->GetState() != COLLECTIBLE_BOUNCING; }, 10.0f);
        ASSERT_EQ(item->GetState(), COLLECTIBLE_SETTLING);
        EXPECT_EQ(trace->GetState(), FishPanel::STATE_DISAPPEARING);
        ASSERT_EQ(trace->GetEffects().size(), 1u) << "its last sparks still fly";
        const float dying = RunUntil(
            *item, [&] { return trace->GetEffects().empty(); }, 5.0f);
        EXPECT_TRUE(trace->GetEffects().empty()) << "the sparks died out and left the trail";
        EXPECT_LT(dying, 0.5f / item->GetTraceRate() + 0.1f) << "no spark lives longer than its life";
        EXPECT_EQ(item->GetStarTrace(), trace) << "the item keeps its trail";
    }
}

// The tank restarts a fall from its own point: a new trail starts there.
TEST_F(CollectiblesTest, ARestartedFallStartsANewTrailAtItsStart)
{
    LoadTrailEffects();
    TankCoin coin(tank.get(), -10.0f, 300.0f, 5, "tankCoin", "");
    const boost::shared_ptr<StarTrace> first = coin.GetStarTrace();
    RunUntil(
        coin, [] { return false; }, 0.2f);
    const math::Vector3 start(700.0f, 500.0f, -1200.0f);
    coin.SetFallStart(start, tank.get());
    const boost::shared_ptr<StarTrace> second = coin.GetStarTrace();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->GetFishPoint().position.IsEqual(start, 0.0001f));
    ASSERT_EQ(second->GetEffects().size(), 1u);
    EXPECT_EQ(coin.GetTraceEffectName(), "StarTraceRight");
}

TEST_F(CollectiblesTest, PassingTheMouseOverACoinCollectsItAndAsksForTheStoreBlink)
{
    TankCoin coin(tank.get(), 512.0f, 384.0f, 25, "tankCoin", "");
    RunUntil(
        coin, [&] { return coin.GetState() == COLLECTIBLE_LYING; }, 20.0f);
    ScreenMessages().clear();
    BaseTankItem::SetPickedItemId(coin.GetPickSerial());
    coin.MouseHover(IPoint(1, 1));
    EXPECT_EQ(coin.GetState(), COLLECTIBLE_FLYING);
    EXPECT_EQ(CountScreen("CheckTankCoinsForStoreBlink"), 1u);
    coin.MouseHover(IPoint(1, 1));
    EXPECT_EQ(CountScreen("CheckTankCoinsForStoreBlink"), 2u);
    EXPECT_EQ(CountScreen("StarExploded"), 1u);
    EXPECT_TRUE(coin.MouseDown(IPoint(1, 1)));
    BaseTankItem::SetPickedItemId(BaseTankItem::NO_PICKED_ITEM);
    EXPECT_FALSE(coin.MouseDown(IPoint(1, 1)));
}

TEST_F(CollectiblesTest, WithTheCounterHiddenACoinGrowsAndShrinksInPlaceAndStillPays)
{
    owner.hiddenPanel = "MoneyPanel";
    TankCoin coin(tank.get(), 512.0f, 384.0f, 25, "tankCoin", "");
    RunUntil(
        coin, [&] { return coin.GetState() == COLLECTIBLE_LYING; }, 20.0f);
    const math::Vector3 at = coin.GetPosition();
    coin.SetState(COLLECTIBLE_FLYING);
    coin.Update(1.0f / 3.0f);
    EXPECT_NEAR(coin.GetScale(), 12.0f, 0.01f);
    coin.Update(1.0f / 3.0f);
    EXPECT_NEAR(coin.GetScale(), 10.0f, 0.01f);
    EXPECT_TRUE(coin.GetPosition().IsEqual(at, 0.01f));
    ScreenMessages().clear();
    RunUntil(
        coin, [&] { return coin.IsFinished(); }, 3.0f);
    EXPECT_NEAR(coin.GetScale(), 0.0f, 0.01f);
    EXPECT_EQ(CountScreen("AddMoney"), 1u);
}

TEST_F(CollectiblesTest, DeletingAFallingCoinPaysAtOnce)
{
    TankCoin coin(tank.get(), 512.0f, 384.0f, 40, "tankCoin", "");
    coin.AcceptMessage(Message("ChangeStateDeleting"));
    EXPECT_TRUE(coin.IsFinished());
    EXPECT_EQ(TakeScreenMessages(), (std::vector<std::string>{"TankCoinArrived", "AddMoney", "FreeFieldGridPosition"}));
}

TEST_F(CollectiblesTest, ACaughtCoinFreesNoCellItNeverReserved)
{
    FillFloor();
    const int taken = TakenCells();
    TankCoin coin(tank.get(), 512.0f, 384.0f, 25, "tankCoin", "");
    ASSERT_TRUE(coin.IsCaught());
    EXPECT_EQ(coin.GetFloorCell(), IPoint(-1, -1));
    RunUntil(
        coin, [&] { return coin.GetState() == COLLECTIBLE_FLOATING; }, 20.0f);
    ASSERT_EQ(coin.GetState(), COLLECTIBLE_FLOATING);
    EXPECT_TRUE(coin.HasBubble());
    EXPECT_NEAR(coin.GetPosition().y, coin.GetBubbleTop(), 0.01f);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "Bubble_Money"), 1);
    ScreenMessages().clear();
    RunUntil(
        coin, [&] { return coin.IsFinished(); }, 20.0f);
    EXPECT_TRUE(coin.IsFinished());
    EXPECT_EQ(CountScreen("AddMoney"), 1u);
    EXPECT_EQ(CountScreen("FreeFieldGridPosition"), 0u);
    EXPECT_EQ(TakenCells(), taken);
}

// A caught coin that flies off leaves its bubble behind, fading out within a sixteenth of a
// second: the bubble is still drawn at the start of the flight.
TEST_F(CollectiblesTest, ACaughtCoinsBubbleIsDrawnAsTheFlightBegins)
{
    FillFloor();
    TankCoin coin(tank.get(), 512.0f, 384.0f, 25, "tankCoin", "");
    RunUntil(
        coin, [&] { return coin.GetState() == COLLECTIBLE_FLOATING; }, 20.0f);
    ASSERT_TRUE(coin.HasBubble());
    coin.SetState(COLLECTIBLE_FLYING);
    coin.Update(0.01f);
    device.ClearRecord();
    coin.Draw();
    EXPECT_EQ(device.Count("DrawIndexedVertexBuffer"), 1u) << "the bubble's mesh";
}

TEST_F(CollectiblesTest, ARestartedFallGivesItsFirstCellBack)
{
    TankCoin coin(tank.get(), 512.0f, 384.0f, 25, "tankCoin", "");
    const IPoint first = coin.GetFloorCell();
    ASSERT_TRUE(tank->IsFloorCellTaken(first.x, first.y));
    coin.SetFallStart(math::Vector3(400.0f, 600.0f, -900.0f), tank.get());
    EXPECT_EQ(TakenCells(), 1);
    const IPoint second = coin.GetFloorCell();
    EXPECT_TRUE(tank->IsFloorCellTaken(second.x, second.y));

    XpStar star(tank.get(), 512.0f, 384.0f, 10, "xpStar", 0, "");
    EXPECT_EQ(TakenCells(), 4);
    star.SetFallStart(math::Vector3(400.0f, 600.0f, -900.0f), tank.get());
    EXPECT_EQ(TakenCells(), 4);
}

TEST_F(CollectiblesTest, AShellPaysOneShellTextAndItsValue)
{
    TankShell shell(tank.get(), 512.0f, 384.0f, 3, "tankShell", "");
    EXPECT_FLOAT_EQ(shell.GetFloorHeight(), 19.25f);
    shell.SetState(COLLECTIBLE_FLYING);
    for (const Message& message : ScreenMessages())
    {
        if (message.is("AddShellText"))
        {
            EXPECT_EQ(message.getVariables().getInt("Money"), 1);
        }
    }
    ScreenMessages().clear();
    shell.AcceptMessage(Message("ChangeStateDeleting"));
    ASSERT_FALSE(ScreenMessages().empty());
    EXPECT_TRUE(ScreenMessages()[0].is("TankShellArrived"));
    EXPECT_TRUE(ScreenMessages()[1].is("AddShells"));
    EXPECT_EQ(ScreenMessages()[1].getIntegerParam(), 3);
}

TEST_F(CollectiblesTest, AStarWaitsHalfASecondThenFallsAndPlaysItsSoundOnce)
{
    XpStar star(tank.get(), 512.0f, 384.0f, 10, "xpStar", 0, "");
    EXPECT_FLOAT_EQ(star.GetFloorHeight(), 42.4f);
    const math::Vector3 start = star.GetPosition();
    RunUntil(
        star, [] { return false; }, 0.49f);
    EXPECT_TRUE(star.GetPosition().IsEqual(start, 0.0001f));
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "AddStar"), 0);
    RunUntil(
        star, [] { return false; }, 0.1f);
    EXPECT_FALSE(star.GetPosition().IsEqual(start, 0.0001f));
    RunUntil(
        star, [&] { return star.GetState() == COLLECTIBLE_LYING; }, 20.0f);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "AddStar"), 1);

    // No self-collection while the store is open.
    Answers().storeOpened = 1;
    RunUntil(
        star, [] { return false; }, 8.0f);
    EXPECT_EQ(star.GetState(), COLLECTIBLE_LYING);
    EXPECT_TRUE(star.IsCounterUnavailable());
    Answers().storeOpened = 0;
    RunUntil(
        star, [&] { return star.GetState() == COLLECTIBLE_FLYING; }, 1.0f);
    EXPECT_EQ(star.GetState(), COLLECTIBLE_FLYING);
}

TEST_F(CollectiblesTest, TutorialStarsLandOnTheirCircleAndLieFourTimesLonger)
{
    const float angles[3] = {-40.0f, 90.0f, 220.0f};
    for (int index = 1; index <= 3; ++index)
    {
        XpStar star(tank.get(), 512.0f, 384.0f, 10, "xpStar", index, "");
        RunUntil(
            star, [&] { return star.GetState() == COLLECTIBLE_LYING; }, 20.0f);
        ASSERT_EQ(star.GetState(), COLLECTIBLE_LYING) << index;
        const FPoint r = FPoint(-350.0f, 0.0f).Rotated(angles[index - 1] * 3.14159265f / 180.0f);
        EXPECT_NEAR(star.GetPosition().x, 512.0f + r.x, 15.0f) << index;
        EXPECT_NEAR(star.GetPosition().z, -850.0f + r.y, 15.0f) << index;
        EXPECT_GT(star.GetHintAlpha(), 0.0f);
        const float lying = RunUntil(
            star, [&] { return star.GetState() == COLLECTIBLE_FLYING; }, 40.0f);
        EXPECT_NEAR(lying, 4.0f * TankCoin::WAIT_TIME, 2 * FRAME) << index;
    }
    EXPECT_EQ(info->getLocalInt("TutStarCount", 0), 3);
    EXPECT_TRUE(info->TutorialWasShow("ThisIsStar"));
}

// The three tutorial stars of one drop start at one point: their hints' words would stand on top
// of each other, so only the first one's are drawn until the stars are apart or it is gone.
TEST_F(CollectiblesTest, TutorialStarsCloseTogetherShareOneHintLabel)
{
    Core::ResourceRegistry::Instance().AddText("TankXpTextTutorial", TText("Experience: click to collect"));
    auto first = std::make_unique<XpStar>(tank.get(), 512.0f, 384.0f, 10, "xpStar", 1, "");
    XpStar second(tank.get(), 512.0f, 384.0f, 10, "xpStar", 2, "");
    XpStar third(tank.get(), 512.0f, 384.0f, 10, "xpStar", 3, "");
    XpStar plain(tank.get(), 512.0f, 384.0f, 10, "xpStar", 0, "");
    for (int frame = 0; frame < 60; ++frame)
        for (XpStar* star : {first.get(), &second, &third})
            star->Update(FRAME);
    ASSERT_LT(std::fabs(first->GetLabelPoint().x - second.GetLabelPoint().x), 100.0f);
    EXPECT_TRUE(first->ShowsHintWords());
    EXPECT_FALSE(second.ShowsHintWords());
    EXPECT_FALSE(third.ShowsHintWords());
    EXPECT_FALSE(plain.ShowsHintWords());

    // Collected and gone, the first star leaves the label to the next one.
    first.reset();
    EXPECT_TRUE(second.ShowsHintWords());
    EXPECT_FALSE(third.ShowsHintWords());

    // Lying on their circle, the stars that keep their words keep them apart.
    float t = 0.0f;
    while ((second.GetState() != COLLECTIBLE_LYING || third.GetState() != COLLECTIBLE_LYING) && t < 20.0f)
    {
        second.Update(FRAME);
        third.Update(FRAME);
        Core::GetEffectObserver().Update(FRAME);
        t += FRAME;
    }
    ASSERT_EQ(third.GetState(), COLLECTIBLE_LYING);
    EXPECT_TRUE(second.ShowsHintWords());
    if (third.ShowsHintWords())
    {
        const FPoint a = second.GetLabelPoint(), b = third.GetLabelPoint();
        EXPECT_TRUE(std::fabs(a.x - b.x) >= 8.0f * 28.0f || std::fabs(a.y - b.y) >= 20.0f) << a.x << " " << b.x;
    }
}

// The hint stands above the star by half the height of its words as they are laid out: two lines
// of the fixed font are 40 high.
TEST_F(CollectiblesTest, TheHintStandsAboveTheStarByHalfItsWordsHeight)
{
    Core::ResourceRegistry::Instance().AddText("TankXpTextTutorial", TText("Experience:\nclick to collect", "font=Fixed"));
    XpStar star(tank.get(), 512.0f, 384.0f, 10, "xpStar", 1, "");
    for (int frame = 0; frame < 40; ++frame)
        star.Update(FRAME);
    // The label follows the star as it stood when the update began.
    const math::Vector3 at = star.GetPosition();
    star.Update(FRAME);
    const FPoint expected = info->threeD.Get2DScreenPosFrom3DSpacePos(at + math::Vector3(0.0f, 20.0f + 22.0f * 2.1f, 0.0f));
    EXPECT_NEAR(star.GetLabelPoint().y, expected.y, 0.01f);
    EXPECT_NEAR(star.GetLabelPoint().x, expected.x, 0.01f);
}

// Stars dropped far apart each show their own words.
TEST_F(CollectiblesTest, TutorialStarsFarApartEachShowTheirHintLabel)
{
    Core::ResourceRegistry::Instance().AddText("TankXpTextTutorial", TText("Experience: click to collect"));
    XpStar left(tank.get(), 100.0f, 384.0f, 10, "xpStar", 1, "");
    XpStar right(tank.get(), 900.0f, 384.0f, 10, "xpStar", 2, "");
    for (int frame = 0; frame < 40; ++frame)
    {
        left.Update(FRAME);
        right.Update(FRAME);
    }
    ASSERT_GT(std::fabs(left.GetLabelPoint().x - right.GetLabelPoint().x), 300.0f);
    EXPECT_TRUE(left.ShowsHintWords());
    EXPECT_TRUE(right.ShowsHintWords());
}

TEST_F(CollectiblesTest, AStarPaysItsExperienceOnlyOnce)
{
    XpStar star(tank.get(), 512.0f, 384.0f, 15, "xpStar", 0, "");
    star.AcceptMessage(Message("ChangeStateDeleting", "tutorial"));
    EXPECT_FALSE(star.IsFinished()) << "an ordinary star ignores the tutorial's delete";
    star.SetState(COLLECTIBLE_FLYING);
    RunUntil(
        star, [&] { return star.IsFinished(); }, 3.0f);
    // A later delete order, as "TurnStar" sends to every star of the list.
    star.AcceptMessage(Message("ChangeStateDeleting"));
    star.AcceptMessage(Message("ChangeStateDeleting"));
    EXPECT_EQ(CountScreen("AddExperience"), 1u);
    EXPECT_EQ(CountScreen("XpStarArrived"), 1u);
    EXPECT_EQ(CountScreen("FreeFieldGridPosition"), 1u);
    for (const Message& message : ScreenMessages())
    {
        if (message.is("FreeFieldGridPosition"))
        {
            EXPECT_EQ(message.getVariables().getInt("radius"), 1);
        }
    }
}

TEST_F(CollectiblesTest, TheFlyingStarFollowsTheExperiencePanelsSlide)
{
    XpStar still(tank.get(), 512.0f, 384.0f, 15, "xpStar", 0, "");
    XpStar sliding(tank.get(), 512.0f, 384.0f, 15, "xpStar", 0, "");
    still.Update(0.6f);
    sliding.Update(0.6f);
    sliding.SetFallStart(still.GetPosition(), tank.get());
    still.SetState(COLLECTIBLE_FLYING);
    sliding.SetState(COLLECTIBLE_FLYING);
    still.Update(1.0f);
    owner.shift = FPoint(0.0f, 0.0f);
    const math::Vector3 end = still.GetPosition();
    owner.shift = FPoint(30.0f, -20.0f);
    sliding.Update(1.0f);
    EXPECT_NEAR(sliding.GetPosition().x - end.x, 30.0f, 0.5f);
    EXPECT_NEAR(sliding.GetPosition().y - end.y, -20.0f, 0.5f);
}

// Coins, shells and stars draw their mask in their pick colour, centred on the item, only while
// the item lies within 0.1 of the mouse in clip space.
TEST_F(CollectiblesTest, ThePickDrawingShowsTheMaskInThePickColourOnlyNearTheMouse)
{
    AddTexture("CoinMask", 20, 16);
    AddTexture("XpStarMask", 24, 24);
    std::vector<std::unique_ptr<TankCoin>> items;
    items.emplace_back(new TankCoin(tank.get(), 512.0f, 384.0f, 25, "tankCoin", ""));
    items.emplace_back(new TankShell(tank.get(), 512.0f, 384.0f, 3, "tankShell", ""));
    items.emplace_back(new XpStar(tank.get(), 512.0f, 384.0f, 10, "xpStar", 0, ""));
    const float offsets[] = {-3.75f, -3.75f, -1.7f};
    struct Case
    {
        IPoint mouse;
        bool drawn;
    } cases[] = {
        {IPoint(512, 384), true}, {IPoint(540, 384), true},  {IPoint(564, 384), false},
        {IPoint(512, 410), true}, {IPoint(512, 430), false}, {IPoint(100, 700), false},
    };
    for (size_t i = 0; i < items.size(); ++i)
    {
        TankCoin& item = *items[i];
        SCOPED_TRACE(item.GetType());
        const math::Vector3 centre = item.GetPosition() + math::Vector3(0.0f, offsets[i], 0.0f);
        // A projection that brings the item's centre to the middle of the screen.
        math::Matrix4 toMiddle;
        toMiddle.Translation(math::Vector3(-centre.x, -centre.y, -centre.z));
        device.SetMatrixMode(Render::MATRIX_PROJECTION);
        device.SetMatrix(toMiddle);
        device.SetMatrixMode(Render::MATRIX_WORLD);
        const Color pick = BaseTankItem::PickColor(item.GetPickSerial());
        const uint32_t argb = (uint32_t(pick.alpha) << 24) | (uint32_t(pick.red) << 16) | (uint32_t(pick.green) << 8) |
                              uint32_t(pick.blue);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.mouse.x << "," << c.mouse.y);
            device.ClearRecord();
            item.PickRender(c.mouse);
            ASSERT_EQ(c.drawn ? 1u : 0u, device.Draws().size());
            if (c.drawn)
            {
                const auto& draw = device.Draws()[0];
                EXPECT_EQ(argb, draw.color);
                // Centred on the item: the world matrix moves to the centre, the picture starts at
                // minus half its size.
                EXPECT_NEAR(centre.x, draw.world.m[12], 1e-3f);
                EXPECT_NEAR(centre.y, draw.world.m[13], 1e-3f);
                float left = 1e9f;
                for (const Render::Vertex& v : draw.vertices)
                    left = std::min(left, v.x);
                // Shells take the stars' mask.
                EXPECT_FLOAT_EQ(i == 0 ? -10.0f : -12.0f, left);
            }
        }
    }
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    device.SetMatrix(math::Matrix4());
    device.SetMatrixMode(Render::MATRIX_WORLD);
}
