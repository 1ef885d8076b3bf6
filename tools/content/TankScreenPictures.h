#pragma once

// The tank screen's own pictures: its tool buttons (four faces each), the food jar, the food
// pellet, the tutorial's arrow and the decoration panel's buttons. They go into the GUI atlas with
// hit masks.

#include "ContentKit.h"

#include <string>
#include <utility>
#include <vector>

namespace Content
{
std::vector<std::pair<std::string, Picture>> TankScreenPictures();
// The common descriptions' "decorationPanel": the panel that opens over a decoration the mover
// picks, with its four buttons from the pictures above.
std::string DecorationPanelElement();
} // namespace Content
