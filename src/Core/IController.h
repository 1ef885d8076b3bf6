#pragma once

#include <string>

// A per-frame controller (fade, cross-fade, timed block, effect observer, scrolling text). Owned
// and updated by Core::ControllerManager on the main thread until IsFinished() returns true.
class IController
{
  public:
    IController() : name("noname") {}
    explicit IController(const std::string& controllerName) : name(controllerName) {}
    virtual ~IController() = default;
    IController(const IController&) = delete;
    IController& operator=(const IController&) = delete;

    virtual void Update(float dt) = 0;
    virtual bool IsFinished() = 0;

    std::string name;
    // Set by the manager once IsFinished() returned true; the controller is deleted in that
    // update.
    bool finished = false;
    // While set the manager skips Update (IsFinished is still asked).
    bool paused = false;
};
