/*
 * Asks the hidden-object layer for tutorial steps by message and reads back from the tutorial
 * widget which step is on screen. The profile decides whether a step may still be shown. The idle
 * timer ties this together: its Update first runs Step, which may ask for hint 1 or 12, then
 * refreshes ISpyTutorialActive from the widget, and lets the trigger for step 4 count only while
 * no step is active.
 */
#include "ispy/ISpyTutorial.h"

#include "Core/Message.h"
#include "game/data/GameInfo.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "ispy/ISpyField.h"

bool ISpyTutorialActive = false;

namespace
{
void Deliver(Message message)
{
    message.setTargetLayer("ISpyLayer");
    Core::GetScreenImpl().ProcessMessage(message);
}

GUI::Widget* LayerWidget(const char* name)
{
    // Callers must handle null, which stands for a layer that is not loaded as well as for a
    // missing one.
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded("ISpyLayer"))
        return nullptr;
    Layer* layer = manager.getLayer("ISpyLayer");
    return layer ? layer->getWidget(name) : nullptr;
}
} // namespace

void ShowISpyTutorialStep(int id, const std::map<std::string, IPoint>& points, bool onlyIfEnabled)
{
    // With no current profile the step is shown, whereas IsTutorialHelperDisabled then answers
    // true and keeps the idle timers from starting.
    GameInfo* game = GameInfo::Current();
    if (onlyIfEnabled && game && game->IsISpyHelperDisabled(id))
        return;
    // The level editor is the designer's: the player's tutorial stays out of it.
    if (ISpyField* field = ISpyField::Current(); field && field->IsEditorMode())
        return;
    Message message("ISpyTutorial", std::string("Helper"), id);
    for (const auto& point : points)
        message.getVariables().setPoint(point.first, point.second);
    Deliver(message);
    // Sent only past the checks above: a step that is held back must not stop the level's time.
    Deliver(Message("PauseTimer"));
}

void HideISpyTutorial()
{
    Deliver(Message("ISpyTutorial", std::string("Hide")));
}

void HideISpyTutorialNow()
{
    Deliver(Message("ISpyTutorial", std::string("HideNow")));
}

bool IsISpyTutorialStep(int id)
{
    GUI::Widget* widget = LayerWidget("ISpyTutorialWidget");
    // Without the widget no step is ever on screen.
    if (!widget)
        return id == -1;
    const Message answer = widget->QueryState(Message("Id"));
    const int shown = answer.getVariables().findName("Id") ? answer.getVariables().getInt("Id") : -1;
    return shown == id;
}

bool IsTutorialHelperDisabled(int id)
{
    GameInfo* game = GameInfo::Current();
    return !game || game->IsISpyHelperDisabled(id);
}

void SetTutorialHelperDisabled(int id, bool disabled)
{
    GameInfo* game = GameInfo::Current();
    if (!game)
        return;
    // Both are the same idle hint with the arrow on one side or the other, so recording one alone
    // would let the hint return in its other form.
    if (id == 1 || id == 12)
    {
        game->SetISpyHelperDisabled(1, disabled);
        game->SetISpyHelperDisabled(12, disabled);
    }
    else
        game->SetISpyHelperDisabled(id, disabled);
}

// ---------------------------------------------------------------- idle timers

ISpyTutorialTimer::ISpyTutorialTrigger::ISpyTutorialTrigger() : done(IsTutorialHelperDisabled(4)) {}

void ISpyTutorialTimer::ISpyTutorialTrigger::Update(float dt)
{
    if (done)
        return;
    elapsed += dt;
    if (elapsed < limit)
        return;
    ShowISpyTutorialStep(4, {}, true);
    elapsed = 0.0f;
    // Set even when the step was held back, so this fires once until Reset or Restart arms it
    // again.
    done = true;
}

ISpyTutorialTimer::ISpyTutorialTimer() : done(IsTutorialHelperDisabled(1)) {}

void ISpyTutorialTimer::Restart(bool enabled)
{
    elapsed = 0.0f;
    // Arms the timer even if the player's profile has the hint disabled; ShowISpyTutorialStep
    // still holds it back then.
    done = !enabled;
    trigger.elapsed = 0.0f;
    trigger.done = !enabled;
}

void ISpyTutorialTimer::Step(float dt)
{
    if (done)
        return;
    elapsed += dt;
    if (elapsed < limit)
        return;
    // Must come before the points are read below. Without a field the points and variant of the
    // last time stay in use.
    if (GUI::Widget* screen = LayerWidget("ISpyWidget"))
        screen->AcceptMessage(Message("SetupTutItem"));
    // The scene has chosen the item the hint points at: its points and the arrow's side.
    if (ISpyField* field = ISpyField::Current())
    {
        points = field->tutorialPoints;
        variant = field->tutorialArrowRight ? 1 : 0;
    }
    GameInfo* game = GameInfo::Current();
    if (variant == 1)
    {
        ShowISpyTutorialStep(12, points, true);
        if (game)
            game->SetISpyHelperDisabled(1, true);
    }
    else
    {
        ShowISpyTutorialStep(1, points, true);
        if (game)
            game->SetISpyHelperDisabled(12, true);
    }
    elapsed = 0.0f;
    done = true;
}

void ISpyTutorialTimer::Update(float dt)
{
    Step(dt);
    GUI::Widget* widget = LayerWidget("ISpyTutorialWidget");
    const bool active = widget && widget->QueryState(Message("Active")).getData() == "true";
    ISpyTutorialActive = active;
    // While a step is active the count is held, not cleared: 15 s before a step and 5 s after it
    // make up the 20.
    if (!active)
        trigger.Update(dt);
}
