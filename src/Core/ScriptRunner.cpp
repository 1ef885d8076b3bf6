/*
 * Holds the script runner the engine currently uses, and falls back to one that only logs the code
 * when none is set.
 */
#include "Core/ScriptRunner.h"

#include "Core/Log.h"

namespace Core
{
namespace
{
NullScriptRunner nullRunner;
ScriptRunnerInterface* currentRunner = nullptr;
} // namespace

int NullScriptRunner::DoString(const std::string& code)
{
    WriteDebugMessage("No script runtime, code not run: " + code);
    return -1;
}

void SetScriptRunner(ScriptRunnerInterface* runner)
{
    currentRunner = runner;
}

ScriptRunnerInterface& GetScriptRunner()
{
    return currentRunner ? *currentRunner : nullRunner;
}
} // namespace Core
