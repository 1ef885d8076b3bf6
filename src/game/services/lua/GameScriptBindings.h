#pragma once

struct lua_State;

// The game's script interface. Start-up calls these once, after the Lua state exists:
// RegisterGameScriptBindings, then the engine's RegisterEngineScriptBindings, then
// RegisterGameScriptGlobals.

// The game's free functions and classes.
void RegisterGameScriptBindings(lua_State* L);
// The globals "gameInfo" (the game state, which must exist by then), "_3D" (its view space),
// "mainInput" (the input system) and "MODE_ISPY" (the number 1).
void RegisterGameScriptGlobals(lua_State* L);
