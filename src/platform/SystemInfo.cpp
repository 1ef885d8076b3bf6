#include "platform/SystemInfo.h"

#include "platform/FileSystemPosix.h"
#include "platform/gl/RasterThreads.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace
{
std::atomic<int>& FailedUrlOpens()
{
    static std::atomic<int> count{0};
    return count;
}

// Started detached: xdg-open may wait for the program it starts, and the game must not stand
// still meanwhile. A small thread of its own reaps it when it ends.
bool SpawnXdgOpen(const std::string& argument)
{
    const char* argv[] = {"xdg-open", argument.c_str(), nullptr};
    pid_t pid = 0;
    // The variables the program set for its own GL driver stay out of the programs the desktop starts.
    std::vector<char*> environment = Platform::EnvironmentForOtherPrograms();
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environment.data()) != 0)
    {
        return false;
    }
    std::thread([pid] {
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR)
        {
        }
        if (ended == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        {
            FailedUrlOpens().fetch_add(1);
        }
    }).detach();
    return true;
}

Platform::DesktopOpener& Opener()
{
    static Platform::DesktopOpener opener = SpawnXdgOpen;
    return opener;
}

bool HasControlCharacter(const std::string& text)
{
    for (char c : text)
    {
        if (static_cast<unsigned char>(c) < 0x20)
        {
            return true;
        }
    }
    return false;
}

// The real path, links resolved; empty when it does not exist.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}
} // namespace

namespace Platform
{
SystemInfo GetSystemInfo()
{
    SystemInfo info;
    utsname name{};
    if (uname(&name) == 0)
    {
        info.osName = name.sysname;
        std::sscanf(name.release, "%d.%d.%d", &info.major, &info.minor, &info.build);
    }
    struct sysinfo memory
    {
    };
    if (sysinfo(&memory) == 0)
    {
        info.totalMemoryKB = static_cast<uint64_t>(memory.totalram) * memory.mem_unit >> 10;
        info.freeMemoryKB = static_cast<uint64_t>(memory.freeram) * memory.mem_unit >> 10;
    }
    return info;
}

bool OpenUrl(const std::string& url)
{
    if (url.compare(0, 7, "http://") != 0 && url.compare(0, 8, "https://") != 0)
    {
        return false;
    }
    if (HasControlCharacter(url))
    {
        return false;
    }
    return Opener()(url);
}

PathOpen OpenPathInside(const std::string& folder, const std::string& path)
{
    if (path.empty() || HasControlCharacter(path) || HasControlCharacter(folder))
    {
        return PathOpen::Refused;
    }
    const std::string root = RealPath(folder.empty() ? std::string(".") : ResolvePath(folder));
    if (root.empty())
    {
        return PathOpen::Refused;
    }
    // A data name: "\" separates its parts and a part spelled in another case than on disk is
    // found as the game's own files are, before the links are resolved and the place is checked.
    const std::string name = ToForwardSlashes(path);
    const std::string target = RealPath(ResolvePath(name[0] == '/' ? name : root + "/" + name));
    // The folder itself is no file of the game's own to open, and a sibling whose name only
    // begins like the folder's is outside it.
    const std::string prefix = root == "/" ? root : root + "/";
    if (target.empty() || target.compare(0, prefix.size(), prefix) != 0 || target.size() == prefix.size())
    {
        return PathOpen::Refused;
    }
    return Opener()(target) ? PathOpen::Opened : PathOpen::NotStarted;
}

void SetDesktopOpener(const DesktopOpener& opener)
{
    Opener() = opener ? opener : DesktopOpener(SpawnXdgOpen);
}

int TakeFailedUrlOpens()
{
    return FailedUrlOpens().exchange(0);
}
} // namespace Platform
