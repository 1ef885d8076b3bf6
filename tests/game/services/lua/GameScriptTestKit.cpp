/*
 * Builds one Lua state for the test process, registers the game's and the engine's classes on it,
 * and runs test chunks against it. The maker is handed to the shared test support during static
 * initialisation, so the same state results whichever side asks first. The fixture then points the
 * script globals at each test's own game state and clears them before that state goes away.
 */
#include "GameScriptTestKit.h"

#include "Core/Script.h"
#include "Core/lua/BindCoreTypes.h"
#include "Core/lua/BindGameInfo.h"
#include "Core/lua/BindScriptThreads.h"
#include "game/services/lua/GameScriptBindings.h"
#include "support/LuaTestState.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace GameScriptTest
{
namespace
{
// Tells a state built here from one made elsewhere, which would lack the game's classes.
bool made = false;

// The main state of this runner, whichever test asks for it first (through EnsureLuaState or
// EnsureGameScriptState): the game's interface first, then the engine's classes.
void MakeGameScriptState()
{
    if (made || MainLuaState())
        return;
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

// The comma expression exists for its side effect: the call runs before main, ahead of the tests.
const bool makerSet = (TestSupport::SetLuaStateMaker(&MakeGameScriptState), true);
} // namespace

lua_State* EnsureGameScriptState()
{
    (void)makerSet;
    if (!made)
    {
        if (MainLuaState())
        {
            ADD_FAILURE() << "the main Lua state was made before the game's interface, not by the test kit";
            return MainLuaState();
        }
        MakeGameScriptState();
    }
    return MainLuaState();
}

std::string RunLua(const std::string& code)
{
    lua_State* L = EnsureGameScriptState();
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0)
    {
        // lua_tostring gives null when the error value is, say, a table, and a std::string must
        // not be built from null. The text is copied before the pop, after which Lua may free it.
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
    RegisterGameScriptGlobals(EnsureGameScriptState());
}

void GameScriptFixture::TearDown()
{
    // Nothing of this test's game state may outlive it in the globals.
    RunLua("gameInfo = nil; _3D = nil; collectgarbage()");
    GameStateTest::TearDown();
}
} // namespace GameScriptTest
