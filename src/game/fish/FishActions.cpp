// The fish's action queue and behaviours.
#include "Core/Message.h"
#include "game/data/GameInfo.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/fish/FishScriptCalls.h"
#include "game/fish/GregariousGroup.h"
#include "game/fish/Velocity.h"
#include "game/tank/BeautyMover.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

namespace
{
// The three INTERNAL names mark actions run in C++: BeginAction compares the init name with them
// and never passes them to the scripts, so they must not clash with a Lua function's name.
const char* const INTERNAL_APPEARANCE = "INTERNAL_ACTION_APPEARANCE";
const char* const INTERNAL_FEEDING = "INTERNAL_ACTION_FEEDING";
const char* const INTERNAL_GREGARIOUS = "INTERNAL_ACTION_GREGARIOUS_SWIMMING";
const char* const GREGARIOUS_BEHAVIOUR = "BEHAVIOUR_IDLE_GREGARIOUS_SWIMMING";
const char* const DURATION = "FINISH_CONDITION_DURATION";
} // namespace

// FinishAction asks this so that an internal action never has its finish function called.
bool Fish::IsInternal(const std::string& init) const
{
    return init == INTERNAL_APPEARANCE || init == INTERNAL_FEEDING || init == INTERNAL_GREGARIOUS;
}

// An empty queue gives an empty string, so callers need no check of their own.
std::string Fish::GetCurrentActionInitFunctionName() const
{
    return _actions.empty() ? std::string() : _actions.front().initFunction;
}

void Fish::AddActionToQueue(const std::string& init, const std::string& finish, const std::string& condition,
                            float duration, const std::string& custom)
{
    // Copied because the member is reset by the call below, which takes its variables by
    // reference.
    const VariableSet variables = _nextActionVariables;
    AddActionToQueueWithVar(init, finish, condition, duration, custom, variables);
}

// The action joins the back of the queue and begins at once only if it is alone there; otherwise
// it waits until CheckFinishCondition has finished those before it.
void Fish::AddActionToQueueWithVar(const std::string& init, const std::string& finish, const std::string& condition,
                                   float duration, const std::string& custom, const VariableSet& variables)
{
    PublishToScripts();
    FishAction action;
    action.initFunction = init;
    action.finishFunction = finish;
    action.finishCondition = condition;
    action.customFunction = custom;
    // A duration that is not a number would never be reached; it ends the action at its first check.
    action.duration = std::isfinite(duration) ? duration : 0.0f;
    action.variables = variables;
    _actions.push_back(action);
    // Reset before the action begins, so that actions queued by its init script do not inherit
    // these variables.
    _nextActionVariables.reset();
    // The action is already in the queue here, so whatever its init script adds finds a size above
    // 1 and only waits.
    if (_actions.size() == 1)
        BeginAction();
}

// Finishes the front action, with its hook, and begins the new one in its place; the actions
// waiting behind stay. On an empty queue FinishAction only logs, and the new action still begins.
void Fish::ReplaceFirstActionOfQueue(const std::string& init, const std::string& finish, const std::string& condition,
                                     float duration, const std::string& custom)
{
    PublishToScripts();
    FinishAction();
    FishAction action;
    action.initFunction = init;
    action.finishFunction = finish;
    action.finishCondition = condition;
    action.customFunction = custom;
    action.duration = std::isfinite(duration) ? duration : 0.0f;
    action.variables = _nextActionVariables;
    _actions.push_front(action);
    _nextActionVariables.reset();
    BeginAction();
}

// Starts the front action without removing it. It stays at the front while it runs, and
// FinishAction takes it off.
void Fish::BeginAction()
{
    PublishToScripts();
    if (_actions.empty())
    {
        GameInfo::LogAssertion(false, "BeginAction called while actions queue is empty.", ".\\src\\Fish", 1067);
        return;
    }
    // Zeroed before the init call; CheckFinishCondition may then overwrite it with time left over
    // from the previous action.
    _actionTime = 0.0f;
    // The action is copied: the script it calls may change the queue.
    const FishAction action = _actions.front();
    if (action.initFunction == INTERNAL_APPEARANCE)
    {
        BeginAppearance();
    }
    else if (action.initFunction == INTERNAL_FEEDING)
    {
        BeginFeeding();
    }
    else if (action.initFunction == INTERNAL_GREGARIOUS)
    {
        if (action.variables.findName("speedGregariousSwimming") && _school)
            _school->SetSwimSpeed(this, action.variables.getFloat("speedGregariousSwimming"));
    }
    else
    {
        FishScript::CallWithVariables(action.initFunction, action.variables);
    }
}

