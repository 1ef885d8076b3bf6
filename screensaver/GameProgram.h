#pragma once

// The one place that names the game program the screensaver starts, and where it finds it. On
// Windows the program ships as "Brinemoor.dat"; here it is the Brinemoor executable of this build.
constexpr const char GAME_PROGRAM_NAME[] = "Brinemoor";
constexpr const char GAME_SCREENSAVER_SWITCH[] = "-screensaver";
constexpr const char GAME_REGISTRY_KEY[] = "Software\\Quorvel Entertainment\\Brinemoor";
constexpr const char GAME_INSTALL_PATH_VALUE[] = "InstallPath";
