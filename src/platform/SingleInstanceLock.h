#pragma once

#include <string>

namespace Platform
{
// An flock()ed lock file that marks a running instance: "<name>.lock" in $XDG_RUNTIME_DIR, or in
// the fallback folder when that is not set. The lock ends with the process, so a crash never
// leaves a stale guard.
class SingleInstanceLock
{
  public:
    SingleInstanceLock(const std::string& name, const std::string& fallbackFolder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Another process holds the lock.
    bool IsHeldElsewhere() const { return _isHeldElsewhere; }
    const std::string& GetPath() const { return _path; }
    // Why the lock file could not be opened; empty when it could.
    const std::string& GetError() const { return _error; }

  private:
    int _fd = -1;
    bool _isHeldElsewhere = false;
    std::string _path;
    std::string _error;
};
} // namespace Platform
