/*
 * Exercises a Fish both through its C++ methods and through Lua, with script hooks whose calls are
 * counted. Much of it concerns the action queue: the front action runs, its init function is
 * called when it gets there and its finish function when it ends, while the rest wait behind it.
 * Behaviours, path, speed, satiety, talk time, visibility and the sale of a fish are checked as
 * well. RunLua returns the error text, so an empty result means that the script ran through.
 */
#include "FishTestKit.h"
#include "game/fish/FishPath.h"
#include "game/fish/Velocity.h"
#include "resources/ResourceRegistry.h"

namespace
{
class FishActionsTest : public FishTest::FishFixture
{
};

TEST_F(FishActionsTest, QueueingIntoAnEmptyQueueCallsTheInitFunctionAtOnce)
{
    auto fish = MakeFish();
    // A new fish may already have actions, and an added action starts at once only when the queue
    // is empty.
    fish->ClearActionsQueue();
    ASSERT_EQ(fish->GetActionsQueueSize(), 0);
    fish->AddActionToQueue("ActionA", "FinishA", "FINISH_CONDITION_NONE", 0.0f, "");
    EXPECT_EQ(Calls("ActionA"), 1);
    // Behind a running action nothing is called.
    fish->AddActionToQueue("ActionB", "", "FINISH_CONDITION_NONE", 0.0f, "");
    EXPECT_EQ(Calls("ActionB"), 0);
    EXPECT_EQ(fish->GetActionsQueueSize(), 2);
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "ActionA");
    // The next-action variables go with the action queued next, then are emptied.
    fish->GetNextActionVariableSet()->setInt("n", 7);
    fish->AddActionToQueue("ActionC", "", "FINISH_CONDITION_NONE", 0.0f, "");
    EXPECT_EQ(fish->GetActions().back().variables.getInt("n"), 7);
    EXPECT_TRUE(fish->GetNextActionVariableSet()->empty());
    // Clearing finishes the running action with its hook and drops the others silently.
    fish->ClearActionsQueue();
    EXPECT_EQ(Calls("FinishA"), 1);
    EXPECT_EQ(fish->GetActionsQueueSize(), 0);
}

TEST_F(FishActionsTest, ThreeDurationsInOneFrameHandOnTheirSurplus)
{
    auto fish = MakeFish();
    fish->ClearActionsQueue();
    fish->AddActionToQueue("ActionA", "", "FINISH_CONDITION_DURATION", 0.1f, "");
    fish->AddActionToQueue("ActionB", "", "FINISH_CONDITION_DURATION", 0.1f, "");
    fish->AddActionToQueue("ActionC", "", "FINISH_CONDITION_DURATION", 1.0f, "");
    // The first action takes 0.1 s of the 0.25 s and the second another 0.1 s, which leaves 0.05 s
    // for the third. The second and third must still get their init calls within this one update.
    fish->Update(0.25f);
    EXPECT_EQ(fish->GetActionsQueueSize(), 1);
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "ActionC");
    EXPECT_NEAR(fish->GetActionTime(), 0.05f, 1e-4f);
    EXPECT_EQ(Calls("ActionB"), 1);
    EXPECT_EQ(Calls("ActionC"), 1);
}

TEST_F(FishActionsTest, GlassClicksCloserThanHalfASecondCountOnce)
{
    auto fish = MakeFish();
    // The wait is the time since the step before, whether that click was accepted or not. A click
    // after 0.3 s is refused and leaves the count alone, one 0.6 s later raises it to 2, and after
    // 2.1 s of quiet the count starts again at 1.
    struct Step
    {
        float wait;
        bool accepted;
        int count;
    } steps[] = {{0.0f, true, 1}, {0.3f, false, 1}, {0.6f, true, 2}, {2.1f, true, 1}};
    for (const Step& step : steps)
    {
        // Waiting runs frames of at most 0.1 s.
        for (float t = 0.0f; t < step.wait - 1e-4f; t += 0.1f)
            fish->Update(std::min(0.1f, step.wait - t));
        EXPECT_EQ(fish->SetBehaviour("BEHAVIOUR_GLASS_CLICK", VariableSet()), step.accepted) << step.wait;
        EXPECT_EQ(fish->GetCountClick(), step.count) << step.wait;
    }
}

