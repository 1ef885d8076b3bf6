#pragma once

#include "Core/Timer.h"

#include <string>

struct lua_State;
class GameInfo;
class PlayerInfo;

// The sections of the game's script interface, in their registration order.
namespace GameScript
{
// The 22 free functions.
void BindFreeFunctions(lua_State* L);
// "InputSystemImpl", "GameInfo", "PlayerInfo".
void BindStateClasses(lua_State* L);
// "PeriodicEvent", "ThreeD".
void BindUtilityClasses(lua_State* L);

// The timer of StartTimer and GetTime.
Core::Timer& ScriptTimer();

// The game state and its active player for a bound function; both throw (a Lua error naming the
// function) when there is none.
GameInfo& Game(const char* function);
PlayerInfo& ActivePlayer(const char* function);
} // namespace GameScript
