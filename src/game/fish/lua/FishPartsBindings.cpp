/*
 * Makes the parts of a fish available to Lua through luabind. A script gets a part from a getter
 * on its fish, which wraps the part in a handle; methods called on that handle lock it and pass
 * the call on to the part. Most methods go through the Forward template, while those with flag
 * arguments have wrappers here that read the flag first. BindFishParts registers the part classes
 * and then adds the getters to the Fish class, which must already exist in the same Lua state.
 */
#include "game/fish/lua/FishPartsBindings.h"

#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPanel.h"
#include "game/fish/GlobalAnimations.h"
#include "game/fish/lua/FishPartsHandles.h"
#include "game/fish/lua/FishScriptHandles.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

using ScriptBinding::Forward;

namespace
{
// Scripts pass flags as booleans or as the numbers 1 and 0.
bool Flag(const luabind::object& value)
{
    // Lua itself counts the number 0 as true, so numbers need a test of their own. Here 0 gives
    // false and 0.5 gives true, while nil, tables and strings, even "1", give false.
    switch (luabind::type(value))
    {
    case LUA_TBOOLEAN:
        return luabind::object_cast<bool>(value);
    case LUA_TNUMBER:
        return luabind::object_cast<double>(value) != 0.0;
    default:
        return false;
    }
}

// The loop flag comes in as a raw Lua object so that both a boolean and a number are accepted;
// Flag then makes it the bool that the part takes. Speed and pause pass through unchanged. The
// other fins and tail wrappers work the same way.
void FinsNormalMove(FinsHandle& fins, const luabind::object& loop, float speed, float pause)
{
    fins.Lock("Set_STATE_NORMAL_MOVE")->Set_STATE_NORMAL_MOVE(Flag(loop), speed, pause);
}

void FinsNormalMove2(FinsHandle& fins, const luabind::object& loop, float speed, float pause)
{
    fins.Lock("Set_STATE_NORMAL_MOVE2")->Set_STATE_NORMAL_MOVE2(Flag(loop), speed, pause);
}

void FinsWaitPose(FinsHandle& fins, const luabind::object& loop, float speed, float pause)
{
    fins.Lock("Set_STATE_WAIT_POSE")->Set_STATE_WAIT_POSE(Flag(loop), speed, pause);
}

// The handle is the first parameter, so luabind can register this free function as a method and
// pass the script's object as the handle.
void TailNormalMove(TailHandle& tail, const luabind::object& loop, float speed, float pause)
{
    tail.Lock("Set_STATE_NORMAL_MOVE")->Set_STATE_NORMAL_MOVE(Flag(loop), speed, pause);
}

void TailWaitPose(TailHandle& tail, const luabind::object& loop, float speed, float pause)
{
    tail.Lock("Set_STATE_WAIT_POSE")->Set_STATE_WAIT_POSE(Flag(loop), speed, pause);
}

void ClearMouthQueue(FishPanelsManagerHandle& manager, const luabind::object& immediately)
{
    // Any value that Flag does not read as true, nil included, asks for a clearing that is not
    // immediate.
    manager.Lock("ClearMouthQueue")->ClearMouthQueue(Flag(immediately));
}

// Both flags are converted by Flag, and the int from the panels manager goes back to the script.
// Scripts know this function as AddMouthParticleEffectToQueue.
int AddMouthParticleEffect(FishPanelsManagerHandle& manager, const std::string& effect, const luabind::object& flat,
                           const luabind::object& finishedWhenHidden, const std::string& removeCondition, float delay)
{
    return manager.Lock("AddMouthParticleEffectToQueue")
        ->AddMouthParticleEffectToQueue(effect, Flag(flat), Flag(finishedWhenHidden), removeCondition, delay);
}
// Each call locks the fish and returns a new handle by value, so a script that asks twice holds
// two handle objects. The return type must be registered as a Lua class by the time a script calls
// the getter, because luabind has to convert it. The getters below follow the same pattern.
EyesHandle GetEyes(FishHandle& fish)
{
    return EyesHandle(fish.Lock("GetEyes")->GetEyes());
}
FaceHandle GetFace(FishHandle& fish)
{
    return FaceHandle(fish.Lock("GetFace")->GetFace());
}
FinsHandle GetFins(FishHandle& fish)
{
    return FinsHandle(fish.Lock("GetFins")->GetFins());
}
TailHandle GetTail(FishHandle& fish)
{
    return TailHandle(fish.Lock("GetTail")->GetTail());
}
GlobalAnimationsHandle GetGlobalAnimations(FishHandle& fish)
{
    return GlobalAnimationsHandle(fish.Lock("GetGlobalAnimations")->GetGlobalAnimations());
}
FishPanelsManagerHandle GetFishPanelsManager(FishHandle& fish)
{
    return FishPanelsManagerHandle(fish.Lock("GetFishPanelsManager")->GetFishPanelsManager());
}

// The fish's part getters join its class (a class object is not a table: its members are set,
// never looked up here, since a missing one raises an error). Nothing without the fish's class.
template <class F> void AddToFishClass(lua_State* L, const char* name, F function)
{
    luabind::object fish = luabind::globals(L)["Fish"];
    if (luabind::type(fish) == LUA_TNIL)
        return;
    static const char* const SCRATCH = "__FishPartsGetterScratch";
    // A C++ function becomes callable from Lua by being registered under a name in a scope. The
    // getter is therefore first made a global under the scratch name and then copied from there
    // into the class.
    luabind::module(L)[luabind::def(SCRATCH, function)];
    // As a member of the class the getter is called as fish:GetEyes(), with the fish as its first
    // argument, which is why each getter takes a FishHandle first.
    fish[name] = luabind::globals(L)[SCRATCH];
    // Luabind treats functions registered under one name as overloads. Clearing the name keeps the
    // next getter, which takes the same argument, from being joined to this one, and leaves no
    // helper global for scripts to see.
    luabind::globals(L)[SCRATCH] = luabind::nil;
}
} // namespace

