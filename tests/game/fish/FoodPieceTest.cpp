#include "game/fish/FoodPiece.h"

#include "FishTestKit.h"
#include "game/data/PlayerInfo.h"
#include "game/fish/FishPath.h"
#include "game/fish/Velocity.h"
#include "game/tank/Bubble.h"
#include "platform/Random.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "support/RecordingRenderDevice.h"

#include <tinyxml.h>

namespace
{
class FoodPieceTest : public FishTest::FishFixture
{
};

TEST_F(FoodPieceTest, AFlakeSinksDissolvesBelowItsFloorAndIsEdibleOnlyWhole)
{
    auto food = boost::make_shared<FoodPiece>(FPoint(512.0f, 650.0f), "FoodPiece1", 3, "");
    EXPECT_EQ(food->GetType(), "foodPiece");
    ASSERT_GT(food->GetFallPoints().size(), 10u);
    const float startY = food->GetPosition().y;
    float lowest = startY;
    bool dissolving = false;
    float dissolveStart = 0.0f;
    float time = 0.0f;
    // The limit of 120 s keeps a flake that never finishes from hanging the test; the ASSERT after
    // the loop reports it.
    while (!food->IsFinished() && time < 120.0f)
    {
        food->Update(0.05f);
        time += 0.05f;
        lowest = std::min(lowest, food->GetPosition().y);
        // Catches the first frame in which the flake is no longer whole; by then it must have sunk
        // to its floor level.
        if (!dissolving && food->GetAmountLeft() < 1.0f)
        {
            dissolving = true;
            dissolveStart = time;
            EXPECT_LE(food->GetPosition().y, food->GetFloorLevel());
        }
        // Edible only while whole: a dissolving flake stays in the tank but is never offered.
        EXPECT_EQ(food->IsEdibleBy(-1), food->GetAmountLeft() >= 1.0f && !food->IsFinished());
    }
    EXPECT_LT(lowest, startY - 100.0f);
    ASSERT_TRUE(food->IsFinished());
    if (dissolving)
    {
        // Dissolving takes 3 s; the tolerance covers four steps of 0.05 s.
        EXPECT_NEAR(time - dissolveStart, 3.0f, 0.2f);
    }
    // A flake that dissolved has nothing left to give, though it was made with 3.
    EXPECT_EQ(food->Withdraw(), 0);
}

TEST_F(FoodPieceTest, EatingPullsTheFlakeIntoTheMouthAndOnlyItsEaterMayGoOn)
{
    auto food = boost::make_shared<FoodPiece>(FPoint(512.0f, 650.0f), "FoodPiece1", 4, "");
    const math::Vector3 start = food->GetPosition();
    const math::Vector3 mouth = start + math::Vector3(100.0f, 0.0f, 0.0f);
    const math::Vector3 throat = mouth + math::Vector3(10.0f, 0.0f, 0.0f);
    // The last argument is the eater's id: from now on the flake is edible for 7 alone, and no
    // longer for -1, which a free flake accepts.
    food->PullTo(mouth, throat, 7);
    EXPECT_TRUE(food->IsEdibleBy(7));
    EXPECT_FALSE(food->IsEdibleBy(-1));
    EXPECT_FALSE(food->IsEdibleBy(8));
    food->Update(0.1f);
    food->PullTo(mouth, throat, 7);
    // The way to the mouth takes 0.21 s at even speed: after 0.1 s the flake has covered 100 * 0.1
    // / 0.21, about 47.6 units. Update only advances the time, so PullTo is called again before
    // the position is read.
    EXPECT_NEAR(food->GetPosition().x, start.x + 100.0f * 0.1f / 0.21f, 0.5f);
    food->Update(0.2f);
    // 0.3 s have passed, more than the pull needs, so PullTo returns 0 and the flake lies at the
    // throat, 110 units from its start.
    EXPECT_FLOAT_EQ(food->PullTo(mouth, throat, 7), 0.0f);
    EXPECT_NEAR(food->GetPosition().x, throat.x, 0.5f);
    // The food value is handed out once; a second call gives 0, so a flake can't feed twice.
    EXPECT_EQ(food->Withdraw(), 4);
    EXPECT_EQ(food->Withdraw(), 0);
}

// A hungry fish offered a flake swims to it, swallows it and sends one star.
TEST_F(FoodPieceTest, AFishSwimsToAFlakeEatsItAndSendsOneStar)
{
    // With the star tutorial marked as shown, normal feeding applies; otherwise flakes fill the
    // fish in thirds and the star carries 15, as a later test checks.
    info->TutorialSetShow("ThisIsStarBegining", true);
    auto food = boost::make_shared<FoodPiece>(FPoint(300.0f, 600.0f), "FoodPiece1", 20, "");
    auto fish = MakeFish(false, 0.0f);
    fish->GetPath()->SetPosition(food->GetPosition() + math::Vector3(400.0f, 0.0f, 0.0f));
    ASSERT_TRUE(fish->IsHungry());
    // The fish gets a plain pointer, so the test's shared pointer has to keep the flake alive
    // while the fish feeds.
    fish->NoticeFood(food.get());
    EXPECT_EQ(fish->GetBehaviour(), "BEHAVIOUR_FEEDING");
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "INTERNAL_ACTION_FEEDING");
    float time = 0.0f;
    while (!food->IsFinished() && time < 20.0f)
    {
        food->Update(1.0f / 60.0f);
        fish->Update(1.0f / 60.0f);
        time += 1.0f / 60.0f;
    }
    EXPECT_TRUE(food->IsFinished());
    EXPECT_LT(time, 10.0f);
    // The flake offers 20, but the fish stops at 11, one above the species' maxSatiety of 10.
    EXPECT_FLOAT_EQ(fish->GetSatiety(), 11.0f);
    EXPECT_TRUE(fish->IsFull());
    EXPECT_LT(fish->GetTimeFromEating(), 1.0f);
    EXPECT_EQ(Sent("AddStar"), 1);
    for (const Message& message : tank)
    {
        if (message.getPublisher() == "AddStar")
        {
            EXPECT_EQ(message.getVariables().getInt("count"), 1);
        }
    }
    EXPECT_EQ(samples.size(), 1u);
    // One more second of updates: the feeding action must end and must not send a second star.
    for (int i = 0; i < 60; ++i)
        fish->Update(1.0f / 60.0f);
    EXPECT_NE(fish->GetCurrentActionInitFunctionName(), "INTERNAL_ACTION_FEEDING");
    EXPECT_EQ(Sent("AddStar"), 1);
}

