#include "effects/lua/BindEffectFunctions.h"

#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"
#include "gui/Widget.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
unsigned int GetParticleEffectMemoryInUse()
{
    return static_cast<unsigned int>(GetParticleSystemsMemoryInUse());
}

void UnloadEffectsGroup(const std::string& group)
{
    EffectLibrary::Instance().UnloadGroup(group);
}

// Every running effect the library gives is a particle effect; the holder keeps it.
ParticleEffect* AddWidgetEffect(GUI::Widget& widget, const std::string& name)
{
    return dynamic_cast<ParticleEffect*>(widget.AddEffect(name));
}
} // namespace

namespace LuaC
{
void BindEffectTypes(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ParticleEffect>("Effect")
                  .def_readwrite("posX", &ParticleEffect::x)
                  .def_readwrite("posY", &ParticleEffect::y)
                  .def("Reset", &ParticleEffect::Reset)];

    // The widget class is the screen's; its AddEffect answers with this library's effects, so it
    // is made here and copied into the widget's class table.
    object widget = globals(L)["Widget"];
    if (type(widget) == LUA_TNIL)
    {
        return;
    }
    static const char* const kScratch = "__WidgetAddEffectScratch";
    module(L)[def(kScratch, &AddWidgetEffect)];
    widget["AddEffect"] = globals(L)[kScratch];
    globals(L)[kScratch] = nil;
}

void BindEffectFreeFunctions(lua_State* L)
{
    using namespace luabind;
    module(L)[def("GetParticleEffectMemoryInUse", &GetParticleEffectMemoryInUse),
              def("UnloadEffectsGroup", &UnloadEffectsGroup)];
}

void BindEffectFunctions(lua_State* L)
{
    BindEffectTypes(L);
    BindEffectFreeFunctions(L);
}
} // namespace LuaC
