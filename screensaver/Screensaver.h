#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Brinemoor Screensaver: answers the screensaver switches, shows the preview and runs the game in
// its screensaver mode. Single-threaded; one command line per run.

constexpr const char SCREENSAVER_CAPTION[] = "Brinemoor Screensaver";
constexpr const char SCREENSAVER_NO_OPTIONS_TEXT[] = "This screensaver has no options that you can set";

// The game run the screensaver starts: a program path and its arguments, run in a folder.
struct GameCommand
{
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};

// What the screensaver needs of the system; the real one talks to X11 and processes, tests record.
class ScreensaverHost
{
  public:
    virtual ~ScreensaverHost() = default;
    // An information message box without an owner window.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // Starts the command (an argument vector, no shell) and waits until it ends. False, with the
    // reason, when it could not be started.
    virtual bool RunAndWait(const GameCommand& command, std::string& error) = 0;
    // Shows the preview picture over the window; returns the exit code.
    virtual int ShowPreview(uint64_t window) = 0;
    // Whether a program that can be started is at the path.
    virtual bool IsProgram(const std::string& /*path*/) { return false; }
    // The path of a program started by its bare name: the first folder of the search path that
    // holds a program of that name; empty when none does.
    virtual std::string FindInSearchPath(const std::string& /*name*/) { return std::string(); }
};

// The folder of the game: the "InstallPath" value of the game's registry key without one trailing
// separator; when the value is missing, the folder of programPath. Empty, with the reason, when
// neither gives one.
std::string GetGameFolder(const std::string& programPath, std::string& reason);

// The game in the folder with the screensaver switch, run in that folder.
GameCommand MakeGameCommand(const std::string& folder);

// A folder where the game program may be, and what named it.
struct GameLocation
{
    std::string folder;
    std::string source;
};

// The folders to look in for the game, in order, each once and absolute: the "InstallPath" value
// of the game's registry key; the screensaver program's own folder (from programPath, or the
// search path when programPath is a bare name); and the build tree's game folder "../src" beside
// it. Empty, with the reason, when none is known; the reason also tells why the registry named
// none when only that is missing.
std::vector<GameLocation> GetGameLocations(const std::string& programPath, ScreensaverHost& host, std::string& reason);

// Starts the game as screensaver from the first of the game locations that holds the game program
// (the first location when none does) and waits for it; false (logged, with every path looked at)
// when there is no location or the game cannot be started.
bool RunGameAsScreensaver(const std::string& programPath, ScreensaverHost& host);

// One run: the command line text (see ScreensaverCommand.h) and the program's own path (argv[0]).
// Returns the exit code: 0, or 1 when the game could not be run.
int RunScreensaver(const std::string& commandText, const std::string& programPath, ScreensaverHost& host);
