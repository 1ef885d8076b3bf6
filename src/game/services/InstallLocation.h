#pragma once

#include <string>

// Where the game finds its data when its command line names no data folder, and how it tells the
// screensaver program where it is installed.
//
// An install keeps the programs in "<prefix>/bin" and the data in "<prefix>/share/brinemoor"; the
// build tree mirrors that with "share/brinemoor" beside "src".

// "<folder of the program>/../share/brinemoor", lexically normalised; empty for a path without a
// folder.
std::string InstalledDataFolder(const std::string& programPath);

// The data folder of a run whose command line names none: empty when the working folder holds
// "Settings.xml" (the game works there, as it always did), else the installed data folder when
// that holds one, else empty again (the game then ends as it does without settings).
std::string FindInstalledData(const std::string& programPath);

// The "InstallPath" value of the game's registry key: the folder of the game program with a
// trailing "/", as an installer writes it. Written when programPath is not empty and the value
// differs (logged either way when it is written or cannot be); the value is also what the
// engine's screensaver registration reads as the install path from now on.
void ConnectInstallPath(const std::string& registryKey, const std::string& programPath);

// The value's name in the game's registry key.
constexpr const char INSTALL_PATH_VALUE[] = "InstallPath";
