#pragma once

namespace Platform
{
// Moves the calling thread onto one processor of the process's set, chosen with rand() % count
// (the first one in deterministic mode, which draws nothing); nothing when the process may use
// only one.
void PinThreadToRandomCpu();
} // namespace Platform
