#pragma once

#include "Core/IPoint.h"

#include <map>
#include <string>

// The hidden-object tutorial as the mode's code drives it: steps are asked for by messages named
// "ISpyTutorial" to the layer "ISpyLayer"; seen steps are kept in the player's profile.
void ShowISpyTutorialStep(int id, const std::map<std::string, IPoint>& points = {}, bool onlyIfEnabled = true);
void HideISpyTutorial();
void HideISpyTutorialNow();
// Whether that step is on screen; -1 while none is.
bool IsISpyTutorialStep(int id);
bool IsTutorialHelperDisabled(int id);
// Steps 1 and 12 are recorded together.
void SetTutorialHelperDisabled(int id, bool disabled);
// A step is on screen: the level timer and the scene's play-time counter stand still.
extern bool ISpyTutorialActive;

// The scene's idle timer: step 1 (or 12) after 10 s without a found item, and, through its
// trigger, step 4 after 20 s in which no step was on screen. It keeps ISpyTutorialActive.
class ISpyTutorialTimer
{
  public:
    struct ISpyTutorialTrigger
    {
        ISpyTutorialTrigger();
        void Update(float dt);
        void Reset(bool done_)
        {
            elapsed = 0.0f;
            done = done_;
        }

        bool done = false;
        float elapsed = 0.0f;
        float limit = 20.0f;
    };

    ISpyTutorialTimer();
    void Reset(bool done_)
    {
        elapsed = 0.0f;
        done = done_;
    }
    void Restart(bool enabled);
    void Update(float dt);
    void Step(float dt);

    int variant = 0;
    bool done = false;
    float elapsed = 0.0f;
    float limit = 10.0f;
    std::map<std::string, IPoint> points;
    ISpyTutorialTrigger trigger;
};
typedef ISpyTutorialTimer::ISpyTutorialTrigger ISpyTutorialTrigger;
