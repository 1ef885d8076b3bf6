#pragma once

#include <functional>
#include <string>

// Registration of the companion screensaver program. The desktop's screensaver settings cannot
// be changed from here on this system: Install and Uninstall log that and report failure, and
// IsInstalled is false. Main thread.
namespace Screensaver
{
bool Install();
void Uninstall();
bool IsInstalled();
// The screensaver program's file name (without a folder); set once at start.
void SetName(const std::string& name);
const std::string& GetName();
// The registry layer hands in the game's "InstallPath" value (empty when missing).
void SetInstallPathSource(std::function<std::string()> source);
} // namespace Screensaver

// The screensaver program's path: beside the install path when the registry names one and the
// file exists, else in the folder above the current folder; empty when neither file exists.
std::string GetScreensaverPath();
std::string GetRegistryScreensaverPath();
std::string GetScreensaverPath2();
