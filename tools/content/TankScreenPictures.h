#pragma once

// The tank screen's own pictures: its tool buttons (four faces each), the food jar, the food
// pellet and the tutorial's arrow. They go into the GUI atlas with hit masks.

#include "ContentKit.h"

#include <string>
#include <utility>
#include <vector>

namespace Content
{
std::vector<std::pair<std::string, Picture>> TankScreenPictures();
}
