#include "harness/ScenarioProgram.h"

#include "app/MyApplication.h"
#include "harness/DeterministicOptions.h"
#include "harness/ProcessHooks.h"
#include "harness/ScenarioQueries.h"
#include "harness/ScenarioRunner.h"
#include "platform/Deterministic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
ScenarioRunner* g_scenario = nullptr;

// A quit while loading ends the process at once: with a scenario, with the scenario's verdict.
[[noreturn]] void ExitWithScenario(int code)
{
    std::fflush(nullptr);
    std::_Exit(g_scenario && g_scenario->IsFinished() ? g_scenario->ExitCode() : (code == 0 ? 1 : code));
}
} // namespace

ScenarioRunHooks::ScenarioRunHooks() = default;

ScenarioRunHooks::~ScenarioRunHooks()
{
    if (g_scenario == _runner.get())
    {
        Core::Application::SetExitProcess(nullptr);
        g_scenario = nullptr;
    }
}

bool ScenarioRunHooks::BeforeStart(int argc, char** argv, int& exitCode)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    // For the scenario kit's README: the state queries a scenario may ask, in markdown.
    if (std::find(words.begin(), words.end(), "-scenario-queries") != words.end())
    {
        std::fputs(ScenarioQueriesMarkdown().c_str(), stdout);
        exitCode = 0;
        return false;
    }
    const ScenarioOptions options = ReadScenarioOptions(words);
    // Before anything draws a random number or the window opens. A scenario plays the same way
    // every time: fixed steps, one seed, a clock of its own, unless the command line or the
    // environment chose them.
    std::vector<std::string> deterministicProblems;
    Platform::DeterministicMode mode = Harness::ReadDeterministicMode(
        words, [](const char* name) { return std::getenv(name); }, &deterministicProblems);
    for (const std::string& problem : deterministicProblems)
        std::fprintf(stderr, "Brinemoor: %s\n", problem.c_str());
    if (!options.file.empty())
        mode.enabled = true;
    Platform::SetDeterministicMode(mode);
    std::string restartProblem;
    if (!Harness::RestartWithFixedAddresses(argv, restartProblem))
        std::fprintf(stderr, "Brinemoor: deterministic mode with random addresses: %s\n", restartProblem.c_str());
    if (options.file.empty())
        return true;
    _runner = std::make_unique<ScenarioRunner>(options);
    if (!_runner->Load())
    {
        _runner.reset();
        exitCode = 1;
        return false;
    }
    g_scenario = _runner.get();
    Core::Application::SetExitProcess(ExitWithScenario);
    return true;
}

void ScenarioRunHooks::ApplicationMade(MyApplication& application)
{
    if (!_runner)
        return;
    application.SetFrameObserver(_runner.get());
    _runner->SetQuit([&application] { application.Quit(); });
}

void ScenarioRunHooks::ApplicationEnded(MyApplication& application)
{
    if (!_runner)
        return;
    _runner->GameEnded();
    _runner->SetQuit(nullptr);
    application.SetFrameObserver(nullptr);
}

int ScenarioRunHooks::ExitCode(int gameCode)
{
    if (!_runner)
        return gameCode;
    _runner->GameEnded();
    Core::Application::SetExitProcess(nullptr);
    g_scenario = nullptr;
    return gameCode != 0 ? gameCode : _runner->ExitCode();
}
