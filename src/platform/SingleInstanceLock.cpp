#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform
{
SingleInstanceLock::SingleInstanceLock(const std::string& name, const std::string& fallbackFolder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime == '/' ? std::string(runtime) : fallbackFolder;
    if (!folder.empty() && folder.back() != '/')
    {
        folder += '/';
    }
    _path = folder + name + ".lock";
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (_fd >= 0)
    {
        // The file stays: removing it would let a third process lock a fresh file while a
        // second one still waits on the old one.
        ::close(_fd);
    }
}
} // namespace Platform
