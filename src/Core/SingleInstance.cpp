#include "Core/SingleInstance.h"

#include "Core/Log.h"
#include "platform/SingleInstanceLock.h"
#include "platform/UserFolders.h"

const char* const SINGLE_INSTANCE_MUTEX_NAME = "Pelagor3-3ED026B7-84BC-4799-97D1-B50FA53F8393";
const char* const MAIN_WINDOW_CLASS = "Pelagor3WindowClass";

SingleInstance::SingleInstance(const std::string& mutexName, const std::string& windowClass,
                               const std::string& windowTitle, const std::string& fallbackFolder)
    : _mutexName(mutexName), _windowClass(windowClass), _windowTitle(windowTitle)
{
    _lock = std::make_unique<Platform::SingleInstanceLock>(mutexName, fallbackFolder.empty() ? Platform::GetDataHome()
                                                                                             : fallbackFolder);
    _isAlreadyRunning = _lock->IsHeldElsewhere();
    if (!_lock->GetError().empty())
    {
        // Without a lock file the guard cannot tell; starting is the lesser harm.
        LogWarning("Single instance guard unavailable: " + _lock->GetError());
    }
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::ActivateExisting()
{
    if (!_isAlreadyRunning)
    {
        return false;
    }
    // The other instance's window cannot be raised from here; it keeps running as it is.
    WriteMessage("Another instance of \"" + _windowTitle + "\" is already running (" + _lock->GetPath() +
                 "); this one ends");
    return true;
}
