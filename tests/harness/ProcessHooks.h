#pragma once

#include <string>

// What the deterministic mode needs of the whole process in the tests' program, beyond the
// engine's own clock and seeds: the C library's time() reads the settable clock (see
// ProcessHooks.cpp), and the program runs with address randomisation off.
namespace Harness
{
// Deterministic mode only: starts the program again (same arguments and environment) with address
// randomisation off, unless it is off already, so that what hashes addresses (Lua's string hash
// seed, orders by pointer) is the same on every run. Returns only when nothing was to be done
// (true) or the restart failed (false, with the reason); the run then goes on as it is.
bool RestartWithFixedAddresses(char** argv, std::string& problem);
} // namespace Harness
