/*
 * Loads one hidden-object level and keeps its scene lists: it builds sprites and items from the
 * level file, cuts the list to find down to what the play mode offers, and clears it all again.
 * LoadLevel drives this in order: Clear, parameters and textures, both XML files, item memory,
 * ReadGroups, ReadAllItems, SetupLevel, then panel and messages. One object can sit in several
 * lists at once (sceneObjects, findables, toFind, others, groups), so the removal helpers differ
 * in which lists they touch. The counters in ISpyScene are raised while reading and lowered in
 * setup, and have to match those lists.
 */
#include "ispy/ISpyField.h"

#include "Core/DiskAccess.h"
#include "Core/IGameInfo.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/SpriteTree.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/RapidXmlDocument.h"
#include "game/data/SaveFiles.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyFishFlocks.h"
#include "ispy/ISpyLevels.h"
#include "ispy/ISpyPlayKit.h"
#include "platform/Deterministic.h"
#include "platform/Random.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <rapidxml.hpp>

#include <cstdio>
#include <ctime>
#include <memory>

namespace ISpyScene
{
// Picks the list in groupNumerals: 0 holds the "value" texts and 1 the "value2" texts of the level
// file.
int languageIndex = 1;
// Members of groups other than shells that are still on offer. SetupLevel lowers it with each
// group or member it drops, because the number of items to keep is worked out from it.
int groupedItemCount = 0;
// The same count as reading left it; SetupLevel reads it but does not lower it.
int groupedItemCount2 = 0;
// Shells still on offer. Outside mode 6 they are counted here and not entered in the groups map.
int shellCount = 0;
std::map<std::string, ISpyItemStringPtr> itemStrings;
std::map<std::string, ISpyStringStripePtr> stripes;
std::map<std::string, ISpyItemSilPtr> silhouettes;
boost::shared_ptr<ISpyDiverBubbles> diverBubbles;
boost::shared_ptr<ISpyGoldRush> goldRush;
int screenState = 0;
std::string firstLevelItemId = "Female_head_c117";

EffectHolder& ItemEffects()
{
    // Built at the first call and shared by all callers from then on.
    static EffectHolder holder;
    return holder;
}

EffectHolder& HintEffects()
{
    static EffectHolder holder;
    return holder;
}

int LanguageIndexOfGame()
{
    // An empty language name counts as English.
    std::string language = Core::Localization::GetLanguage();
    return (language.empty() || language == "English") ? 1 : 0;
}
} // namespace ISpyScene

namespace
{
typedef rapidxml::xml_node<char> Node;

// The field built last. The destructor clears it only when it still points to the dying field, so
// a newer field is not lost when an older one goes.
ISpyField* currentField = nullptr;

GameInfo* Game()
{
    return GameInfo::Current();
}

bool GlobalBool(const std::string& name)
{
    IGameInfo* info = IGameInfo::Instance();
    return info && info->getGlobalBool(name, false);
}

bool NameIs(const Node* node, const char* name)
{
    return node->type() == rapidxml::node_element && std::string(node->name(), node->name_size()) == name;
}

// A read-only document of one disk file, parsed in place; empty when the file cannot be read or
// parsed (logged).
struct ParsedFile
{
    // Node names and values point into this buffer, so it has to live as long as the document is
    // read. Being declared first, it is also destroyed after the document.
    std::unique_ptr<unsigned char[]> buffer;
    rapidxml::xml_document<char> document;
    const Node* root = nullptr;

    bool Read(const std::string& path)
    {
        int32_t size = 0;
        buffer = ReadWholeFile(path, &size, 1);
        if (!buffer)
            return false;
        try
        {
            Xml::ParseDocument(document, reinterpret_cast<char*>(buffer.get()));
        }
        catch (const std::exception&)
        {
            WriteError(path + ": Error while parsing XML-file");
            return false;
        }
        root = document.first_node();
        if (!root)
        {
            // An empty document counts as a failed read, so after true the root can be used
            // without a null test.
            WriteError(path + ": no root element");
            return false;
        }
        return true;
    }
};

// The element copies the sprite loader read the scene from: kept for the scene's life.
std::vector<std::unique_ptr<TiXmlElement>> sceneElements;

DisplayObject2DPtr LoadSprite(ISpyEffectLoader& loader, const std::string& scene, const Node* node, bool plain,
                              bool fishAnchorShown, bool fishAnchor)
{
    std::unique_ptr<TiXmlElement> element(new TiXmlElement("Sprite"));
    ISpyScene::CopyNode(node, *element);
    if (plain || !element->Attribute("name") || std::string(element->Attribute("name")).empty())
        if (!element->Attribute("name"))
            element->SetAttribute("name", "-");
    // A missing or an empty name ends up as "-", which IsItemName takes for no item.
    if (element->Attribute("name") && std::string(element->Attribute("name")).empty())
        element->SetAttribute("name", "-");
    // An anchor loses its own texture; it gets the marker texture when it is to be shown and an
    // empty texture name otherwise.
    if (fishAnchor)
    {
        element->RemoveAttribute("texture");
        element->SetAttribute("texture", fishAnchorShown ? "ISpyFishAnchor" : "");
    }
    // The arrangement that the object's motion needs, with its effects.
    DisplayObject2DPtr sprite = loader.LoadSprite(element.get(), scene);
    sceneElements.push_back(std::move(element));
    // An unnamed empty sprite stands in when nothing was loaded, so callers use the result without
    // a null test.
    if (!sprite)
        sprite.reset(new Sprite2D("-", FPoint(0.0f, 0.0f)));
    return sprite;
}

// Cuts the last four characters as the extension and moves the name into the complex folder:
// "ISpy/Levels/beach.xml" becomes "ISpy/Levels/complex/beach_complex.xml". A path without a slash
// works too; one shorter than four characters gives an empty string.
std::string ComplexityPathOf(const std::string& levelPath)
{
    if (levelPath.size() < 4)
        return std::string();
    std::string stem = levelPath.substr(0, levelPath.size() - 4) + "_complex.xml";
    size_t slash = stem.find_last_of("/\\");
    return "ISpy/Levels/complex" + (slash == std::string::npos ? "/" + stem : stem.substr(slash));
}

// Compares by address and takes out the first match only. The erase may drop the last owner of the
// object, so a caller that still needs it must hold its own pointer.
template <class List> void EraseObject(List& list, const ISpySprite* object)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == object)
        {
            list.erase(it);
            return;
        }
}

// "-" is the name LoadSprite gives to objects that have none.
bool IsItemName(const std::string& name)
{
    return !name.empty() && name != "-";
}
} // namespace

std::string ISpyComplexityPath(const std::string& levelPath)
{
    return ComplexityPathOf(levelPath);
}

// Empty when either part is missing, which LoadLevel reads as no computed copy. The folder is
// joined without a separator, so it has to end in one.
std::string ISpyComputedComplexityPath(const std::string& userFolder, const std::string& levelPath)
{
    const std::string path = ComplexityPathOf(levelPath);
    return path.empty() || userFolder.empty() ? std::string() : userFolder + path;
}

