/*
 * Fills GameInfo's tables from the XML data files and answers lookups on them. Data moves one way:
 * a Read method parses a file into vectors and maps held by GameInfo, and the Find and Get methods
 * search those, so reading has to come before lookup. A file that cannot be read does not stop the
 * game; the table is left empty or the error is logged, and lookups fall back to a default, an
 * empty string or null. Description info differs in keeping its parsed document in memory beside a
 * flag that says whether it is current. The ISpy parameters come from a Lua function instead of
 * XML, and links end in a request to the platform to open a page.
 */
#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "game/data/ActionTrouble.h"
#include "game/data/GameInfo.h"
#include "platform/SystemInfo.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace
{
// A null parent gives null, so lookups can be nested, as in FirstElement(FirstElement(root,
// "BackgroundsList")), without testing each level. Without a name the first child may be a node of
// another type, such as a comment, which is why the unnamed loops below test type() again in their
// bodies.
Xml::Node* FirstElement(Xml::Node* parent, const char* name = nullptr)
{
    return parent ? parent->first_node(name) : nullptr;
}

// Steps over siblings that are not elements: from element A followed by a comment and element B it
// returns B. The node itself must not be null, unlike the parent in FirstElement.
Xml::Node* NextElement(Xml::Node* node, const char* name = nullptr)
{
    Xml::Node* next = node->next_sibling(name);
    while (next && next->type() != rapidxml::node_element)
        next = next->next_sibling(name);
    return next;
}

// Has to run before the cast to uint8_t, which would wrap instead of saturate: 256 would become 0,
// while here it becomes 255, and -5 becomes 0.
int ClampChannel(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// A shell-safe link: only web addresses go to the desktop's opener, never a path or a command.
bool IsWebAddress(const std::string& value)
{
    // The prefix test is case-sensitive, and a value shorter than the prefix simply compares
    // unequal. A single quote, backslash, dollar sign or blank anywhere in the value is enough to
    // refuse it.
    const bool web = value.compare(0, 7, "http://") == 0 || value.compare(0, 8, "https://") == 0;
    return web && value.find_first_of("'\"\\`$ \t\r\n") == std::string::npos;
}
} // namespace

// Rebuilds the decoration list from scratch and keeps the parsed document, because decorationsRoot
// points into it. Pointers and references handed out earlier by FindDecorationDescription and
// GetDecorationDescription point into the vector cleared here, so they must not be kept across a
// reread.
void GameInfo::ReadDecorations()
{
    decorationDescriptions.clear();
    // Cleared before the load, so a failed read leaves a null root and not a pointer into a
    // document that has been released.
    decorationsRoot = nullptr;
    const std::string fileName = DataPath(getGlobalString("Decorations", ""));
    try
    {
        decorationsDocument.reset(new Xml::RapidXmlDocument(fileName));
    }
    catch (const std::exception& error)
    {
        // When the constructor throws, the reset in the try block is never reached and the
        // previous document would still be held; it is dropped here to match the null root and the
        // empty list.
        decorationsDocument.reset();
        WriteError(std::string("Decorations not read: ") + error.what());
        return;
    }
    decorationsRoot = decorationsDocument->Root();
    const float priceToExp = getGlobalFloat("PriceToExp", 0.0f);
    const bool needFreeItem = getGlobalBool("need_free_item", true);
    for (Xml::Node* element = FirstElement(decorationsRoot); element; element = NextElement(element))
    {
        if (element->type() != rapidxml::node_element)
            continue;
        // Collector's items are filtered out before an entry is made, so in the ordinary edition
        // they cannot be found by name at all. collectorsEdition must therefore hold its final
        // value before this method runs.
        if (!collectorsEdition && Xml::NodeBoolAttrOr(element, "isCollectorsItem", false))
            continue;
        decorationDescriptions.emplace_back();
        // The reference is good for this pass of the loop only: the next emplace_back may move the
        // whole vector.
        DecorationDescription& d = decorationDescriptions.back();
        d.name = element->name();
        const std::string prefix = "Decorations.xml error: decoration " + d.name + " has no attribute ";
        // LogAssertion writes a message and returns, so a decoration with a missing attribute
        // stays in the list and reading goes on.
        LogAssertion(Xml::NodeHasAttr(element, "t"), prefix + "'type'", ".\\src\\GameInfo", 864);
        d.type = Xml::NodeStringAttr(element, "t");
        d.theme = Xml::NodeStringAttrOr(element, "theme", "");
        // The system's own text, kept in Russian; written in UTF-8 like every other log line.
        if (d.theme.empty())
            WriteError("Не задана тема декорации " + d.name);
        LogAssertion(Xml::NodeHasAttr(element, "price"), prefix + "'price'", ".\\src\\GameInfo", 871);
        d.price = Xml::NodeIntAttrOr(element, "price", 0);
        d.shellPrice = Xml::NodeIntAttrOr(element, "shellPrice", 0);
        // An explicit buyExp wins, even when it is 0. Otherwise the experience follows from the
        // price and is cut to a whole number: price 150 with PriceToExp 0.25 gives 37.5, stored as
        // 37.
        d.buyExp = Xml::NodeHasAttr(element, "buyExp") ? Xml::NodeIntAttrOr(element, "buyExp", 0)
                                                       : static_cast<int>(static_cast<float>(d.price) * priceToExp);
        LogAssertion(Xml::NodeHasAttr(element, "minRank"), prefix + "'minRank'", ".\\src\\GameInfo", 882);
        d.minRank = Xml::NodeIntAttrOr(element, "minRank", 0);
        d.isCollectorsItem = Xml::NodeBoolAttrOr(element, "isCollectorsItem", false);
        // With need_free_item off the attribute is ignored, so the banner is empty whatever the
        // file says.
        d.freeBanner = needFreeItem ? Xml::NodeStringAttrOr(element, "free_banner", "") : std::string();
    }
}

// Reads two places of one document: BackgroundsList holds the common fields, and the upgrades sit
// in a separate element under the root that bears the background's own name. The document is
// local, so everything needed later is copied into strings and numbers.
void GameInfo::ReadBackgrounds()
{
    purchasableBackgrounds.clear();
    const std::string fileName = DataPath(getGlobalString("TankBackgrounds", ""));
    std::unique_ptr<Xml::RapidXmlDocument> document;
    try
    {
        document.reset(new Xml::RapidXmlDocument(fileName));
    }
    catch (const std::exception& error)
    {
        WriteError(std::string("Tank backgrounds not read: ") + error.what());
        return;
    }
    Xml::Node* root = document->Root();
    for (Xml::Node* element = FirstElement(FirstElement(root, "BackgroundsList")); element;
         element = NextElement(element))
    {
        if (element->type() != rapidxml::node_element)
            continue;
        const std::string name = Xml::NodeStringAttr(element, "name");
        // can_bought decides only whether the name enters the purchasable list; the description
        // below is stored either way, so a background that is not for sale can still be looked up.
        if (Xml::NodeBoolAttrOr(element, "can_bought", true))
            purchasableBackgrounds.push_back(name);
        BackgroundDescription& d = backgrounds[name];
        d.price = Xml::NodeIntAttrOr(element, "price", 0);
        d.minRank = Xml::NodeIntAttrOr(element, "minRank", 0);
        // Without a fog element the colour already in the entry stays. With one, a missing channel
        // counts as 255 and a value out of range is clamped: R 300 becomes 255.
        if (Xml::Node* fog = FirstElement(element, "fog"))
            d.fogColor = Color(static_cast<uint8_t>(ClampChannel(Xml::NodeIntAttrOr(fog, "R", 255))),
                               static_cast<uint8_t>(ClampChannel(Xml::NodeIntAttrOr(fog, "G", 255))),
                               static_cast<uint8_t>(ClampChannel(Xml::NodeIntAttrOr(fog, "B", 255))), 255);
        d.previewTextureId = Xml::NodeStringAttr(element, "previewTextureId");
        d.iconTextureIdBase = Xml::NodeStringAttr(element, "iconTextureIdBase");
        d.descriptionTextId = "DescriptionBackground_" + name;
        d.nameTextId = "NameBackground_" + name;
        d.allowedPlacementHeight = Xml::NodeIntAttrOr(element, "allowedPlacementHeight", 0);
        d.buyingExperience = Xml::NodeIntAttrOr(element, "buyingExperience", 0);
        // A background named Reef has its upgrades under a root child called Reef. The element is
        // used only if it contains UpgradesList, while the entries themselves are read from
        // Upgrades, so both must be present for upgrades to appear.
        Xml::Node* own = name.empty() ? nullptr : FirstElement(root, name.c_str());
        if (!own || !FirstElement(own, "UpgradesList"))
            continue;
        for (Xml::Node* upgrade = FirstElement(FirstElement(own, "Upgrades")); upgrade; upgrade = NextElement(upgrade))
        {
            if (upgrade->type() != rapidxml::node_element)
                continue;
            BackgroundUpgrade u;
            u.price = Xml::NodeIntAttrOr(upgrade, "price", 0);
            u.name = upgrade->name();
            u.iconTextureId = Xml::NodeStringAttr(upgrade, "iconTextureId");
            u.buyPopupPos = FPoint(Xml::NodeFloatAttrOr(upgrade, "buyPopupPosX", 512.0f),
                                   Xml::NodeFloatAttrOr(upgrade, "buyPopupPosY", 384.0f));
            d.upgrades.push_back(u);
        }
    }
}

// The order of the tank elements is the tank index that GetTankPrice and GetTankMinRank use, so
// moving an element in the file changes which tank it describes. A file that does not load leaves
// the table empty, and both of those then return 0.
void GameInfo::ReadTankTable()
{
    tankTable.clear();
    Xml::TiXmlDocument document;
    const std::string fileName = DataPath("TankUpgrades.xml");
    const TiXmlElement* root = document.LoadFromFileSystem(fileName.c_str()) ? document.RootElement() : nullptr;
    for (const TiXmlElement* tank = root ? root->FirstChildElement("tank") : nullptr; tank;
         tank = tank->NextSiblingElement("tank"))
    {
        tankTable.push_back(TankUpgrade{Xml::ElemIntAttrOr(tank, "price", 0), Xml::ElemIntAttrOr(tank, "maxFishes", 0),
                                        Xml::ElemIntAttrOr(tank, "minRank", 0)});
    }
}

// Joins two files by fish id: the fish file gives the body, the stages and the animations, while
// the store file gives price, shell price and rank. A missing fish file ends the read with an
// empty list; a missing store file does not, and the fish are then kept without store values.
void GameInfo::ReadFishes()
{
    fishDescriptions.clear();
    // Both documents own the elements that the raw pointers below refer to, so they have to live
    // until the end of the method.
    Xml::TiXmlDocument fishDocument, storeDocument;
    const std::string fishFile = DataPath(getGlobalString("Fishes", ""));
    const std::string storeFile = DataPath(getGlobalString("StoreFilename", ""));
    if (!FileExists(fishFile))
    {
        WriteError("Fish descriptions not read: no file " + fishFile);
        return;
    }
    const TiXmlElement* fishRoot =
        fishDocument.LoadFromFileSystem(fishFile.c_str()) ? fishDocument.RootElement() : nullptr;
    const TiXmlElement* storeRoot = FileExists(storeFile) && storeDocument.LoadFromFileSystem(storeFile.c_str())
                                        ? storeDocument.RootElement()
                                        : nullptr;
    const TiXmlElement* contents = nullptr;
    for (const TiXmlElement* bookmark = storeRoot ? storeRoot->FirstChildElement("bookmark") : nullptr; bookmark;
         bookmark = bookmark->NextSiblingElement("bookmark"))
    {
        // The search stops at the first bookmark named Fish, even if it has no contents element;
        // contents is then null and no fish finds a button.
        if (Xml::ElemStringAttr(bookmark, "name") == "Fish")
        {
            contents = bookmark->FirstChildElement("contents");
            break;
        }
    }
    for (const TiXmlElement* fish = fishRoot ? fishRoot->FirstChildElement("fish") : nullptr; fish;
         fish = fish->NextSiblingElement("fish"))
    {
        FishDescription d;
        d.id = Xml::ElemIntAttrOr(fish, "id", 0);
        const TiXmlElement* button = contents ? contents->FirstChildElement("contentButton") : nullptr;
        // The two defaults differ on purpose of the match: a button without an id counts as -1 and
        // a fish without one as 0, so two missing ids do not pair up. The first button with the
        // right id is taken.
        while (button && Xml::ElemIntAttrOr(button, "id", -1) != d.id)
            button = button->NextSiblingElement("contentButton");
        if (button)
        {
            d.shellPrice = Xml::ElemIntAttrOr(button, "shellPrice", 0);
            d.price = Xml::ElemIntAttrOr(button, "price", 0);
            d.minRank = Xml::ElemIntAttrOr(button, "minRank", 0);
        }
        else
        {
            // The fish is still added after this message, because its place in the vector is the
            // index that callers use.
            WriteError("Fish " + std::to_string(d.id) + " has no store entry in " + storeFile);
        }
        d.maxSatiety = Xml::ElemFloatAttrOr(fish, "maxSatiety", 10.0f);
        if (const TiXmlElement* stages = fish->FirstChildElement("stages"))
        {
            // A stage takes its name from its element's tag, so an element of any name counts as a
            // stage, and the order in the file is kept.
            for (const TiXmlElement* stage = stages->FirstChildElement(); stage; stage = stage->NextSiblingElement())
                d.stages.push_back(FishStage{stage->Value(), Xml::ElemIntAttrOr(stage, "money", 0),
                                             Xml::ElemIntAttrOr(stage, "experience", 0),
                                             Xml::ElemFloatAttrOr(stage, "age", 0.0f)});
        }
        d.animationId = Xml::ElemStringAttr(fish, "animationId");
        d.gregarious = Xml::ElemBoolAttrOr(fish, "gregarious", false);
        d.size = Xml::ElemFloatAttrOr(fish, "size", 0.0f);
        d.centerShift = ReadVector3(fish->FirstChildElement("centerShift"));
        d.eyesShift = ReadVector3(fish->FirstChildElement("eyesShift"));
        d.throatShift = ReadVector3(fish->FirstChildElement("throatShift"));
        d.mouthShift = ReadVector3(fish->FirstChildElement("mouthShift"));
        d.balloonShift = ReadVector3(fish->FirstChildElement("balloonShift"));
        d.storeSize = Xml::ElemFloatAttrOr(fish, "storeSize", 0.0f);
        d.storeShiftY = Xml::ElemFloatAttrOr(fish, "storeShiftY", 0.0f);
        if (const TiXmlElement* animations = fish->FirstChildElement("specificAnimations"))
        {
            // The map keeps the first animation for an event; a later element with the same event
            // is ignored by insert.
            for (const TiXmlElement* a = animations->FirstChildElement("animation"); a;
                 a = a->NextSiblingElement("animation"))
                d.specificAnimations.insert(
                    std::make_pair(Xml::ElemStringAttr(a, "event"), Xml::ElemStringAttr(a, "name")));
        }
        fishDescriptions.push_back(d);
    }
}

// The document itself is the stored result. After a failure the pointer is null and not the
// previous document, so users of commonDescriptions have to allow for null.
void GameInfo::ReadCommonDescriptions()
{
    const std::string fileName = DataPath("CommonDescriptions.xml");
    try
    {
        commonDescriptions.reset(new Xml::RapidXmlDocument(fileName));
    }
    catch (const std::exception& error)
    {
        commonDescriptions.reset();
        WriteError(std::string("Common descriptions not read: ") + error.what());
    }
}

// Row order is the rank: the first rank element is rank 0. GetExperienceForRank and
// GetMoneyForRank continue the table from its last two rows, so a change to those also changes the
// ranks beyond it.
void GameInfo::ReadExperienceTable()
{
    experienceTable.clear();
    Xml::TiXmlDocument document;
    const std::string fileName = DataPath(getGlobalString("ExperienceFilename", "ISpyExperience.xml"));
    const TiXmlElement* root = document.LoadFromFileSystem(fileName.c_str()) ? document.RootElement() : nullptr;
    for (const TiXmlElement* rank = root ? root->FirstChildElement("rank") : nullptr; rank;
         rank = rank->NextSiblingElement("rank"))
        experienceTable.push_back(
            RankRecord{Xml::ElemIntAttrOr(rank, "experience", 0), Xml::ElemIntAttrOr(rank, "money", 0)});
}

// Indexes may have gaps, which GetISpyLevelBonus fills from the nearest lower entry. If an index
// is repeated, the last one read wins.
void GameInfo::ReadLevelBonuses()
{
    levelBonuses.clear();
    Xml::TiXmlDocument document;
    const std::string fileName = DataPath("ISpyLevelBonus.xml");
    const TiXmlElement* root = document.LoadFromFileSystem(fileName.c_str()) ? document.RootElement() : nullptr;
    for (const TiXmlElement* level = root ? root->FirstChildElement("Level") : nullptr; level;
         level = level->NextSiblingElement("Level"))
        levelBonuses[Xml::ElemIntAttrOr(level, "index", 0)] = Xml::ElemIntAttrOr(level, "bonus", 0);
}

void GameInfo::ReadLinks()
{
    links.clear();
    // The branding folder beside the data has the distribution's links; a build without it uses
    // the data's own.
    std::string fileName = DataPath("..\\screenbranding\\advertisement\\vorsk_links.xml");
    if (!FileExists(fileName))
        fileName = DataPath("vorsk_links.xml");
    // Having neither file is an accepted state: nothing is logged, and GetLink then answers with
    // an empty string.
    if (!FileExists(fileName))
        return;
    try
    {
        Xml::RapidXmlDocument document(fileName);
        // Asking for the name Link already passes over comments and other elements, so this loop
        // needs no type() test.
        for (Xml::Node* link = FirstElement(document.Root(), "Link"); link; link = NextElement(link, "Link"))
            links.insert(std::make_pair(Xml::NodeStringAttr(link, "name"), Xml::NodeStringAttr(link, "value")));
    }
    catch (const std::exception& error)
    {
        WriteError(std::string("Links not read: ") + error.what());
    }
}

// Returns null for an unknown name, and the first entry if a name occurs twice. The pointer is
// into the vector and ends with the next ReadDecorations.
const DecorationDescription* GameInfo::FindDecorationDescription(const std::string& name) const
{
    for (const DecorationDescription& d : decorationDescriptions)
        if (d.name == name)
            return &d;
    return nullptr;
}

// Always yields a usable reference, so the caller cannot tell a miss from a hit;
// FindDecorationDescription is the one to use when that matters. A miss is logged and gives the
// last decoration read, or a default one if the list is empty.
const DecorationDescription& GameInfo::GetDecorationDescription(const std::string& name) const
{
    if (const DecorationDescription* d = FindDecorationDescription(name))
        return *d;
    WriteMessage("Decoration not found! [GetDecorationDescription] " + name);
    // Static, because the reference returned must outlive the call.
    static const DecorationDescription NONE;
    return decorationDescriptions.empty() ? NONE : decorationDescriptions.back();
}

// An unknown name is added with default values, so a lookup can grow the map; changes made through
// the reference stay in the table.
BackgroundDescription& GameInfo::FindBackground(const std::string& name)
{
    return backgrounds[name];
}

// Null means that the background is unknown or has no upgrades. An unknown upgrade name gives the
// first upgrade instead, so callers should compare the name if they need an exact match. Using
// find here avoids adding an entry, unlike FindBackground.
const BackgroundUpgrade* GameInfo::FindBackgroundUpgrade(const std::string& background, const std::string& upgrade)
{
    auto it = backgrounds.find(background);
    if (it == backgrounds.end() || it->second.upgrades.empty())
        return nullptr;
    for (const BackgroundUpgrade& u : it->second.upgrades)
        if (u.name == upgrade)
            return &u;
    return &it->second.upgrades.front();
}

std::string GameInfo::GetFishSpecificAnimation(int index, const std::string& event) const
{
    const std::map<std::string, std::string>& animations = GetFishDescription(index).specificAnimations;
    auto it = animations.find(event);
    return it == animations.end() ? std::string() : it->second;
}

// Searches the animation names, not the events they are filed under, so it has to walk the whole
// map.
bool GameInfo::FindFishSpecificAnimation(int index, const std::string& animation) const
{
    for (const auto& entry : GetFishDescription(index).specificAnimations)
        if (entry.second == animation)
            return true;
    return false;
}

int GameInfo::GetISpyLevelBonus(int level) const
{
    if (levelBonuses.empty())
        return 0;
    // An entry covers the levels from its index up to the next one. With entries 1 and 5, level 3
    // stops at 5 and steps back to 1, and level 9 reaches the end and steps back to 5. Level 0
    // lies before the first entry and takes that entry's bonus, as there is nothing to step back
    // to.
    auto it = levelBonuses.upper_bound(level);
    if (it == levelBonuses.begin())
        return it->second;
    return std::prev(it)->second;
}

std::string GameInfo::GetLink(const std::string& name) const
{
    auto it = links.find(name);
    return it == links.end() ? std::string() : it->second;
}

void GameInfo::OpenLink(const std::string& name) const
{
    const std::string value = GetLink(name);
    // An unknown link and the value "image" are quietly ignored; the player is told only about
    // links that hold some other value and fail below.
    if (value.empty() || value == "image")
        return;
    // The player asked for the page: one that does not open is told in the game.
    if (!IsWebAddress(value))
    {
        LogWarning("Link \"" + name + "\" is not a web address; not opened");
        ActionTrouble::Tell("LinkNotOpened");
        return;
    }
    if (!Platform::OpenUrl(value))
    {
        LogWarning("Link \"" + name + "\" could not be opened");
        ActionTrouble::Tell("LinkNotOpened");
    }
}

// If the file cannot be read, the exception comes before the reset, so a document loaded earlier
// and the flag both stay as they were.
void GameInfo::LoadDescriptionInfo()
{
    const std::string fileName = DataPath("TankMatch3Settings.xml");
    try
    {
        descriptionDocument.reset(new Xml::RapidXmlDocument(fileName));
        descriptionLoaded = true;
    }
    catch (const std::exception& error)
    {
        WriteError(std::string("Description info not read: ") + error.what());
    }
}

// Returns null when no document is held or no info element has the name. The node belongs to the
// document, so it must not be kept beyond a reload or ClearDescriptionInfo.
const Xml::Node* GameInfo::GetDescriptionInfo(const std::string& name)
{
    if (!descriptionDocument)
        return nullptr;
    // Reached when the document was kept but marked stale by ClearDescriptionInfo. The flag is not
    // set again here, so lookups reread the file until LoadDescriptionInfo runs, and edits to the
    // file show up at the next lookup.
    if (!descriptionLoaded)
    {
        try
        {
            descriptionDocument->Reload();
        }
        catch (const std::exception& error)
        {
            WriteError(std::string("Description info not reread: ") + error.what());
        }
    }
    for (Xml::Node* info = FirstElement(descriptionDocument->Root(), "info"); info; info = NextElement(info, "info"))
        if (Xml::NodeStringAttr(info, "name") == name)
            return info;
    return nullptr;
}

// Outside devMode, or when forced, the document is freed and lookups give null until the next
// load. In devMode without force it is only marked stale, which makes GetDescriptionInfo reread
// it.
void GameInfo::ClearDescriptionInfo(bool force)
{
    if (!getGlobalBool("devMode", false) || force)
        descriptionDocument.reset();
    descriptionLoaded = false;
}

// Calls the Lua function with the absolute level number and copies the table it returns into
// iSpyParameters. The old parameters go first, so a missing state or a failed call leaves them
// empty.
void GameInfo::LoadISpyParameters()
{
    iSpyParameters.reset();
    const std::string functionName = "GetISpyParameters";
    // Held to the end of the method, since the stack is in use from the first push to the last
    // settop.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = MainLuaState();
    if (!state)
        return;
    // Both ways out after this point restore this height, so the call leaves nothing behind on the
    // shared stack.
    const int top = lua_gettop(state);
    lua_getglobal(state, functionName.c_str());
    lua_pushnumber(state, getLocalInt("AbsoluteLevelNumber", 0));
    std::string error;
    // A missing function also ends up here: the global is then nil, and calling it fails inside
    // lua_pcall. The text is copied into a std::string because Lua's own string may be collected
    // once it is popped.
    if (lua_pcall(state, 1, 1, 0) != 0)
        error = lua_tostring(state, -1) ? lua_tostring(state, -1) : "unknown error";
    else if (!lua_istable(state, -1))
        error = "the result is not a table";
    if (!error.empty())
    {
        lua_settop(state, top);
        ReportFailedLuaCall(state, functionName, error);
        return;
    }
    lua_pushnil(state);
    while (lua_next(state, -2) != 0)
    {
        // The type is tested before lua_tostring, which would turn a numeric key into a string in
        // place and confuse the next lua_next. Entries with such keys are skipped.
        if (lua_type(state, -2) == LUA_TSTRING)
        {
            const std::string key = lua_tostring(state, -2);
            switch (lua_type(state, -1))
            {
            case LUA_TBOOLEAN:
                iSpyParameters.setBool(key, lua_toboolean(state, -1) != 0);
                break;
            case LUA_TNUMBER:
            {
                const double number = lua_tonumber(state, -1);
                // Lua numbers carry no int or float mark here, so the value decides: 3.0 is stored
                // as the int 3 and 2.5 as a float. A parameter meant as a float thus becomes an
                // int whenever it happens to be whole.
                if (std::floor(number) == number)
                    iSpyParameters.setInt(key, static_cast<int>(number));
                else
                    iSpyParameters.setFloat(key, static_cast<float>(number));
                break;
            }
            case LUA_TSTRING:
                iSpyParameters.setString(key, lua_tostring(state, -1));
                break;
            default:
                break;
            }
        }
        // Pops the value and leaves the key, from which lua_next finds the following entry.
        lua_pop(state, 1);
    }
    lua_settop(state, top);
}

// Wraps the index at both ends and writes it back to the caller. With 45 levels, 46 becomes 1 and
// 0 becomes 45, which gives "bonus_st045". If that level's file is missing, both the name and the
// index go back to level 1, so the two stay in step.
std::string GameInfo::GetBonusLevelFileName(int& index) const
{
    const int count =
        collectorsEdition ? getGlobalInt("ConutBonusLevelsCE", 100) : getGlobalInt("ConutBonusLevels", 45);
    if (index > count)
        index = 1;
    else if (index <= 0)
        index = count;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", index);
    std::string name = std::string("bonus_st") + digits;
    if (!FileExists(DataPath("Match3Levels\\" + name + ".xml")))
    {
        name = "bonus_st001";
        index = 1;
    }
    return name;
}
