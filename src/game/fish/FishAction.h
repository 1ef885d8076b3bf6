#pragma once

#include "Core/VariableSet.h"

#include <string>

// One step of a fish's action queue: the Lua function called when it begins (also the action's
// name), the one called when it ends, the condition that ends it and its variables.
struct FishAction
{
    std::string initFunction;
    std::string finishFunction;
    std::string finishCondition;
    std::string customFunction;
    float duration = 0.0f;
    VariableSet variables;
};
