#pragma once

struct lua_State;

// The script classes of the tank's objects and lists, in their registration order (after the
// fish, which register "FoodPiece"):
// "BeautyMover", "FishPointDescription", "XpStar", "Fishes", "FoodPieces", "Decorations",
// "XpStars", "TankCoins". "Fish" is registered before them with the fish. Under the script lock.
void BindTankListClasses(lua_State* L);
