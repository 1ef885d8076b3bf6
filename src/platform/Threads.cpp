#include "platform/Threads.h"

#include "platform/Deterministic.h"
#include "platform/Random.h"

#include <pthread.h>
#include <sched.h>

namespace Platform
{
void PinThreadToRandomCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
    {
        return;
    }
    const int count = CPU_COUNT(&allowed);
    if (count <= 1)
    {
        return;
    }
    // A deterministic run keeps its random sequence for the game: the first processor, no draw.
    int pick = IsDeterministic() ? 0 : Random() % count;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &allowed) && pick-- == 0)
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
            return;
        }
    }
}
} // namespace Platform
