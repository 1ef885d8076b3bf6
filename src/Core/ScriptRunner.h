#pragma once

#include <string>

namespace Core
{
// What the engine foundation needs of the script runtime: run a piece of Lua code in the main Lua
// state. The script library installs its runtime at start-up; until then (and in tests) a null
// runner logs the code and reports failure.
class ScriptRunnerInterface
{
  public:
    virtual ~ScriptRunnerInterface() = default;
    // Returns the Lua status, 0 on success. Errors are reported by the runtime itself.
    virtual int DoString(const std::string& code) = 0;
};

class NullScriptRunner final : public ScriptRunnerInterface
{
  public:
    int DoString(const std::string& code) override;
};

// Not owned; null puts the null runner back. Main thread.
void SetScriptRunner(ScriptRunnerInterface* runner);
ScriptRunnerInterface& GetScriptRunner();
} // namespace Core
