#include "platform/Random.h"

#include <cstdint>

namespace Platform
{
namespace
{
thread_local std::uint32_t randomState = 1;
}

void SeedRandom(unsigned int seed)
{
    randomState = seed;
}

int Random()
{
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}
} // namespace Platform
