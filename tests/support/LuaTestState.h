#pragma once

namespace TestSupport
{
// The main Lua state with the foundation's script bindings, made once per test process
// (luabind refuses a class registered twice, and the main state is never closed). A runner
// whose tests need more bindings on the same state sets its maker before any test runs; the
// first test that asks for the state, whichever it is, then makes it with that maker.
void EnsureLuaState();

// The function that makes the main state instead of the foundation's bindings alone; it must
// call LuaInit and bind at least what EnsureLuaState binds. Set from a static initialiser.
void SetLuaStateMaker(void (*maker)());
} // namespace TestSupport