// Every fish eaten up to its fill counts one feeding for the player's fish-feeder achievement
// (id 0), which the trophies page shows; a flake that leaves the fish hungry counts none.
TEST_F(FoodPieceTest, EveryFishFedToItsFillCountsOneFeedingForTheFeederAchievement)
{
    info->TutorialSetShow("ThisIsStarBegining", true);
    PlayerInfo* player = info->CurrentPlayerInfo();
    ASSERT_NE(nullptr, player);
    TiXmlElement definition("Achievement");
    definition.SetAttribute("intermediate", "10");
    definition.SetAttribute("advanced", "50");
    definition.SetAttribute("expert", "200");
    definition.SetAttribute("hasStage", "1");
    AchievementPtr feeder = boost::make_shared<Achievement>();
    feeder->Read(0, &definition);
    // The progress is read through the same shared object that is stored in the player's slot 0.
    player->achievements[0] = feeder;
    struct Case
    {
        int satietyGiven;
        int feedings;
    };
    // The second number is the running total, not the gain of the case. A flake of 2 leaves a fish
    // with a fill of 10 hungry, so the total stays at 1; the flakes of 20 raise it to 1, 2 and 3.
    const Case cases[] = {{20, 1}, {2, 1}, {20, 2}, {20, 3}};
    for (const Case& c : cases)
    {
        auto food = boost::make_shared<FoodPiece>(FPoint(300.0f, 600.0f), "FoodPiece1", c.satietyGiven, "");
        // A new hungry fish for each case, so no satiety carries over.
        auto fish = MakeFish(false, 0.0f);
        fish->GetPath()->SetPosition(food->GetPosition() + math::Vector3(400.0f, 0.0f, 0.0f));
        fish->NoticeFood(food.get());
        for (float t = 0.0f; t < 10.0f && !food->IsFinished(); t += 1.0f / 60.0f)
        {
            food->Update(1.0f / 60.0f);
            fish->Update(1.0f / 60.0f);
        }
        EXPECT_TRUE(food->IsFinished()) << c.satietyGiven;
        EXPECT_EQ(c.feedings, feeder->GetProgress()) << c.satietyGiven;
    }
}

