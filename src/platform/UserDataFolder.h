#pragma once

#include <string>

namespace Platform
{
// The user's data folder for the program: $XDG_DATA_HOME (default ~/.local/share) + name, made
// for the user alone (mode 0700) when missing. Empty when it cannot be made.
std::string GetUserDataFolder(const std::string& name);
} // namespace Platform
