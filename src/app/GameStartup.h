#pragma once

#include <string>
#include <vector>

class GameGlobals;
class MyApplication;

// The names of the edition the settings choose: the registry key, the window title and the last
// words of the user folder's name.
struct EditionNames
{
    std::string registryKey;
    std::string title;
    std::string folderName;
};

// Collector's edition with any publisher but "vexno": the edition's key and title. The folder name
// carries the edition whenever the flag is set (the publisher is not known yet when it is made).
// A non-empty appName replaces the title.
EditionNames ChooseEdition(bool collectorsEdition, const std::string& publisher, const std::string& appName);

// The user folder: the per-user base folder ($XDG_CONFIG_HOME) when perUser, else the common one
// ($XDG_DATA_HOME), then "Quorvel Entertainment/Brinemoor[ Collector's Edition]" and the ISpy
// prefix; ends with "/".
std::string GetUserDataFolder(bool perUser, bool collectorsEdition, const std::string& iSpyPrefix);

// What the command line asks: the game's switches and the data folder (the first word that is no
// switch; the program works in it). commandLine is the rest, as the game state reads it.
struct GameCommandLine
{
    bool screensaver = false;
    std::string dataFolder;
    std::string commandLine;
};
GameCommandLine ReadGameCommandLine(const std::vector<std::string>& words);

// The frame cap from the first frame on (the splashes, the load screen): the display's refresh
// rate, 60 where the system does not tell it (0 or less), never above 1000.
int InitialFrameCap(int displayRefreshRate);

// What a program built around the game adds to its run (the tests' program plays scenarios in it);
// the player's program has none. Main thread.
class GameRunHooks
{
  public:
    virtual ~GameRunHooks() = default;
    // First of all, with the whole command line: false ends the run at once with exitCode.
    virtual bool BeforeStart(int argc, char** argv, int& exitCode) = 0;
    // The application is made and set up, before its window opens; and its main loop has returned,
    // before the save at exit.
    virtual void ApplicationMade(MyApplication& application) = 0;
    virtual void ApplicationEnded(MyApplication& application) = 0;
    // The run's exit code from what the game's own run returned.
    virtual int ExitCode(int gameCode) = 0;
};

// The whole run of the game program: settings, user folder, log, crash reports, the saved game,
// the application with its splashes and load screen, the main loop, the save at exit. Returns the
// exit code: 0, also when "Settings.xml" is missing or another instance runs.
int RunGame(int argc, char** argv, GameGlobals& globals, GameRunHooks* hooks = nullptr);
