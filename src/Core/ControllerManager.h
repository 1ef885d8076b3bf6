#pragma once

#include "Core/IController.h"

#include <list>
#include <memory>

namespace Core
{
// Owns the per-frame controllers and updates them in the order they were added. New controllers
// wait in a pending list until the main loop flushes it. Main thread only; no lock.
class ControllerManager
{
  public:
    ControllerManager();
    ~ControllerManager();
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // Takes ownership; the controller waits in the pending list. Null is ignored.
    void addController(IController* controller);
    // Every pending controller gets Update(0) once (its start state before it is drawn), then
    // the pending list moves to the end of the controllers, order kept.
    void ApplyPending();
    void Update(float dt);

    // Set by addController, cleared by ApplyPending; the main loop flushes only when set.
    bool IsDirty() const { return _isDirty; }
    size_t GetControllerCount() const { return _controllers.size(); }
    size_t GetPendingCount() const { return _pending.size(); }

  private:
    typedef std::list<std::unique_ptr<IController>> ControllerList;

    void DeleteFinished();

    ControllerList _controllers;
    ControllerList _pending;
    bool _isDirty = false;
    bool _isUpdating = false;
};

// The global manager ("kernel" in scripts).
ControllerManager& GetControllerManager();
} // namespace Core
