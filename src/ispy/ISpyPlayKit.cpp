/*
 * Gives the hidden-object play code one narrow way to the screen, sound, texts, tutorial,
 * statistics and achievements. SendToScreen, Sample and TextOr go through the current Outlet,
 * which SetOutlet can replace; the default one forwards to the real game systems. The remaining
 * helpers ask the current GameInfo directly and return a neutral value or do nothing when there is
 * none. The tutorial timer calls share one timer, kept in the current field.
 */
#include "ispy/ISpyPlayKit.h"

#include "Core/Message.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerStatistics.h"
#include "gui/EffectHolder.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyTutorial.h"
#include "platform/Random.h"

namespace ISpyPlay
{
namespace
{
Outlet defaultOutlet;
// Not owned: whoever installs an outlet keeps it alive while it is set, and passing null to
// SetOutlet brings the default back.
Outlet* current = nullptr;

// Null when the game, the current player or the achievement is missing; the three achievement
// functions below turn that into their own default.
Achievement* FindAchievement(int id)
{
    GameInfo* info = GameInfo::Current();
    PlayerInfo* player = info ? info->CurrentPlayerInfo() : nullptr;
    return player ? player->GetAchievement(id) : nullptr;
}
} // namespace

void Outlet::SendToScreen(const Message& message)
{
    Core::GUIManager& manager = Core::GetGUIManager();
    // The layer is looked up only once it is loaded. A message sent while the screen is absent is
    // dropped, not kept for later.
    if (!manager.isLayerLoaded("ISpyLayer"))
        return;
    Layer* layer = manager.getLayer("ISpyLayer");
    GUI::Widget* widget = layer ? layer->getWidget("ISpyWidget") : nullptr;
    if (widget)
        widget->AcceptMessage(message);
}

void Outlet::Queue(const Message& message)
{
    Core::GetScreenImpl().ProcessMessage(message);
}

void Outlet::PlaySample(const std::string& name)
{
    MM::AudioManager::Instance().PlaySample(name, false, 1.0f, 1.0f, false);
}

bool Outlet::FindText(const std::string& id, std::string& text)
{
    return FindGameText(id, text);
}

bool Outlet::IsTutorialStep(int step)
{
    return IsISpyTutorialStep(step);
}

bool Outlet::IsTutorialActive()
{
    return ISpyTutorialActive;
}

void Outlet::HideTutorial()
{
    HideISpyTutorial();
}

void Outlet::HideTutorialNow()
{
    HideISpyTutorialNow();
}

void Outlet::ShowTutorialStep(int helper, const std::map<std::string, IPoint>& points)
{
    ShowISpyTutorialStep(helper, points, false);
}

namespace
{
// The timer is created on first use and belongs to the field, so each field has its own. Without a
// current field the result is null and the callers do nothing.
ISpyTutorialTimer* SceneTimer()
{
    ISpyField* field = ISpyField::Current();
    if (!field)
        return nullptr;
    if (!field->tutorialTimer)
        field->tutorialTimer.reset(new ISpyTutorialTimer);
    return field->tutorialTimer.get();
}
} // namespace

void Outlet::OnItemFoundTimers(bool helper4Disabled)
{
    ISpyTutorialTimer* timer = SceneTimer();
    if (!timer)
        return;
    // The timer and its trigger are handled separately, each only while its own done flag is
    // unset, so a finished one is not touched again. A disabled helper 4 also keeps the trigger
    // from being reset.
    if (!timer->done)
        timer->Reset(true);
    if (!timer->trigger.done && !helper4Disabled)
        timer->trigger.Reset(false);
}

void Outlet::ResetTutorialTimerDone()
{
    if (ISpyTutorialTimer* timer = SceneTimer())
        timer->Reset(true);
}

void Outlet::ResetTutorialTrigger()
{
    // The hint button was used: the hint about it is no longer needed.
    if (ISpyTutorialTimer* timer = SceneTimer())
        timer->trigger.Reset(true);
}

void Outlet::UpdateTutorialTimer(float dt)
{
    if (ISpyTutorialTimer* timer = SceneTimer())
        timer->Update(dt);
}

void SetOutlet(Outlet* outlet)
{
    current = outlet;
}

Outlet& Out()
{
    // Resolved on each call, so a change of outlet takes effect with the next message, sound or
    // text.
    return current ? *current : defaultOutlet;
}

void SendToScreen(const Message& message)
{
    Out().SendToScreen(message);
}

void Sample(const std::string& name)
{
    Out().PlaySample(name);
}

std::string TextOr(const std::string& id, const std::string& fallback)
{
    std::string text;
    // The fallback is used only when the id is not found; a text that is found but empty is
    // returned empty.
    return Out().FindText(id, text) ? text : fallback;
}

EffectBase* StartEffect(EffectHolder& holder, const std::string& name, const FPoint& point)
{
    EffectBase* effect = holder.AddEffect(name);
    // The point is set before Reset so that the effect starts there.
    MoveEffect(effect, point);
    effect->Reset();
    return effect;
}

void MoveEffect(EffectBase* effect, const FPoint& point)
{
    // Only particle effects can be moved; another kind keeps its place, and null is ignored by the
    // cast.
    if (ParticleEffect* particles = dynamic_cast<ParticleEffect*>(effect))
        particles->SetPosition(point);
}

bool IsHelperDisabled(int id)
{
    GameInfo* info = GameInfo::Current();
    // Without a game no helper counts as disabled.
    return info && info->IsISpyHelperDisabled(id);
}

void SetHelperDisabled(int id, bool disabled)
{
    if (GameInfo* info = GameInfo::Current())
        info->SetISpyHelperDisabled(id, disabled);
}

int LocalInt(const std::string& name, int fallback)
{
    GameInfo* info = GameInfo::Current();
    return info ? info->getLocalInt(name, fallback) : fallback;
}

bool LocalBool(const std::string& name, bool fallback)
{
    GameInfo* info = GameInfo::Current();
    return info ? info->getLocalBool(name, fallback) : fallback;
}

void IncreaseStat(const std::string& name, int delta)
{
    if (GameInfo* info = GameInfo::Current())
        info->IncreaseStat(name, delta);
}

int GetStat(const std::string& name)
{
    GameInfo* info = GameInfo::Current();
    return info ? info->GetStat(name) : 0;
}

int AddAchievementProgress(int id, int delta)
{
    Achievement* achievement = FindAchievement(id);
    return achievement ? achievement->AddProgress(delta) : 0;
}

int AchievementStageTarget(int id)
{
    Achievement* achievement = FindAchievement(id);
    // A missing achievement gives -1 here but 0 in AchievementProgress, so the two defaults never
    // compare equal and cannot look like a target just reached.
    return achievement ? achievement->GetStageTarget() : -1;
}

int AchievementProgress(int id)
{
    Achievement* achievement = FindAchievement(id);
    return achievement ? achievement->GetProgress() : 0;
}

void AppendAchievementLine(int absoluteLevel, const std::string& text)
{
    GameInfo* info = GameInfo::Current();
    if (!info || !info->IsStatisticsEnabled())
        return;
    LevelStat& stat = PlayerStatistics::Global().GetLevelStat(absoluteLevel);
    // The text is joined to the stored value as it is, without a separator, so the caller has to
    // include one if lines are to stay apart.
    stat.SetValue("Achievements", stat.GetValue("Achievements") + text);
}

float R()
{
    // The cast comes before the division, as whole-number division would cut the fraction off.
    // 16384 gives 0.5, and 32767 stays just below 1.
    return static_cast<float>(Platform::Random()) / 32768.0f;
}
} // namespace ISpyPlay
