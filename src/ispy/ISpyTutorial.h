#pragma once

#include "Core/IPoint.h"

#include <map>
#include <string>

// The hidden-object tutorial as the mode's code drives it: steps are asked for by messages named
// "ISpyTutorial" to the layer "ISpyLayer"; seen steps are kept in the player's profile.
void ShowISpyTutorialStep(int id, const std::map<std::string, IPoint>& points = {}, bool onlyIfEnabled = true);
void HideISpyTutorial();
void HideISpyTutorialNow();
bool IsTutorialHelperDisabled(int id);
// Steps 1 and 12 are recorded together.
void SetTutorialHelperDisabled(int id, bool disabled);
// A step is on screen: the level timer and the scene's play-time counter stand still.
extern bool ISpyTutorialActive;