// One file for each pair of player and level. Both parts are made fit for a file name first, and
// the folder has to end in a separator.
std::string ISpyItemMemoryPath(const std::string& userFolder, const std::string& uniqueName, const std::string& levelId)
{
    return userFolder + "levels/" + SafeFileNamePart(uniqueName) + "_" + SafeFileNamePart(levelId) + ".dat";
}

// ---------------------------------------------------------------- ISpyEditor

void ISpyEditor::SelectItem(const ISpyItemPtr& item)
{
    // An item and a sprite are not selected together: each of the two select methods drops the
    // other's pointer.
    selectedSprite.reset();
    selectedItem = item;
    itemSelected = true;
    selectionShown = true;
}

void ISpyEditor::SelectSprite(const ISpySpritePtr& sprite)
{
    selectedItem.reset();
    selectedSprite = sprite;
    itemSelected = false;
    selectionShown = true;
}

void ISpyEditor::ClearItem()
{
    // Hides the selection but leaves itemSelected as it was.
    selectedItem.reset();
    selectionShown = false;
}

void ISpyEditor::ClearSprite()
{
    selectedSprite.reset();
    selectionShown = false;
}

// ---------------------------------------------------------------- construction

ISpyField::ISpyField()
{
    try
    {
        settings.reset(new Xml::RapidXmlDocument("ISpySettings.xml"));
    }
    catch (const std::exception& error)
    {
        // A failed read is only logged and leaves settings null, so its users test the pointer
        // first.
        WriteError(std::string("ISpySettings.xml cannot be read: ") + error.what());
    }
    editor.reset(new ISpyEditor());
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    lightSpot = registry.GetTexture("ISpyLightSpot", true);
    volumeLight = registry.GetTexture("ISpyVolumeLight", true);
    itemCountTexture = registry.GetTexture("ISpyItemCount", true);
    CreatePlayParts();
    darkFlag = false;
    currentField = this;
}

ISpyField::~ISpyField()
{
    Clear();
    if (currentField == this)
        currentField = nullptr;
}

ISpyField* ISpyField::Current()
{
    return currentField;
}

void ISpyField::Reset()
{
    Clear();
    if (GlobalBool("DevMode"))
        LoadEditorSettings();
    else
    {
        topCells.clear();
        otherCells.clear();
    }
}

// Drops everything that belongs to the loaded level. Effects stop and the panel items release what
// they hold while the lists still own them; the element copies go after the sprites that were
// loaded from them, and the texture group goes last.
void ISpyField::Clear()
{
    StopSceneEffects();
    for (const ISpyItemPtr& item : panel)
        item->ReleaseAll();
    editWindows.clear();
    sceneObjects.clear();
    toFind.clear();
    panel.clear();
    waiting.clear();
    findables.clear();
    others.clear();
    ISpyScene::itemStrings.clear();
    ISpyScene::stripes.clear();
    ISpyScene::silhouettes.clear();
    groups.clear();
    itemMemory.ClearRecords();
    startPopup.reset();
    flocks.clear();
    ISpyScene::shellCount = 0;
    foundCount = 0;
    toFindCount = 0;
    sceneElements.clear();
    ReleaseLevelGroup();
}

void ISpyField::ReleaseLevelGroup()
{
    if (GlobalBool("load_atlas") && !levelGroupName.empty())
        Core::ResourceRegistry::Instance().ReleaseGroup(levelGroupName);
}

void ISpyField::SaveItemMemory()
{
    itemMemory.Save();
}

// ---------------------------------------------------------------- loading

