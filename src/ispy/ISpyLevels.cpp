/*
 * Parses the level list and the purchase lists out of rapidxml trees and answers look-ups on the
 * result. Read takes the "LevelMap" section first, which fills the records, the file order and the
 * water and complexity lists, then "LevelVariant", which ties a level name to the ids it can play.
 * A name leads to an id through LevelIdOf, and that id to a record through Find, while WrapOrdinal
 * and OrdinalOf work on file positions.
 */
#include "ispy/ISpyLevels.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "ispy/ISpyField.h"

#include <rapidxml.hpp>

#include <cstdio>

namespace
{
typedef rapidxml::xml_node<char> Node;

// Text and comment nodes are siblings of the elements in rapidxml, so the type is tested too. The
// name is taken with its length because rapidxml does not zero-terminate it in every parse mode.
// Case counts: "level" and "Level" are different elements here.
bool IsElement(const Node* node, const char* name)
{
    return node->type() == rapidxml::node_element && std::string(node->name(), node->name_size()) == name;
}

const Node* FirstChild(const Node* parent, const char* name)
{
    return parent ? parent->first_node(name) : nullptr;
}

// "%d" reading: a present attribute that is no number gives 0.
int ScanInt(const Node* node, const char* name, int fallback)
{
    // The fallback serves a missing attribute only: a level without "count" gets 20, one with an
    // empty "count" gets 0, and "12x" reads as 12.
    if (!Xml::NodeHasAttr(node, name))
        return fallback;
    int value = 0;
    if (std::sscanf(Xml::NodeStringAttr(node, name).c_str(), "%d", &value) != 1)
        return 0;
    return value;
}
} // namespace

void ISpyLevelList::Read(const rapidxml::xml_node<char>* root)
{
    noWater.clear();
    needComplex.clear();
    ordinals.clear();
    variants.clear();
    variantOrder.clear();
    if (!root)
        return;
    int ordinal = 0;
    if (const Node* map = FirstChild(root, "LevelMap"))
    {
        for (const Node* level = map->first_node(); level; level = level->next_sibling())
        {
            if (!IsElement(level, "level"))
                continue;
            std::string id = Xml::NodeStringAttrOr(level, "id", "");
            // Counted before the check below, so an ordinal is the position among all "level"
            // elements, including those that get no record.
            ordinals[ordinal++] = id;
            if (id.empty() || !Xml::NodeHasAttr(level, "path"))
            {
                WriteError("Levels.xml: a level without id or path is skipped");
                continue;
            }
            // A repeated id reuses its record and overwrites every field, so the last such element
            // wins.
            ISpyLevelRecord& record = levels[id];
            record.resourceGroup = Xml::NodeStringAttrOr(level, "resourceGroup", "");
            record.path = Xml::NodeStringAttr(level, "path");
            record.id = id;
            record.group = Xml::NodeStringAttrOr(level, "group", "");
            record.soundFile = Xml::NodeStringAttrOr(level, "soundFile", "");
            record.count = ScanInt(level, "count", 20);
            record.dialog = Xml::NodeStringAttrOr(level, "dialog", "");
            record.dialog2 = Xml::NodeStringAttrOr(level, "dialog2", "");
            record.musicFile = Xml::NodeStringAttrOr(level, "musicFile", "");
            record.bonus = Xml::NodeBoolAttrOr(level, "bonus", false);
            // Only the exact text "false" takes the water away; a missing attribute or another
            // spelling such as "0" keeps it.
            if (Xml::NodeHasAttr(level, "water") && Xml::NodeStringAttr(level, "water") == "false")
                noWater.push_back(id);
            if (Xml::NodeBoolAttrOr(level, "needComplex", false))
                needComplex.push_back(record.path);
        }
    }
    if (const Node* variantList = FirstChild(root, "LevelVariant"))
    {
        for (const Node* level = variantList->first_node(); level; level = level->next_sibling())
        {
            if (!IsElement(level, "Level"))
                continue;
            std::string id = Xml::NodeStringAttrOr(level, "id", "");
            if (id.empty() || !Xml::NodeHasAttr(level, "first"))
            {
                WriteError("Levels.xml: a level variant without id or first is skipped");
                continue;
            }
            variantOrder.push_back(id);
            // Unlike the levels above, the first variant of an id wins; a repeat only adds another
            // entry to variantOrder.
            if (variants.count(id))
                continue;
            ISpyVariantRecord variant;
            variant.first = Xml::NodeStringAttr(level, "first");
            variant.second = Xml::NodeStringAttrOr(level, "second", "");
            variant.variantCount = Xml::NodeHasAttr(level, "second") ? 2 : 1;
            variant.goldrush = Xml::NodeStringAttrOr(level, "goldrush", "");
            variants[id] = variant;
        }
    }
}

bool ISpyLevelList::HasWater(const std::string& levelId) const
{
    for (const std::string& id : noWater)
        if (id == levelId)
            return false;
    return true;
}

const ISpyLevelRecord* ISpyLevelList::Find(const std::string& levelId) const
{
    auto found = levels.find(levelId);
    if (found != levels.end())
        return &found->second;
    return levels.empty() ? nullptr : &levels.begin()->second;
}

std::string ISpyLevelList::LevelIdOf(const std::string& levelName, int mode, int passCounter)
{
    // The look-up inserts an empty variant for an unknown name, which is why this method cannot be
    // const.
    const ISpyVariantRecord& variant = variants[levelName];
    if (mode == 2)
        return variant.goldrush;
    // Comparing with 0 also covers negative odd counters, since -1 % 2 is -1.
    return (passCounter % 2 != 0) ? variant.second : variant.first;
}

int ISpyLevelList::WrapOrdinal(int index) const
{
    int count = static_cast<int>(ordinals.size());
    if (count == 0)
        return 0;
    // With 5 ordinals, 5 becomes 0 and -1 becomes 4. Only one count is added or taken off, so a
    // step must not exceed the count: 11 would give 6.
    if (index >= count)
        index -= count;
    else if (index < 0)
        index += count;
    return index;
}

int ISpyLevelList::OrdinalOf(const std::string& levelId) const
{
    int result = -1;
    // Runs through the whole map without stopping at a match, so the highest matching ordinal
    // remains.
    for (const auto& entry : ordinals)
        if (entry.second == levelId)
            result = entry.first;
    return result;
}

std::vector<ISpyPlayRecord> ReadPurchaseLists(const rapidxml::xml_node<char>* root)
{
    std::vector<ISpyPlayRecord> records;
    if (!root)
        return records;
    for (const Node* level = root->first_node(); level; level = level->next_sibling())
    {
        if (!IsElement(level, "Level"))
            continue;
        ISpyPlayRecord record;
        record.level = ScanInt(level, "level", 0);
        record.id = Xml::NodeStringAttrOr(level, "id", "");
        // An item without an id still adds an empty string, so the indices follow the "item"
        // elements of the level.
        for (const Node* item = level->first_node(); item; item = item->next_sibling())
            if (IsElement(item, "item"))
                record.itemIds.push_back(Xml::NodeStringAttrOr(item, "id", ""));
        records.push_back(record);
    }
    return records;
}
