#include "FishTestKit.h"
#include "game/fish/FishPath.h"
#include "game/fish/FoodPiece.h"
#include "game/fish/GregariousGroup.h"
#include "game/fish/Velocity.h"
#include "SourcePaths.h"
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

// A fish point out of the player's view is never the one a fish goes to watch.
TEST_F(DemoBehavioursTest, AFishPointOutOfViewIsNotWatched)
{
    ASSERT_EQ(FishTest::RunLua(R"(
FishTuning.decorationChance = 1
local point = {
  GetPos = function() return Vector3(-4000, 200, -500) end,
  GetDirection = function() return Vector3(1, 0, 0) end,
  GetLookTo = function() return Vector3(-4000, 200, -800) end,
}
local decoration = {
  GetUniqueId = function() return 78 end,
  GetFishPointDescriptionsSize = function() return 1 end,
  GetFishPointDescription = function() return point end,
}
decorations = { size = function() return 1 end, at = function() return decoration end,
                empty = function() return false end }
)"),
              "");
    auto fish = MakeFish(false, 5.0f, 0);
    ASSERT_FALSE(fish->IsFishSeenInPoint(math::Vector3(-4000.0f, 200.0f, -500.0f)));
    fish->ClearActionsQueue();
    std::list<BaseTankItemPtr> items{fish};
    int behaviours = 0;
    std::string last;
    for (int frame = 0; frame < 30 * 30; ++frame)
    {
        Run(items, nullptr, 1.0f / 30.0f);
        ASSERT_FALSE(fish->IsLookAtDecorationId(78)) << "frame " << frame;
        behaviours += fish->GetBehaviour() != last ? 1 : 0;
        last = fish->GetBehaviour();
    }
    EXPECT_GT(behaviours, 0);
}

// A decoration placed after buying it in the store: one of the tank's fish greets it at a fish point,
// and the decoration waits for that visitor until the greeting is over.
TEST_F(DemoBehavioursTest, ANewlyBoughtDecorationIsGreetedByAFish)
{
    auto fish = MakeFish(false, 5.0f, 0);
    fish->ClearActionsQueue();
    fish->PublishToScripts();
    ASSERT_EQ(FishTest::RunLua(R"(
local greeter = fish
fishes = { size = function() return 1 end, empty = function() return false end, at = function() return greeter end }
local point = {
  GetPos = function() return Vector3(300, 200, -500) end,
  GetDirection = function() return Vector3(1, 0, 0) end,
  GetLookTo = function() return Vector3(300, 200, -800) end,
}
local decoration = {
  waiting = false,
  GetUniqueId = function() return 91 end,
  GetFishPointDescriptionsSize = function() return 1 end,
  GetFishPointDescription = function() return point end,
}
function decoration:WaitingForFish() return self.waiting end
function decoration:WaitForFish() self.waiting = true end
function decoration:StopWaitingForFish() self.waiting = false end
NewDecorationBought(decoration)
fishes = nil
if greeter:GetBehaviour() ~= "BEHAVIOUR_NEW_DECORATION_SALUTATION" or not greeter:IsLookAtDecorationId(91) then
  error("no fish greets the decoration")
end
-- It waits for its visitor until the greeting is over.
if not decoration.waiting then error("the decoration does not wait for its visitor") end
decorations = { size = function() return 1 end, at = function() return decoration end }
greeter:SetBehaviour("BEHAVIOUR_IDLE_SWIMMING", VariableSet())
if decoration.waiting then error("the decoration still waits after the greeting") end
)"),
              "");
    EXPECT_EQ(fish->GetBehaviour(), "BEHAVIOUR_IDLE_SWIMMING");
}

