#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"

#include <map>
#include <string>

class EffectBase;
class EffectHolder;
class Message;

// What the scene's play code hands to the outside world: messages to the hidden-object screen,
// queued messages, samples, effects placed at a point, texts, and the hidden-object tutorial.
// Each goes through one seam that tests replace with a recorder. Main thread.
namespace ISpyPlay
{
// The outside world as the play code sees it; the default delivers to the real screen, audio
// manager, text tables and tutorial widget, and runs the current scene's tutorial timer.
class Outlet
{
  public:
    virtual ~Outlet() = default;
    // Handed at once to "ISpyWidget" of "ISpyLayer".
    virtual void SendToScreen(const Message& message);
    // Through the screen's message processing.
    virtual void Queue(const Message& message);
    // Not looped, volume 1, pitch 1.
    virtual void PlaySample(const std::string& name);
    // The plain text of a text id; false when there is none.
    virtual bool FindText(const std::string& id, std::string& text);

    // The hidden-object tutorial.
    virtual bool IsTutorialStep(int step);
    virtual bool IsTutorialActive();
    virtual void HideTutorial();
    virtual void HideTutorialNow();
    virtual void ShowTutorialStep(int helper, const std::map<std::string, IPoint>& points);
    // The tutorial's idle timer and its trigger: reset after a find, reset as done, updated.
    virtual void OnItemFoundTimers(bool helper4Disabled);
    virtual void ResetTutorialTimerDone();
    virtual void ResetTutorialTrigger();
    virtual void UpdateTutorialTimer(float dt);
};

// The current outlet; null puts the default back. Not owned.
void SetOutlet(Outlet* outlet);
Outlet& Out();

// Shorthands over the current outlet.
void SendToScreen(const Message& message);
void Sample(const std::string& name);
// The text of the id, or the fallback when the text tables have none.
std::string TextOr(const std::string& id, const std::string& fallback);

// Adds the named effect to the holder, placed at the point and reset. Never null.
EffectBase* StartEffect(EffectHolder& holder, const std::string& name, const FPoint& point);
void MoveEffect(EffectBase* effect, const FPoint& point);

// The player's tutorial helper flags (ids 1 and 12 go together).
bool IsHelperDisabled(int id);
void SetHelperDisabled(int id, bool disabled);
// The player's local values, with defaults when there is no game state.
int LocalInt(const std::string& name, int fallback);
bool LocalBool(const std::string& name, bool fallback);
void IncreaseStat(const std::string& name, int delta);
int GetStat(const std::string& name);
// Progresses the player's achievement; the value the achievement returns, 0 without one.
int AddAchievementProgress(int id, int delta);
int AchievementStageTarget(int id);
int AchievementProgress(int id);
// When "need_stat" is on: appends the text to the level's "Achievements" statistics line.
void AppendAchievementLine(int absoluteLevel, const std::string& text);

// r = rand() / 32768, in [0, 1).
float R();
} // namespace ISpyPlay
