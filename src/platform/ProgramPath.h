#pragma once

#include <string>

namespace Platform
{
// The absolute path of the running program's file, links resolved (/proc/self/exe); empty when
// the system does not tell.
std::string GetProgramPath();
} // namespace Platform
