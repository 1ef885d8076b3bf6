/*
 * Exposes two C++ helper classes to Lua through luabind so that scripts can call them as objects.
 * The view corners go through local wrappers that drop the z of the returned vector; luabind
 * treats a free function as a method when its first parameter is the object.
 */
#include "game/data/GameHelpers.h"
#include "game/data/ThreeD.h"
#include "game/services/lua/GameScriptParts.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// The visible area's corners are handed to scripts as screen-plane points.
FPoint GetMinViewPoint(const ThreeD& space, float depth)
{
    const math::Vector3 corner = space.GetMinViewPoint(depth);
    return FPoint(corner.x, corner.y);
}

FPoint GetMaxViewPoint(const ThreeD& space, float depth)
{
    const math::Vector3 corner = space.GetMaxViewPoint(depth);
    return FPoint(corner.x, corner.y);
}
} // namespace

namespace GameScript
{
void BindUtilityClasses(lua_State* L)
{
    using namespace luabind;
    // Held by boost::shared_ptr, so C++ and Lua can share an event a script creates. Argument
    // count picks the constructor.
    module(L)[class_<PeriodicEvent, boost::shared_ptr<PeriodicEvent>>("PeriodicEvent")
                  .def(constructor<float>())
                  .def(constructor<float, float, float>())
                  .def("Update", &PeriodicEvent::Update)
                  .def("SetTimeLeft", &PeriodicEvent::SetTimeLeft)];
    // With no constructor registered, scripts can't create a ThreeD. The name registered twice is
    // an overload that luabind resolves by argument type.
    module(L)[class_<ThreeD>("ThreeD")
                  .def("GetAllowedFishPos", &ThreeD::GetAllowedFishPos)
                  .def("Get3DScreenPosFrom2DScreenPos", &ThreeD::Get3DScreenPosFrom2DScreenPos)
                  .def("Get3DScreenPosFrom2DScreenPos", &ThreeD::Get3DScreenPosFromIPoint)
                  .def("Get3DScreenPosFrom3DSpacePos", &ThreeD::Get3DScreenPosFrom3DSpacePos)
                  .def("Get2DScreenPosFrom3DSpacePos", &ThreeD::Get2DScreenPosFrom3DSpacePos)
                  .def("GetFishZFar", &ThreeD::GetFishZFar)
                  .def("GetMinViewPoint", &GetMinViewPoint)
                  .def("GetMaxViewPoint", &GetMaxViewPoint)
                  .def("GetRandomFishPos", &ThreeD::GetRandomFishPos)
                  .def("GetRandomNearFishPos", &ThreeD::GetRandomNearFishPos)];
}
} // namespace GameScript
