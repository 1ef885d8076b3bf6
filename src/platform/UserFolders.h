#pragma once

#include <string>

namespace Platform
{
// $XDG_DATA_HOME, else ~/.local/share (no trailing slash).
std::string GetDataHome();
// $XDG_CONFIG_HOME, else ~/.config.
std::string GetConfigHome();
// The user's folder of the program under the data home, created for the user only (mode 0700)
// with its parents; empty when it cannot be made.
std::string PrepareUserFolder(const std::string& folderName);
} // namespace Platform