// A click on a fish with another fish in view: the other fish stops and waits for its turn, the
// clicked fish passes the word after its talk, trick and thought, and the other answers. A fish out
// of view is never asked; the end of the clicked fish's behaviour reports the dialog's end.
TEST_F(DemoBehavioursTest, AClickedFishsTalkIsAnsweredByAFishInView)
{
    struct Case
    {
        const char* name;
        bool inView;
        bool talking;
        bool answers;
    };
    for (const Case& c : {Case{"in view", true, false, true}, Case{"out of view", false, false, false},
                          Case{"in view but talking", true, true, false}})
    {
        SCOPED_TRACE(c.name);
        tank.clear();
        auto clicked = MakeFish(false, 5.0f, 0);
        auto outOfView = MakeFish(false, 5.0f, 0);
        auto other = MakeFish(false, 5.0f, 0);
        const math::Vector3 seen(500.0f, 300.0f, -400.0f);
        ASSERT_TRUE(clicked->IsFishSeenInPoint(seen));
        clicked->GetPath()->SetPosition(seen);
        outOfView->GetPath()->SetPosition(math::Vector3(-3000.0f, 300.0f, -400.0f));
        ASSERT_FALSE(outOfView->IsFishSeen());
        other->GetPath()->SetPosition(c.inView ? seen + math::Vector3(150.0f, 0.0f, 0.0f)
                                               : math::Vector3(5000.0f, 300.0f, -400.0f));
        ASSERT_EQ(other->IsFishSeen(), c.inView);
        const std::vector<boost::shared_ptr<Fish>> members{clicked, outOfView, other};
        for (size_t i = 0; i < members.size(); ++i)
        {
            members[i]->ClearActionsQueue();
            members[i]->PublishToScripts();
            ASSERT_EQ(FishTest::RunLua("member" + std::to_string(i) + " = fish"), "");
        }
        if (c.talking)
        {
            other->AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION", 5.0f, "");
            other->AddActionToQueue_AddTalkTimeText("FishSays_Hello", 3.0f);
            ASSERT_TRUE(other->IsSpeaking());
        }
        // The tank's list as the scripts see it; its dialog lookup notes the index it was asked.
        ASSERT_EQ(FishTest::RunLua(R"(
local members = { member0, member1, member2 }
askedIndex = nil
gameInfo = { GetFishSpecificAnimation = function() return "" end }
fishes = { size = function() return 3 end, empty = function() return false end, at = function(_, i) return members[i + 1] end,
           getByDialogIndex = function(_, n) askedIndex = n; return member2 end }
fish = member0
member0:SetBehaviour("BEHAVIOUR_FISH_CLICK", VariableSet())
)"),
                  "");
        EXPECT_EQ(clicked->GetBehaviour(), "BEHAVIOUR_FISH_CLICK");
        EXPECT_EQ(clicked->InDialog(), c.answers);
        EXPECT_EQ(clicked->GetDialogIndex(), c.answers ? 1 : 0);
        EXPECT_EQ(other->GetDialogIndex(), c.answers ? 2 : 0);
        EXPECT_EQ(other->GetBehaviour() == "BEHAVIOUR_DIALOG_ANSWER", c.answers);
        EXPECT_NE(outOfView->GetBehaviour(), "BEHAVIOUR_DIALOG_ANSWER");
        EXPECT_EQ(outOfView->GetDialogIndex(), 0);

        std::list<BaseTankItemPtr> items{clicked, outOfView, other};
        bool waited = false, answered = false;
        for (int frame = 0; frame < 30 * 20 && clicked->GetBehaviour() == "BEHAVIOUR_FISH_CLICK"; ++frame)
        {
            Run(items, nullptr, 1.0f / 30.0f);
            waited = waited || other->WaitDialog();
            // Given the word after its wait, it says its line.
            answered = answered || (waited && !other->WaitDialog() && other->IsSpeaking());
        }
        FishTest::RunLua("asked = askedIndex or 0");
        if (c.answers)
        {
            // It waited for its turn, was asked for by its dialog index and was given the word:
            // its line said, it waits again for the dialog's end.
            EXPECT_TRUE(waited);
            EXPECT_EQ(FishTest::Global<int>("asked"), 2);
            EXPECT_TRUE(answered) << log.All();
            EXPECT_FALSE(other->WaitDialog());
            EXPECT_EQ(other->GetCurrentActionInitFunctionName(), "Action_NONE");
            // The clicked fish's next behaviour ended its dialog: the tank is told, and hands every
            // fish "FinishDialog"; the answering fish then swims on.
            EXPECT_EQ(clicked->GetDialogIndex(), 0);
            EXPECT_EQ(Sent("FinishFishDialog"), 1);
            other->AcceptMessage(Message("FinishDialog"));
            EXPECT_FALSE(other->InDialog());
            Run(items, nullptr, 0.2f);
            EXPECT_NE(other->GetBehaviour(), "BEHAVIOUR_DIALOG_ANSWER");
        }
        else
        {
            EXPECT_FALSE(waited);
            EXPECT_FALSE(answered);
            EXPECT_EQ(FishTest::Global<int>("asked"), 0);
            EXPECT_EQ(Sent("FinishFishDialog"), 0);
        }
        EXPECT_NE(clicked->GetBehaviour(), "BEHAVIOUR_FISH_CLICK") << "the click's behaviour ran to its end";
        FishTest::RunLua("fishes = nil; gameInfo = nil; member0 = nil; member1 = nil; member2 = nil; fish = nil; collectgarbage()");
    }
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
