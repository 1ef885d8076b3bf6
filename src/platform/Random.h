#pragma once

// The C library generator of the original platform: same sequence, same 15-bit range.
// 15-bit on purpose: the game divides by 32768 and takes rand() % n throughout.
// State is per thread, as in that library; each thread starts as if seeded with 1, or with the
// start state set below (the deterministic mode sets its seed there).
namespace Platform
{
constexpr int RAND_MAX_VALUE = 32767;

void SeedRandom(unsigned int seed);
int Random();
// The state every thread's generator starts from on its first draw; 1 by default. Threads that
// have drawn already keep theirs.
void SetRandomStartState(unsigned int state);
} // namespace Platform
