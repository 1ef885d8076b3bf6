#pragma once

struct lua_State;

namespace LuaC
{
// The script classes of a fish's parts: "Eyes", "Face", "Fins", "Tail", "GlobalAnimations" and
// "FishPanelsManager". Scripts get them from their fish ("GetEyes", "GetFace"...) as references
// into the fish, valid while it lives. Registered once per state, after the core types.
void BindFishParts(lua_State* L);
} // namespace LuaC
