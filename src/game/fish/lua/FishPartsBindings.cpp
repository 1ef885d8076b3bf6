#include "game/fish/lua/FishPartsBindings.h"

#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/FishPanel.h"
#include "game/fish/GlobalAnimations.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// Scripts pass flags as booleans or as the numbers 1 and 0.
bool Flag(const luabind::object& value)
{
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

void FinsNormalMove(Fins& fins, const luabind::object& loop, float speed, float pause)
{
    fins.Set_STATE_NORMAL_MOVE(Flag(loop), speed, pause);
}

void FinsNormalMove2(Fins& fins, const luabind::object& loop, float speed, float pause)
{
    fins.Set_STATE_NORMAL_MOVE2(Flag(loop), speed, pause);
}

void FinsWaitPose(Fins& fins, const luabind::object& loop, float speed, float pause)
{
    fins.Set_STATE_WAIT_POSE(Flag(loop), speed, pause);
}

void TailNormalMove(Tail& tail, const luabind::object& loop, float speed, float pause)
{
    tail.Set_STATE_NORMAL_MOVE(Flag(loop), speed, pause);
}

void TailWaitPose(Tail& tail, const luabind::object& loop, float speed, float pause)
{
    tail.Set_STATE_WAIT_POSE(Flag(loop), speed, pause);
}

void ClearMouthQueue(FishPanelsManager& manager, const luabind::object& immediately)
{
    manager.ClearMouthQueue(Flag(immediately));
}

int AddMouthParticleEffect(FishPanelsManager& manager, const std::string& effect, const luabind::object& flat,
                           const luabind::object& finishedWhenHidden, const std::string& removeCondition, float delay)
{
    return manager.AddMouthParticleEffectToQueue(effect, Flag(flat), Flag(finishedWhenHidden), removeCondition, delay);
}
} // namespace

namespace LuaC
{
void BindFishParts(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Eyes, boost::shared_ptr<Eyes>>("Eyes")
                  .def("SetPointToLookAt", &Eyes::SetPointToLookAt)
                  .def("SetNextPointToLookAt", &Eyes::SetNextPointToLookAt)
                  .def("SetTurningDirection", &Eyes::SetTurningDirection)
                  .def("SetNextTurningDirection", &Eyes::SetNextTurningDirection)
                  .def("AddNextTurningDirectionToQueue", &Eyes::AddNextTurningDirectionToQueue)
                  .def("GetTurningDirectionsQueueSize", &Eyes::GetTurningDirectionsQueueSize)
                  .def("SetTurningDuration", &Eyes::SetTurningDuration)
                  .def("Add_STATE_EYES_TURNING", &Eyes::Add_STATE_EYES_TURNING)
                  .def("Add_STATE_LOOKING_AT_THE_POINT", &Eyes::Add_STATE_LOOKING_AT_THE_POINT)
                  .def("Add_STATE_LOOKING_AT_THE_CURSOR", &Eyes::Add_STATE_LOOKING_AT_THE_CURSOR)
                  .def("Set_STATE_EYES_TURNING", &Eyes::Set_STATE_EYES_TURNING)
                  .def("Set_STATE_LOOKING_AT_THE_POINT", &Eyes::Set_STATE_LOOKING_AT_THE_POINT)
                  .def("Set_STATE_LOOKING_AT_THE_CURSOR", &Eyes::Set_STATE_LOOKING_AT_THE_CURSOR)
                  .def("GetEyesDirection", &Eyes::GetEyesDirection)];