TEST_F(FishActionsTest, AgeingWalksTheStagesAndSatietyStaysWithinTheMaximumPlusOne)
{
    auto fish = MakeFish();
    // The first stage includes its upper limit: 100 is still stage 1 and 100.5 is stage 2. An age
    // far beyond that stays at 2.
    struct Case
    {
        float age;
        int stage;
    } cases[] = {{50.0f, 1}, {100.0f, 1}, {100.5f, 2}, {10000.0f, 2}};
    for (const Case& c : cases)
    {
        auto aged = boost::make_shared<Fish>(0, false, math::Vector3(500.0f, 300.0f, -400.0f), "Male", "Nemo",
                                             "Fish_Test", 1.0f, c.age, 0, nullptr, "Nemo0", "", false);
        // Zero adds no age but lets the stage catch up with the age given to the constructor.
        aged->AdvanceAge(0.0f);
        EXPECT_EQ(aged->GetStage(), c.stage) << c.age;
    }
    // The maximum is 10, so satiety stops at 11: of the 5 offered only 1.5 goes in, while the call
    // returns 2. GetHunger is satiety over the maximum, 11 / 10 = 1.1, so a higher value means a
    // fuller fish.
    auto full = MakeFish(false, 9.5f);
    EXPECT_FLOAT_EQ(full->AddSatiety(5), 2.0f);
    EXPECT_FLOAT_EQ(full->GetSatiety(), 11.0f);
    EXPECT_FLOAT_EQ(full->GetHunger(), 1.1f);
    EXPECT_FALSE(full->IsHungry());
    // A filled fish refuses food until it is down to 0.7 of its maximum.
    struct Hunger
    {
        float satiety;
        bool hungry;
    } hunger[] = {{7.1f, false}, {6.9f, true}};
    for (const Hunger& h : hunger)
    {
        auto fish2 = MakeFish(false, 10.0f);
        ASSERT_TRUE(fish2->IsFull());
        fish2->AddSatiety(0);
        // At one unit per second, an update of 10 - 7.1 = 2.9 s brings satiety down to 7.1. The
        // huge value set afterwards all but stops the loss again.
        oneSatietyDecreaseTimeInGame = 1.0f;
        fish2->Update(10.0f - h.satiety);
        oneSatietyDecreaseTimeInGame = 1.0e9f;
        EXPECT_NEAR(fish2->GetSatiety(), h.satiety, 1e-3f);
        EXPECT_EQ(fish2->IsHungry(), h.hungry) << h.satiety;
    }
}

TEST_F(FishActionsTest, ScriptsDriveThePathAndTheSpeedThroughTheFishGlobal)
{
    auto fish = MakeFish();
    fish->Update(0.01f);
    ASSERT_EQ(FishTest::RunLua("fish:ClearActionsQueue()\n"
                               "fish:AddActionToQueue('ActionA', '', 'FINISH_CONDITION_EMPTY_PATH', 0, '')\n"
                               "fish:GetPath():Clear()\n"
                               "fish:GetPath():AddPoint(Vector3(700, 300, -400), Vector3(1, 0, 0))\n"
                               "fish:GetV():Set(120)\n"
                               "speed = fish:GetV():Get()\n"
                               "empty = fish:GetPath():Empty()"),
              "");
    EXPECT_FLOAT_EQ(FishTest::Global<float>("speed"), 120.0f);
    EXPECT_FALSE(FishTest::Global<bool>("empty"));
    EXPECT_FLOAT_EQ(fish->GetV()->Get(), 120.0f);
    // Half a second at a speed of 120 makes about 60 units, and the check asks for half of that.
    const float before = fish->GetPath()->GetRawPosition().x;
    fish->Update(0.5f);
    EXPECT_GT(fish->GetPath()->GetRawPosition().x, before + 30.0f);
}

