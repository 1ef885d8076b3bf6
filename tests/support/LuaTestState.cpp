/*
 * Makes the main Lua state on first demand, by the registered maker or else by LuaInit and the
 * core binders; once that state exists, later calls return without binding again.
 */
#include "support/LuaTestState.h"

#include "Core/Script.h"
#include "Core/lua/BindCoreTypes.h"
#include "Core/lua/BindScriptThreads.h"

namespace TestSupport
{
namespace
{
void (*stateMaker)() = nullptr;
} // namespace

void SetLuaStateMaker(void (*maker)())
{
    stateMaker = maker;
}

void EnsureLuaState()
{
    if (MainLuaState())
    {
        return;
    }
    if (stateMaker)
    {
        stateMaker();
        return;
    }
    LuaInit();
    lua_State* L = MainLuaState();
    LuaC::BindCoreTypes(L);
    LuaC::BindCoreFunctions(L);
    LuaC::BindMessageTypes(L);
    LuaC::BindScriptThreadTypes(L);
    LuaC::BindInclude(L);
    LuaC::BindCoreGlobals(L);
}
} // namespace TestSupport
