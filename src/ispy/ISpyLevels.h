#pragma once

#include <map>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch> class xml_node;
}

struct ISpyPlayRecord;

// One "level" of "Levels.xml".
struct ISpyLevelRecord
{
    std::string resourceGroup;
    std::string path;
    std::string id;
    std::string group;
    std::string soundFile;
    int count = 20;
    std::string dialog;
    std::string dialog2;
    std::string musicFile;
    bool bonus = false;
};

// One "Level" of "LevelVariant": the level ids that one level name plays.
struct ISpyVariantRecord
{
    std::string first;
    std::string second;
    int variantCount = 1;
    std::string goldrush;
};

// The level list of the hidden-object screen: levels by id, their file order, the variants and
// the levels without water. Main thread.
struct ISpyLevelList
{
    std::map<std::string, ISpyLevelRecord> levels;
    std::map<int, std::string> ordinals;
    std::map<std::string, ISpyVariantRecord> variants;
    std::vector<std::string> variantOrder;
    std::vector<std::string> noWater;
    // Paths of the levels whose complexity file is to be written, in file order.
    std::vector<std::string> needComplex;

    // Replaces the list with the content of a "Levels.xml" root; elements without an id (or a
    // variant without "first") are skipped with a log line.
    void Read(const rapidxml::xml_node<char>* root);
    bool HasWater(const std::string& levelId) const;
    // The record of the id, else the one with the smallest id; null for an empty list.
    const ISpyLevelRecord* Find(const std::string& levelId) const;
    // The level id a level name plays: gold rush (mode 2) its "goldrush", otherwise "second" on
    // odd passes and "first" on even ones. An unknown name gets an empty variant.
    std::string LevelIdOf(const std::string& levelName, int mode, int passCounter);
    // Designer stepping: the next index in file order, wrapped once into 0..count-1.
    int WrapOrdinal(int index) const;
    // The last ordinal whose id is the level id, -1 when none.
    int OrdinalOf(const std::string& levelId) const;
};

// "ISpyLevelPurchaseLists.xml": one record per "Level" child of the root, in file order.
std::vector<ISpyPlayRecord> ReadPurchaseLists(const rapidxml::xml_node<char>* root);
