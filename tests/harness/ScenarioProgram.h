#pragma once

#include "app/GameStartup.h"

#include <memory>

class ScenarioRunner;

// The tests' program's part of a run of the game: "-scenario-queries" prints the state queries'
// table and ends; the deterministic mode from the command line and the environment (on for a
// scenario), with its restart without address randomisation; the scenario chosen by the command
// line or the environment, watching every frame and giving its verdict as the exit code.
class ScenarioRunHooks final : public GameRunHooks
{
  public:
    ScenarioRunHooks();
    ~ScenarioRunHooks() override;
    ScenarioRunHooks(const ScenarioRunHooks&) = delete;
    ScenarioRunHooks& operator=(const ScenarioRunHooks&) = delete;

    bool BeforeStart(int argc, char** argv, int& exitCode) override;
    void ApplicationMade(MyApplication& application) override;
    void ApplicationEnded(MyApplication& application) override;
    int ExitCode(int gameCode) override;

  private:
    std::unique_ptr<ScenarioRunner> _runner;
};