bool ISpyField::LoadLevel(const ISpyLevelRecord* record, int levelMode, bool keepMemory)
{
    // The old level is cleared before anything new is read, so a load that returns false leaves
    // the field without a level's objects. The files are read before the groups and items that are
    // built from them.
    GameInfo* game = Game();
    resumePeriod = 1.0f;
    darkFlag = false;
    levelOver = false;
    mode = levelMode;
    foundCount = 0;
    noHintUsed = true;
    panel.clear();
    waiting.clear();
    toFind.clear();
    toFindCount = 0;
    // Counted from 0; the start popup gets this number plus one.
    absoluteLevel = game ? game->getLocalInt("AbsoluteLevelNumber", 0) : 0;
    foundShellsStat = ISpyPlay::GetStat("FoundShells");
    ISpyScene::languageIndex = ISpyScene::LanguageIndexOfGame();
    selectedIndex = -1;
    // The selection is dropped together with the objects, otherwise the editor would keep a sprite
    // of the old level alive.
    editor->ClearSprite();
    editor->ClearItem();
    Clear();
    levelRecord = record;
    if (!record)
    {
        WriteError("ISpy: no level to load");
        return false;
    }
    parameters = game ? game->GetISpyParametersMap() : VariableSet();
    interestingCount = ISpyScene::ParamInt(parameters, "interestingCount");
    complexMin = ISpyScene::ParamFloat(parameters, "complexMin");
    complexMax = ISpyScene::ParamFloat(parameters, "complexMax", 1.0f);
    // The shell limits are looked up first because they are optional: when absent they become 0 to
    // 1 without the log line ParamFloat would write.
    shellComplexMin =
        parameters.findName("shellComplexMin") ? ISpyScene::ParamFloat(parameters, "shellComplexMin") : 0.0f;
    shellComplexMax =
        parameters.findName("shellComplexMax") ? ISpyScene::ParamFloat(parameters, "shellComplexMax") : 1.0f;
    ResetHints(ISpyScene::ParamFloat(parameters, "timedHintDelay", 60.0f),
               ISpyScene::ParamFloat(parameters, "randomHintDelay", 40.0f));
    ReleaseLevelGroup();
    if (GlobalBool("load_atlas"))
    {
        // The atlas group is named by the level file's stem.
        std::string stem = record->path;
        size_t slash = stem.find_last_of("/\\");
        if (slash != std::string::npos)
            stem = stem.substr(slash + 1);
        // Cuts at the first dot, not the last: "ISpy/Levels/beach.v2.xml" gives the group
        // "HO_beach".
        stem = stem.substr(0, stem.find('.'));
        levelGroupName = "HO_" + stem;
        Core::ResourceRegistry::Instance().UploadGroup(levelGroupName);
    }
    else
        OnMessage(Message("LoadLevelTextures"));

    // Lives to the end of the method, since the group and item readers walk nodes that point into
    // its buffer.
    ParsedFile level;
    if (!level.Read(record->path))
    {
        WriteError("ISpy level " + record->id + ": the level file " + record->path +
                   " cannot be read; the level is not loaded");
        return false;
    }
    // The copy computed from the level file when the level list was read comes first; the data's
    // own copy serves when there is none (or it cannot be read).
    std::string complexPath = ComplexityPathOf(record->path);
    ParsedFile complexFile;
    const std::string computed = game ? ISpyComputedComplexityPath(game->GetUserFolder(), record->path) : "";
    bool complexRead = false;
    if (!computed.empty() && FileExists(computed))
    {
        complexRead = complexFile.Read(computed);
        if (complexRead)
            complexPath = computed;
        else
            WriteError("ISpy level " + record->id + ": the computed complexity file " + computed +
                       " cannot be read; the data's " + complexPath + " serves");
    }
    // The second read happens only when no computed copy was read, and it reuses the same document
    // object. Without either file the load is refused.
    if (!complexRead && !complexFile.Read(complexPath))
    {
        WriteError("ISpy level " + record->id + ": the complexity file " + complexPath +
                   " cannot be read; the level is not loaded");
        return false;
    }
    for (const Node* sprite = complexFile.root->first_node(); sprite; sprite = sprite->next_sibling())
    {
        if (!NameIs(sprite, "Sprite") || !Xml::NodeHasAttr(sprite, "name"))
            continue;
        // In the complexity file the "name" attribute holds the item's id, and so the map is keyed
        // by id.
        std::string id = Xml::NodeStringAttr(sprite, "name");
        float value = 0.0f;
        std::sscanf(Xml::NodeStringAttrOr(sprite, "complex", "0").c_str(), "%f", &value);
        // insert keeps the value already there, so the first entry for an id counts.
        complexity.insert(std::make_pair(id, value));
    }
    if (game)
    {
        const std::string folder = game->GetUserFolder();
        CreateDirectoryPath(folder + "levels");
        // Has to come before SetupLevel, which looks at how often items and groups were offered
        // before.
        itemMemory.Load(ISpyItemMemoryPath(folder, game->GetUniqueName(), record->id), 0);
    }
    ReadGroups(level.root->first_node("Groups"));
    // Zeroed right before ReadAllItems, which raises them while it reads.
    ISpyScene::groupedItemCount = 0;
    ISpyScene::groupedItemCount2 = 0;
    ISpyScene::shellCount = 0;
    int groupCount = 0;
    ReadAllItems(level.root->first_node("Items"), complexFile.root);
    ReadFishFlocks(level.root->first_node("Fishes"));

    // The number of things to offer, replaced by some modes: 30 in mode 3, all named items in mode
    // 2, and 15 in modes 5 and 4 while their character of ISpyModes is '0'. A string too short to
    // hold that character leaves the parameter's number standing.
    toFindCount = ISpyScene::ParamInt(parameters, "itemsToFind", 10);
    const std::string modes = game ? game->getLocalString("ISpyModes", "0000") : "0000";
    if (mode == 3)
        toFindCount = 30;
    else if (mode == 2)
    {
        toFindCount = static_cast<int>(toFind.size());
        if (game)
            game->IncreaseStat("OrderedGold", toFindCount);
    }
    else if (mode == 5 && modes.size() > 2 && modes[2] == '0')
        toFindCount = 15;
    else if (mode == 4 && modes.size() > 3 && modes[3] == '0')
        toFindCount = 15;
    SetupLevel(groupCount, record);

    // A group's members share the money of one item. With money 10, 4 members, coefficient 1 and
    // Money_Random 2, each gets int(2.5) = 2 plus a draw from -2 to 2, so 0 to 4. It runs after
    // SetupLevel because n has to be the number of members left.
    const int moneyRandom = ISpyScene::ParamInt(parameters, "Money_Random");
    const float groupCoeff = ISpyScene::ParamFloat(parameters, "Group_Coeff", 1.0f);
    for (const ISpyItemPtr& item : toFind)
    {
        if (!item->hasGroup || item->group == "shells")
            continue;
        auto found = groups.find(item->group);
        if (found == groups.end() || found->second.empty())
            continue;
        const float n = static_cast<float>(found->second.size());
        int r = -moneyRandom + static_cast<int>(Platform::Random() / 32768.0 * (2 * moneyRandom + 1));
        item->money = static_cast<int>(groupCoeff * (item->money / n)) + r;
    }
    // Taken before the shuffle, so the panel starts in level order; mode 4 takes the shuffled
    // order below instead.
    panel = toFind;
    WriteDebugMessage("Level: " + record->id);
    WriteDebugMessage("Items on level: " + std::to_string(toFindCount));
    WriteDebugMessage("Groups on level: " + std::to_string(groupCount));
    if (GlobalBool("ISpyItemLog"))
        for (const ISpyItemPtr& item : toFind)
            WriteMessage(item->id);
    ShuffleItems(toFind);
    if (mode == 4)
        panel = toFind;
    if (mode == 0 || mode == 3 || mode == 5)
        waiting = toFind;
    // What this play offers, in its order, for the drivers that play a level through the window.
    for (const ISpyItemPtr& item : toFind)
        WriteDebugMessage("ISpy to find: " + item->id);
    // Raises the counts that later plays use to prefer items and groups not offered yet. With
    // keepMemory, and in mode 2, these loops are skipped.
    if (!keepMemory && mode != 2)
    {
        for (const ISpyItemPtr& item : toFind)
            itemMemory.CountItem(item->id);
        for (const auto& group : groups)
            itemMemory.CountGroup(group.first);
    }
    if (mode != 2 && mode != 3 && mode != 4)
        MakePanelTexts();
    // Items that still have a group get no silhouette and take no place in the row: index 0 stands
    // at 230, index 1 at 310, up to the last place.
    if (mode == 4)
    {
        int index = 0;
        for (const ISpyItemPtr& item : toFind)
        {
            if (item->hasGroup)
                continue;
            // The ones that do not fit the row wait at its last place (not drawn), so that each
            // comes in there, never from under the hint button.
            float x = std::min(230.0f + 80.0f * static_cast<float>(index), SILHOUETTE_ROW_LAST);
            MakeSilhouette(item, x);
            ++index;
        }
    }
    if (game && game->IsStatisticsEnabled())
        WriteLevelRecord(groupCount);
    if (mode == 3)
    {
        MakeDiverBubbles();
        StartDiverStage();
    }
    else if (mode == 2)
    {
        // Used when the settings have no GoldRushStringPos element; an element that lacks a
        // coordinate gives 0 for it.
        IPoint position(380, 45);
        if (settings && settings->Root())
            if (const Node* pos = settings->Root()->first_node("GoldRushStringPos"))
                position = IPoint(Xml::NodeIntAttrOr(pos, "x", 0), Xml::NodeIntAttrOr(pos, "y", 0));
        MakeGoldRush(position, toFindCount);
    }
    else if (mode == 0 || mode == 5)
    {
        // From here the goal counts things instead of items, so a group is one however many
        // members it has. This is the count HasWaitingThings works with as well.
        toFindCount = CountThings(waiting);
        RefillPanel();
    }
    // Modes 0 and 6 and the editor start at once, without a popup.
    if (mode == 0 || mode == 6 || IsEditorMode())
        startPopupShown = false;
    else
    {
        startPopupShown = CreateStartPopup(absoluteLevel + 1);
        // The clock stands until a press sends the popup away.
        if (startPopupShown)
            WriteDebugMessage("ISpy: the start popup shows");
    }
    StartFlocks();
    // Sent last, when lists, texts and popup are ready.
    ISpyScene::SendToScreen(Message("SetStateGame"));
    return true;
}

