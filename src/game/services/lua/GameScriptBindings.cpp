/*
 * Sets up the game's side of Lua in two steps: classes and functions are registered first, then
 * live objects are stored as globals. The second step needs the first, since luabind can hand a
 * C++ pointer to Lua only when its class is registered. Both steps hold the Lua lock until they
 * return.
 */
#include "game/services/lua/GameScriptBindings.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Script.h"
#include "game/data/GameInfo.h"
#include "game/fish/lua/FishPartsBindings.h"
#include "game/fish/lua/FishScriptBindings.h"
#include "game/services/lua/GameScriptParts.h"
#include "game/tankscene/lua/BindTankLists.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

void RegisterGameScriptBindings(lua_State* L)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    GameScript::BindFreeFunctions(L);
    GameScript::BindStateClasses(L);
    // The fish and their parts, then the tank's items and lists, register here, before the
    // utility classes.
    RegisterFishScriptClasses(L);
    BindTankListClasses(L);
    LuaC::BindFishParts(L);
    GameScript::BindUtilityClasses(L);
}

void RegisterGameScriptGlobals(lua_State* L)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    luabind::object globals = luabind::globals(L);
    if (GameInfo* game = GameInfo::Current())
    {
        // Raw pointers leave ownership with C++: Lua never deletes these objects, so they must
        // outlive the scripts' use of them.
        globals["gameInfo"] = game;
        globals["_3D"] = &game->threeD;
    }
    else
    {
        WriteError("RegisterGameScriptGlobals: no game state; \"gameInfo\" and \"_3D\" are not set");
    }
    globals["mainInput"] = &Core::GetInputSystem();
    globals["MODE_ISPY"] = 1;
}
