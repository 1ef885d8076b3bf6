#include "effects/lua/BindEffectFunctions.h"

#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
int GetParticleEffectMemoryInUse()
{
    return GetParticleSystemsMemoryInUse();
}

void UnloadEffectsGroup(const std::string& group)
{
    EffectLibrary::Instance().UnloadGroup(group);
}
} // namespace

namespace LuaC
{
void BindEffectFunctions(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ParticleEffect>("Effect")
                  .def_readwrite("posX", &ParticleEffect::x)
                  .def_readwrite("posY", &ParticleEffect::y)
                  .def("Reset", &ParticleEffect::Reset),
              def("GetParticleEffectMemoryInUse", &GetParticleEffectMemoryInUse),
              def("UnloadEffectsGroup", &UnloadEffectsGroup)];
}
} // namespace LuaC
