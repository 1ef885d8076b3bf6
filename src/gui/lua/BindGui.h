#pragma once

struct lua_State;

namespace LuaC
{
// "ScreenImpl", "GUIManager", "Layer" (with its flag constants) and "Widget". The foundation's
// value classes ("Message", "VariableSet"...) are registered by the Core group.
void BindGuiTypes(lua_State* L);
// VariableSet's getWidget and setWidget, added to the class the Core group registered.
void BindVariableSetWidgets(lua_State* L);
// The globals "GUI" and "Screen".
void BindGuiGlobals(lua_State* L);
} // namespace LuaC
