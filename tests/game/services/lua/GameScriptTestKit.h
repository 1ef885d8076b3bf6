#pragma once

#include "game/data/GameDataTestKit.h"

#include <luabind/luabind.hpp>

#include <string>

struct lua_State;

namespace GameScriptTest
{
// The main Lua state with the game's interface, then the engine's classes that live below the
// application frame (value classes, messages, "IGameInfo"...), in the program's order. Made once
// per process: luabind refuses a class registered twice, so these tests cannot share a process
// with a state made by the plain Lua test state.
lua_State* EnsureGameScriptState();

// Runs a chunk protected; "" on success, else the error text.
std::string RunLua(const std::string& code);

// The value of a Lua expression; a failed test and T() when it raises an error or has another type.
template <class T> T Eval(const std::string& expression)
{
    const std::string error = RunLua("evalResult = (" + expression + ")");
    if (!error.empty())
    {
        ADD_FAILURE() << expression << ": " << error;
        return T();
    }
    luabind::object value = luabind::globals(EnsureGameScriptState())["evalResult"];
    boost::optional<T> converted = luabind::object_cast_nothrow<T>(value);
    if (!converted)
    {
        ADD_FAILURE() << expression << ": result of another type";
        return T();
    }
    return *converted;
}

// The game state over the fixture data set, loaded, with the script globals pointing at it and an
// active player.
class GameScriptFixture : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override;
    void TearDown() override;
    PlayerInfo& Player() { return *info->CurrentPlayerInfo(); }
};
} // namespace GameScriptTest
