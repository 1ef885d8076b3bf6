#pragma once

#include <cstdint>
#include <ctime>

// The engine's deterministic mode, for tests and tools (players never see it): each frame advances
// the game by a fixed step, every random source starts from one seed, and the date the game reads
// comes from a clock the test sets and advances. Chosen once at start-up, before the window opens,
// by a program built around the game (the tests' program; the player's program leaves it off);
// read from any thread afterwards.
namespace Platform
{
struct DeterministicMode
{
    bool enabled = false;
    // Seconds of game time per frame (before the time factor).
    float step = 1.0f / 60.0f;
    unsigned int seed = 1;
    // The settable wall clock's start, in seconds since the epoch (2026-01-01 00:00 UTC).
    int64_t wallClockStart = 1767225600;
};

// Also seeds the calling thread's generator and the C library's (which Lua's math.random draws
// from) with the seed, and makes every thread's generator start from it.
void SetDeterministicMode(const DeterministicMode& mode);
const DeterministicMode& GetDeterministicMode();
bool IsDeterministic();

// Seconds since the epoch: the real date, or the settable clock in deterministic mode.
int64_t WallClockNow();
// Deterministic mode only: sets or moves the clock that WallClockNow reads. Ignored otherwise.
void SetWallClock(int64_t secondsSinceEpoch);
void AdvanceWallClock(int64_t seconds);
// The calendar fields of a moment: local time, or UTC in deterministic mode (so that the
// machine's time zone cannot change what a run sees).
std::tm ToCalendar(int64_t secondsSinceEpoch);
// ToCalendar(WallClockNow()).
std::tm WallClockCalendar();

// The frame time to use: the fixed step in deterministic mode, else what was measured.
float FrameSeconds(float measured);

} // namespace Platform