TEST_F(FishActionsTest, ACallOnAFishThatHasLeftOrOnAWrongTypeRaisesAnErrorNamingTheCall)
{
    auto fish = MakeFish();
    ASSERT_EQ(FishTest::RunLua("kept = fish; keptPath = fish:GetPath()"), "");
    // The Lua globals keep their references but do not keep the fish alive, so calls through them,
    // and through the path too, must end in an error instead of reaching a destroyed object.
    fish.reset();
    const std::string stale = FishTest::RunLua("kept:GetBehaviour()");
    EXPECT_NE(stale.find("GetBehaviour"), std::string::npos) << stale;
    const std::string stalePath = FishTest::RunLua("keptPath:AddPoint(Vector3(1, 2, 3), Vector3(1, 0, 0))");
    EXPECT_NE(stalePath.find("AddPoint"), std::string::npos) << stalePath;
    // A live fish is needed here, so that the error comes from the wrong argument types and not
    // from a fish that has gone.
    auto other = MakeFish();
    const std::string wrong = FishTest::RunLua("fish:SetBehaviour(12, 'not a set')");
    EXPECT_NE(wrong.find("SetBehaviour"), std::string::npos) << wrong;
    const std::string wrongSelf = FishTest::RunLua("Fish.GetIndex(Vector3(1, 2, 3))");
    EXPECT_NE(wrongSelf.find("GetIndex"), std::string::npos) << wrongSelf;
    FishTest::RunLua("kept = nil; keptPath = nil");
}
} // namespace

TEST_F(FishActionsTest, TalkTimeFollowsTheLettersOfTheLaidOutText)
{
    // Every byte of the laid-out runs counts, spaces too; short texts are read slower per byte.
    struct Case
    {
        const char* text;
        // This setting multiplies the time, so a higher value means slower reading: 11 bytes take
        // 11 / 5 = 2.2 s at 1 and 4.4 s at 2. At 1, the 25 bytes take 2.5 s and the 64 bytes 64 *
        // 0.09 = 5.76 s.
        float speed;
        float seconds;
    } cases[] = {
        {"Hello there", 1.0f, 11.0f / 5.0f},
        {"Hello there", 2.0f, 22.0f / 5.0f},
        {"Twenty five bytes in all.", 1.0f, 25.0f / 10.0f},
        {"A longer sentence that the fish says to the player, word by word", 1.0f, 64.0f * 0.09f},
    };
    for (const Case& c : cases)
    {
        Core::ResourceRegistry::Instance().AddText("TalkTimeCase", TText(c.text));
        info->SetTextSpeed(c.speed);
        EXPECT_NEAR(Fish::ComputeTalkTime("TalkTimeCase"), c.seconds, 1e-4f) << c.text;
    }
    EXPECT_EQ(Fish::ComputeTalkTime("NoTextOfThatName"), 0.0f);
    info->SetTextSpeed(1.0f);
}