// Runs the finish step of the front action and removes it. It neither begins the next action nor
// picks a behaviour: that is left to the caller.
void Fish::FinishAction()
{
    PublishToScripts();
    if (_actions.empty())
    {
        GameInfo::LogAssertion(false, "FinishAction called while actions queue is empty.", ".\\src\\Fish", 1037);
        return;
    }
    // A copy, as the finish script may change the queue while its name and variables are still
    // needed below.
    const FishAction action = _actions.front();
    if (!IsInternal(action.initFunction) && !action.finishFunction.empty())
        FishScript::CallWithVariables(action.finishFunction, action.variables);
    else if (action.initFunction == INTERNAL_FEEDING)
        EndFeeding();
    // Sent while the action is still at the front of the queue, unless its finish hook has changed
    // that.
    PartsPanelsMessage(Message("ActionFinished"));
    // The finish hook may have emptied or refilled the queue; only the finished action goes.
    if (!_actions.empty() && _actions.front().initFunction == action.initFunction)
        _actions.pop_front();
    _actionTime = 0.0f;
}

// Ends the front action once its condition holds, then begins the next one or, with nothing left,
// picks a new behaviour. A condition that matches no name below never holds, so such an action
// stays until something else clears or replaces it.
void Fish::CheckFinishCondition(float /*dt*/)
{
    // Bounded: every round finishes one action, and a behaviour change empties the queue.
    for (int round = 0; round < 1000 && !_actions.empty(); ++round)
    {
        const FishAction& action = _actions.front();
        const std::string& condition = action.finishCondition;
        // Stays negative for every condition but the duration, so only timed actions hand time on
        // to the next one.
        float surplus = -1.0f;
        bool done = false;
        if (condition == DURATION)
        {
            // With a duration of 2.0 and a time of 2.5 the surplus is 0.5. A duration of 0 is
            // reached at the first check, even at time 0.
            surplus = _actionTime - action.duration;
            done = surplus >= 0.0f;
        }
        else if (condition == "FINISH_CONDITION_EMPTY_PATH")
            done = _path->Empty();
        else if (condition == "FINISH_CONDITION_STOPPING")
            done = _path->Empty() || _velocity->Empty();
        else if (condition == "FINISH_CONDITION_TURNING")
            done = _path->GetTurnProgress() >= 1.0f;
        else if (condition == "FINISH_CONDITION_CUSTOM")
            done = FishScript::Ask(action.customFunction);
        else if (condition == "FINISH_CONDITION_FEEDING_ENDED")
            done = _feedingPhase == 2;
        else if (condition == "FINISH_CONDITION_EMPTY_BALLOON_QUEUE" || condition == "FINISH_CONDITION_MIMIC_END" ||
                 condition == "FINISH_CONDITION_EYES_OPEND" ||
                 condition == "FINISH_CONDITION_GLOBAL_ANIMATION_FINISHED")
            done = PartsCondition(condition);
        if (!done)
            return;
        FinishAction();
        if (_actions.empty())
        {
            SetNewBehaviour();
            return;
        }
        BeginAction();
        // With no time left over the next action waits for the next call. A script begun above may
        // also have emptied the queue.
        if (!(surplus > 0.0f) || _actions.empty())
            return;
        // The next action starts with the leftover time already spent. After a surplus of 0.5, a
        // following action of duration 0 ends in the next round and passes the same 0.5 on, so a
        // row of instant actions can run in one call.
        _actionTime = surplus;
    }
}

// Only the front action has begun, so only it gets its finish step; the waiting ones are dropped
// without any call.
void Fish::ClearActionsQueue()
{
    if (_actions.empty())
        return;
    // This action is left running and unfinished, so the queue can still hold one entry after a
    // clear, and actions added next wait behind it.
    if (_actions.front().initFunction == "Init_ACTION_SETTING_GLOBAL_ANIMATION")
    {
        _actions.erase(std::next(_actions.begin()), _actions.end());
        return;
    }
    FinishAction();
    // Also drops whatever the finish hook has just queued.
    _actions.clear();
}