// The tutorial isn't marked as shown here, so the flake's own value of 2 doesn't count: the
// satiety goes to 3.33, 6.67 and 10, and the three flakes together bring one star.
TEST_F(FoodPieceTest, DuringTheStarTutorialThreeFlakesFillTheFishInThirdsAndTheStarCarriesFifteen)
{
    auto fish = MakeFish(false, 0.0f);
    for (int piece = 1; piece <= 3; ++piece)
    {
        auto food = boost::make_shared<FoodPiece>(FPoint(300.0f, 600.0f), "FoodPiece1", 2, "");
        fish->GetPath()->SetPosition(food->GetPosition() + math::Vector3(400.0f, 0.0f, 0.0f));
        // Sends the fish back to idle swimming, so each flake starts a feeding of its own.
        fish->SetBehaviour("BEHAVIOUR_IDLE_SWIMMING", VariableSet());
        fish->NoticeFood(food.get());
        for (float t = 0.0f; t < 10.0f && !food->IsFinished(); t += 1.0f / 60.0f)
        {
            food->Update(1.0f / 60.0f);
            fish->Update(1.0f / 60.0f);
        }
        EXPECT_NEAR(fish->GetSatiety(), 10.0f * piece / 3.0f, 0.01f) << piece;
    }
    ASSERT_EQ(Sent("AddStar"), 1);
    for (const Message& message : tank)
    {
        if (message.getPublisher() == "AddStar")
        {
            EXPECT_EQ(message.getIntegerParam(), 15);
        }
    }
}

