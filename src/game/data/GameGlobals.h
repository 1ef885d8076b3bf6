#pragma once

#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"

#include <memory>
#include <string>

// The game's rows of the engine globals: the game-state object and the player statistics, built
// before the engine's rows and destroyed after them. The program holds one instance for the
// whole run; Start loads the saved game from the user folder, SaveAtExit writes it back.
class GameGlobals
{
  public:
    struct StartupOptions
    {
        bool screensaver = false;
        // The whole command line; "--mode=..." sets the mode scripts read.
        std::string commandLine;
        std::string iSpyPrefix;
        bool collectorsEdition = false;
        int quality = 2;
        float textSpeed = 1.0f;
        bool needStat = false;
        // Folder prefix of the installed files (empty: the current folder, the data folder).
        std::string dataFolder;
    };

    GameGlobals();
    ~GameGlobals();
    GameGlobals(const GameGlobals&) = delete;
    GameGlobals& operator=(const GameGlobals&) = delete;

    GameInfo& GetGameInfo() { return *_gameInfo; }
    // Where the experience stars start: the view's screen-surface point of (512, 204) moved
    // 800 back, as the view gives it before any tuning.
    const math::Vector3& GetXpStarStart() const { return _xpStarStart; }

    // Brings the installed "GameInfo.xml" of the data folder into the user folder,
    // loads the saved game and every description table, and switches the statistics to the
    // active player when they are on.
    void Start(const std::string& userFolder, const StartupOptions& options);
    // Asks the screens to store their state and writes the saved game; nothing in screensaver
    // mode. False when the save could not be written.
    bool SaveAtExit();

    // The user's copy of the saved game: copied from the installed one at the first start (no
    // save and no backup of one); replaced by it when its "version_ispy" differs, after a backup
    // copy of the old save has been made (no backup, no replacement) and the user's "levels"
    // folder has been removed. A save that is missing beside backups, is no regular file (a FIFO,
    // a device, a folder), does not parse, or whose values do not read is kept beside as
    // "GameInfo.xml.damaged[.N]" and replaced by the newest of the game's own backups that reads
    // whole, values too ("GameInfo.xml.bak1", then ".bak2"); without one, a save that parses is
    // loaded mended, or else the newest backup that parses (mended as it loads), and anything
    // else is replaced by the installed one. A backup that cannot be copied in (a full disk) is
    // moved in; when it cannot be moved either, the save's place is left as it is.
    // notice, when given, receives what the player must be told (a damaged save replaced);
    // copied, when given, whether the user's save is now a copy of another file; holdBackups,
    // when given, whether no save of this run may rotate the backups (a good backup could not be
    // restored, so the game runs with a default player).
    static void PrepareUserSave(const std::string& installedPath, const std::string& userFolder,
                                std::string* notice = nullptr, bool* copied = nullptr, bool* holdBackups = nullptr);
    // "version_ispy" of a saved game's "GameInfo" element; 0 when missing or unreadable.
    static int ReadSaveVersion(const std::string& path);

  private:
    std::unique_ptr<GameInfo> _gameInfo;
    math::Vector3 _xpStarStart;
};
