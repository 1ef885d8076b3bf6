#pragma once

#include <string>
#include <vector>

// Fills the controller factory with the game's controllers ("Fader", "CrossFade",
// "MultCrossFade", "TimedBlockController") and the widget factory with the game's widget
// classes that this build has, after the engine's; a name already taken stays as it is.
void RegisterGameTypes();

// The game's controller class names, in registration order.
const std::vector<std::string>& GameControllerNames();
// The game's widget class names, in registration order; only the registered ones create widgets.
const std::vector<std::string>& GameWidgetNames();
