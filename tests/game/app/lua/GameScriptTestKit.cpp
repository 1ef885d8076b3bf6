/*
 * Gives the game's script tests one Lua state for the whole process, a way to run code in it, and
 * a fixture that fills the script globals before each test and clears them afterwards.
 */
#include "GameScriptTestKit.h"

#include "Core/Script.h"
#include "Core/lua/BindCoreTypes.h"
#include "Core/lua/BindGameInfo.h"
#include "Core/lua/BindScriptThreads.h"
#include "game/app/lua/GameScriptBindings.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace GameScriptTest
{
lua_State* EnsureGameScriptState()
{
    static bool made = false;
    if (!made)
    {
        // The game's interface has to be registered ahead of the core's, so a state made elsewhere
        // is reported. The flag stays false, and each later call reports it again.
        if (MainLuaState())
        {
            ADD_FAILURE() << "the main Lua state was made before the game's interface";
            return MainLuaState();
        }
        made = true;
        LuaInit();
        lua_State* L = MainLuaState();
        RegisterGameScriptBindings(L);
        LuaC::BindCoreTypes(L);
        LuaC::BindGameInfo(L);
        LuaC::BindCoreFunctions(L);
        LuaC::BindMessageTypes(L);
        LuaC::BindScriptThreadTypes(L);
        LuaC::BindInclude(L);
        LuaC::BindCoreGlobals(L);
        LuaC::BindGameInfoGlobal(L);
    }
    return MainLuaState();
}

// Returns an empty string on success, otherwise the error from compiling or running. The message
// is copied before the pop, since Lua may free its string afterwards, and an error value that is
// not text gets a fixed message.
std::string RunLua(const std::string& code)
{
    lua_State* L = EnsureGameScriptState();
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0)
    {
        const char* text = lua_tostring(L, -1);
        std::string error = text ? text : "(error without text)";
        lua_pop(L, 1);
        return error;
    }
    return std::string();
}

void GameScriptFixture::SetUp()
{
    GameStateTest::SetUp();
    info->Load();
    if (!info->CurrentPlayerInfo())
    {
        info->AddNewPlayer("Tester");
        info->setActivePlayer("Tester");
    }
    // Comes after the load and the choice of a player, so the globals are registered against a
    // ready game state.
    RegisterGameScriptGlobals(EnsureGameScriptState());
}

void GameScriptFixture::TearDown()
{
    // Nothing of this test's game state may outlive it in the globals.
    RunLua("gameInfo = nil; _3D = nil; collectgarbage()");
    // Comes last, so the collection above runs while the game state still exists.
    GameStateTest::TearDown();
}
} // namespace GameScriptTest
