#pragma once

#include <functional>

struct lua_State;

namespace Core
{
class Timer;
}

namespace LuaC
{
// LoadResource, LoadEffects, LoadEffectsGroup, LoadText, ReloadText and the group functions
// UploadResourceGroup, ReleaseResourceGroup, UploadResource, ReleaseResource, ClearTexts,
// GetTextureMemoryInUse(ByGroup), GetStreamingAnimationMemoryInUse(ByGroup) and GetLocalText.
// The loading functions yield: they must be called from a script thread.
void BindResourceFunctions(lua_State* L);

// The application's frame timer, paused around the four group calls; null (or no source) pauses
// nothing. Main thread.
typedef std::function<Core::Timer*()> FrameTimerSource;
void SetFrameTimerSource(const FrameTimerSource& source);
} // namespace LuaC
