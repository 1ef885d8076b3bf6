#include "harness/ProcessHooks.h"

#include "platform/Deterministic.h"

#include <ctime>
#include <sys/personality.h>
#include <time.h>
#include <unistd.h>

namespace Harness
{
bool RestartWithFixedAddresses(char** argv, std::string& problem)
{
    if (!Platform::IsDeterministic() || !argv || !argv[0])
        return true;
    const int current = personality(0xffffffff);
    if (current == -1)
    {
        problem = "the process's personality cannot be read";
        return false;
    }
    if (current & ADDR_NO_RANDOMIZE)
        return true;
    if (personality(static_cast<unsigned long>(current) | ADDR_NO_RANDOMIZE) == -1)
    {
        problem = "address randomisation cannot be switched off";
        return false;
    }
    execv("/proc/self/exe", argv);
    problem = "the program cannot start itself again";
    return false;
}
} // namespace Harness

// The C library's time(), for the libraries that read it themselves: Lua seeds its string hashes
// (and so the order in which pairs() visits a table) from it, and os.time() reads it. In
// deterministic mode it is the settable clock; otherwise the real time, as the library gives it.
// It is in the same file as RestartWithFixedAddresses, which the tests' program calls: the linker
// takes this object from the library, and with it the program's own time().
extern "C" time_t time(time_t* out) noexcept
{
    time_t now = 0;
    if (Platform::IsDeterministic())
    {
        now = static_cast<time_t>(Platform::WallClockNow());
    }
    else
    {
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        now = real.tv_sec;
    }
    if (out)
        *out = now;
    return now;
}