// Fills the statistics entry of this level number with its starting values. It does nothing
// without a game or a level record.
void ISpyField::WriteLevelRecord(int groupCount)
{
    GameInfo* game = Game();
    if (!game || !levelRecord)
        return;
    LevelStat& stat = PlayerStatistics::Global().GetLevelStat(absoluteLevel);
    static const char* const types[] = {"Normal", "Unknown", "GoldRush", "Diver", "Siluet", "Dark"};
    stat.SetValue("LevelName", levelRecord->id);
    // The mode is the index into the table; a mode outside 0 to 5 is written as "Unknown" and does
    // not read past its end.
    stat.SetValue("LevelType", (mode >= 0 && mode <= 5) ? types[mode] : "Unknown");
    stat.SetIntValue("MoneyOnLevel", 0);
    stat.SetIntValue("Restarts", 0);
    stat.SetIntValue("Items", toFindCount);
    stat.SetIntValue("Hints", 0);
    PlayerInfo* player = game->CurrentPlayerInfo();
    stat.SetIntValue("PlayerLevel", player ? player->getInt("Rank", 0) : 0);
    // The time limits come from a newly fetched parameter map, not from the copy made at the start
    // of the load.
    VariableSet fresh = game->GetISpyParametersMap();
    stat.SetIntValue("LevelTimeResult", static_cast<int>(ISpyScene::ParamFloat(fresh, "Level_Time_Limit")));
    stat.SetIntValue("LevelTimeBase", ISpyScene::ParamInt(fresh, "baseTimeLimit"));
    stat.SetIntValue("LevelTimeFix", ISpyScene::ParamInt(fresh, "timeAdjustment"));
    stat.SetIntValue("SpentTime", 0);
    stat.SetIntValue("ShellsFound", 0);
    stat.SetFloatValue("ComplexMin", complexMin);
    stat.SetFloatValue("ComplexMax", complexMax);
    stat.SetFloatValue("ShellComplexMin", shellComplexMin);
    stat.SetFloatValue("ShellComplexMax", shellComplexMax);
    stat.SetIntValue("GroupOnLevel", groupCount);
    stat.SetIntValue("InterestingCount",
                     (mode == 2 || mode == 5) ? 0 : ISpyScene::ParamInt(parameters, "interestingCount"));
    stat.SetIntValue("Difficulty", game->getLocalInt("Difficulty", 0));
    char date[64] = {};
    const std::tm local = Platform::WallClockCalendar();
    std::strftime(date, sizeof(date), "%d.%m - %H:%M", &local);
    stat.SetValue("Date", date);
    stat.SetIntValue("LevelCost", game->GetCostLevel(game->getLocalString("LevelName", "")));
    // A count of exits that is already there is kept, unlike the values reset above.
    if (stat.GetIntValue("Exits") == 0)
        stat.SetIntValue("Exits", 0);
    stat.SetValue("Achievements", "");
}

// Counts what the player sees as separate things: each item without a group, and each group once.
// Shells count for nothing. A lamp, a key, three stars of one group and two shells make 3.
int ISpyField::CountThings(const ISpyItemList& list) const
{
    std::vector<std::string> seen;
    int count = 0;
    for (const ISpyItemPtr& item : list)
    {
        if (!item->hasGroup)
            ++count;
        else if (item->group != "shells" && std::find(seen.begin(), seen.end(), item->group) == seen.end())
        {
            seen.push_back(item->group);
            ++count;
        }
    }
    return count;
}

// Swaps each entry with one at or before its own place: with i = 3 and r = 10 the partner is 10 %
// 4 = 2. A list with fewer than two entries is left as it is.
void ISpyField::ShuffleItems(ISpyItemList& list)
{
    for (size_t i = 1; i < list.size(); ++i)
    {
        uint32_t r = static_cast<uint32_t>(Platform::Random()) & 0x7FFF;
        uint32_t m = 0x7FFF;
        // One draw has 15 bits. m follows the largest value r can have, and more bits are added
        // until that reaches the index range.
        while (m < i + 1 && m != 0xFFFFFFFFu)
        {
            r = (r << 15) | (static_cast<uint32_t>(Platform::Random()) & 0x7FFF);
            m = (m << 15) | 0x7FFF;
        }
        std::swap(list[i], list[r % (i + 1)]);
    }
}

// Makes the texts in a first pass and the stripes in a second. Shells are left out except in mode
// 6. PanelText must arrive at the same text for a full group, since that is how a stripe is found
// again.
void ISpyField::MakePanelTexts()
{
    const auto& numerals = groupNumerals[ISpyScene::languageIndex];
    for (const ISpyItemPtr& item : toFind)
    {
        if (!item->hasGroup)
            MakeItemString(item->name, item->name);
        else if (item->group != "shells" || mode == 6)
            MakeItemString(item->group, item->group);
    }
    for (const ISpyItemPtr& item : toFind)
    {
        if (!item->hasGroup)
        {
            MakeStripe(std::vector<std::string>{item->name});
            continue;
        }
        if (item->group == "shells" && mode != 6)
            continue;
        auto members = groups.find(item->group);
        auto texts = numerals.find(item->group);
        if (members == groups.end() || texts == numerals.end())
            continue;
        int n = static_cast<int>(members->second.size());
        // The group needs a numeral text for each of its members; without enough texts it gets no
        // stripe.
        if (n < 1 || n > static_cast<int>(texts->second.size()))
            continue;
        // The first member met makes the stripe for the whole group; the others find it under the
        // text of the full count and go on.
        if (ISpyScene::stripes.count(texts->second[n - 1]))
            continue;
        // One stripe under every numeral text of the group, its text numeral 0 at the end.
        std::vector<std::string> stripeTexts;
        for (int k = 1; k <= n; ++k)
            stripeTexts.push_back(texts->second[n - k]);
        MakeStripe(stripeTexts);
    }
}

// Gives the text an item is shown under. For a group it follows the members now in the map: 3
// members take text index 2, and 7 members with 5 texts take the last, index 4. A group without
// texts shows its own name.
std::string ISpyField::PanelText(const ISpyItemPtr& item) const
{
    if (!item->hasGroup)
        return item->name;
    auto texts = groupNumerals[ISpyScene::languageIndex].find(item->group);
    if (texts == groupNumerals[ISpyScene::languageIndex].end() || texts->second.empty())
        return item->group;
    auto members = groups.find(item->group);
    int k = members == groups.end() ? 0 : static_cast<int>(members->second.size());
    int index = k > 0 ? k - 1 : 0;
    if (index >= static_cast<int>(texts->second.size()))
        index = static_cast<int>(texts->second.size()) - 1;
    return texts->second[index];
}

