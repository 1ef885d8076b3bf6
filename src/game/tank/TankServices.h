#pragma once

#include "game/tank/BaseTankItem.h"

#include <functional>
#include <vector>

// Shares an amount of satiety among the fish in list order: each share is about the average
// give or take 15 %, capped to 0..100, the last ones get what is left. takeSatiety gives a fish
// (by index) a share and returns what it actually took.
void ShareFood(int fishCount, int amount, const std::function<float(int index, int share)>& takeSatiety);

// UploadResources / ReleaseResources of every decoration and plant of the list.
void UploadDecorationResources(const std::vector<BaseTankItemPtr>& items);
void ReleaseDecorationResources(const std::vector<BaseTankItemPtr>& items);
