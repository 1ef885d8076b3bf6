/*
 * Hands fish, their paths, their velocities and food pieces to Lua as luabind classes. Fish, paths
 * and velocities reach scripts as handles: a call locks its handle under the name the script used,
 * then goes on to the C++ object. Most methods are bound through Forward, which takes the member
 * pointer and that name. The small functions before the registration adapt the rest, for instance
 * to return a handle instead of the object itself or to pass on one part of a message. One module
 * call then ties both kinds to their script names while the Lua lock is held.
 */
#include "game/fish/lua/FishScriptBindings.h"

#include "Core/IPoint.h"
#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/VariableSet.h"
#include "Core/math/Vector3.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/fish/FoodPiece.h"
#include "game/fish/Velocity.h"
#include "game/fish/lua/FishScriptHandles.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

using ScriptBinding::Forward;

namespace
{
// Wraps the path in a handle of its own, so a script that stores the result keeps no plain pointer
// into the fish. A new handle is built on each call: two results for one fish are separate Lua
// values.
FishPathHandle GetPath(FishHandle& self)
{
    return FishPathHandle(self.Lock("GetPath")->GetPath());
}
// Same pattern as GetPath. The returned type has to be registered as a class, as "Velocity" is
// below, or luabind cannot convert the result and the call fails in the script.
VelocityHandle GetV(FishHandle& self)
{
    return VelocityHandle(self.Lock("GetV")->GetV());
}

// Luabind passes the script object as the first argument of a free function, so
// fish:AcceptMessage(m) arrives here with self as the fish's handle and message as m.
void AcceptMessage(FishHandle& self, const Message& message)
{
    self.Lock("AcceptMessage")->AcceptMessage(message);
}
// The point is a C++ IPoint, so its class must be known to luabind in this state before a script
// can make the call; a plain Lua table does not match the parameter.
bool MouseOver(FishHandle& self, const IPoint& point)
{
    return self.Lock("MouseOver")->MouseOver(point);
}
// Returns a copy. A script that changes the x of the result leaves the fish where it is; moving
// the fish takes SetPosition or MoveTo.
math::Vector3 GetPosition(FishHandle& self)
{
    return self.Lock("GetPosition")->GetPosition();
}
// Compares what two handles refer to, not the handles themselves. It goes through SameObject and
// not through Lock, so neither side is locked under a call name here.
bool SameFish(const FishHandle& a, const FishHandle& b)
{
    return a.SameObject(b);
}

// The overload for scripts that have a Message at hand; the other one, bound straight to the
// fish's method, is registered under the same script name.
void AddEndMessageToLastAction(FishHandle& self, const Message& message)
{
    // Just the publisher is handed on. Variables set on the message do not reach the action, so a
    // script must not count on them coming back with the end message.
    self.Lock("AddEndMessageToLastAction")->AddEndMessageToLastAction(message.getPublisher());
}

// The name is converted from a Lua string for this call alone, so the reference must not be kept
// after it returns. The fish's bool goes back to the script unchanged.
bool SetBehaviour(FishHandle& self, const std::string& name, const VariableSet& variables)
{
    return self.Lock("SetBehaviour")->SetBehaviour(name, variables);
}

// Position comes first, direction second. Both are Vector3, so luabind cannot notice a script that
// swaps them.
void AddPoint(FishPathHandle& self, const math::Vector3& position, const math::Vector3& direction)
{
    self.Lock("AddPoint")->AddPoint(position, direction);
}
// The script name is Pos and the C++ method is GetPosition. Lock gets the script name, so that an
// error shows the call as the script's author wrote it.
math::Vector3 Pos(FishPathHandle& self)
{
    return self.Lock("Pos")->GetPosition();
}
// Scripts say Length, but the value is that of GetSegmentLength; check that method before treating
// the number as the length of the whole path.
float Length(FishPathHandle& self)
{
    return self.Lock("Length")->GetSegmentLength();
}
// The function has a longer name than the script method, while Lock is given "Clear", the name
// used in the registration. Rename one of those two strings and the other must follow.
void ClearPath(FishPathHandle& self)
{
    self.Lock("Clear")->Clear();
}
// A question with a bool answer, unlike Clear, although both words can be read as commands.
bool EmptyPath(FishPathHandle& self)
{
    return self.Lock("Empty")->Empty();
}
} // namespace

