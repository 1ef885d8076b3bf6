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

// Where the screensaver found the game's folder.
struct GameFolder
{
    std::string folder;   // empty when there is no game to start
    std::string source;   // what named the folder
    std::string looked;   // every game program path looked at, for the message of a failed start
    bool emptyValue = false; // the "InstallPath" value is there and empty: no game, and no failure
    std::string reason;   // why the folder is empty, or why the registry named none
};

// The folder of the game. The "InstallPath" value of the game's registry key, when it is there,
// decides: without one trailing separator, and an empty value gives the empty folder (nothing is
// started). A registry that cannot be read gives the empty folder too. Only when the value is
// missing (or of another type) does the screensaver's own folder name it: the folder of
// programPath, of the search path's program when programPath is a bare name (a desktop starts its
// screensavers so), or the build tree's game folder "../src" beside it when only that holds the
// game program.
GameFolder GetGameFolder(const std::string& programPath, ScreensaverHost& host);

// The game in the folder with the screensaver switch, run in that folder.
GameCommand MakeGameCommand(const std::string& folder);

enum class ScreensaverRun
{
    Ran,            // the game ran and ended
    NothingToStart, // an empty "InstallPath": no game, nothing started
    Failed          // no folder could be found, or the game could not be started
};

// Starts the game as screensaver from its folder and waits for it. A failure is logged as an
// ERROR line (on standard error in the program), naming what failed.
ScreensaverRun RunGameAsScreensaver(const std::string& programPath, ScreensaverHost& host);

// One run: the command line text (see ScreensaverCommand.h) and the program's own path (argv[0]).
// Returns the exit code: 0; 1 when the game was to run and could not (its folder unknown, its
// program not startable), since 0 would tell the caller that the screensaver ran.
int RunScreensaver(const std::string& commandText, const std::string& programPath, ScreensaverHost& host);
