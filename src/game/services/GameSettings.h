#pragma once

#include <string>

// The program settings of the installation: the attributes of the first element of
// "Settings_pers.xml" when that file has content, else of "Settings.xml". Read once at start-up,
// before the window exists; nothing writes them.
struct GameSettings
{
    int numOfSplashes = 0;
    std::string revision;
    std::string path;
    std::string locale;
    float textSpeed = 0.0f;
    int codepage = 0;
    bool ignoreSpaces = false;
    bool devmode = false;
    std::string minidumpType;
    bool loadAtlas = false;
    std::string ispyPrefix;
    bool saveGfxFileInfo = false;
    bool isCollectorsEdition = false;
    bool extrasButton = false;
    std::string sitePath;
    bool clearLog = true;
    int quality = 2;
    std::string publisher = "quorvel";
    std::string appName;
    std::string thousandSeparator = ",";
    bool needStat = false;
    bool match3Editor = false;
    bool showEndMult = false;
    bool needVorsk = true;
    bool needBanner = true;
    bool needFreeCoin = true;
    bool needFreeItem = true;
    bool vorskLinksOn = true;
    std::string vorskType = "QuorvelSite";
    int logoX = 0;
    int logoY = 0;
};

enum class SettingsReadResult
{
    Read,
    // "Settings.xml" is missing, empty, or no file that can be read (a folder, a FIFO): the program
    // ends at once with 0, without a window; the text says which.
    NoSettingsFile,
    // The chosen file has no element or does not parse: the defaults stand, reported in the text.
    Malformed
};

// Reads the settings from the two files (either may be missing). error receives the parse error, or
// why there is no main settings file.
SettingsReadResult ReadGameSettings(const std::string& settingsPath, const std::string& personalPath,
                                    GameSettings& settings, std::string& error);
// Reads the attributes of one XML text (the first element); false when it has no element.
bool ParseGameSettings(char* text, GameSettings& settings, std::string& error);

// The crash-dump kinds the settings may name; any other text counts as "MiniDumpNone".
bool IsKnownMinidumpType(const std::string& type);
