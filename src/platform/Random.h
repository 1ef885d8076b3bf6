#pragma once

// The C library generator of the original platform: same sequence, same 15-bit range.
// 15-bit on purpose: the game divides by 32768 and takes rand() % n throughout.
// State is per thread, as in that library; each thread starts as if seeded with 1.
namespace Platform
{
constexpr int RAND_MAX_VALUE = 32767;

void SeedRandom(unsigned int seed);
int Random();
} // namespace Platform
