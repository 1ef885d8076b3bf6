/*
 * Reads the /proc/self/exe link; readlink writes no terminator, so the returned length sets the
 * string's end.
 */
#include "platform/ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace Platform
{
std::string GetProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
    {
        return std::string();
    }
    return std::string(path, static_cast<size_t>(length));
}
} // namespace Platform
