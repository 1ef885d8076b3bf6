#include "FishTestKit.h"
#include "game/fish/FishPath.h"
#include "game/fish/FoodPiece.h"
#include "game/fish/GregariousGroup.h"
#include "game/fish/Velocity.h"
#include "support/LogCapture.h"

#include <list>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

// The demo behaviour scripts of data/ on the fixture's two species, with stand-ins for the
// game's random helpers (not linked here) and a decoration list in the form the tank binds.
class DemoBehavioursTest : public FishTest::FishFixture
{
  protected:
    void SetUp() override
    {
        FishFixture::SetUp();
        ASSERT_EQ(FishTest::RunLua("function RandomFloat(a, b) return a + math.random() * (b - a) end\n"
                                   "function RandomInt(a, b) return math.random(math.min(a, b), math.max(a, b)) end\n"
                                   "function LuaDoFile(path) dofile('" +
                                   DATA +
                                   "' .. path) end\n"
                                   "math.randomseed(9)\n"
                                   "LuaDoFile('LoadBehaviours.lua')"),
                  "");
    }
    void TearDown() override
    {
        EXPECT_FALSE(log.Contains("LUA: Error")) << log.All();
        FishTest::RunLua("decorations = nil");
        FishFixture::TearDown();
    }

    TestSupport::LogCapture log;

    void Run(const std::list<BaseTankItemPtr>& items, const boost::shared_ptr<GregariousGroup>& school, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
        {
            for (const BaseTankItemPtr& item : items)
                item->Update(1.0f / 30.0f);
            if (school)
                school->Update(1.0f / 30.0f, items);
        }
    }
};

TEST_F(DemoBehavioursTest, SchoolingFishJoinTheirSchoolAndSwimWithIt)
{
    auto school = boost::make_shared<GregariousGroup>(1);
    std::list<BaseTankItemPtr> items;
    std::vector<boost::shared_ptr<Fish>> members;
    for (int i = 0; i < 4; ++i)
    {
        members.push_back(MakeFish(false, 5.0f, 1, school));
        items.push_back(members.back());
    }
    // Members catch up with their leader, stop, and mostly choose the school again.
    std::vector<bool> joined(members.size(), false);
    int sampleCount = 0, schooling = 0;
    for (int step = 0; step < 120; ++step)
    {
        Run(items, school, 0.25f);
        for (size_t i = 0; i < members.size(); ++i)
        {
            const bool inSchool = members[i]->GetBehaviour() == "BEHAVIOUR_IDLE_GREGARIOUS_SWIMMING";
            joined[i] = joined[i] || inSchool;
            schooling += inSchool ? 1 : 0;
            ++sampleCount;
        }
    }
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_TRUE(joined[i]) << i;
    EXPECT_GT(schooling, sampleCount / 2);
}

TEST_F(DemoBehavioursTest, AFishSwimsToADecorationsFishPointAndLooksWhereThePointLooks)
{
    ASSERT_EQ(FishTest::RunLua(R"(
FishTuning.decorationChance = 1
local point = {
  GetPos = function() return Vector3(300, 200, -500) end,
  GetDirection = function() return Vector3(1, 0, 0) end,
  GetLookTo = function() return Vector3(300, 200, -800) end,
}
local decoration = {
  GetUniqueId = function() return 77 end,
  GetFishPointDescriptionsSize = function() return 1 end,
  GetFishPointDescription = function() return point end,
}
decorations = { size = function() return 1 end, at = function() return decoration end,
                empty = function() return false end }
)"),
              "");
    auto fish = MakeFish(false, 5.0f, 0);
    fish->ClearActionsQueue();
    std::list<BaseTankItemPtr> items{fish};
    bool looked = false;
    float closest = 1.0e9f;
    for (int frame = 0; frame < 30 * 30 && !looked; ++frame)
    {
        Run(items, nullptr, 1.0f / 30.0f);
        if (fish->IsLookAtDecorationId(77))
        {
            closest =
                std::min(closest, fish->GetPath()->GetRawPosition().Distance(math::Vector3(300.0f, 200.0f, -500.0f)));
            const math::Vector3 face = fish->GetPath()->FaceDirection();
            looked = fish->GetCurrentActionInitFunctionName() == "Action_WAIT" && face.z < -0.9f;
        }
    }
    EXPECT_TRUE(looked);
    EXPECT_LT(closest, 5.0f);
}

// A decoration placed after buying it in the store: one of the tank's fish greets it at a fish point.
TEST_F(DemoBehavioursTest, ANewlyBoughtDecorationIsGreetedByAFish)
{
    auto fish = MakeFish(false, 5.0f, 0);
    fish->ClearActionsQueue();
    fish->PublishToScripts();
    ASSERT_EQ(FishTest::RunLua(R"(
local greeter = fish
fishes = { size = function() return 1 end, at = function() return greeter end }
local point = {
  GetPos = function() return Vector3(300, 200, -500) end,
  GetDirection = function() return Vector3(1, 0, 0) end,
  GetLookTo = function() return Vector3(300, 200, -800) end,
}
NewDecorationBought({
  GetUniqueId = function() return 91 end,
  GetFishPointDescriptionsSize = function() return 1 end,
  GetFishPointDescription = function() return point end,
})
fishes = nil
)"),
              "");
    EXPECT_EQ(fish->GetBehaviour(), "BEHAVIOUR_NEW_DECORATION_SALUTATION");
    EXPECT_TRUE(fish->IsLookAtDecorationId(91));
}

TEST_F(DemoBehavioursTest, AHungryFishEatsAnOfferedFlake)
{
    info->TutorialSetShow("ThisIsStarBegining", true);
    auto fish = MakeFish(false, 1.0f, 0);
    auto food = boost::make_shared<FoodPiece>(FPoint(300.0f, 600.0f), "FoodPiece1", 3, "");
    fish->GetPath()->SetPosition(food->GetPosition() + math::Vector3(0.0f, 0.0f, 500.0f));
    std::list<BaseTankItemPtr> items{fish, food};
    fish->NoticeFood(food.get());
    ASSERT_EQ(fish->GetBehaviour(), "BEHAVIOUR_FEEDING");
    // Feeding is not interrupted by another offer.
    fish->NoticeFood(food.get());
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "INTERNAL_ACTION_FEEDING");
    Run(items, nullptr, 8.0f);
    EXPECT_TRUE(food->IsFinished());
    EXPECT_FLOAT_EQ(fish->GetSatiety(), 4.0f);
    EXPECT_NE(fish->GetBehaviour(), "BEHAVIOUR_FEEDING");
}
} // namespace
