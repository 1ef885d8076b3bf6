#pragma once

struct lua_State;

namespace LuaC
{
// "Message" (with its named values), "Layer", "GUIManager", "ScreenImpl" and the globals "GUI"
// and "Screen": the part of the engine's script interface that screens and layer handlers use.
void BindGuiTypes(lua_State* L);
} // namespace LuaC