// Tells whether anything is left once the stripes on their way out are taken off: 4 waiting with 2
// leaving gives true, 2 with 2 gives false. Shells are skipped here because CountThings does not
// count them either.
bool ISpyField::HasWaitingThings() const
{
    int n = CountThings(waiting);
    int c = 0;
    for (const ISpyItemPtr& item : panel)
    {
        if (item->hasGroup && item->group == "shells")
            continue;
        if (IsStripeLeaving(PanelText(item)))
            ++c;
    }
    return n - c > 0;
}

// Finds the panel entry by id and focuses the text it is shown under. Shells are passed over, and
// an item that is not on the panel changes nothing.
void ISpyField::FocusItemString(const ISpyItemPtr& item)
{
    for (const ISpyItemPtr& entry : panel)
    {
        if (entry->hasGroup && entry->group == "shells")
            continue;
        if (entry->id != item->id)
            continue;
        FocusPanelText(PanelText(entry));
        return;
    }
}

// ---------------------------------------------------------------- groups and setup

void ISpyField::ReadGroups(const rapidxml::xml_node<char>* groupsElement)
{
    // Fills two lists for each group name, one per language index. Further Groups elements add to
    // the same lists.
    groupNumerals[0].clear();
    groupNumerals[1].clear();
    for (const Node* groupsNode = groupsElement; groupsNode; groupsNode = groupsNode->next_sibling("Groups"))
    {
        for (const Node* group = groupsNode->first_node(); group; group = group->next_sibling())
        {
            if (!NameIs(group, "Group"))
                continue;
            if (!Xml::NodeHasAttr(group, "name"))
            {
                WriteError("ISpy level: a group without name is skipped");
                continue;
            }
            std::string name = Xml::NodeStringAttr(group, "name");
            for (const Node* numeral = group->first_node("numeral"); numeral;
                 numeral = numeral->next_sibling("numeral"))
            {
                // Both lists grow together, an absent value as an empty text, so an index means
                // the same member count in either language.
                groupNumerals[0][name].push_back(Xml::NodeStringAttrOr(numeral, "value", ""));
                groupNumerals[1][name].push_back(Xml::NodeStringAttrOr(numeral, "value2", ""));
            }
        }
    }
    // Mode 6 replaces the texts of shells and diamonds with 20 made-up ones; the text for n
    // members is at index n - 1, so "shells 1" is at 0.
    if (mode == 6)
    {
        for (int language = 0; language < 2; ++language)
        {
            std::vector<std::string>& shells = groupNumerals[language]["shells"];
            std::vector<std::string>& diamonds = groupNumerals[language]["diamonds"];
            shells.clear();
            diamonds.clear();
            for (int i = 1; i <= 20; ++i)
            {
                shells.push_back("shells " + std::to_string(i));
                diamonds.push_back("diamonds " + std::to_string(i));
            }
        }
    }
}

// Takes the item with its children and linked sprites out of the scene and out of the list to
// find. The groups map and the counters are not touched, so callers have to keep those right
// themselves.
void ISpyField::RemoveFromScene(const ISpyItemPtr& item)
{
    // The argument may refer to an entry of a list that is about to be erased; the copy keeps the
    // item alive to the end.
    ISpyItemPtr keep = item;
    for (const ISpySpritePtr& child : keep->children)
        RemoveItem(child);
    for (const ISpySpritePtr& object : keep->linked)
        RemoveItem(object);
    EraseFromList(sceneObjects, keep.get());
    EraseFromList(findables, keep.get());
    EraseFromList(toFind, keep.get());
}

