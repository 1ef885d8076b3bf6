#pragma once

// The looks of the tank backgrounds: the wall behind the water, the floor in front of it, the
// upgrades, and the small pictures the store and the tank's backgrounds panel show of them. The
// small pictures are shrunk from the same drawing the tank shows, so a card shows what a player
// gets.

#include "Catalogue.h"
#include "ContentKit.h"

namespace Content
{

// The size of a background's preview: the tank draws it scaled by 1024 / 300 while it changes
// backgrounds, the cards squeeze it into their frames.
const int BACKGROUND_PREVIEW_WIDTH = 300;
const int BACKGROUND_PREVIEW_HEIGHT = 225;

// 1024 x 768, opaque.
Picture BackgroundWall(const BackgroundSpec& b);
// 1024 x 160, drawn along the bottom of the tank.
Picture BackgroundFloor(const BackgroundSpec& b);
// 1024 x 40, the dark rim along the bottom of the glass.
Picture BackgroundRim();
// Upgrade i, 1024 x 256: even ones replace the floor, odd ones stand in front along the top.
Picture BackgroundUpgrade(const BackgroundSpec& b, size_t i);
// The whole tank as it first looks (wall, floor and rim), shrunk to width x height.
Picture BackgroundPreview(const BackgroundSpec& b, int width, int height);
// A round icon of upgrade i: the part of the tank it changes, seen through a porthole.
Picture BackgroundUpgradeIcon(const BackgroundSpec& b, size_t i, int size);

// Area-averaged shrinking (straight alpha weighted by coverage).
Picture Shrink(const Picture& p, int width, int height);

} // namespace Content