namespace
{
// Each queueing call of the scripts, behind a running action: one action more in the queue, and
// the running one goes on; no call raises a Lua error.
TEST_F(FishActionsTest, EveryQueueingCallOfTheScriptsQueuesOneActionBehindTheRunningOne)
{
    const char* const calls[] = {
        "fish:AddActionToQueueWithVar('ActionB', '', 'FINISH_CONDITION_NONE', 0, '', VariableSet())",
        "fish:AddActionToQueue_WaitOtherPerson()",
        "fish:AddActionToQueue_WaitDialog('scene1', 2)",
        "fish:AddActionToQueue_GoToNextDialogScene('scene1')",
        "fish:AddActionToQueue_AddTalkText('NoSuchTextForTheTest')",
        "fish:AddActionToQueue_ShowGlobalAnim('laughs')",
        "fish:AddActionToQueue_TurningOnVector(Vector3(1, 0, 0), 2)",
        "fish:AddActionToQueue_TurningToHorizontal(2)",
        "fish:AddActionToQueue_EyesTurning(Vector3(0, 0, 1), 0.5, 0.5)",
    };
    auto fish = MakeFish();
    fish->Update(0.01f);
    for (const char* call : calls)
    {
        SCOPED_TRACE(call);
        fish->ClearActionsQueue();
        // Without a finish condition ActionA stays in front, so the call under test has to queue
        // behind it.
        fish->AddActionToQueue("ActionA", "", "FINISH_CONDITION_NONE", 0.0f, "");
        ASSERT_EQ(FishTest::RunLua(call), "");
        EXPECT_EQ(fish->GetActionsQueueSize(), 2);
        EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "ActionA");
    }
    // The end message is an action of its own at the end; replacing the first keeps the others.
    ASSERT_EQ(FishTest::RunLua("fish:AddEndMessageToLastAction('DoneForTheTest')\n"
                               "fish:ReplaceFirstActionOfQueue('ActionC', '', 'FINISH_CONDITION_NONE', 0, '')"),
              "");
    // The last pass of the loop left two actions. The end message makes three, and the replacement
    // swaps ActionA for ActionC without changing the count.
    EXPECT_EQ(fish->GetActionsQueueSize(), 3);
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "ActionC");
    EXPECT_EQ(fish->GetActions().back().variables.getString("message"), "DoneForTheTest");
    ASSERT_EQ(FishTest::RunLua("fish:ClearAllActions()"), "");
    EXPECT_EQ(fish->GetActionsQueueSize(), 0);
}
} // namespace

namespace
{
// The landing net on a fish of price 25 offers it for 13 (half, halves going up) and "Remove"
// pays those 13 at the fish's screen point; a press while no net is held only takes the click.
TEST_F(FishActionsTest, TheLandingNetOffersAFishForHalfItsPriceAndRemovePaysThat)
{
    // Receives the sale message and keeps its price and name as Lua globals, where the test can
    // read them back.
    ASSERT_EQ(FishTest::RunLua("function TankWidgetFunc(m)\n"
                               "  offered = m:getVariables():getInt('price')\n"
                               "  offeredName = m:getVariables():getString('name')\n"
                               "end"),
              "");
    auto fish = MakeFish();
    // The press is meant for the picked item, so the fish is marked as picked first. The id is
    // static and is put back at the end.
    BaseTankItem::SetPickedItemId(fish->GetPickSerial());
    EXPECT_TRUE(fish->MouseDown(IPoint(10, 10)));
    EXPECT_EQ(Sent("SellFishPopup"), 0) << "no net, no sale";

    info->setGlobalString("CursorMode", "LandingNetPanel");
    EXPECT_TRUE(fish->MouseDown(IPoint(10, 10)));
    EXPECT_EQ(FishTest::Global<int>("offered"), 13);
    EXPECT_EQ(FishTest::Global<std::string>("offeredName"), "SellFishPopup");
    EXPECT_EQ(Fish::fishForSell, fish.get());
    EXPECT_EQ(info->GetVariable("temp:SellItemName", ""), "Nemo");
    ASSERT_EQ(Sent("ActivateCursorMode"), 1);
    ASSERT_EQ(Sent("SellFishPopup"), 1);

    // Forgets the messages of the sale offer, so that tank[0] below is the payment.
    tank.clear();
    Message remove("Remove");
    remove.getVariables().setInt("uid_fish", fish->GetUniqueId());
    fish->AcceptMessage(remove);
    EXPECT_TRUE(fish->IsFinished());
    ASSERT_EQ(Sent("AddTankCoins"), 1);
    EXPECT_EQ(tank[0].getIntegerParam(), 13);
    EXPECT_TRUE(tank[0].getVariables().findName("Position"));
    // The static pointer outlives this test but the fish does not, so it must not be left pointing
    // at it.
    Fish::fishForSell = nullptr;
    BaseTankItem::SetPickedItemId(BaseTankItem::NO_PICKED_ITEM);
    info->setGlobalString("CursorMode", "");
}
} // namespace