// Cuts toFind and groups down to the offer of this play and hands back the number of groups in
// groupCount. The steps rely on their order: groups are settled first, items of dropped groups
// leave after that, and then single items are thinned out to fill the remaining places. In modes 6
// and 2 and in the editor only the last line runs.
void ISpyField::SetupLevel(int& groupCount, const ISpyLevelRecord* record)
{
    using namespace ISpyScene;
    GameInfo* game = Game();
    // A play record with this level number and id fixes the choice: the ids it lists stay, and the
    // offer counts are not used to pick groups.
    const ISpyPlayRecord* purchase = nullptr;
    for (const ISpyPlayRecord& play : playRecords)
        if (record && play.level == absoluteLevel && play.id == record->id)
        {
            purchase = &play;
            break;
        }
    auto listed = [&](const ISpyItemPtr& item)
    {
        return purchase &&
               std::find(purchase->itemIds.begin(), purchase->itemIds.end(), item->id) != purchase->itemIds.end();
    };
    // Names of the groups with at least one listed member; the random group choice below has to
    // spare them.
    std::vector<std::string> wanted;
    if (purchase)
        for (const ISpyItemPtr& item : toFind)
            if (item->hasGroup && listed(item) && std::find(wanted.begin(), wanted.end(), item->group) == wanted.end())
                wanted.push_back(item->group);
    auto isWanted = [&](const std::string& name)
    { return std::find(wanted.begin(), wanted.end(), name) != wanted.end(); };

    if (!(mode == 6 || mode == 2 || IsEditorMode()))
    {
        // 1. Two-member groups become one ordinary item.
        for (auto it = groups.begin(); it != groups.end();)
        {
            if (it->second.size() != 2)
            {
                ++it;
                continue;
            }
            // Which of the two members stays. With a play record it is the listed one; otherwise
            // it is the first until the group's count goes above 4, then the second.
            int stays = 0;
            if (purchase)
                stays = listed(it->second[0]) ? 0 : 1;
            else
                stays = itemMemory.GetGroupCount(it->first) > 4 ? 1 : 0;
            ISpyItemPtr keep = it->second[stays];
            ISpyItemPtr drop = it->second[1 - stays];
            keep->hasGroup = false;
            const auto& texts = groupNumerals[languageIndex][it->first];
            // The single item left takes the group's text for one member, when there is one.
            if (!texts.empty())
                keep->name = texts[0];
            RemoveFromScene(drop);
            if (purchase)
                wanted.erase(std::remove(wanted.begin(), wanted.end(), it->first), wanted.end());
            // Counted here because the group leaves the map and the counting loop in LoadLevel no
            // longer sees it.
            itemMemory.CountGroup(it->first);
            groupedItemCount -= 2;
            it = groups.erase(it);
        }
        // 2. Groups offered before stay out.
        if (!purchase)
            for (auto it = groups.begin(); it != groups.end();)
            {
                // A negative count marks a group not offered yet. The members of an erased group
                // stay in toFind until step 7.
                if (itemMemory.GetGroupCount(it->first) >= 0)
                {
                    groupedItemCount -= static_cast<int>(it->second.size());
                    it = groups.erase(it);
                }
                else
                    ++it;
            }
        // 3.
        if (!groups.empty())
            groupCount = purchase ? static_cast<int>(wanted.size())
                                  : std::min(std::max(0, ParamInt(parameters, "groupsOnLevel")),
                                             static_cast<int>(groups.size()));
        // 4. Diamonds.
        bool diamondsOffered = false;
        // A copy, because RemoveFromScene erases from toFind while the loops run.
        ISpyItemList candidates = toFind;
        if (purchase)
        {
            for (const ISpyItemPtr& item : candidates)
                if (item->group == "diamonds" && !listed(item))
                    RemoveFromScene(item);
        }
        else
        {
            // Diamonds pause between appearances. Step 6 sets the counter to 0 when they are
            // offered; each later level with such a group drops it and adds 1, so after five of
            // those (0 to 4) the next one offers them again.
            int d = game ? game->getLocalInt("DiamondsNotShown", 5) : 5;
            if (d > 4)
                diamondsOffered = true;
            else if (groups.count("diamonds"))
            {
                groupedItemCount -= static_cast<int>(groups["diamonds"].size());
                groups.erase("diamonds");
                if (game)
                    game->setLocalInt("DiamondsNotShown", d + 1);
                for (const ISpyItemPtr& item : candidates)
                    if (item->group == "diamonds")
                        RemoveFromScene(item);
            }
        }
        // 5.
        if (mode == 3)
            groupCount = 0;
        // 6.
        if (groupCount > 0)
        {
            // Draws that hit a spared group remove nothing. If only spared groups are left above
            // the limit, this counter ends the loop.
            int guard = 0;
            while (static_cast<int>(groups.size()) > groupCount && guard++ < 100000)
            {
                int index = RandomIndex(static_cast<int>(groups.size()));
                auto chosen = groups.begin();
                std::advance(chosen, index);
                if (isWanted(chosen->first) || (chosen->first == "diamonds" && diamondsOffered))
                    continue;
                groupedItemCount -= static_cast<int>(chosen->second.size());
                groups.erase(chosen);
            }
            for (auto& group : groups)
            {
                if (group.first == "diamonds" && game)
                    game->setLocalInt("DiamondsNotShown", 0);
                // All members stay by default; diamonds are held to their parameter, and mode 4
                // keeps one member per group. A negative number switches the thinning off.
                int keepCount = static_cast<int>(group.second.size());
                if (group.first == "diamonds")
                    keepCount = ParamInt(parameters, "Diamonds_On_Level", keepCount);
                if (mode == 4)
                    keepCount = 1;
                while (static_cast<int>(group.second.size()) > keepCount && keepCount >= 0)
                {
                    int index = RandomIndex(static_cast<int>(group.second.size()));
                    // Leaves the group only; step 7 then finds the member missing from its group
                    // and takes it out of the scene.
                    group.second.erase(group.second.begin() + index);
                    --groupedItemCount;
                }
                if (mode == 4 && !group.second.empty())
                {
                    // In mode 4 the member left becomes an ordinary item, so it gets a silhouette
                    // and step 7 passes it over.
                    group.second.front()->hasGroup = false;
                    group.second.front()->group.clear();
                    --groupedItemCount;
                }
            }
        }
        else
        {
            // No groups on offer: their members are no longer asked for but stay visible in the
            // scene. Mode 3 also takes diamonds and shells out of the picture.
            ISpyItemList copy = toFind;
            for (const ISpyItemPtr& item : copy)
            {
                if (item->hasGroup && item->group != "shells")
                    EraseFromList(toFind, item.get());
                if (mode == 3 && (item->group == "diamonds" || item->group == "shells"))
                    RemoveFromScene(item);
            }
            if (mode == 3)
                shellCount = 0;
            groups.clear();
            groupCount = 0;
            groupedItemCount = 0;
        }
        // 7.
        groupCount = std::min(groupCount, static_cast<int>(groups.size()));
        {
            ISpyItemList copy = toFind;
            for (const ISpyItemPtr& item : copy)
            {
                if (!item->hasGroup || item->group == "shells")
                    continue;
                // Two cases: when the whole group was dropped, the item stays in the scene but is
                // not asked for; when the group is offered without this member, the item vanishes,
                // so that the visible members match the number asked for.
                auto found = groups.find(item->group);
                if (found == groups.end())
                    EraseFromList(toFind, item.get());
                else if (std::find(found->second.begin(), found->second.end(), item) == found->second.end())
                    RemoveFromScene(item);
            }
        }
        // 8.
        if (purchase)
        {
            // With a play record only shells and listed items stay to find. An unlisted member of
            // a wanted group leaves the group too, so that its size and the counter still agree.
            ISpyItemList copy = toFind;
            for (const ISpyItemPtr& item : copy)
            {
                if (item->group == "shells" || listed(item))
                    continue;
                EraseFromList(toFind, item.get());
                if (item->hasGroup && isWanted(item->group))
                {
                    EraseFromList(groups[item->group], item.get());
                    --groupedItemCount;
                }
            }
        }
        // 9.
        if (mode == 4)
        {
            groupCount = 0;
            groupedItemCount = 0;
        }
        // 10. The items to find.
        const int target = toFindCount - groupCount + shellCount + groupedItemCount;
        // Sets where the loop below starts. If the memory already has at least as many records as
        // toFind has entries beyond the grouped ones read, preferring new items is pointless and
        // the count starts at 1500, where any single item may go.
        int attempts =
            static_cast<int>(itemMemory.GetRecords().size()) >= static_cast<int>(toFind.size()) - groupedItemCount2
                ? 1500
                : 0;
        // The target counts entries: 10 things with 2 groups of 7 members in all and 5 shells make
        // 10 - 2 + 5 + 7 = 20, which leaves room for 8 single items.
        while (static_cast<int>(toFind.size()) > target)
        {
            // Grouped items are not erased here, so without a single one left the loop could not
            // end.
            bool anyUngrouped = false;
            for (const ISpyItemPtr& item : toFind)
                anyUngrouped = anyUngrouped || !item->hasGroup;
            if (!anyUngrouped)
                break;
            int index = RandomIndex(static_cast<int>(toFind.size()));
            ISpyItemPtr item = toFind[index];
            bool erase = false;
            if (!item->hasGroup)
            {
                // The test loosens as draws fail: first items offered more than once go, then
                // those offered at all, then those outside the complexity limits, and at last any.
                // A draw that erases does not move the stage on.
                if (attempts < 500)
                    erase = itemMemory.GetItemCount(item->id) > 1;
                else if (attempts < 1000)
                    erase = itemMemory.GetItemCount(item->id) > 0;
                else if (attempts < 1500)
                {
                    auto c = complexity.find(item->id);
                    erase = c != complexity.end() && (c->second < complexMin || c->second > complexMax);
                }
                else
                    erase = true;
            }
            if (erase)
                toFind.erase(toFind.begin() + index);
            else if (attempts < 1500)
                ++attempts;
        }
        // 11. Alternative names.
        for (const ISpyItemPtr& item : toFind)
        {
            // interestingCount is the number of other names still to give out; an item without one
            // does not use it up.
            if (interestingCount <= 0)
                break;
            std::string alt = item->GetRandomAltName();
            if (!alt.empty())
            {
                WriteMessage("ISpy: " + item->id + " is asked for by its other name " + alt);
                item->name = alt;
                --interestingCount;
            }
        }
        // 12. Shells.
        if (shellCount > 0)
        {
            // The first level may lose all its shells; the others keep at least 3 of those they
            // have.
            const int keepShells = absoluteLevel == 0 ? 0 : 3;
            auto protectedShell = [&](const ISpyItemPtr& item)
            {
                // This shell stays on the third level (number 2) while helpers 14 and 15 are both
                // enabled.
                return item->id == "Shell_3_c21" && absoluteLevel == 2 && game && !game->IsISpyHelperDisabled(14) &&
                       !game->IsISpyHelperDisabled(15);
            };
            ISpyItemList copy = toFind;
            for (const ISpyItemPtr& item : copy)
            {
                if (shellCount <= keepShells)
                    break;
                if (item->group != "shells")
                    continue;
                auto c = complexity.find(item->id);
                // The first pass takes shells outside the complexity limits; one without a known
                // complexity is left for the random pass.
                if (c == complexity.end() || (c->second >= shellComplexMin && c->second <= shellComplexMax))
                    continue;
                if (protectedShell(item))
                    continue;
                RemoveItemChildren(item);
                EraseFromList(toFind, item.get());
                --shellCount;
            }
            // The second pass draws from the whole list and skips what is no shell. The guard ends
            // it when only the protected shell could still go.
            int guard = 0;
            while (shellCount > keepShells && !toFind.empty() && guard++ < 100000)
            {
                int index = static_cast<int>(Platform::Random() / 32768.0 * toFind.size());
                ISpyItemPtr item = toFind[index];
                if (item->hasGroup && item->group == "shells" && !protectedShell(item))
                {
                    RemoveItemChildren(item);
                    EraseFromList(toFind, item.get());
                    --shellCount;
                }
            }
        }
    }
    // Changes the goal from things to items without the shells: 10 things with 2 groups of 7
    // members become 10 + 7 - 2 = 15.
    toFindCount = toFindCount + ISpyScene::groupedItemCount - groupCount;
}

