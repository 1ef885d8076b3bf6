#pragma once

#include "Core/DiskAccess.h"
#include "Core/Script.h"
#include "effects/lua/BindLayeredAnimation.h"
#include "resources/RegistryFixtures.h"
#include "support/LuaTestState.h"
#include "support/TempDir.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <string>

namespace MovieTest
{
// The main script state with the engine's and the layered animation's classes, once per process.
inline void EnsureAnimationScripts()
{
    static bool isBound = false;
    TestSupport::EnsureLuaState();
    if (!isBound)
    {
        LuaC::BindLayeredAnimation(MainLuaState());
        isBound = true;
    }
}

inline luabind::object Global(const std::string& name)
{
    return luabind::globals(MainLuaState())[name];
}

inline std::string EvalString(const std::string& expression)
{
    LuaDoString("movieTestResult = tostring(" + expression + ")");
    return luabind::object_cast<std::string>(Global("movieTestResult"));
}

// Runs the test with the data folder as the current folder and the recording registry.
class DataFolderTest : public RegistryTest
{
  protected:
    void EnterFolder(const std::string& folder)
    {
        _previousFolder = GetCurrentDirectoryUtf8();
        SetCurrentDir(folder);
    }
    void TearDown() override
    {
        if (!_previousFolder.empty())
            SetCurrentDir(_previousFolder);
        RegistryTest::TearDown();
    }

    std::string _previousFolder;
};
} // namespace MovieTest