TEST_F(FoodPieceTest, ABoughtFishEntersWithBubblesAndAnnouncesItself)
{
    // Built directly because MakeFish fixes the position, while this fish has to enter from high
    // up, at y = 1000.
    auto fish = boost::make_shared<Fish>(0, true, math::Vector3(300.0f, 1000.0f, -200.0f), "Male", "Bubbles",
                                         "Fish_Test", 0.0f, 0.0f, 0, nullptr, "Bubbles0", "", false);
    fish->SetBehaviour("BEHAVIOUR_APPEARANCE", VariableSet());
    ASSERT_EQ(fish->GetCurrentActionInitFunctionName(), "INTERNAL_ACTION_APPEARANCE");
    ASSERT_EQ(Sent("NewFishAppeared"), 1);
    // Relies on the announcement being the first message the tank receives.
    const math::Vector3 target = tank.front().getVariables().getVector3("pos");
    EXPECT_GT(target.x, 300.0f);
    EXPECT_FLOAT_EQ(fish->GetV()->Get(), 1200.0f);
    for (int i = 0; i < 180; ++i)
        fish->Update(1.0f / 60.0f);
    // Also makes sure that the loops over the bubble messages below have something to check.
    EXPECT_GT(Sent("AddBubble"), 5);
    for (const Message& message : tank)
    {
        if (message.getPublisher() != "AddBubble")
            continue;
        const VariableSet& v = message.getVariables();
        EXPECT_EQ(v.getInt("size"), 2);
        EXPECT_EQ(v.getInt("type"), 1);
        EXPECT_TRUE(v.findName("posX") && v.findName("posY") && v.findName("posZ"));
        EXPECT_FLOAT_EQ(v.getFloat("disappearanceHeightShift"), 300.0f);
    }
    EXPECT_LT(fish->GetPosition().y, 1000.0f);
    // The tank turns each message into a rising bubble of the tank: the bubbles made from the
    // fish's messages rise from where the fish was.
    TestSupport::RecordingRenderDevice device;
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = &device;
    int rising = 0, made = 0;
    for (const Message& message : tank)
    {
        if (message.getPublisher() != "AddBubble")
            continue;
        const VariableSet& v = message.getVariables();
        // Built from the message's own variables, so the bubble moves as the fish asked and not by
        // values chosen here.
        Bubble3D bubble(v.getInt("size"), v.getInt("shiftType"), ReadVector3Vars(message, "pos"),
                        ReadVector3Vars(message, "v"), "bubble", "", v.getFloat("sizeMultiplier"),
                        v.getFloat("shiftAppearanceDuration"), v.getFloat("disappearanceHeightShift"),
                        v.getFloat("appearanceAngle"), v.getInt("textureType"), v.getInt("type"));
        const float start = bubble.GetPosition().y;
        // Blown out along the fish's heading first, then rising.
        for (int i = 0; i < 120; ++i)
            bubble.Update(1.0f / 60.0f);
        ++made;
        rising += bubble.GetPosition().y > start ? 1 : 0;
    }
    Render::device = previous;
    // Every bubble has to end above its own start; one that sinks makes the two counts differ.
    EXPECT_EQ(rising, made);
}
} // namespace