// ---------------------------------------------------------------- removal

void ISpyField::EraseFromList(ISpySpriteList& list, const ISpySprite* object)
{
    EraseObject(list, object);
}

void ISpyField::EraseFromList(ISpyItemList& list, const ISpySprite* object)
{
    EraseObject(list, object);
}

// The name decides which lists are searched: a real item is in toFind and findables, anything else
// in others. The local copy keeps the object alive after its list entries are gone.
void ISpyField::RemoveItem(const ISpySpritePtr& object)
{
    ISpySpritePtr keep = object;
    EraseFromList(sceneObjects, keep.get());
    if (IsItemName(keep->name))
    {
        EraseFromList(toFind, keep.get());
        EraseFromList(findables, keep.get());
    }
    else
        EraseFromList(others, keep.get());
}

// Takes an item with its shadows and overlays out of the scene but leaves it in toFind; callers
// erase it there themselves.
void ISpyField::RemoveItemChildren(const ISpyItemPtr& item)
{
    ISpyItemPtr keep = item;
    if (keep->hasChildren)
        for (const ISpySpritePtr& child : keep->children)
        {
            EraseFromList(sceneObjects, child.get());
            EraseFromList(others, child.get());
        }
    if (keep->hasLinked)
        for (const ISpySpritePtr& object : keep->linked)
        {
            EraseFromList(sceneObjects, object.get());
            EraseFromList(others, object.get());
        }
    EraseFromList(sceneObjects, keep.get());
    EraseFromList(findables, keep.get());
}

// Removes the objects ReadAllItems marked as left out. An item takes its children and linked
// sprites along, so one removal can erase entries on both sides of the index.
void ISpyField::RemoveMarkedItems()
{
    for (size_t i = 0; i < sceneObjects.size();)
    {
        ISpySpritePtr object = sceneObjects[i];
        if (!object->toRemove)
        {
            ++i;
            continue;
        }
        ISpyItemPtr item = boost::dynamic_pointer_cast<ISpyItem>(object);
        if (item && IsItemName(item->name))
        {
            RemoveItemChildren(item);
            EraseFromList(toFind, item.get());
        }
        else
            RemoveItem(object);
        // Removals before the index move the walk back.
        i = 0;
        while (i < sceneObjects.size() && !sceneObjects[i]->toRemove)
            ++i;
    }
}

// ---------------------------------------------------------------- the objects