// The fish is seen strictly inside x 100..920 and y 100..530 of the design screen.
TEST_F(FishActionsTest, AFishIsSeenOnlyStrictlyInsideTheFixedScreenBounds)
{
    auto fish = MakeFish();
    struct Case
    {
        // Each edge is tried half a pixel outside and half a pixel inside; the last two rows are a
        // point beyond two edges and one well inside.
        float x, y;
        bool seen;
    } cases[] = {
        {99.5f, 300.0f, false}, {100.5f, 300.0f, true}, {919.5f, 300.0f, true}, {920.5f, 300.0f, false},
        {500.0f, 99.5f, false}, {500.0f, 100.5f, true}, {500.0f, 529.5f, true}, {500.0f, 530.5f, false},
        {50.0f, 50.0f, false},  {512.0f, 384.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        const math::Vector3 point = info->threeD.Get3DScreenPosFrom2DScreenPos(FPoint(c.x, c.y));
        const FPoint back = info->threeD.Get2DScreenPosFrom3DSpacePos(point);
        // The way into space and back must land within 0.05 of the start, well under the half
        // pixel between a point and its edge. Otherwise the projection alone could tip a case to
        // the wrong side.
        ASSERT_NEAR(back.x, c.x, 0.05f);
        ASSERT_NEAR(back.y, c.y, 0.05f);
        EXPECT_EQ(c.seen, fish->IsFishSeenInPoint(point));
        // The fish's position is its path's point plus the path's slow wandering offset.
        fish->GetPath()->SetPosition(point);
        // After the first SetPosition the fish is at point + offset, so moving the path to point -
        // offset puts the fish on the point itself. This works because no update runs in between
        // to change the offset.
        fish->GetPath()->SetPosition(point - (fish->GetPosition() - point));
        ASSERT_NEAR(0.0f, fish->GetPosition().Distance(point), 1e-3f);
        EXPECT_EQ(c.seen, fish->IsFishSeen());
    }
}

// Closer than 5 units the fish only turns towards the direction; from 5 on it swims there.
TEST_F(FishActionsTest, MoveToOnlyTurnsTheFishBelowFiveUnits)
{
    for (float distance : {4.9f, 5.1f})
    {
        SCOPED_TRACE(distance);
        auto fish = MakeFish();
        fish->GetPath()->Clear();
        const math::Vector3 here = fish->GetPath()->GetPosition();
        // Both values are taken before the move as a baseline. At 4.9 units the point count must
        // stay and a turn must be under way; at 5.1 one point is added and the turn progress stays
        // as it was.
        const int points = fish->GetPath()->GetPointCount();
        const float turn = fish->GetPath()->GetTurnProgress();
        fish->MoveTo(here + math::Vector3(distance, 0.0f, 0.0f), math::Vector3(0.0f, 0.0f, 1.0f), 80.0f);
        const bool onlyTurns = distance < 5.0f;
        EXPECT_EQ(onlyTurns ? points : points + 1, fish->GetPath()->GetPointCount());
        if (onlyTurns)
            EXPECT_LT(fish->GetPath()->GetTurnProgress(), 1.0f);
        else
            EXPECT_EQ(turn, fish->GetPath()->GetTurnProgress());
    }
}

// A running "Init_ACTION_SETTING_GLOBAL_ANIMATION" outlives every clearing of the queue, a
// behaviour change's too: it keeps its time and hears no hook; only the actions behind it go.
TEST_F(FishActionsTest, ARunningGlobalAnimationSurvivesQueueClearsAndBehaviourChanges)
{
    // Both functions append their names to the list of calls, so a finish hook that ran by mistake
    // would be counted.
    ASSERT_EQ(FishTest::RunLua("Init_ACTION_SETTING_GLOBAL_ANIMATION = function() calls[#calls + 1] = 'Global' end\n"
                               "FinishGlobal = function() calls[#calls + 1] = 'FinishGlobal' end"),
              "");
    auto fish = MakeFish();
    fish->ClearActionsQueue();
    fish->AddActionToQueue("Init_ACTION_SETTING_GLOBAL_ANIMATION", "FinishGlobal", "FINISH_CONDITION_DURATION", 5.0f,
                           "");
    fish->AddActionToQueue("ActionB", "FinishA", "FINISH_CONDITION_NONE", 0.0f, "");
    // Gives the running action some time, well under its 5 s, so that the check after the clear
    // can tell a kept clock from a restarted one.
    fish->Update(0.3f);
    ASSERT_EQ(fish->GetCurrentActionInitFunctionName(), "Init_ACTION_SETTING_GLOBAL_ANIMATION");
    const float time = fish->GetActionTime();
    EXPECT_GT(time, 0.0f);
    fish->ClearActionsQueue();
    EXPECT_EQ(fish->GetActionsQueueSize(), 1);
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "Init_ACTION_SETTING_GLOBAL_ANIMATION");
    EXPECT_FLOAT_EQ(fish->GetActionTime(), time);
    EXPECT_EQ(Calls("FinishGlobal"), 0);
    EXPECT_EQ(Calls("FinishA"), 0);
    EXPECT_EQ(Calls("ActionB"), 0);
    // The feeding behaviour queues its own action behind the one that stays.
    EXPECT_TRUE(fish->SetBehaviour("BEHAVIOUR_FEEDING", VariableSet()));
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "Init_ACTION_SETTING_GLOBAL_ANIMATION");
    EXPECT_EQ(fish->GetActions().back().initFunction, "INTERNAL_ACTION_FEEDING");
    EXPECT_EQ(Calls("FinishGlobal"), 0);
}

