/*
 * Checks that scripts can drive the parts of a fish through the bound handles. SetUp builds the
 * parts on one model and puts a handle to each into a Lua global; a test then runs a script and
 * compares the C++ objects with what the script asked for. Values come back through the global
 * named result. The Lua state is shared by the tests, so the classes are bound once and the
 * globals are cleared after each test.
 */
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
        // Static because the Lua state outlives the fixture: the classes stay registered in it,
        // and later tests must not register them again.
        static bool bound = false;
        if (!bound)
        {
            LuaC::BindFishParts(MainLuaState());
            bound = true;
        }
        FishDescription species;
        // This pair supplies the state name 'laughs' that a script passes to global:SetState
        // below.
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
        // Comes last because it takes the finished parts. A trick run by global acts on these same
        // objects, which is how it can suspend the face.
        global->Init(model, face, fins, tail, eyes, 0);
        lua_State* L = MainLuaState();
        // A handle does not keep its part alive: once the owners let go, a call through the global
        // raises an error instead of reaching the part.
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
        // The state lives on, so handles to this test's objects are taken out before the objects
        // go. Clearing result keeps a value from being read by the next test.
        for (const char* name : {"face", "fins", "tail", "eyes", "global", "panels", "result"})
            luabind::globals(L)[name] = luabind::nil;
        FishPanelTest::Fixture::TearDown();
    }

    // Reads what the last script stored in result; a script that leaves it unset gives nil here.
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
    // A failing script shows up as a line with LUA in the log, so the capture must start before
    // the script runs. The log text is printed when a check fails.
    TestSupport::LogCapture log;
    // The loop flag is given as the number 1 to the fins and as true to the tail; both forms must
    // be accepted.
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

    // No update runs between the two calls, so the trick has only just begun and Finished must be
    // false.
    LuaDoString("global:SetState('laughs', 0.5, 1.0)\n"
                "result = global:Finished()\n");
    EXPECT_FALSE(luabind::object_cast<bool>(Result()));
    EXPECT_TRUE(face->IsSuspended()) << "the trick holds the face";

    // In Lua itself 0 counts as true, so the binding has to turn a numeric flag into a boolean on
    // its own. The loop flag of the fins shows that it does.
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
    // Queues a balloon, a thought, an effect and a pause with no update in between. Removing the
    // first by its id must return true while the other three keep the queue from being empty. The
    // final 1 stands for true, which empties the queue at once, without a fade.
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
    // The face was also handed to global in SetUp, so both pointers are dropped to make sure that
    // nothing keeps it alive. The Lua global face still holds its handle, and the error names the
    // method called through it.
    face.reset();
    global.reset();
    LuaDoString("face:Set_STATE_SAD(1.0, 1.0, 0.0, -1.0)");
    EXPECT_TRUE(log.Contains("Set_STATE_SAD: the object no longer exists")) << log.All();
}
} // namespace

