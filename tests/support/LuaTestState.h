#pragma once

namespace TestSupport
{
// The main Lua state with the foundation's script bindings, made once per test process
// (luabind refuses a class registered twice, and the main state is never closed).
void EnsureLuaState();
} // namespace TestSupport
