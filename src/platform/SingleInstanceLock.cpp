#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Platform
{
namespace
{
// The descriptor of the held lock, for the fork handler; -1 when none.
int g_heldFd = -1;

// A child made by fork() without exec (SDL's X11 message box runs in one) shares the lock's open
// file: while it lives the lock stays taken, even after this process was killed. The child drops
// its copy of the descriptor and dies with its parent, so a kill while a box is open frees the
// folder for the next start. Only async-signal-safe calls here.
void ReleaseInForkedChild()
{
    if (g_heldFd >= 0)
    {
        ::close(g_heldFd);
        g_heldFd = -1;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
    {
        // The parent died between the fork and the prctl.
        ::_exit(0);
    }
}

void InstallForkHandler()
{
    static const bool installed = ::pthread_atfork(nullptr, nullptr, ReleaseInForkedChild) == 0;
    (void)installed;
}
} // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& name, const std::string& fallbackFolder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime == '/' ? std::string(runtime) : fallbackFolder;
    if (!folder.empty() && folder.back() != '/')
    {
        folder += '/';
    }
    _path = folder + name + ".lock";
    Take(O_RDWR | O_CREAT);
}

SingleInstanceLock::SingleInstanceLock(const std::string& folder) : _path(folder)
{
    Take(O_RDONLY | O_DIRECTORY);
}

void SingleInstanceLock::Take(int openFlags)
{
    _fd = ::open(_path.c_str(), openFlags | O_CLOEXEC, 0600);
    if (_fd < 0)
    {
        _error = _path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EWOULDBLOCK)
        {
            _isHeldElsewhere = true;
        }
        else
        {
            _error = _path + ": " + std::strerror(errno);
        }
        ::close(_fd);
        _fd = -1;
        return;
    }
    InstallForkHandler();
    g_heldFd = _fd;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (_fd >= 0)
    {
        if (g_heldFd == _fd)
        {
            g_heldFd = -1;
        }
        // A lock file stays: removing it would let a third process lock a fresh file while a
        // second one still waits on the old one.
        ::close(_fd);
    }
}
} // namespace Platform
