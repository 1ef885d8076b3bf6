#pragma once

struct lua_State;

// The engine's script interface, registered once on the current state after LuaInit and before
// the game adds its own: classes, free functions, sound, messages, scheduler, threads, globals.
void RegisterEngineScriptBindings();

namespace LuaC
{
// SetMaxFps, GetDisplayRefreshRate, SetCustomCursor, SetWindowedMode, SetFullscreenMode, StopApplication,
// CloseApplication.
void BindFrameFunctions(lua_State* L);
} // namespace LuaC
