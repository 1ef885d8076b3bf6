/*
 * Runs a fish on a demo model and checks that the parts it makes for itself move with its updates
 * and answer to Lua. The fixture registers the model under the animation id that the test species
 * names, so it has to be there before MakeFish is called. Each test then drives the fish by Lua
 * chunks or queued actions, lets time pass with Run, and reads back animation weights, balloon
 * states or the name of the current action.
 */
#include "FishTestKit.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/FishPanel.h"
#include "game/fish/GlobalAnimations.h"
#include "game/fish/lua/FishPartsBindings.h"
#include "render/scene/BinaryContentProvider.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ResourceRegistry.h"
#include "SourcePaths.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

// A tank fish on a demo model of the data set, its parts made, updated and reached by the
// scripts through the fish.
class FishPartsWiringTest : public FishTest::FishFixture
{
  protected:
    // A power of two, so the time summed in Run has no rounding error and the number of updates is
    // exact: 0.5 s gives 32.
    static constexpr float DT = 1.0f / 64.0f;

    void SetUp() override
    {
        FishTest::FishFixture::SetUp();
        _previousDevice = Render::device;
        Render::device = &device;
        // The Lua state lives as long as the process while SetUp runs for each test, so the part
        // classes are bound only the first time.
        static bool bound = false;
        if (!bound)
        {
            LuaC::BindFishParts(FishTest::FishLuaState());
            bound = true;
        }
        // Species 0 is the one MakeFish uses by default; "laughs" is the name the tests later pass
        // as the trick and look up among the model's animations.
        info->fishDescriptions[0].specificAnimations = {{"Laugh", "laughs"}};
        SceneGraph::ModelNodePtr model =
            SceneGraph::BinaryContentProvider().Load(DATA + "models/fish/Fish_Sunstripe.xml.bin");
        // A model that fails to load ends SetUp here; gtest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(model);
        auto& models = Core::ResourceRegistry::Instance().ModelAnimations();
        // Erasing first makes the id name this test's model, whatever was registered under it
        // before.
        models.Entries().erase("Fish_Test");
        models.Add("Fish_Test", Render::ModelAnimationPtr(new Render::ModelAnimation(model)), "", "test");
    }

    void TearDown() override
    {
        Core::ResourceRegistry::Instance().ModelAnimations().Entries().erase("Fish_Test");
        FishTest::FishFixture::TearDown();
        // Put back last, so the base teardown still runs on the recording device; the global must
        // not keep pointing at a member that dies with the fixture.
        Render::device = _previousDevice;
    }

    // Rounds up to whole steps: 0.1 s is 6.4 steps, so 7 updates are made.
    void Run(Fish& fish, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += DT)
            fish.Update(DT);
    }

    float Weight(Fish& fish, const std::string& name)
    {
        // at() throws for a name the model lacks, so a misspelt animation can't pass for one of
        // weight 0.
        return fish.GetModel()->GetModel()->GetAnimations().at(name)->GetWeight();
    }

    TestSupport::RecordingRenderDevice device;

  private:
    Render::RenderDeviceInterface* _previousDevice = nullptr;
};

// The demo's action hooks (data/FishActions.lua) reach the parts through their bound methods: a
// talk puts a speech balloon at the mouth, and both trick actions start the species' trick.
TEST_F(FishPartsWiringTest, TheDemoActionHooksTalkAndPlayTricksThroughTheParts)
{
    ASSERT_EQ("", FishTest::RunLua("dofile('" + DATA + "FishActions.lua')"));
    // The fish calls the hooks itself, so RunLua can't return their errors; they are looked for in
    // the log at the end.
    TestSupport::LogCapture log;
    auto fish = MakeFish();
    fish->ClearActionsQueue();
    // The action hooks run on the global "fish", as when the fish's own script queues the talk.
    fish->PublishToScripts();
    fish->AddActionToQueue_AddTalkTimeText("NoSuchText", 2.0f);
    // The talk's action ends at once; its balloon stays for the talk's time while the fish waits.
    fish->AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION", 2.0f, "");
    Run(*fish, 0.5f);
    EXPECT_TRUE(fish->GetFishPanelsManager()->IsFrontSpeechBalloon());
    for (const char* action : {"Init_ACTION_SETTING_MY_GLOBAL_ANIMATION", "Init_ACTION_SETTING_GLOBAL_ANIMATION",
                               "Init_ACTION_GLOBAL_ANIM"})
    {
        fish->ClearActionsQueue();
        fish->GetFishPanelsManager()->ClearMouthQueue(true);
        // The round before left its trick playing; 3 s outlasts the 2 s of "laughs", so each hook
        // has to start the trick anew.
        Run(*fish, 3.0f);
        ASSERT_TRUE(fish->GetGlobalAnimations()->Finished()) << action;
        // These values go with the action queued next, so they are filled in before
        // AddActionToQueue.
        VariableSet* next = fish->GetNextActionVariableSet();
        next->setString("anim", "laughs");
        next->setFloat("appearance", 0.25f);
        next->setFloat("disappearance", 0.25f);
        fish->AddActionToQueue(action, "", "FINISH_CONDITION_GLOBAL_ANIMATION_FINISHED", 0.0f, "");
        Run(*fish, 0.1f);
        EXPECT_FALSE(fish->GetGlobalAnimations()->Finished()) << action;
    }
    EXPECT_FALSE(log.Contains("LUA")) << log.All();
}

