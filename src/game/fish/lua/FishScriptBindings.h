#pragma once

struct lua_State;
class Fish;

// The Lua classes of the fish: "Fish", "FishPath", "Velocity" and "FoodPiece" (the parts' classes
// register through RegisterFishPartScriptClasses at the marked spot). Called once from the game's
// script registration.
void RegisterFishScriptClasses(lua_State* L);