namespace
{
// Every expression of the face as the scripts set it (at once) and queue it (after what runs).
TEST_F(FishPartsBindingsTest, ScriptsSetAndQueueEveryExpressionOfTheFace)
{
    // The name is appended to face:Set_STATE_ and face:Add_STATE_, and the arguments are pasted in
    // as Lua source. Blink, take food and chew food take two numbers, the others four.
    struct Case
    {
        const char* name;
        const char* arguments;
        int state;
    };
    const Case cases[] = {
        {"EYES_CLOSED", "2.0, 1.0, 0.0, 0.5", Face::STATE_EYES_CLOSED},
        {"SMILE", "2.0, 1.0, 0.0, 0.5", Face::STATE_SMILE},
        {"BIG_SMILE", "2.0, 1.0, 0.0, 0.5", Face::STATE_BIG_SMILE},
        {"SURPRISE", "2.0, 1.0, 0.0, 0.5", Face::STATE_SURPRISE},
        {"SAD", "2.0, 1.0, 0.0, 0.5", Face::STATE_SAD},
        {"ANGER", "2.0, 1.0, 0.0, 0.5", Face::STATE_ANGER},
        {"SCARE", "2.0, 1.0, 0.0, 0.5", Face::STATE_SCARE},
        {"BLINK", "2.0, 0.0", Face::STATE_BLINK},
        {"TAKE_FOOD", "2.0, 0.0", Face::STATE_TAKE_FOOD},
        {"CHEW_FOOD", "2.0, 0.0", Face::STATE_CHEW_FOOD},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that an error is reported under the case that caused it.
        TestSupport::LogCapture log;
        // Puts the face back to normal from C++, so that the state checked next can only come from
        // the script's Set call.
        face->Set_STATE_NORMAL(0.0f, 0.0f);
        LuaDoString(std::string("face:Set_STATE_") + c.name + "(" + c.arguments + ")\n");
        EXPECT_FALSE(log.Contains("LUA")) << log.All();
        EXPECT_EQ(c.state, face->GetState());
        // Queued behind the running expression: the face keeps it until that one ends.
        const size_t queued = face->GetQueueSize();
        // Add must lengthen the queue by exactly one and leave the running expression in place,
        // whereas Set takes effect at once.
        LuaDoString(std::string("face:Add_STATE_") + c.name + "(" + c.arguments + ")\n");
        EXPECT_FALSE(log.Contains("LUA")) << log.All();
        EXPECT_EQ(queued + 1, face->GetQueueSize());
        EXPECT_EQ(c.state, face->GetState());
    }
    // The last case left CHEW_FOOD running and no update has passed since, so the queued normal
    // face cannot have taken over yet.
    LuaDoString("face:Add_STATE_NORMAL(0.5, 0.0)\n");
    EXPECT_EQ(Face::STATE_CHEW_FOOD, face->GetState()) << "a queued normal face waits too";
}

// The eyes' turns and looks as the scripts queue them, and the fins laid along the body.
TEST_F(FishPartsBindingsTest, ScriptsQueueTheEyesTurnsAndLaysTheFinsAlongTheBody)
{
    TestSupport::LogCapture log;
    LuaDoString("eyes:Set_STATE_LOOKING_AT_THE_CURSOR(0.5, 2)\n");
    // The size is noted after the Set call, so the check below counts only what the two Add calls
    // put behind the running look.
    const size_t running = eyes->GetQueueSize();
    LuaDoString("eyes:Add_STATE_EYES_TURNING(0.5, Vector3(0, 0, 1), 0.3, 0.5)\n"
                "eyes:Add_STATE_LOOKING_AT_THE_POINT(0.5, Vector3(10, 20, 30), 0.3, 1.0)\n");
    EXPECT_FALSE(log.Contains("LUA")) << log.All();
    EXPECT_EQ(Eyes::STATE_LOOKING_AT_THE_CURSOR, eyes->GetCurrentState());
    EXPECT_EQ(running + 2, eyes->GetQueueSize());
    // Set replaces the running look at once, and the three direction calls then act on the turning
    // state. Their result is checked only as a lower bound, which leaves open how many entries
    // each call keeps.
    LuaDoString("eyes:Set_STATE_EYES_TURNING(0.5, Vector3(0, 0, 1), 0.3, 0.5)\n"
                "eyes:SetTurningDirection(Vector3(1, 0, 0), 0.5)\n"
                "eyes:SetNextTurningDirection(Vector3(0, 1, 0), 0.5)\n"
                "eyes:AddNextTurningDirectionToQueue(Vector3(-1, 0, 0), 0.5)\n"
                "result = eyes:GetTurningDirectionsQueueSize()\n");
    EXPECT_FALSE(log.Contains("LUA")) << log.All();
    EXPECT_EQ(Eyes::STATE_EYES_TURNING, eyes->GetCurrentState());
    EXPECT_GE(luabind::object_cast<int>(Result()), 2);
    LuaDoString("fins:Set_STATE_PARALLEL_TO_THE_BODY(1.0)\n");
    EXPECT_FALSE(log.Contains("LUA")) << log.All();
    EXPECT_EQ(Fins::STATE_PARALLEL_TO_THE_BODY, fins->GetState());
}
} // namespace
