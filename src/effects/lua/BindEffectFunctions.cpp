#include "effects/lua/BindEffectFunctions.h"

#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"
#include "gui/EffectHolder.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>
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

// The script shares the running effect with the observer: once the effect ends and is dropped,
// the script's reference still points at a live (idle) object. Nil for an effect that is no
// particle effect (no effect library installed).
boost::shared_ptr<ParticleEffect> AddWidgetEffect(GUI::Widget& widget, const std::string& name)
{
    EffectBase* effect = widget.AddEffect(name);
    return boost::dynamic_pointer_cast<ParticleEffect>(widget.GetEffects().Share(effect));
}
} // namespace

namespace LuaC
{
void BindEffectTypes(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ParticleEffect, boost::shared_ptr<ParticleEffect>>("Effect")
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
