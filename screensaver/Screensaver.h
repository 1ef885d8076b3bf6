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
};

// The folder of the game: the "InstallPath" value of the game's registry key without one trailing
// separator; when the value is missing, the folder of programPath. Empty, with the reason, when
// neither gives one.
std::string GetGameFolder(const std::string& programPath, std::string& reason);

// The game in the folder with the screensaver switch, run in that folder.
GameCommand MakeGameCommand(const std::string& folder);

// Starts the game as screensaver and waits for it; false (logged) when there is no game folder or
// the game cannot be started.
bool RunGameAsScreensaver(const std::string& programPath, ScreensaverHost& host);

// One run: the command line text (see ScreensaverCommand.h) and the program's own path (argv[0]).
// Returns the exit code: 0, or 1 when the game could not be run.
int RunScreensaver(const std::string& commandText, const std::string& programPath, ScreensaverHost& host);