namespace
{
// A fish offered a second flake while it feeds on a first goes for the second: ending the first
// feeding must not drop the flake just offered.
TEST_F(FoodPieceTest, AFlakeOfferedDuringFeedingIsTheOneEaten)
{
    info->TutorialSetShow("ThisIsStarBegining", true);
    auto first = boost::make_shared<FoodPiece>(FPoint(300.0f, 600.0f), "FoodPiece1", 2, "");
    auto second = boost::make_shared<FoodPiece>(FPoint(700.0f, 600.0f), "FoodPiece1", 3, "");
    auto fish = MakeFish(false, 0.0f);
    // 600 units away, so that the single update below can't bring the fish to the first flake.
    fish->GetPath()->SetPosition(first->GetPosition() + math::Vector3(0.0f, 0.0f, 600.0f));
    fish->NoticeFood(first.get());
    fish->Update(1.0f / 60.0f);
    fish->NoticeFood(second.get());
    ASSERT_EQ(fish->GetCurrentActionInitFunctionName(), "INTERNAL_ACTION_FEEDING");
    // The feeding starts over from phase 0 for the new flake.
    EXPECT_EQ(fish->GetFeedingPhase(), 0);
    for (float t = 0.0f; t < 10.0f && !second->IsFinished(); t += 1.0f / 60.0f)
    {
        first->Update(1.0f / 60.0f);
        second->Update(1.0f / 60.0f);
        fish->Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(second->IsFinished());
    // Exactly the value of the second flake: had the first been eaten too, its 2 would show in the
    // sum.
    EXPECT_FLOAT_EQ(fish->GetSatiety(), 3.0f);
}
} // namespace

namespace
{
class FoodPiecePathTest : public FishTest::FishFixture
{
};

// The fall path: an entry arc and swings down to the floor; every swing begins with the last
// point repeated (the flake rests there for one key), and the flake runs along it at 50 units a
// second on average.
TEST_F(FoodPiecePathTest, TheFallPathSwingsDownRestingOnceAtEveryTurnAtFiftyUnitsASecond)
{
    for (unsigned seed : {1u, 2u, 7u, 40u})
    {
        SCOPED_TRACE(seed);
        // The path is drawn at random in the constructor, so the seed is set before the flake is
        // made; several seeds cover different paths.
        Platform::SeedRandom(seed);
        FoodPiece food(FPoint(512.0f, 650.0f), "FoodPiece1", 3, "");
        const std::vector<math::Vector3>& points = food.GetFallPoints();
        ASSERT_GT(points.size(), 10u);
        float length = 0.0f;
        int repeats = 0;
        for (size_t i = 1; i < points.size(); ++i)
        {
            const float chord = points[i].Distance(points[i - 1]);
            length += chord;
            // An exact comparison with zero is enough, since a resting point repeats the one
            // before it.
            if (chord == 0.0f)
            {
                ++repeats;
                // Never three in a row, and never within the entry arc's first points.
                EXPECT_GT(i, 2u);
                if (i >= 2)
                {
                    // The chord before a repeat must have a length, so the flake never rests for
                    // two keys running.
                    EXPECT_GT(points[i - 1].Distance(points[i - 2]), 0.0f);
                }
            }
        }
        EXPECT_GE(repeats, 1);
        // The rate is the share of the whole path covered in a second: a path of 1000 units gives
        // 0.05, a fall of 20 s.
        EXPECT_NEAR(food.GetFallRate(), 50.0f / length, 1e-6f);
        // The swings go on while the path lies above the floor of the tank: the last swing
        // reaches it.
        EXPECT_GT(points.front().y, 0.0f);
        float lowest = points.front().y;
        for (const math::Vector3& p : points)
            lowest = std::min(lowest, p.y);
        EXPECT_LT(lowest, 100.0f);
    }
}

// Against the themed backgrounds the flake is drawn a second time, added at the theme's alpha.
TEST_F(FoodPiecePathTest, ThemedBackgroundsDrawTheFlakeASecondTimeAdded)
{
    TestSupport::RecordingRenderDevice device;
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = &device;
    // The width of 16 marks the flake's texture; the draws are filtered by it below.
    Core::ResourceRegistry::Instance().RegisterTexture(
        "FoodPiece1", boost::make_shared<Render::Texture>(16, 16, uint8_t(255)), "FoodPiece1", "test");
    struct Case
    {
        // The alphas are about a half, two fifths and three tenths of 255. The last case shows
        // that the background name is matched with its case: "beach" gets no second drawing.
        const char* background;
        int alpha; // of the second drawing; 0: none
    } cases[] = {{"Beach", 127}, {"Japan", 102}, {"Pirate", 76}, {"DeepReef", 0}, {"beach", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.background);
        // Set before the flake is made, so the theme is known both to the constructor and to Draw.
        info->CurrentPlayerInfo()->GetCurrentTankInfo()->background = c.background;
        FoodPiece food(FPoint(512.0f, 650.0f), "FoodPiece1", 3, "");
        device.ClearRecord();
        food.Draw();
        std::vector<const TestSupport::RecordingRenderDevice::Draw*> flake;
        for (const auto& draw : device.Draws())
            if (draw.texture && draw.texture->GetNominalWidth() == 16)
                flake.push_back(&draw);
        // One pass over the flake takes four draws, so a themed background gives eight, the added
        // ones last.
        ASSERT_EQ(c.alpha ? 8u : 4u, flake.size());
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(0, flake[i]->blendMode);
        for (size_t i = 4; i < flake.size(); ++i)
        {
            EXPECT_EQ(2, flake[i]->blendMode);
            // The alpha sits in the top byte of the colour.
            EXPECT_EQ(uint32_t(c.alpha), flake[i]->color >> 24);
        }
    }
    // Takes the test texture out of the shared registry, so later tests don't find it under
    // "FoodPiece1".
    Core::ResourceRegistry::Instance().Clear();
    Render::device = previous;
}
} // namespace
