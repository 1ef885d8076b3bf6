#include "game/fish/lua/FishPartsBindings.h"

#include "Core/Script.h"
#include "FishPanelTestKit.h"
#include "PartAnimationTestKit.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/GlobalAnimations.h"
#include "game/fish/lua/FishPartsHandles.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// The parts of one fish handed to a script as globals, the way a fish hands them out.
class FishPartsBindingsTest : public FishPanelTest::Fixture
{
  protected:
    void SetUp() override
    {
        FishPanelTest::Fixture::SetUp();
        TestSupport::EnsureLuaState();
        static bool bound = false;
        if (!bound)
        {
            LuaC::BindFishParts(MainLuaState());
            bound = true;
        }
        FishDescription species;
        species.specificAnimations = {{"Laugh", "laughs"}};
        info->fishDescriptions.push_back(species);
        model = FishPartsTest::MakeModel(FishPartsTest::FullFishAnimations());
        face.reset(new Face());
        face->Init(model);
        fins.reset(new Fins());
        fins->Init(model, "Fish_Sunstripe");
        tail.reset(new Tail());
        tail->Init(model, "Fish_Sunstripe");
        eyes.reset(new Eyes(model, math::Vector3(0, 0, 1), "Fish_Sunstripe"));
        global.reset(new GlobalAnimations());
        global->Init(model, face, fins, tail, eyes, 0);
        lua_State* L = MainLuaState();
        luabind::globals(L)["face"] = FaceHandle(face);
        luabind::globals(L)["fins"] = FinsHandle(fins);
        luabind::globals(L)["tail"] = TailHandle(tail);
        luabind::globals(L)["eyes"] = EyesHandle(eyes);
        luabind::globals(L)["global"] = GlobalAnimationsHandle(global);
        luabind::globals(L)["panels"] = FishPanelsManagerHandle(manager);
    }

    void TearDown() override
    {
        lua_State* L = MainLuaState();
        for (const char* name : {"face", "fins", "tail", "eyes", "global", "panels", "result"})
            luabind::globals(L)[name] = luabind::nil;
        FishPanelTest::Fixture::TearDown();
    }

    luabind::object Result() { return luabind::globals(MainLuaState())["result"]; }

    Render::ModelAnimationPtr model;
    boost::shared_ptr<Face> face;
    boost::shared_ptr<Fins> fins;
    boost::shared_ptr<Tail> tail;
    boost::shared_ptr<Eyes> eyes;
    boost::shared_ptr<GlobalAnimations> global;
};

TEST_F(FishPartsBindingsTest, ScriptsDriveThePartsWithNumbersOrBooleansForFlags)
{
    TestSupport::LogCapture log;
    LuaDoString("face:Set_STATE_SMILE(2.0, 1.0, 0.0, -1.0)\n"
                "fins:Set_STATE_NORMAL_MOVE(1, 1.0, 0.0)\n"
                "tail:Set_STATE_WAIT_POSE(true, 1.0, 0.5)\n"
                "eyes:Set_STATE_LOOKING_AT_THE_CURSOR(0.5, 2)\n");
    EXPECT_FALSE(log.Contains("LUA")) << log.All();
    EXPECT_EQ(Face::STATE_SMILE, face->GetState());
    EXPECT_EQ(Fins::STATE_NORMAL_MOVE, fins->GetState());
    EXPECT_TRUE(fins->GetQueue().front().loop);
    EXPECT_EQ(Tail::STATE_WAIT_POSE, tail->GetState());
    EXPECT_EQ(Eyes::STATE_LOOKING_AT_THE_CURSOR, eyes->GetCurrentState());

    LuaDoString("global:SetState('laughs', 0.5, 1.0)\n"
                "result = global:Finished()\n");
    EXPECT_FALSE(luabind::object_cast<bool>(Result()));
    EXPECT_TRUE(face->IsSuspended()) << "the trick holds the face";

    LuaDoString("global:Set_STATE_DEFAULT(0.5)\n"
                "fins:Set_STATE_WAIT_POSE(0, 2.0, 0.0)\n"
                "result = eyes:GetTurningDirectionsQueueSize()\n");
    EXPECT_TRUE(global->Finished());
    EXPECT_EQ(Fins::STATE_WAIT_POSE, fins->GetState());
    EXPECT_FALSE(fins->GetQueue().front().loop) << "0 is false for the scripts' flags";
    EXPECT_EQ(1, luabind::object_cast<int>(Result()));
}

TEST_F(FishPartsBindingsTest, ScriptsFillTheMouthQueue)
{
    TestSupport::LogCapture log;
    LuaDoString("local id = panels:AddMouthSpeechBalloonToQueue('CONTENT_TYPE_PICTURE', 'Picture', 2.0,\n"
                "    'REMOVE_CONDITION_ACTION_FINISHED', IPoint(0, 0))\n"
                "panels:SetShiftBaloon(0.5)\n"
                "panels:AddThinkBallonToQueue('Tiny', 1.0, 'REMOVE_CONDITION_NEVER')\n"
                "panels:AddMouthParticleEffectToQueue('HeartsLeft', 0, 1, 'REMOVE_CONDITION_NEVER', 0.2)\n"
                "panels:AddPauseToQueue(1.0)\n"
                "result = panels:RemoveFishPanel(id) and not panels:Empty()\n"
                "panels:ClearMouthQueue(1)\n");
    EXPECT_FALSE(log.Contains("LUA")) << log.All();
    EXPECT_TRUE(luabind::object_cast<bool>(Result()));
    EXPECT_TRUE(manager->Empty());
}
} // namespace

namespace
{
TEST_F(FishPartsBindingsTest, APartOfAFishThatIsGoneRaisesAnErrorNamingTheCall)
{
    TestSupport::LogCapture log;
    face.reset();
    global.reset();
    LuaDoString("face:Set_STATE_SAD(1.0, 1.0, 0.0, -1.0)");
    EXPECT_TRUE(log.Contains("Set_STATE_SAD: the object no longer exists")) << log.All();
}
} // namespace
