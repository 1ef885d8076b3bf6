#pragma once

#include "Core/DataStore.h"

#include <map>
#include <string>
#include <vector>

// Per-level records of the statistics file, in ascending key order.
struct LevelStat
{
    int levelId = 0;
    std::map<std::string, std::string> values;

    void SetValue(const std::string& key, const std::string& value) { values[key] = value; }
    void SetIntValue(const std::string& key, int value);
    void SetFloatValue(const std::string& key, float value);
    std::string GetValue(const std::string& key) const;
    int GetIntValue(const std::string& key) const;
};

// Usage and per-level statistics of the active player, one file per player in the "Stat"
// folder. One global object, empty and unbound until a player is switched in; main thread.
class PlayerStatistics
{
  public:
    // The process-wide statistics object.
    static PlayerStatistics& Global();

    PlayerStatistics() = default;
    // Reads the file when it exists; a missing or damaged file gives empty statistics (the
    // damaged one is logged and kept beside as a backup) bound to that file name.
    static PlayerStatistics Read(const std::string& fileName);
    // Nothing while unbound. False, and logged, when the file cannot be written.
    bool Write() const;
    // Writes the current player's file, then binds to the new player's file. The unique name is
    // cleaned before it reaches the file name.
    void SwitchPlayer(const std::string& playerName, const std::string& uniqueName);
    // The newest record of the level, appended when there is none.
    LevelStat& GetLevelStat(int levelId);
    // One more of the int counter (such as "Buy_beauty").
    void Count(const std::string& name);
    // Appends the text to the string "Achievements", after ", " when it holds some already.
    void AppendAchievement(const std::string& text);

    // The folder, with its trailing separator; the entry function sets it.
    static void SetFolder(const std::string& folder);
    // The statistics file of a unique name in the folder.
    static std::string FileNameFor(const std::string& uniqueName);

    DataStore values;
    std::string fileName;
    std::vector<LevelStat> levels;
};