// Needs a state on which luabind has already been opened. To add a method, bind it with Forward if
// its arguments and result suit scripts as they are; otherwise write an adapter above that locks
// the handle under the script name.
void RegisterFishScriptClasses(lua_State* L)
{
    using namespace luabind;
    // Held until the function returns, so the whole registration happens under one lock. The mutex
    // is recursive: a caller on the same thread that already holds it is not blocked.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    // With no name given to module, the classes become Lua globals. None defines a constructor, so
    // scripts can receive these objects but not create them. In a Forward line the first string is
    // what scripts call and the second is what Forward is given as the call's name; keep them
    // equal. A name registered twice, like AddEndMessageToLastAction, is an overload that luabind
    // picks by argument types. FoodPiece has no methods: scripts can hold one and pass it on,
    // nothing more.
    module(
        L)[class_<FishHandle>("Fish")
               .def("AddActionToQueue", Forward<FishHandle, &Fish::AddActionToQueue>("AddActionToQueue"))
               .def("AddActionToQueueWithVar",
                    Forward<FishHandle, &Fish::AddActionToQueueWithVar>("AddActionToQueueWithVar"))
               .def("IsLookAtDecoration", Forward<FishHandle, &Fish::IsLookAtDecoration>("IsLookAtDecoration"))
               .def("IsLookAtDecorationId", Forward<FishHandle, &Fish::IsLookAtDecorationId>("IsLookAtDecorationId"))
               .def("IsFishSeen", Forward<FishHandle, &Fish::IsFishSeen>("IsFishSeen"))
               .def("IsFishSeenInPoint", Forward<FishHandle, &Fish::IsFishSeenInPoint>("IsFishSeenInPoint"))
               .def("GetHunger", Forward<FishHandle, &Fish::GetHunger>("GetHunger"))
               .def("GetTimeFromEating", Forward<FishHandle, &Fish::GetTimeFromEating>("GetTimeFromEating"))
               .def("IsLastBuy", Forward<FishHandle, &Fish::IsLastBuy>("IsLastBuy"))
               .def("GetCountClick", Forward<FishHandle, &Fish::GetCountClick>("GetCountClick"))
               .def("AddActionToQueue_WaitDialog",
                    Forward<FishHandle, &Fish::AddActionToQueue_WaitDialog>("AddActionToQueue_WaitDialog"))
               .def("WaitDialog", Forward<FishHandle, &Fish::WaitDialog>("WaitDialog"))
               .def("GetNextActionVariableSet",
                    Forward<FishHandle, &Fish::GetNextActionVariableSet>("GetNextActionVariableSet"))
               .def("ClearAllActions", Forward<FishHandle, &Fish::ClearAllActions>("ClearAllActions"))
               .def("AddActionToQueue_WaitOtherPerson",
                    Forward<FishHandle, &Fish::AddActionToQueue_WaitOtherPerson>("AddActionToQueue_WaitOtherPerson"))
               .def("AddActionToQueue_GoToNextDialogScene",
                    Forward<FishHandle, &Fish::AddActionToQueue_GoToNextDialogScene>(
                        "AddActionToQueue_GoToNextDialogScene"))
               .def("AddEndMessageToLastAction", &AddEndMessageToLastAction)
               .def("AddEndMessageToLastAction",
                    Forward<FishHandle, &Fish::AddEndMessageToLastAction>("AddEndMessageToLastAction"))
               .def("AcceptMessage", &AcceptMessage)
               .def("InDialog", Forward<FishHandle, &Fish::InDialog>("InDialog"))
               .def("SetPosition", Forward<FishHandle, &Fish::SetPosition>("SetPosition"))
               .def("MoveTo", Forward<FishHandle, &Fish::MoveTo>("MoveTo"))
               .def("AddActionToQueue_AddMovePoint",
                    Forward<FishHandle, &Fish::AddActionToQueue_AddMovePoint>("AddActionToQueue_AddMovePoint"))
               .def("AddActionToQueue_ShowGlobalAnim",
                    Forward<FishHandle, &Fish::AddActionToQueue_ShowGlobalAnim>("AddActionToQueue_ShowGlobalAnim"))
               .def("AddActionToQueue_AddTalkText",
                    Forward<FishHandle, &Fish::AddActionToQueue_AddTalkText>("AddActionToQueue_AddTalkText"))
               .def("AddActionToQueue_AddTalkTimeText",
                    Forward<FishHandle, &Fish::AddActionToQueue_AddTalkTimeText>("AddActionToQueue_AddTalkTimeText"))
               .def("AddActionToQueue_AddMimic",
                    Forward<FishHandle, &Fish::AddActionToQueue_AddMimic>("AddActionToQueue_AddMimic"))
               .def("AddActionToQueue_SetMimic",
                    Forward<FishHandle, &Fish::AddActionToQueue_SetMimic>("AddActionToQueue_SetMimic"))
               .def("AddActionToQueue_GlobalAnimation",
                    Forward<FishHandle, &Fish::AddActionToQueue_GlobalAnimation>("AddActionToQueue_GlobalAnimation"))
               .def("AddActionToQueue_TurningOnVector",
                    Forward<FishHandle, &Fish::AddActionToQueue_TurningOnVector>("AddActionToQueue_TurningOnVector"))
               .def("AddActionToQueue_TurningToVector",
                    Forward<FishHandle, &Fish::AddActionToQueue_TurningToVector>("AddActionToQueue_TurningToVector"))
               .def("AddActionToQueue_TurningToPlayer",
                    Forward<FishHandle, &Fish::AddActionToQueue_TurningToPlayer>("AddActionToQueue_TurningToPlayer"))
               .def("AddActionToQueue_TurningToHorizontal",
                    Forward<FishHandle, &Fish::AddActionToQueue_TurningToHorizontal>(
                        "AddActionToQueue_TurningToHorizontal"))
               .def("AddActionToQueue_EyesTurning",
                    Forward<FishHandle, &Fish::AddActionToQueue_EyesTurning>("AddActionToQueue_EyesTurning"))
               .def("ReplaceFirstActionOfQueue",
                    Forward<FishHandle, &Fish::ReplaceFirstActionOfQueue>("ReplaceFirstActionOfQueue"))
               .def("GetCurrentActionInitFunctionName",
                    Forward<FishHandle, &Fish::GetCurrentActionInitFunctionName>("GetCurrentActionInitFunctionName"))
               .def("GetActionsQueueSize", Forward<FishHandle, &Fish::GetActionsQueueSize>("GetActionsQueueSize"))
               .def("ClearActionsQueue", Forward<FishHandle, &Fish::ClearActionsQueue>("ClearActionsQueue"))
               .def("GetBehaviour", Forward<FishHandle, &Fish::GetBehaviour>("GetBehaviour"))
               .def("SetBehaviour", &SetBehaviour)
               .def("GetAnimationId", Forward<FishHandle, &Fish::GetAnimationId>("GetAnimationId"))
               .def("GetPath", &GetPath)
               .def("GetV", &GetV)
               .def("MouseOver", &MouseOver)
               .def("Set_FLAG_FIXING_TRAJECTORY",
                    Forward<FishHandle, &Fish::Set_FLAG_FIXING_TRAJECTORY>("Set_FLAG_FIXING_TRAJECTORY"))
               .def("Set_FLAG_EYES_TURNING", Forward<FishHandle, &Fish::Set_FLAG_EYES_TURNING>("Set_FLAG_EYES_TURNING"))
               .def("Set_FLAG_BLINKING", Forward<FishHandle, &Fish::Set_FLAG_BLINKING>("Set_FLAG_BLINKING"))
               .def("Set_FLAG_RETURNING_TO_SCREEN",
                    Forward<FishHandle, &Fish::Set_FLAG_RETURNING_TO_SCREEN>("Set_FLAG_RETURNING_TO_SCREEN"))
               .def("GetIndex", Forward<FishHandle, &Fish::GetIndex>("GetIndex"))
               .def("IsSpeaking", Forward<FishHandle, &Fish::IsSpeaking>("IsSpeaking"))
               .def("IsThinking", Forward<FishHandle, &Fish::IsThinking>("IsThinking"))
               .def("SetGregariousSwimming", Forward<FishHandle, &Fish::SetGregariousSwimming>("SetGregariousSwimming"))
               .def("IsSameGregarious", Forward<FishHandle, &Fish::IsSameGregarious>("IsSameGregarious"))
               // Not in the fish's own interface: the position the tank's scripts place panels by,
               // and a comparison, since every call hands out a new handle.
               .def("GetPosition", &GetPosition)
               .def("IsSameFish", &SameFish),
           class_<FishPathHandle>("FishPath")
               .def("Clear", &ClearPath)
               .def("Empty", &EmptyPath)
               .def("Pos", &Pos)
               .def("FaceDirection", Forward<FishPathHandle, &FishPath::FaceDirection>("FaceDirection"))
               .def("Length", &Length)
               .def("AddPoint", &AddPoint)
               .def("AddRandomPoint", Forward<FishPathHandle, &FishPath::AddRandomPoint>("AddRandomPoint"))
               .def("AddRandomPointRotatedToUser",
                    Forward<FishPathHandle, &FishPath::AddRandomPointRotatedToUser>("AddRandomPointRotatedToUser"))
               .def("TurnToPlayer", Forward<FishPathHandle, &FishPath::TurnToPlayer>("TurnToPlayer"))
               .def("TurnToVector", Forward<FishPathHandle, &FishPath::TurnToVector>("TurnToVector"))
               .def("TurnToHorizontal", Forward<FishPathHandle, &FishPath::TurnToHorizontal>("TurnToHorizontal"))
               .def("StopTurning", Forward<FishPathHandle, &FishPath::StopTurning>("StopTurning")),
           class_<VelocityHandle>("Velocity")
               .def("Set", Forward<VelocityHandle, &Velocity::Set>("Set"))
               .def("Get", Forward<VelocityHandle, &Velocity::Get>("Get"))
               .def("Clear", Forward<VelocityHandle, &Velocity::Clear>("Clear"))
               .def("Empty", Forward<VelocityHandle, &Velocity::Empty>("Empty"))
               .def("Push_CHANGING_METHOD_EASE",
                    Forward<VelocityHandle, &Velocity::Push_CHANGING_METHOD_EASE>("Push_CHANGING_METHOD_EASE"))
               .def("Push_CHANGING_METHOD_NONE",
                    Forward<VelocityHandle, &Velocity::Push_CHANGING_METHOD_NONE>("Push_CHANGING_METHOD_NONE"))
               .def("Push_CHANGING_METHOD_STOPPING_FUNCTION",
                    Forward<VelocityHandle, &Velocity::Push_CHANGING_METHOD_STOPPING_FUNCTION>(
                        "Push_CHANGING_METHOD_STOPPING_FUNCTION")),
           class_<FoodPiece>("FoodPiece")];
    // The parts' classes ("Tail", "Fins", "Eyes", "Face", "GlobalAnimations", "FishPanelsManager")
    // and the fish's getters of them register here.
}