void ISpyField::ReadAllItems(const rapidxml::xml_node<char>* itemsNode, const rapidxml::xml_node<char>* complexRoot)
{
    using namespace ISpyScene;
    if (!itemsNode)
        return;
    // One loader for the whole scene; its trees are read for the level's texture group.
    ISpyEffectLoader loader;
    // Shadows and overlays by the id of the item they belong to. They are collected in a first
    // pass because the file may name them after their item.
    std::map<std::string, ISpySpriteList> shadowMap, overlayMap;
    const bool editorOn = IsEditorMode();
    // Pass 1: shadows and overlays.
    for (const Node* node = itemsNode->first_node(); node; node = node->next_sibling())
    {
        if (!NameIs(node, "Sprite"))
            continue;
        const Node* attributes = node->first_node("attributes");
        std::string type = attributes ? Xml::NodeStringAttrOr(attributes, "type", "") : "";
        if (type != "Shadow" && type != "Overlay")
            continue;
        std::string itemId = Xml::NodeStringAttrOr(attributes, "itemId", "");
        // One that names no item is dropped here, and the second pass skips it as well.
        if (itemId.empty())
            continue;
        ISpySpritePtr sprite(
            new ISpySprite(LoadSprite(loader, levelGroupName, node, true, false, false), node, languageIndex));
        sprite->id = Xml::NodeStringAttrOr(node, "id", "");
        sprite->type = type;
        sprite->group = Xml::NodeStringAttrOr(node, "group", "");
        sprite->hasGroup = !sprite->group.empty();
        (type == "Shadow" ? shadowMap : overlayMap)[itemId].push_back(sprite);
    }
    // Pass 2: every object.
    for (const Node* node = itemsNode->first_node(); node; node = node->next_sibling())
    {
        if (!NameIs(node, "Sprite"))
            continue;
        std::string id = Xml::NodeStringAttrOr(node, "id", "");
        std::string name = Xml::NodeStringAttrOr(node, "name", "");
        // Marks objects meant for English only when another language is set. They are still built,
        // and taken out at the end together with their shadows and overlays.
        bool leftOut = languageIndex == 0 && Xml::NodeBoolAttrOr(node, "onlyEnglish", false);
        std::string type, itemId, effectName;
        bool rotateShadow = true, hideObject = true, hideOverlays = false, drawEmitter = true, fishAnchor = false;
        FPoint pivot;
        if (const Node* attributes = node->first_node("attributes"))
        {
            type = Xml::NodeStringAttrOr(attributes, "type", "");
            if (type == "Shadow" || type == "Overlay")
                itemId = Xml::NodeStringAttrOr(attributes, "itemId", "");
            else if (type == "ParticleEmitter")
                drawEmitter = Xml::NodeBoolAttrOr(attributes, "draw_emitter", true);
            else if (type == "Swing" || type == "Waves")
            {
                rotateShadow = Xml::NodeBoolAttrOr(attributes, "rotateShadow", true);
                pivot = FPoint(static_cast<float>(Xml::NodeIntAttrOr(attributes, "off_x", 0)),
                               static_cast<float>(Xml::NodeIntAttrOr(attributes, "off_y", 0)));
            }
            else if (type == "ParticleEffect")
            {
                effectName = Xml::NodeStringAttrOr(attributes, "effect_name", "");
                hideObject = Xml::NodeBoolAttrOr(attributes, "hideObject", true);
                hideOverlays = Xml::NodeBoolAttrOr(attributes, "hideOverlays", false);
            }
            else if (type == "Empty")
                fishAnchor = Xml::NodeBoolAttrOr(attributes, "fish_anchor", false);
        }
        std::string group = Xml::NodeStringAttrOr(node, "group", "");
        bool hasGroup = !group.empty();
        bool mouseEnabled = Xml::NodeBoolAttrOr(node, "mouse_enabled", true);
        const bool swing = type == "Swing" || type == "Waves";
        ISpySpritePtr object;
        if (!name.empty() && type != "Shadow" && type != "Overlay")
        {
            FPoint at(Xml::NodeFloatAttrOr(node, "x", 0.0f), Xml::NodeFloatAttrOr(node, "y", 0.0f));
            // The holder carries the place on the screen, and the picture sits at 0, 0 inside it.
            Sprite2DPtr holder(new Sprite2D("", at));
            DisplayObject2DPtr sprite = LoadSprite(loader, levelGroupName, node, false, false, false);
            sprite->position = FPoint(0.0f, 0.0f);
            if (Sprite2D* picture = dynamic_cast<Sprite2D*>(sprite.get()))
                picture->offset = picture->offset + picture->GetAnchorPoints()[3];
            holder->AddChild(sprite);
            ISpyItemPtr item(new ISpyItem(holder, node, languageIndex));
            item->id = id;
            if (swing)
            {
                item->pivotOffset = pivot;
                item->hasPivot = true;
                item->rotateChildren = rotateShadow;
            }
            else if (type == "ParticleEffect")
                item->SetHoverEffect(effectName, hideObject, hideOverlays);
            item->type = type;
            if (hasGroup)
            {
                item->hasGroup = true;
                item->group = group;
            }
            // On a swinging item the shadows follow the pivot only when rotateShadow is set, while
            // the overlays follow it in any case.
            for (const ISpySpritePtr& shadow : shadowMap[id])
            {
                item->AddChild(shadow);
                if (swing && rotateShadow)
                    shadow->AttachToPivot(*item);
            }
            for (const ISpySpritePtr& overlay : overlayMap[id])
            {
                item->AddLinked(overlay);
                if (swing)
                    overlay->AttachToPivot(*item);
            }
            bool anyComplex = false, matched = false;
            for (const Node* entry = complexRoot ? complexRoot->first_node() : nullptr; entry;
                 entry = entry->next_sibling())
            {
                if (!NameIs(entry, "Sprite"))
                    continue;
                anyComplex = true;
                if (Xml::NodeStringAttrOr(entry, "name", "\x01") == id)
                {
                    item->ReadPointsInTex(entry);
                    matched = true;
                    break;
                }
            }
            if (anyComplex && !matched)
                WriteDebugMessage("not found complex for item");
            const int r = ParamInt(parameters, "Money_Random", 0);
            const int b = ParamInt(parameters, "Money_Base", 10);
            // Base 10 with Money_Random 3 gives 10 - 3 plus a draw from 0 to 6, so 7 to 13.
            item->money = b - r + RandomIndex(2 * r + 1);
            toFind.push_back(item);
            findables.push_back(item);
            object = item;
        }
        else if (type != "Shadow" && type != "Overlay")
        {
            // Objects without a name are scenery: they go to others and are not asked for. Fish
            // anchors get a visible marker in the editor only.
            ISpySpritePtr sprite(new ISpySprite(LoadSprite(loader, levelGroupName, node, true, editorOn, fishAnchor),
                                                node, languageIndex));
            sprite->id = id;
            sprite->type = type;
            sprite->isFishAnchor = fishAnchor;
            if (swing)
            {
                sprite->pivotOffset = pivot;
                sprite->hasPivot = true;
            }
            if (hasGroup)
            {
                sprite->hasGroup = true;
                sprite->group = group;
            }
            others.push_back(sprite);
            object = sprite;
        }
        else
        {
            if (itemId.empty())
                continue;
            // Takes the sprite made in the first pass instead of loading a second, so the item's
            // child and the scene's entry are one object. It enters the scene list here to keep
            // the order of the file.
            ISpySpriteList& list = (type == "Shadow" ? shadowMap : overlayMap)[itemId];
            for (const ISpySpritePtr& candidate : list)
                if (candidate->id == id)
                {
                    object = candidate;
                    break;
                }
            if (!object)
                continue;
            others.push_back(object);
        }
        if (!drawEmitter)
            if (Sprite2D* picture = dynamic_cast<Sprite2D*>(object->displayObject.get()))
                picture->visible = false;
        object->toRemove = leftOut;
        sceneObjects.push_back(object);
        // Adds an empty window slot for each scene object.
        editWindows.push_back(boost::shared_ptr<ISpyEditWindow>());
        // The mouse_enabled attribute has an effect only in the editor.
        if (editorOn && !mouseEnabled)
            object->mouseEnabled = false;
        // Left-out objects must not be counted, because removing them later does not lower the
        // counters.
        if (!leftOut && object->hasGroup)
        {
            ISpyItemPtr item = boost::dynamic_pointer_cast<ISpyItem>(object);
            if (!item)
                continue;
            // Mode 6 puts shells into the map like any other group and leaves the counters alone.
            // In the other modes shells are only counted.
            if (mode == 6)
                groups[object->group].push_back(item);
            else if (object->group != "shells")
            {
                groups[object->group].push_back(item);
                ++groupedItemCount;
                ++groupedItemCount2;
            }
            else
                ++shellCount;
        }
    }
    // Waits until the walk is over, since a marked item can take sprites with it that come later
    // in the file.
    RemoveMarkedItems();
}
