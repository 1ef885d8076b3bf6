/*
 * Runs controllers from addition to deletion. A new one waits in the pending list, gets its
 * zero-time update in ApplyPending and then joins the list that Update walks. Update only marks
 * finished controllers; DeleteFinished frees them before and after the walk, so the loop never
 * loses the node it stands on.
 */
#include "Core/ControllerManager.h"

#include "Core/Log.h"

namespace Core
{
ControllerManager::ControllerManager() = default;
ControllerManager::~ControllerManager() = default;

void ControllerManager::addController(IController* controller)
{
    if (!controller)
    {
        return;
    }
    _pending.emplace_back(controller);
    _isDirty = true;
}

void ControllerManager::ApplyPending()
{
    _isDirty = false;
    // Taken out first: a controller that adds another from its first update leaves that one
    // pending (and the manager dirty) for the next flush.
    ControllerList flushed;
    flushed.swap(_pending);
    for (const auto& controller : flushed)
    {
        controller->Update(0.0f);
    }
    // Splicing moves the list nodes, so the controllers themselves stay where they are.
    _controllers.splice(_controllers.end(), flushed);
}

void ControllerManager::DeleteFinished()
{
    _controllers.remove_if([](const std::unique_ptr<IController>& controller) { return controller->finished; });
}

void ControllerManager::Update(float dt)
{
    // A nested pass would delete list nodes under the outer loop.
    if (_isUpdating)
    {
        WriteError("ControllerManager::Update called from inside a controller update; ignored");
        return;
    }
    // Resets the flag on leaving Update, even by an exception.
    struct UpdatingScope
    {
        explicit UpdatingScope(bool& flag) : _flag(flag) { _flag = true; }
        ~UpdatingScope() { _flag = false; }
        bool& _flag;
    } scope(_isUpdating);

    // Drops controllers flagged since the last pass, so they get no further update.
    DeleteFinished();
    for (const auto& controller : _controllers)
    {
        if (controller->IsFinished())
        {
            controller->finished = true;
        }
        else
        {
            if (!controller->paused)
            {
                controller->Update(dt);
            }
            // Clears a flag raised during this controller's own update; IsFinished decides on the
            // next pass.
            controller->finished = false;
        }
    }
    DeleteFinished();
}

ControllerManager& GetControllerManager()
{
    static ControllerManager manager;
    return manager;
}
} // namespace Core
