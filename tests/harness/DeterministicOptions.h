#pragma once

#include "platform/Deterministic.h"

#include <functional>
#include <string>
#include <vector>

// The words and variables by which the tests' program chooses the engine's deterministic mode.
namespace Harness
{
using Platform::DeterministicMode;

// The mode that the command line and the environment ask for. Words: "-deterministic",
// "-step=<seconds>", "-seed=<n>", "-clock=<unix seconds>"; environment: BRINEMOOR_DETERMINISTIC=1,
// BRINEMOOR_STEP, BRINEMOOR_SEED, BRINEMOOR_CLOCK (the command line wins). A step, seed or clock
// alone does not switch the mode on. A value that does not parse, or a step outside (0, 0.1], is
// reported in problems and the default kept.
typedef std::function<const char*(const char*)> EnvironmentLookup;
DeterministicMode ReadDeterministicMode(const std::vector<std::string>& words, const EnvironmentLookup& environment,
                                        std::vector<std::string>* problems = nullptr);
// True for the words ReadDeterministicMode takes.
bool IsDeterministicOption(const std::string& word);
} // namespace Harness