TEST_F(FishPartsWiringTest, TheFishMakesUpdatesAndAnswersThroughItsParts)
{
    auto fish = MakeFish();
    ASSERT_TRUE(fish->GetFace() && fish->GetFins() && fish->GetTail() && fish->GetEyes() &&
                fish->GetGlobalAnimations() && fish->GetFishPanelsManager());
    Run(*fish, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, Weight(*fish, "plavnik_crowded")) << "the fins lie flat by default";
    EXPECT_TRUE(fish->GetFace()->IsNormal());
    EXPECT_EQ(1u, fish->GetFishPanelsManager()->GetFreePanels().size()) << "the satiety bar";

    fish->PublishToScripts();
    ASSERT_EQ("", FishTest::RunLua("fish:GetTail():Set_STATE_NORMAL_MOVE(1, 1.0, 0.0)\n"
                                   "fish:GetFace():Set_STATE_SMILE(1.0, 5.0, 0.0, -1.0)\n"
                                   "fish:GetFins():Set_STATE_NORMAL_MOVE(1, 2.0, 0.0)"));
    Run(*fish, 1.5f);
    EXPECT_FLOAT_EQ(1.0f, Weight(*fish, "normal_move"));
    EXPECT_FLOAT_EQ(1.0f, Weight(*fish, "smile"));
    EXPECT_FLOAT_EQ(1.0f, Weight(*fish, "plavnik_normal_move"));
    EXPECT_FLOAT_EQ(0.0f, Weight(*fish, "plavnik_crowded"));

    // A trick: the parts fade out, "laughs" plays its 2 s and the parts come back.
    fish->AddActionToQueue("ActionA", "", "FINISH_CONDITION_GLOBAL_ANIMATION_FINISHED", 0.0f, "");
    // ActionA only logs its name, so the trick its finish condition waits for is started here,
    // before the next update.
    ASSERT_EQ("", FishTest::RunLua("fish:GetGlobalAnimations():SetState('laughs', 0.25, 0.5)"));
    Run(*fish, 0.5f);
    EXPECT_FLOAT_EQ(1.0f, Weight(*fish, "laughs"));
    EXPECT_FLOAT_EQ(0.0f, Weight(*fish, "smile"));
    EXPECT_TRUE(fish->GetFace()->IsSuspended());
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "ActionA") << "the action waits for the trick";
    // With the 0.5 s above this makes about 2.1 s, just past the end of the 2 s trick.
    Run(*fish, 1.6f);
    EXPECT_TRUE(fish->GetGlobalAnimations()->Finished());
    EXPECT_FALSE(fish->GetFace()->IsSuspended());
    EXPECT_NE(fish->GetCurrentActionInitFunctionName(), "ActionA");
}

TEST_F(FishPartsWiringTest, BalloonsSpeakUntilTheActionFinishes)
{
    auto fish = MakeFish();
    fish->ClearActionsQueue();
    fish->PublishToScripts();
    ASSERT_EQ("", FishTest::RunLua("balloon = fish:GetFishPanelsManager():AddMouthSpeechBalloonToQueue(\n"
                                   "    'CONTENT_TYPE_PICTURE', 'NoSuchPicture', -1.0,\n"
                                   "    'REMOVE_CONDITION_ACTION_FINISHED', IPoint(0, 0))"));
    // Queueing alone counts as speaking; no update has run yet.
    EXPECT_TRUE(fish->IsSpeaking());
    fish->AddActionToQueue("ActionA", "", "FINISH_CONDITION_DURATION", 1.0f, "");
    fish->AddActionToQueue("ActionB", "", "FINISH_CONDITION_EMPTY_BALLOON_QUEUE", 0.0f, "");
    Run(*fish, 0.9f);
    // A reference to the live queue, so the checks after the next Run see its new state; front()
    // is valid only while the balloon is still in it.
    const auto& queue = fish->GetFishPanelsManager()->GetMouthQueue();
    ASSERT_EQ(1u, queue.size());
    EXPECT_EQ(FishPanel::STATE_SHOWN, queue.front()->GetState());
    // ActionA lasts 1 s: the first run stopped at about 0.9 s with the balloon shown, this one
    // reaches about 1.1 s.
    Run(*fish, 0.2f);
    EXPECT_EQ(FishPanel::STATE_DISAPPEARING, queue.front()->GetState()) << "\"ActionFinished\" hid it";
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "ActionB");
    Run(*fish, 0.6f);
    EXPECT_FALSE(fish->IsSpeaking());
    EXPECT_NE(fish->GetCurrentActionInitFunctionName(), "ActionB") << "the empty mouth queue ended it";
}
} // namespace
