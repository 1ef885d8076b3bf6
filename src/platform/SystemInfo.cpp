#include "platform/SystemInfo.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
std::atomic<int>& FailedUrlOpens()
{
    static std::atomic<int> count{0};
    return count;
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
    for (char c : url)
    {
        if (static_cast<unsigned char>(c) < 0x20)
        {
            return false;
        }
    }
    // Started detached: xdg-open may wait for the browser it starts, and the game must not stand
    // still meanwhile. A small thread of its own reaps it when it ends.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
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

int TakeFailedUrlOpens()
{
    return FailedUrlOpens().exchange(0);
}
} // namespace Platform
