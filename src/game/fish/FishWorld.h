#pragma once

#include "game/data/Descriptions.h"

#include <string>

class ThreeD;

// What the fish read from the game state, with stand-ins when no game state exists (display
// fish built before the game state, tests).
namespace FishWorld
{
// The species description; a default record for an unknown index or without a game state.
const FishDescription& Species(int index);
// The view space of the game state, or a default one.
ThreeD& View();
bool GlobalBool(const std::string& name, bool fallback);
std::string GlobalString(const std::string& name, const std::string& fallback);
} // namespace FishWorld
