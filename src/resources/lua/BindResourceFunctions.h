#pragma once

struct lua_State;

namespace LuaC
{
// LoadResource, LoadEffects, LoadEffectsGroup, LoadText, ReloadText and the group functions
// UploadResourceGroup, ReleaseResourceGroup, UploadResource, ReleaseResource, ClearTexts,
// GetTextureMemoryInUse(ByGroup) and GetStreamingAnimationMemoryInUse(ByGroup).
void BindResourceFunctions(lua_State* L);
} // namespace LuaC
