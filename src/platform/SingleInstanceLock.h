#pragma once

#include <string>

namespace Platform
{
// An flock()ed guard that marks a running instance. The lock ends with the process, so a crash
// never leaves a stale guard. Main thread.
class SingleInstanceLock
{
  public:
    // "<name>.lock" in $XDG_RUNTIME_DIR, or in the fallback folder when that is not set.
    SingleInstanceLock(const std::string& name, const std::string& fallbackFolder);
    // The folder itself: every spelling of it (a trailing slash, "//", a symlink) reaches the
    // same inode, so two runs on one folder always meet. The folder must exist.
    explicit SingleInstanceLock(const std::string& folder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Another process holds the lock.
    bool IsHeldElsewhere() const { return _isHeldElsewhere; }
    const std::string& GetPath() const { return _path; }
    // Why the lock could not be taken; empty when it could.
    const std::string& GetError() const { return _error; }

  private:
    void Take(int openFlags);

    int _fd = -1;
    bool _isHeldElsewhere = false;
    std::string _path;
    std::string _error;
};
} // namespace Platform
