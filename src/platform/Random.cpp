/*
 * A linear congruential generator whose unsigned state wraps modulo 2^32.
 */
#include "platform/Random.h"

#include <atomic>
#include <cstdint>

namespace Platform
{
namespace
{
std::atomic<std::uint32_t> startState{1};
thread_local std::uint32_t randomState = startState.load();
} // namespace

void SeedRandom(unsigned int seed)
{
    randomState = seed;
}

int Random()
{
    // From state 1 the new state is 2745024, and its upper bits give 41.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

void SetRandomStartState(unsigned int state)
{
    startState.store(state);
}
} // namespace Platform