    module(L)[class_<Face, boost::shared_ptr<Face>>("Face")
                  .def("Add_STATE_NORMAL", &Face::Add_STATE_NORMAL)
                  .def("Set_STATE_NORMAL", &Face::Set_STATE_NORMAL)
                  .def("Add_STATE_EYES_CLOSED", &Face::Add_STATE_EYES_CLOSED)
                  .def("Set_STATE_EYES_CLOSED", &Face::Set_STATE_EYES_CLOSED)
                  .def("Add_STATE_SMILE", &Face::Add_STATE_SMILE)
                  .def("Set_STATE_SMILE", &Face::Set_STATE_SMILE)
                  .def("Add_STATE_BIG_SMILE", &Face::Add_STATE_BIG_SMILE)
                  .def("Set_STATE_BIG_SMILE", &Face::Set_STATE_BIG_SMILE)
                  .def("Add_STATE_SURPRISE", &Face::Add_STATE_SURPRISE)
                  .def("Set_STATE_SURPRISE", &Face::Set_STATE_SURPRISE)
                  .def("Add_STATE_SAD", &Face::Add_STATE_SAD)
                  .def("Set_STATE_SAD", &Face::Set_STATE_SAD)
                  .def("Add_STATE_ANGER", &Face::Add_STATE_ANGER)
                  .def("Set_STATE_ANGER", &Face::Set_STATE_ANGER)
                  .def("Add_STATE_SCARE", &Face::Add_STATE_SCARE)
                  .def("Set_STATE_SCARE", &Face::Set_STATE_SCARE)
                  .def("Add_STATE_BLINK", &Face::Add_STATE_BLINK)
                  .def("Set_STATE_BLINK", &Face::Set_STATE_BLINK)
                  .def("Add_STATE_TAKE_FOOD", &Face::Add_STATE_TAKE_FOOD)
                  .def("Set_STATE_TAKE_FOOD", &Face::Set_STATE_TAKE_FOOD)
                  .def("Add_STATE_CHEW_FOOD", &Face::Add_STATE_CHEW_FOOD)
                  .def("Set_STATE_CHEW_FOOD", &Face::Set_STATE_CHEW_FOOD)];

    module(L)[class_<Fins, boost::shared_ptr<Fins>>("Fins")
                  .def("Set_STATE_NORMAL_MOVE", &FinsNormalMove)
                  .def("Set_STATE_NORMAL_MOVE2", &FinsNormalMove2)
                  .def("Set_STATE_WAIT_POSE", &FinsWaitPose)
                  .def("Set_STATE_PARALLEL_TO_THE_BODY", &Fins::Set_STATE_PARALLEL_TO_THE_BODY)];

    module(L)[class_<Tail, boost::shared_ptr<Tail>>("Tail")
                  .def("Set_STATE_NORMAL_MOVE", &TailNormalMove)
                  .def("Set_STATE_WAIT_POSE", &TailWaitPose)];

    module(L)[class_<GlobalAnimations, boost::shared_ptr<GlobalAnimations>>("GlobalAnimations")
                  .def("SetState", &GlobalAnimations::SetState)
                  .def("Set_STATE_DEFAULT", &GlobalAnimations::Set_STATE_DEFAULT)
                  .def("Finished", &GlobalAnimations::Finished)];

    module(L)[class_<FishPanelsManager, boost::shared_ptr<FishPanelsManager>>("FishPanelsManager")
                  .def("Empty", &FishPanelsManager::Empty)
                  .def("ClearMouthQueue", &ClearMouthQueue)
                  .def("AddMouthSpeechBalloonToQueue", &FishPanelsManager::AddMouthSpeechBalloonToQueue)
                  .def("AddThinkBallonToQueue", &FishPanelsManager::AddThinkBallonToQueue)
                  .def("AddToQueueThinkBalloonAboutDecor", &FishPanelsManager::AddToQueueThinkBalloonAboutDecor)
                  .def("AddMouthParticleEffectToQueue", &AddMouthParticleEffect)
                  .def("AddPauseToQueue", &FishPanelsManager::AddPauseToQueue)
                  .def("SetShiftBaloon", &FishPanelsManager::SetShiftBaloon)
                  .def("RemoveFishPanel", &FishPanelsManager::RemoveFishPanel)];
}
} // namespace LuaC