// "SetBehaviourTest" answering false, or failing, keeps the behaviour, the queue and the path.
TEST_F(FishActionsTest, ABehaviourTheScriptsRefuseChangesNothing)
{
    // One version refuses and the other raises an error. Defining either succeeds, as the error
    // comes only when the function is called.
    for (const char* test : {"function SetBehaviourTest(name) return false end",
                             "function SetBehaviourTest(name) error('no behaviours today') end"})
    {
        SCOPED_TRACE(test);
        // The refusing function of the pass before may still be defined, and with it the fish
        // could not take its starting behaviour.
        ASSERT_EQ(FishTest::RunLua("function SetBehaviourTest(name) return true end"), "");
        auto fish = MakeFish();
        ASSERT_TRUE(fish->SetBehaviour("BEHAVIOUR_IDLE_SWIMMING", VariableSet()));
        // Removes what the first behaviour may have queued, so that ActionA is the one action that
        // has to survive.
        fish->ClearActionsQueue();
        fish->AddActionToQueue("ActionA", "FinishA", "FINISH_CONDITION_NONE", 0.0f, "");
        fish->GetPath()->AddPoint(math::Vector3(700.0f, 300.0f, -400.0f), math::Vector3(1.0f, 0.0f, 0.0f));
        const int points = fish->GetPath()->GetPointCount();
        const int finishes = Calls("Finish_BEHAVIOUR_IDLE_SWIMMING");
        ASSERT_EQ(FishTest::RunLua(test), "");
        EXPECT_FALSE(fish->SetBehaviour("BEHAVIOUR_FEEDING", VariableSet()));
        EXPECT_EQ(fish->GetBehaviour(), "BEHAVIOUR_IDLE_SWIMMING");
        EXPECT_EQ(fish->GetActionsQueueSize(), 1);
        EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "ActionA");
        EXPECT_EQ(fish->GetPath()->GetPointCount(), points);
        EXPECT_EQ(Calls("Finish_BEHAVIOUR_IDLE_SWIMMING"), finishes);
        EXPECT_EQ(Calls("FinishA"), 0);
        EXPECT_EQ(Calls("Init_BEHAVIOUR_FEEDING"), 0);
    }
}
