/*
 * Keeps a player's statistics, a store of named values plus a list of per-level records, in one
 * XML file per player. The folder has to be set before a file name is built from it. SwitchPlayer
 * saves the statistics in use and replaces them with the next player's, and an empty file name
 * marks statistics that belong to no file.
 */
#include "game/data/PlayerStatistics.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "game/data/SaveFiles.h"

#include <sstream>

namespace
{
std::string& FolderSlot()
{
    static std::string folder;
    return folder;
}
} // namespace

void LevelStat::SetIntValue(const std::string& key, int value)
{
    values[key] = std::to_string(value);
}

// The classic locale keeps the decimal point a dot whatever the global locale is. The stream's
// default precision is six digits, so 1234567 is stored as 1.23457e+06.
void LevelStat::SetFloatValue(const std::string& key, float value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    values[key] = stream.str();
}

std::string LevelStat::GetValue(const std::string& key) const
{
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

int LevelStat::GetIntValue(const std::string& key) const
{
    auto it = values.find(key);
    return it == values.end() ? 0 : ScanInt(it->second.c_str());
}

PlayerStatistics& PlayerStatistics::Global()
{
    static PlayerStatistics statistics;
    return statistics;
}

// FileNameFor joins folder and name without a separator, so the folder must end with one.
void PlayerStatistics::SetFolder(const std::string& folder)
{
    FolderSlot() = folder;
}

std::string PlayerStatistics::FileNameFor(const std::string& uniqueName)
{
    return FolderSlot() + SafeFileNamePart(uniqueName) + "_stat.xml";
}

// The result carries the file name in every case, so a later Write creates a missing file or
// replaces a damaged one.
PlayerStatistics PlayerStatistics::Read(const std::string& fileName)
{
    PlayerStatistics result;
    result.fileName = fileName;
    if (!FileExists(fileName))
        return result;
    Xml::TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (document.LoadFromFileSystem(fileName.c_str()))
        root = document.RootElement();
    if (!root)
    {
        // The copy is made now because the next Write goes to the same path and would overwrite
        // the damaged file.
        const std::string backup = KeepBackupCopy(fileName, ".damaged");
        WriteError("Statistics file " + fileName + " is damaged; starting empty statistics" +
                   (backup.empty() ? std::string() : ", the damaged file is kept as " + backup));
        return result;
    }
    // Must run before any value is read; it is the counterpart of the encoding step in Write.
    DecodeControlCharacters(document);
    result.values.Load(*root);
    for (const TiXmlElement* level = root->FirstChildElement("level_stat"); level;
         level = level->NextSiblingElement("level_stat"))
    {
        result.levels.emplace_back();
        LevelStat& record = result.levels.back();
        for (const TiXmlAttribute* attribute = level->FirstAttribute(); attribute; attribute = attribute->Next())
            record.values[attribute->Name()] = attribute->ValueStr();
        record.levelId = Xml::ElemIntAttrOr(level, "name", 0);
    }
    return result;
}

bool PlayerStatistics::Write() const
{
    // Having no file is not a failure, so callers see true.
    if (fileName.empty())
        return true;
    Xml::TiXmlDocument document;
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("root"))->ToElement();
    DataElemSave(values, *root);
    for (const LevelStat& level : levels)
    {
        TiXmlElement* element = root->InsertEndChild(TiXmlElement("level_stat"))->ToElement();
        Xml::ElemSetIntAttr(element, "name", level.levelId);
        for (const auto& value : level.values)
            Xml::ElemSetStringAttr(element, value.first, value.second);
    }
    EncodeControlCharacters(document);
    if (!document.SaveFile(fileName))
    {
        WriteError("Cannot write the statistics file " + fileName);
        return false;
    }
    return true;
}

// The old statistics are written before the assignment replaces them together with their file
// name. The player's name is set last, since values read from the file would overwrite it.
void PlayerStatistics::SwitchPlayer(const std::string& playerName, const std::string& uniqueName)
{
    if (!FolderSlot().empty())
        CreateDirectoryPath(FolderSlot());
    if (!fileName.empty())
        Write();
    *this = Read(FileNameFor(uniqueName));
    values.setString("name", playerName);
}

void PlayerStatistics::Count(const std::string& name)
{
    values.setInt(name, values.getInt(name, 0) + 1);
}

void PlayerStatistics::AppendAchievement(const std::string& text)
{
    // Entries are joined by a comma and a space, as in "all Zombie1, all bought_1".
    const std::string current = values.getString("Achievements", "");
    values.setString("Achievements", current.empty() ? text : current + ", " + text);
}

// Searches from the newest record back, so if a level has several, the last one is used. A level
// without a record gets a new one.
LevelStat& PlayerStatistics::GetLevelStat(int levelId)
{
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (it->levelId == levelId)
            return *it;
    levels.emplace_back();
    levels.back().levelId = levelId;
    return levels.back();
}