// Must run before ClearActionsQueue, as ClearAllActions and SetPosition do: the decoration's
// finish script takes its variables from the front action, which the clear may remove.
void Fish::ClearMovement()
{
    _velocity->Clear();
    _velocity->Set(0.0f);
    PartsStop();
    _path->Clear();
    PublishToScripts();
    if (IsLookAtDecoration() && !_actions.empty())
        FishScript::CallWithVariables("Finish_BEHAVIOUR_LOOKING_AT_DECORATION", _actions.front().variables);
}

// Leaves the fish without choosing its next behaviour; CheckFinishCondition does nothing on an
// empty queue, so the caller has to supply new actions.
void Fish::ClearAllActions()
{
    ClearMovement();
    ClearActionsQueue();
    PartsClearMouthQueue(false);
    FinishDialog();
}

void Fish::SetPosition(const math::Vector3& position, const math::Vector3& direction)
{
    ClearMovement();
    ClearActionsQueue();
    PartsClearMouthQueue(true);
    FinishDialog();
    // Placed after ClearMovement, which clears the path, so that the clear cannot follow the new
    // position and direction.
    _path->SetPosition(position);
    _path->ForceDirection(direction);
}

// An index of 0 or less means no dialog. As the index is zeroed after the message, a repeated call
// sends nothing, which lets several clearing methods call this freely.
void Fish::FinishDialog()
{
    if (_dialogIndex <= 0)
    {
        _dialogIndex = 0;
        return;
    }
    SendToTankWidget(Message("FinishFishDialog"));
    _dialogIndex = 0;
}

bool Fish::IsLookAtDecoration() const
{
    const std::string& n = _behaviour.name;
    return n == "BEHAVIOUR_LOOKING_AT_DECORATION" || n == "BEHAVIOUR_LOOKING_AT_DECORATION_TEXT" ||
           n == "BEHAVIOUR_NEW_DECORATION_SALUTATION" || n == "BEHAVIOUR_NEW_DECORATION_SALUTATION_WITH_TEXT";
}

bool Fish::IsLookAtDecorationId(int id) const
{
    // The tests go from name to presence to kind, so the id is read only when it exists as an
    // integer; otherwise the answer is false.
    return IsLookAtDecoration() && _behaviour.variables.findName("lookingAtDecorationUniqueId") &&
           _behaviour.variables.getKind("lookingAtDecorationUniqueId") == VariableSet::KIND_INT &&
           _behaviour.variables.getInt("lookingAtDecorationUniqueId") == id;
}

// Picks what the fish does next, and only when its queue is empty. The script is expected to queue
// actions or set a behaviour itself; its result is judged by whether the queue has filled.
void Fish::SetNewBehaviour()
{
    if (!_actions.empty())
        return;
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    const std::string state = player ? player->getString("CurTankState", "normal") : std::string("normal");
    PublishToScripts();
    if (_displayOnly)
    {
        // A display-only fish bypasses the script choice and gets a single swimming action, with
        // no behaviour set.
        AddActionToQueue("Action_1_BEHAVIOUR_IDLE_SWIMMING", "", "FINISH_CONDITION_EMPTY_PATH", 0.0f, "");
    }
    else if (_tutorialFish)
    {
        FishScript::Call("TutorialFishSetNewBehaviour");
    }
    else
    {
        VariableSet variables;
        variables.setString("state", state);
        variables.setBool("fish_for_sell", fishForSell == this);
        FishScript::CallWithVariables("SetNewBehaviour", variables);
    }
    // Idle swimming is the fallback when nothing was queued. A tutorial fish is left out, so its
    // queue may stay empty after its own script.
    if (_actions.empty() && !_tutorialFish)
        SetBehaviour("BEHAVIOUR_IDLE_SWIMMING", VariableSet());
}

// Returns false when the script's test or the click limit refuses the change. The old behaviour
// and queue are then kept, but the dialog has already been ended.
bool Fish::SetBehaviour(const std::string& name, const VariableSet& variables)
{
    FinishDialog();
    PublishToScripts();
    if (!FishScript::AskWithString("SetBehaviourTest", name))
        return false;
    if (name == "BEHAVIOUR_GLASS_CLICK")
    {
        // The first click passes; later ones need more than 0.5 on the timer. At 0.3 a click is
        // refused and the timer is not restarted; at 0.6 it is taken, the timer returns to 0 and
        // the count rises.
        if (_clickCount != 0 && _clickTimer <= 0.5f)
            return false;
        _clickTimer = 0.0f;
        _clickCount += 1;
    }
    // Leaving gregarious swimming calls no finish script but turns on _blinking, which
    // StartGregariousAction turns off again.
    if (_behaviour.name == GREGARIOUS_BEHAVIOUR && _gregarious)
        _blinking = true;
    else
        _behaviour.CallFinish();
    // Changed only after CallFinish, which has to run on the old behaviour.
    _behaviour.name = name;
    _behaviour.variables = variables;
    _path->Clear();
    // Cleared before the new behaviour starts, or the clear would remove the actions its init has
    // just queued.
    ClearActionsQueue();
    PartsClearMouthQueue(false);
    if (name == GREGARIOUS_BEHAVIOUR && _gregarious)
        StartGregariousAction(60.0f);
    else
        _behaviour.CallInit();
    return true;
}