namespace LuaC
{
void BindFishParts(lua_State* L)
{
    using namespace luabind;
    // Without a module name the classes become Lua globals. The C++ type registered is the handle,
    // not the part itself. In each entry the script name, the method and the string given to
    // Forward are written separately and the compiler does not compare them, so a rename or a
    // copied line must be checked in all three places.
    module(L)[class_<EyesHandle>("Eyes")
                  .def("SetPointToLookAt", Forward<EyesHandle, &Eyes::SetPointToLookAt>("SetPointToLookAt"))
                  .def("SetNextPointToLookAt", Forward<EyesHandle, &Eyes::SetNextPointToLookAt>("SetNextPointToLookAt"))
                  .def("SetTurningDirection", Forward<EyesHandle, &Eyes::SetTurningDirection>("SetTurningDirection"))
                  .def("SetNextTurningDirection",
                       Forward<EyesHandle, &Eyes::SetNextTurningDirection>("SetNextTurningDirection"))
                  .def("AddNextTurningDirectionToQueue",
                       Forward<EyesHandle, &Eyes::AddNextTurningDirectionToQueue>("AddNextTurningDirectionToQueue"))
                  .def("GetTurningDirectionsQueueSize",
                       Forward<EyesHandle, &Eyes::GetTurningDirectionsQueueSize>("GetTurningDirectionsQueueSize"))
                  .def("SetTurningDuration", Forward<EyesHandle, &Eyes::SetTurningDuration>("SetTurningDuration"))
                  .def("Add_STATE_EYES_TURNING",
                       Forward<EyesHandle, &Eyes::Add_STATE_EYES_TURNING>("Add_STATE_EYES_TURNING"))
                  .def("Add_STATE_LOOKING_AT_THE_POINT",
                       Forward<EyesHandle, &Eyes::Add_STATE_LOOKING_AT_THE_POINT>("Add_STATE_LOOKING_AT_THE_POINT"))
                  .def("Add_STATE_LOOKING_AT_THE_CURSOR",
                       Forward<EyesHandle, &Eyes::Add_STATE_LOOKING_AT_THE_CURSOR>("Add_STATE_LOOKING_AT_THE_CURSOR"))
                  .def("Set_STATE_EYES_TURNING",
                       Forward<EyesHandle, &Eyes::Set_STATE_EYES_TURNING>("Set_STATE_EYES_TURNING"))
                  .def("Set_STATE_LOOKING_AT_THE_POINT",
                       Forward<EyesHandle, &Eyes::Set_STATE_LOOKING_AT_THE_POINT>("Set_STATE_LOOKING_AT_THE_POINT"))
                  .def("Set_STATE_LOOKING_AT_THE_CURSOR",
                       Forward<EyesHandle, &Eyes::Set_STATE_LOOKING_AT_THE_CURSOR>("Set_STATE_LOOKING_AT_THE_CURSOR"))
                  .def("GetEyesDirection", Forward<EyesHandle, &Eyes::GetEyesDirection>("GetEyesDirection"))];

    // Every face state is registered in two forms, Add_ and Set_, so a new state needs both
    // entries to match the others.
    module(
        L)[class_<FaceHandle>("Face")
               .def("Add_STATE_NORMAL", Forward<FaceHandle, &Face::Add_STATE_NORMAL>("Add_STATE_NORMAL"))
               .def("Set_STATE_NORMAL", Forward<FaceHandle, &Face::Set_STATE_NORMAL>("Set_STATE_NORMAL"))
               .def("Add_STATE_EYES_CLOSED", Forward<FaceHandle, &Face::Add_STATE_EYES_CLOSED>("Add_STATE_EYES_CLOSED"))
               .def("Set_STATE_EYES_CLOSED", Forward<FaceHandle, &Face::Set_STATE_EYES_CLOSED>("Set_STATE_EYES_CLOSED"))
               .def("Add_STATE_SMILE", Forward<FaceHandle, &Face::Add_STATE_SMILE>("Add_STATE_SMILE"))
               .def("Set_STATE_SMILE", Forward<FaceHandle, &Face::Set_STATE_SMILE>("Set_STATE_SMILE"))
               .def("Add_STATE_BIG_SMILE", Forward<FaceHandle, &Face::Add_STATE_BIG_SMILE>("Add_STATE_BIG_SMILE"))
               .def("Set_STATE_BIG_SMILE", Forward<FaceHandle, &Face::Set_STATE_BIG_SMILE>("Set_STATE_BIG_SMILE"))
               .def("Add_STATE_SURPRISE", Forward<FaceHandle, &Face::Add_STATE_SURPRISE>("Add_STATE_SURPRISE"))
               .def("Set_STATE_SURPRISE", Forward<FaceHandle, &Face::Set_STATE_SURPRISE>("Set_STATE_SURPRISE"))
               .def("Add_STATE_SAD", Forward<FaceHandle, &Face::Add_STATE_SAD>("Add_STATE_SAD"))
               .def("Set_STATE_SAD", Forward<FaceHandle, &Face::Set_STATE_SAD>("Set_STATE_SAD"))
               .def("Add_STATE_ANGER", Forward<FaceHandle, &Face::Add_STATE_ANGER>("Add_STATE_ANGER"))
               .def("Set_STATE_ANGER", Forward<FaceHandle, &Face::Set_STATE_ANGER>("Set_STATE_ANGER"))
               .def("Add_STATE_SCARE", Forward<FaceHandle, &Face::Add_STATE_SCARE>("Add_STATE_SCARE"))
               .def("Set_STATE_SCARE", Forward<FaceHandle, &Face::Set_STATE_SCARE>("Set_STATE_SCARE"))
               .def("Add_STATE_BLINK", Forward<FaceHandle, &Face::Add_STATE_BLINK>("Add_STATE_BLINK"))
               .def("Set_STATE_BLINK", Forward<FaceHandle, &Face::Set_STATE_BLINK>("Set_STATE_BLINK"))
               .def("Add_STATE_TAKE_FOOD", Forward<FaceHandle, &Face::Add_STATE_TAKE_FOOD>("Add_STATE_TAKE_FOOD"))
               .def("Set_STATE_TAKE_FOOD", Forward<FaceHandle, &Face::Set_STATE_TAKE_FOOD>("Set_STATE_TAKE_FOOD"))
               .def("Add_STATE_CHEW_FOOD", Forward<FaceHandle, &Face::Add_STATE_CHEW_FOOD>("Add_STATE_CHEW_FOOD"))
               .def("Set_STATE_CHEW_FOOD", Forward<FaceHandle, &Face::Set_STATE_CHEW_FOOD>("Set_STATE_CHEW_FOOD"))];

    // The three states with a loop flag use the wrappers above, so scripts may pass 1 or 0 for it.
    // The last one goes straight through Forward.
    module(L)[class_<FinsHandle>("Fins")
                  .def("Set_STATE_NORMAL_MOVE", &FinsNormalMove)
                  .def("Set_STATE_NORMAL_MOVE2", &FinsNormalMove2)
                  .def("Set_STATE_WAIT_POSE", &FinsWaitPose)
                  .def("Set_STATE_PARALLEL_TO_THE_BODY",
                       Forward<FinsHandle, &Fins::Set_STATE_PARALLEL_TO_THE_BODY>("Set_STATE_PARALLEL_TO_THE_BODY"))];

    // Scripts can reach only these two states on a tail; the second normal move and the parallel
    // pose are registered for fins alone.
    module(L)[class_<TailHandle>("Tail")
                  .def("Set_STATE_NORMAL_MOVE", &TailNormalMove)
                  .def("Set_STATE_WAIT_POSE", &TailWaitPose)];

    module(L)[class_<GlobalAnimationsHandle>("GlobalAnimations")
                  .def("SetState", Forward<GlobalAnimationsHandle, &GlobalAnimations::SetState>("SetState"))
                  .def("Set_STATE_DEFAULT",
                       Forward<GlobalAnimationsHandle, &GlobalAnimations::Set_STATE_DEFAULT>("Set_STATE_DEFAULT"))
                  .def("Finished", Forward<GlobalAnimationsHandle, &GlobalAnimations::Finished>("Finished"))];

    // These strings are the names scripts call, so their spelling, such as AddThinkBallonToQueue
    // or SetShiftBaloon, has to stay in step with the scripts. The two methods with flags use the
    // wrappers above.
    module(L)[class_<FishPanelsManagerHandle>("FishPanelsManager")
                  .def("Empty", Forward<FishPanelsManagerHandle, &FishPanelsManager::Empty>("Empty"))
                  .def("ClearMouthQueue", &ClearMouthQueue)
                  .def("AddMouthSpeechBalloonToQueue",
                       Forward<FishPanelsManagerHandle, &FishPanelsManager::AddMouthSpeechBalloonToQueue>(
                           "AddMouthSpeechBalloonToQueue"))
                  .def("AddThinkBallonToQueue",
                       Forward<FishPanelsManagerHandle, &FishPanelsManager::AddThinkBallonToQueue>(
                           "AddThinkBallonToQueue"))
                  .def("AddToQueueThinkBalloonAboutDecor",
                       Forward<FishPanelsManagerHandle, &FishPanelsManager::AddToQueueThinkBalloonAboutDecor>(
                           "AddToQueueThinkBalloonAboutDecor"))
                  .def("AddMouthParticleEffectToQueue", &AddMouthParticleEffect)
                  .def("AddPauseToQueue",
                       Forward<FishPanelsManagerHandle, &FishPanelsManager::AddPauseToQueue>("AddPauseToQueue"))
                  .def("SetShiftBaloon",
                       Forward<FishPanelsManagerHandle, &FishPanelsManager::SetShiftBaloon>("SetShiftBaloon"))
                  .def("RemoveFishPanel",
                       Forward<FishPanelsManagerHandle, &FishPanelsManager::RemoveFishPanel>("RemoveFishPanel"))];

    // If the Fish class is not registered yet, each of these calls returns without an error: the
    // part classes exist, but fish objects have no getters for them.
    AddToFishClass(L, "GetTail", &GetTail);
    AddToFishClass(L, "GetFins", &GetFins);
    AddToFishClass(L, "GetEyes", &GetEyes);
    AddToFishClass(L, "GetFace", &GetFace);
    AddToFishClass(L, "GetGlobalAnimations", &GetGlobalAnimations);
    AddToFishClass(L, "GetFishPanelsManager", &GetFishPanelsManager);
}
} // namespace LuaC
