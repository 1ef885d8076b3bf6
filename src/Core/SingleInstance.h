#pragma once

#include <memory>
#include <string>

namespace Platform
{
class SingleInstanceLock;
}

// Keeps a second copy of the program from running: a lock file named after the guard, held for
// the life of this object. One global object built before the entry point; main thread.
class SingleInstance
{
  public:
    // The lock file lives in $XDG_RUNTIME_DIR, else in fallbackFolder (the user's data folder
    // when empty).
    SingleInstance(const std::string& mutexName, const std::string& windowClass, const std::string& windowTitle,
                   const std::string& fallbackFolder = std::string());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when this is the only instance. Otherwise logs that another one runs and returns
    // true; the entry point then ends with exit code 0.
    bool ActivateExisting();
    bool IsAlreadyRunning() const { return _isAlreadyRunning; }
    void SetWindowTitle(const std::string& title) { _windowTitle = title; }

  private:
    std::unique_ptr<Platform::SingleInstanceLock> _lock;
    std::string _mutexName;
    std::string _windowClass;
    std::string _windowTitle;
    bool _isAlreadyRunning = false;
};

// The guard's name and the main window's class.
extern const char* const SINGLE_INSTANCE_MUTEX_NAME;
extern const char* const MAIN_WINDOW_CLASS;