void Fish::StartGregariousAction(float duration)
{
    _blinking = false;
    ClearActionsQueue();
    AddActionToQueue(INTERNAL_GREGARIOUS, "", DURATION, duration, "");
}

void Fish::SetGregariousSwimming(float speed, float duration)
{
    if (!_gregarious)
        return;
    VariableSet variables;
    variables.setFloat("speedGregariousSwimming", speed);
    // If accepted, this already starts a run of 60; the call below replaces it with one of the
    // requested duration.
    SetBehaviour(GREGARIOUS_BEHAVIOUR, variables);
    StartGregariousAction(duration);
}

// Queueing operations.

void Fish::QueueWithNextVariables(const std::string& init, const std::string& finish, const std::string& condition,
                                  float duration)
{
    AddActionToQueue(init, finish, condition, duration, "");
}

void Fish::AddActionToQueue_WaitOtherPerson()
{
    // Unlike the zero-duration actions below, this one holds up the queue until 200 has passed or
    // it is cleared.
    QueueWithNextVariables("Action_NONE", "", DURATION, 200.0f);
}

void Fish::AddActionToQueue_WaitDialog(const std::string& idScene, int fishNumber)
{
    _nextActionVariables.setString("idScene", idScene);
    _nextActionVariables.setInt("fishNumber", fishNumber);
    // With a duration of 0 the init function does the work when the action reaches the front, and
    // the action ends at its first check.
    QueueWithNextVariables("Action_WaitDialog", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_GoToNextDialogScene(const std::string& idScene)
{
    _nextActionVariables.setString("idScene", idScene);
    QueueWithNextVariables("DialogLogic", "", DURATION, 0.0f);
}

void Fish::AddEndMessageToLastAction(const std::string& message)
{
    _nextActionVariables.setString("message", message);
    QueueWithNextVariables("Action_AcceptMessage", "", DURATION, 0.0f);
}

// Estimates a talk time from the summed sizes of the words. At a text speed of 1, a count of 10
// gives 2, 40 gives 4 and 100 gives 9. An unknown text gives 0.
float Fish::ComputeTalkTime(const std::string& textId)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (!registry.IsTextExists(textId))
        return 0.0f;
    const TText& text = registry.GetText(textId);
    int n = 0;
    for (const auto& line : text.GetLines())
        for (const auto& word : line.GetWords())
            n += static_cast<int>(word.GetText().size());
    GameInfo* game = GameInfo::Current();
    // The text speed multiplies the time, so a larger value makes it longer; the band below is
    // still chosen by the unscaled count.
    const float t = static_cast<float>(n) * (game ? game->GetTextSpeed() : 1.0f);
    if (n < 20)
        return t / 5.0f;
    if (n < 50)
        return t / 10.0f;
    return t * 0.09f;
}

void Fish::AddActionToQueue_AddTalkTimeText(const std::string& textId, float time)
{
    std::string id = textId;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (!registry.IsTextExists(id))
    {
        // The missing id is kept in a variable before the replacement text takes its place, so it
        // is not lost.
        if (GameInfo* game = GameInfo::Current())
            game->SetVariable("local:NoSuchText", id);
        id = "NoSuchText";
    }
    _nextActionVariables.setString("textId", id);
    _nextActionVariables.setFloat("time", time);
    _nextActionVariables.setFloat("shift", _animationId == "turtle" ? 2.5f : 1.0f);
    QueueWithNextVariables("Init_ACTION_SPEAKING", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_AddTalkText(const std::string& textId)
{
    const bool exists = Core::ResourceRegistry::Instance().IsTextExists(textId);
    // ComputeTalkTime would give 0 for a missing text, so the replacement text gets a fixed 4.
    AddActionToQueue_AddTalkTimeText(textId, exists ? ComputeTalkTime(textId) : 4.0f);
}

void Fish::AddActionToQueue_AddMovePoint(const math::Vector3& screenPoint, const math::Vector3& dir, float speed)
{
    _nextActionVariables.setVector3("screenPoint", screenPoint);
    _nextActionVariables.setVector3("dir", dir);
    _nextActionVariables.setFloat("speed", speed);
    QueueWithNextVariables("Init_ACTION_MOVE", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_ShowGlobalAnim(const std::string& anim)
{
    _nextActionVariables.setString("anim", anim);
    // Ended by the parts, through PartsCondition, and not by time: the duration of 0 is not looked
    // at.
    QueueWithNextVariables("Init_ACTION_GLOBAL_ANIM", "Finish_ACTION_GLOBAL_ANIM",
                           "FINISH_CONDITION_GLOBAL_ANIMATION_FINISHED", 0.0f);
}

void Fish::AddActionToQueue_GlobalAnimation(const std::string& anim, float appearance, float disappearance)
{
    _nextActionVariables.setString("anim", anim);
    _nextActionVariables.setFloat("appearance", appearance);
    _nextActionVariables.setFloat("disappearance", disappearance);
    // This init name differs from the one ClearActionsQueue spares, so a clear finishes and
    // removes this action like any other.
    QueueWithNextVariables("Init_ACTION_SETTING_MY_GLOBAL_ANIMATION", "Finish_ACTION_SETTING_GLOBAL_ANIMATION",
                           "FINISH_CONDITION_GLOBAL_ANIMATION_FINISHED", 0.0f);
}

namespace
{
// Fills the variables shared by all four turns, which use one init function; "type" is what tells
// them apart.
void WriteTurn(VariableSet& v, const math::Vector3& dir, float speed, const char* type)
{
    v.setVector3("dir", dir);
    v.setFloat("speed", speed);
    v.setString("type", type);
}
} // namespace

void Fish::AddActionToQueue_TurningToVector(const math::Vector3& dir, float speed)
{
    WriteTurn(_nextActionVariables, dir, speed, "vector");
    QueueWithNextVariables("Init_ACTION_TURNING", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_TurningOnVector(const math::Vector3& dir, float speed)
{
    WriteTurn(_nextActionVariables, dir, speed, "onVector");
    QueueWithNextVariables("Init_ACTION_TURNING", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_TurningToPlayer(float speed)
{
    // No direction is asked of the caller, so a fixed one is written to keep the same set of
    // variables as in the other turns.
    WriteTurn(_nextActionVariables, math::Vector3(0.0f, 0.0f, 1.0f), speed, "player");
    QueueWithNextVariables("Init_ACTION_TURNING", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_TurningToHorizontal(float speed)
{
    WriteTurn(_nextActionVariables, math::Vector3(0.0f, 0.0f, 1.0f), speed, "horizontal");
    QueueWithNextVariables("Init_ACTION_TURNING", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_EyesTurning(const math::Vector3& dir, float speed, float pause)
{
    _nextActionVariables.setVector3("dir", dir);
    _nextActionVariables.setFloat("speed", speed);
    _nextActionVariables.setFloat("pause", pause);
    QueueWithNextVariables("Init_ACTION_EYES_TURNING", "", DURATION, 0.0f);
}

namespace
{
// Adding and setting a mimic take the same variables and differ only in their init function, so a
// new variable belongs here.
void WriteMimic(VariableSet& v, const std::string& mimic, float speed, float pauseDuration, float delay,
                float disappearanceDuration)
{
    v.setString("mimic", mimic);
    v.setFloat("speed", speed);
    v.setFloat("pauseDuration", pauseDuration);
    v.setFloat("delay", delay);
    v.setFloat("disappearanceDuration", disappearanceDuration);
}
} // namespace

void Fish::AddActionToQueue_AddMimic(const std::string& mimic, float speed, float pauseDuration, float delay,
                                     float disappearanceDuration)
{
    WriteMimic(_nextActionVariables, mimic, speed, pauseDuration, delay, disappearanceDuration);
    QueueWithNextVariables("Init_ACTION_ADDING_MIMIC", "", DURATION, 0.0f);
}

void Fish::AddActionToQueue_SetMimic(const std::string& mimic, float speed, float pauseDuration, float delay,
                                     float disappearanceDuration)
{
    WriteMimic(_nextActionVariables, mimic, speed, pauseDuration, delay, disappearanceDuration);
    QueueWithNextVariables("Init_ACTION_SETTING_MIMIC", "", DURATION, 0.0f);
}
