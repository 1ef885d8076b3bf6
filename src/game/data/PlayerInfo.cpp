/*
 * Loads a player profile from XML, saves it back, and applies the rules that change it during
 * play. Read and Write mirror each other section by section, so a change to an element or
 * attribute name has to be made in both. Tanks are addressed by their position in one vector, and
 * purchases are counted per decoration id, which is what the theme achievements are judged on. The
 * hidden-object rotation has its own state object and shares its position with the current
 * GameInfo through the local variable "LevelNumber".
 */
#include "game/data/PlayerInfo.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"

#include <algorithm>

#include <cctype>

namespace
{
// The stand-in element name of a background or upgrade whose name is no XML name; the real
// name goes into its "name" attribute.
const char* const ENCODED_NAME_ELEMENT = "_";

// Stricter than XML itself: a colon is refused too, and such names go the encoded way. Bytes from
// 0x80 up count as letters, so UTF-8 names pass without being decoded. "Reef2" is accepted;
// "2Reef", "Old Reef" and "xmlReef" are not.
bool IsXmlName(const std::string& name)
{
    if (name.empty())
        return false;
    auto isStart = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    if (!isStart(static_cast<unsigned char>(name[0])) || name.compare(0, 3, "xml") == 0)
        return false;
    for (unsigned char c : name)
        if (!(isStart(c) || std::isdigit(c) || c == '-' || c == '.'))
            return false;
    return true;
}

// InsertEndChild stores a copy and returns it, so the pointer belongs to the parent's tree and
// must not be deleted. "Old Reef" becomes an element "_" with name="Old Reef"; NameOf turns it
// back.
TiXmlElement* AppendNamed(TiXmlElement* parent, const std::string& name)
{
    if (IsXmlName(name))
        return parent->InsertEndChild(TiXmlElement(name.c_str()))->ToElement();
    TiXmlElement* element = parent->InsertEndChild(TiXmlElement(ENCODED_NAME_ELEMENT))->ToElement();
    Xml::ElemSetStringAttr(element, "name", name);
    return element;
}

std::string NameOf(const TiXmlElement* element)
{
    // The attribute check matters because "_" is itself a valid name: a background really called
    // "_" is written without the attribute and has to come back as "_".
    if (std::string(element->Value()) == ENCODED_NAME_ELEMENT && Xml::ElemHasAttr(element, "name"))
        return Xml::ElemStringAttr(element, "name");
    return element->Value();
}

TiXmlElement* AppendChild(TiXmlElement* parent, const char* name)
{
    return parent->InsertEndChild(TiXmlElement(name))->ToElement();
}

// A null parent is accepted so that Read can pass the result of FirstChildElement straight in; a
// missing section then reads as an empty one. The callback must not remove its child, since the
// next sibling is taken from it afterwards.
template <class F> void ForEachChild(const TiXmlElement* parent, const char* name, F f)
{
    if (!parent)
        return;
    // A null name walks every child element.
    for (const TiXmlElement* child = name ? parent->FirstChildElement(name) : parent->FirstChildElement(); child;
         child = name ? child->NextSiblingElement(name) : child->NextSiblingElement())
        f(child);
}

// Fisher-Yates over the half-open range from first to last, working down from the end. Comparing i
// with first + 1 leaves empty and one-element ranges alone and avoids an unsigned underflow when
// last is 0.
template <class T> void Shuffle(std::vector<T>& values, size_t first, size_t last)
{
    // rand()-driven, so a seeded run repeats.
    for (size_t i = last; i > first + 1; --i)
    {
        const size_t j = first + RandomIndex(static_cast<unsigned>(i - first));
        std::swap(values[i - 1], values[j]);
    }
}

void ReadLevelIds(const TiXmlElement* parent, std::vector<std::string>& out)
{
    ForEachChild(parent, "Level",
                 [&out](const TiXmlElement* level) { out.push_back(Xml::ElemStringAttr(level, "id")); });
}

void WriteLevelIds(TiXmlElement* parent, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids)
        Xml::ElemSetStringAttr(AppendChild(parent, "Level"), "id", id);
}

} // namespace

// The rotation object is created here because Read and Write dereference iSpyInfo without a null
// check.
PlayerInfo::PlayerInfo(const std::string& newTankBackground_)
    : newTankBackground(newTankBackground_), iSpyInfo(new ISpyInfo())
{
}

// Meant for a freshly constructed profile: tanks, buffered items and tank tutorials are appended
// to what is there, so a second call would double them, while achievements, helpers and level
// lists are cleared first. Load comes first because the play time is later taken from the store it
// fills.
void PlayerInfo::Read(const TiXmlElement* element, bool newPlayer)
{
    Load(*element);
    ForEachChild(element->FirstChildElement("backgrounds"), nullptr,
                 [this](const TiXmlElement* background)
                 {
                     std::map<std::string, bool>& upgrades = backgroundsBought[NameOf(background)];
                     ForEachChild(background, nullptr,
                                  [&upgrades](const TiXmlElement* upgrade)
                                  { upgrades[NameOf(upgrade)] = Xml::ElemBoolAttrOr(upgrade, "bought", false); });
                 });
    ForEachChild(element->FirstChildElement("TankInfos"), "TankInfo",
                 [this](const TiXmlElement* tank)
                 {
                     // The index handed to the tank is the vector's size before the insertion, so
                     // it equals the tank's position, as in AddNewTank.
                     tanks.emplace_back(static_cast<int>(tanks.size()), newTankBackground);
                     tanks.back().Read(tank);
                 });
    ForEachChild(element->FirstChildElement("itemInfosBuffer"), "itemInfo",
                 [this, newPlayer](const TiXmlElement* item)
                 {
                     itemInfosBuffer.push_back(TankInfo::ItemInfo::Read(item));
                     // Starting items never went through a purchase, so a new player's are counted
                     // here. This runs before "buying_info" is read, and an entry there with the
                     // same id replaces the theme and count set here.
                     if (newPlayer)
                         RegisterPurchase(itemInfosBuffer.back()->name, "");
                 });
    currentTankIndex = Xml::ElemIntAttrOr(element, "currentTankIndex", 0);
    // An index past the tanks read would leave the player in no tank, and be saved back so.
    if (currentTankIndex < 0 || currentTankIndex >= static_cast<int>(tanks.size()))
    {
        // With three tanks, a saved 7 becomes 2 and a saved -2 becomes 0. With no tanks the upper
        // bound would be -1, below the lower one, which std::clamp does not allow, hence the
        // separate case.
        const int kept = tanks.empty() ? 0 : std::clamp(currentTankIndex, 0, static_cast<int>(tanks.size()) - 1);
        if (!tanks.empty())
            WriteMessage("The saved current tank " + std::to_string(currentTankIndex) + " is not one of the " +
                         std::to_string(tanks.size()) + " tanks; tank " + std::to_string(kept) + " is current");
        currentTankIndex = kept;
    }
    ForEachChild(element, "TankTutorial",
                 [this](const TiXmlElement* t) { tankTutorials.push_back(Xml::ElemStringAttr(t, "name")); });
    iSpyHelpers.clear();
    ForEachChild(element->FirstChildElement("ISpyTutorial"), "Helper",
                 [this](const TiXmlElement* helper)
                 {
                     iSpyHelpers.push_back(ISpyHelperState{Xml::ElemIntAttrOr(helper, "id", 0),
                                                           Xml::ElemBoolAttrOr(helper, "disable", false)});
                 });
    achievements.clear();
    ForEachChild(element->FirstChildElement("Achievements"), "Achievement",
                 [this](const TiXmlElement* a)
                 {
                     AchievementPtr achievement(new Achievement());
                     // The id is both the map key and an argument of the achievement's own Read.
                     // If two elements share an id, the later one replaces the earlier.
                     const int id = Xml::ElemIntAttrOr(a, "id", 0);
                     achievement->Read(id, a);
                     achievements[id] = achievement;
                 });
    ForEachChild(element->FirstChildElement("FishIsBuyOnce"), "Fish",
                 [this](const TiXmlElement* fish)
                 {
                     // The default of -1 fails the range check, so an entry without an id is
                     // skipped instead of changing fish 0. The check also keeps a bad id from
                     // writing outside the fixed array.
                     const int id = Xml::ElemIntAttrOr(fish, "id", -1);
                     if (id >= 0 && id < FISH_ID_COUNT)
                         fishIsBuyOnce[id] = Xml::ElemBoolAttrOr(fish, "isBuyOnce", false);
                 });
    ISpyInfo& ispy = *iSpyInfo;
    ispy.levels.clear();
    ispy.iter = ispy.level = 0;
    if (const TiXmlElement* levelMap = element->FirstChildElement("LevelMap"))
    {
        ReadLevelIds(levelMap, ispy.levels);
        // Neither number is checked against the list here; GetNextLevel tests the position before
        // it indexes.
        ispy.iter = Xml::ElemIntAttrOr(levelMap, "iter", 0);
        ispy.level = Xml::ElemIntAttrOr(levelMap, "level", 0);
    }
    ispy.bonusLevels.clear();
    ReadLevelIds(element->FirstChildElement("BonusLevels"), ispy.bonusLevels);
    ispy.shownLevels.clear();
    ForEachChild(element->FirstChildElement("LevelShownMap"), "Level",
                 [&ispy](const TiXmlElement* level) {
                     // insert keeps the first of two entries with the same id. A level listed
                     // without a cost counts as shown once.
                     ispy.shownLevels.insert(
                         std::make_pair(Xml::ElemStringAttr(level, "id"), Xml::ElemIntAttrOr(level, "cost", 1)));
                 });
    ispy.lastLevels.clear();
    ForEachChild(element->FirstChildElement("LastLevels"), "Level",
                 [&ispy](const TiXmlElement* level) { ispy.lastLevels.push_back(Xml::ElemStringAttr(level, "id")); });
    ForEachChild(element->FirstChildElement("buying_info"), "item",
                 [this](const TiXmlElement* item)
                 {
                     // Here a repeated id overwrites the earlier entry. Counts below 1 are
                     // accepted on reading and dropped by the next Write.
                     ThemedPurchase& purchase = buyingInfo[Xml::ElemStringAttr(item, "id")];
                     purchase.theme = Xml::ElemStringAttr(item, "theme");
                     purchase.count = Xml::ElemIntAttrOr(item, "count", 0);
                 });
    historyInfo.clear();
    ForEachChild(element->FirstChildElement("history_info"), "story",
                 [this](const TiXmlElement* story) { historyInfo.push_back(Xml::ElemStringAttr(story, "name")); });
    sessionTime = 0.0f;
    // The test below is written as a negated range because every comparison with a NaN is false,
    // so the negation catches it along with values out of range.
    totalPlayerTime = getFloat("totalPlayerTime", 0.0f);
    // Seconds of play: a damaged value (not a number, negative, past a century) counts as none.
    if (!(totalPlayerTime >= 0.0f && totalPlayerTime < 3.2e9f))
        totalPlayerTime = 0.0f;
}

// Expects an element without earlier profile sections: nearly all of them are appended, and Read
// looks at the first of each name. The play time goes into the store before DataElemSave, since it
// is the store that is saved; set later, it would miss this save.
void PlayerInfo::Write(TiXmlElement* element)
{
    setFloat("totalPlayerTime", totalPlayerTime);
    DataElemSave(*this, *element);
    TiXmlElement* fishes = AppendChild(element, "FishIsBuyOnce");
    for (int id = 0; id < FISH_ID_COUNT; ++id)
    {
        TiXmlElement* fish = AppendChild(fishes, "Fish");
        Xml::ElemSetIntAttr(fish, "id", id);
        Xml::ElemSetBoolAttr(fish, "isBuyOnce", fishIsBuyOnce[id]);
    }
    for (const std::string& tutorial : tankTutorials)
        Xml::ElemSetStringAttr(AppendChild(element, "TankTutorial"), "name", tutorial);
    // An element of this name that is already present is reused, because Read takes helpers from
    // the first "ISpyTutorial" and would not see those in a second one.
    TiXmlElement* ispyTutorial = element->FirstChildElement("ISpyTutorial");
    if (!ispyTutorial)
        ispyTutorial = AppendChild(element, "ISpyTutorial");
    for (const ISpyHelperState& helper : iSpyHelpers)
    {
        TiXmlElement* child = AppendChild(ispyTutorial, "Helper");
        Xml::ElemSetIntAttr(child, "id", helper.id);
        Xml::ElemSetBoolAttr(child, "disable", helper.disable);
    }
    TiXmlElement* achievementsElement = AppendChild(element, "Achievements");
    for (const auto& entry : achievements)
        entry.second->Write(AppendChild(achievementsElement, "Achievement"));
    TiXmlElement* backgrounds = AppendChild(element, "backgrounds");
    for (const auto& background : backgroundsBought)
    {
        // Background and upgrade names serve as element names, so both levels go through
        // AppendNamed, and Read applies NameOf to both.
        TiXmlElement* backgroundElement = AppendNamed(backgrounds, background.first);
        for (const auto& upgrade : background.second)
            Xml::ElemSetBoolAttr(AppendNamed(backgroundElement, upgrade.first), "bought", upgrade.second);
    }
    TiXmlElement* tankInfos = AppendChild(element, "TankInfos");
    // A tank is given the list element as its parent, unlike the buffered items below, which are
    // each given an element of their own.
    for (const TankInfo& tank : tanks)
        tank.Write(tankInfos);
    TiXmlElement* buffer = AppendChild(element, "itemInfosBuffer");
    for (const TankInfo::ItemInfoPtr& item : itemInfosBuffer)
        item->Write(AppendChild(buffer, "itemInfo"));
    Xml::ElemSetIntAttr(element, "currentTankIndex", currentTankIndex);
    ISpyInfo& ispy = *iSpyInfo;
    TiXmlElement* levelMap = AppendChild(element, "LevelMap");
    WriteLevelIds(levelMap, ispy.levels);
    Xml::ElemSetIntAttr(levelMap, "iter", ispy.iter);
    Xml::ElemSetIntAttr(levelMap, "level", ispy.level);
    GameInfo* info = GameInfo::Current();
    // Without a current game this is false. In that case, as in editions without bonus levels, the
    // save also empties the list in memory, so a later ResetLevels has nothing to merge into the
    // rotation.
    const bool bonusEdition =
        info && (info->collectorsEdition || info->getGlobalString("publisher", "") == "quillomark");
    if (bonusEdition)
        WriteLevelIds(AppendChild(element, "BonusLevels"), ispy.bonusLevels);
    else
        ispy.bonusLevels.clear();
    TiXmlElement* shown = AppendChild(element, "LevelShownMap");
    for (const auto& level : ispy.shownLevels)
    {
        TiXmlElement* child = AppendChild(shown, "Level");
        Xml::ElemSetStringAttr(child, "id", level.first);
        Xml::ElemSetIntAttr(child, "cost", level.second);
    }
    TiXmlElement* last = AppendChild(element, "LastLevels");
    for (const std::string& id : ispy.lastLevels)
        Xml::ElemSetStringAttr(AppendChild(last, "Level"), "id", id);
    TiXmlElement* buying = AppendChild(element, "buying_info");
    for (const auto& entry : buyingInfo)
    {
        // Leaves out entries that were loaded with a count below 1; UnregisterPurchase already
        // erases those that drop to 0.
        if (entry.second.count < 1)
            continue;
        TiXmlElement* item = AppendChild(buying, "item");
        Xml::ElemSetStringAttr(item, "id", entry.first);
        Xml::ElemSetStringAttr(item, "theme", entry.second.theme);
        Xml::ElemSetIntAttr(item, "count", entry.second.count);
    }
    TiXmlElement* history = AppendChild(element, "history_info");
    for (const std::string& story : historyInfo)
        Xml::ElemSetStringAttr(AppendChild(history, "story"), "name", story);
}

// The current tank stays the same. Growing the vector may move the tanks, so a pointer from
// GetCurrentTankInfo must not be kept across this call.
void PlayerInfo::AddNewTank()
{
    tanks.emplace_back(static_cast<int>(tanks.size()), newTankBackground);
}

int64_t PlayerInfo::GetExitTime() const
{
    // 253402300799: 9999-12-31 23:59:59 UTC.
    const double seconds = getDouble("ExitTimeInSeconds", 0.0);
    return seconds > 0.0 && seconds < 253402300800.0 ? math::SaturatedInt64(seconds) : 0;
}

void PlayerInfo::SetExitTime(int64_t seconds)
{
    // A double holds whole seconds exactly, while a float near 1,700,000,000 can only step by 128.
    setDouble("ExitTimeInSeconds", static_cast<double>(seconds));
}

// The index can be out of range even after Read has corrected it, because SetCurrentTankNumber
// stores number - 1 unchecked. The pointer refers into the vector and is good only until that
// changes.
TankInfo* PlayerInfo::GetCurrentTankInfo()
{
    if (currentTankIndex < 0 || currentTankIndex >= static_cast<int>(tanks.size()))
        return nullptr;
    return &tanks[static_cast<size_t>(currentTankIndex)];
}

// The index counts from zero, unlike the number given to SetCurrentTankNumber. A tank that does
// not exist reports 0.
int PlayerInfo::GetTankCupLevel(int index) const
{
    if (index < 0 || index >= static_cast<int>(tanks.size()))
        return 0;
    return tanks[static_cast<size_t>(index)].cupLevel;
}

int PlayerInfo::UpdateTankPulchritude(int index)
{
    if (index < 0 || index >= static_cast<int>(tanks.size()))
        return 0;
    return tanks[static_cast<size_t>(index)].UpdatePulchritude();
}

void PlayerInfo::RefreshTankNames()
{
    for (TankInfo& tank : tanks)
        tank.RefreshDefaultName();
}

// Without a game instance both settings are 0, so a tank with zero or more pollution is left as it
// is.
void PlayerInfo::AddPollutionToAllTanks(float time)
{
    IGameInfo* info = IGameInfo::Instance();
    const float max = info ? info->getGlobalFloat("maxPollution", 0.0f) : 0.0f;
    const float rate = info ? info->getGlobalFloat("pollutionIncreasingMultiplierInGame", 0.0f) : 0.0f;
    for (TankInfo& tank : tanks)
    {
        // Skips tanks at or above the maximum, so a higher value is not pulled down; a NaN is
        // skipped too.
        if (!(tank.pollution < max))
            continue;
        float delta = time * rate;
        // A long interval must not fill a tank in one go. With a maximum of 100, a rate of 0.5 and
        // a time of 600, delta would be 300; being over 10, it is replaced by a random 5 to 15 if
        // RandomUnit runs from 0 to 1. Each tank draws its own amount, and the sum is capped at
        // the maximum.
        if (delta > 0.1f * max)
            delta = (0.05f + RandomUnit() * 0.1f) * max;
        tank.pollution = std::min(max, tank.pollution + delta);
    }
}

// Owning a background means owning its upgrade called "Default"; the other upgrades do not count
// here.
bool PlayerInfo::IsBackgroundBought(const std::string& background) const
{
    return IsBackgroundUpgradeBought(background, "Default");
}

void PlayerInfo::SetBackgroundBought(const std::string& background)
{
    SetBackgroundUpgradeBought(background, "Default");
}

bool PlayerInfo::IsBackgroundUpgradeBought(const std::string& background, const std::string& upgrade) const
{
    auto b = backgroundsBought.find(background);
    if (b == backgroundsBought.end())
        return false;
    auto u = b->second.find(upgrade);
    return u != b->second.end() && u->second;
}

// Changes only entries already in the map. An unknown background or upgrade is ignored, not added.
void PlayerInfo::SetBackgroundUpgradeBought(const std::string& background, const std::string& upgrade)
{
    auto b = backgroundsBought.find(background);
    if (b == backgroundsBought.end())
        return;
    auto u = b->second.find(upgrade);
    if (u != b->second.end())
        u->second = true;
}

// Counts decorations of type "beauty" and ignores other types, unknown ids and calls made without
// a current game. The theme is stored when an id is first added; later calls raise the count and
// leave the theme alone.
void PlayerInfo::RegisterPurchase(const std::string& decorationId, const std::string& theme)
{
    GameInfo* info = GameInfo::Current();
    const DecorationDescription* description = info ? info->FindDecorationDescription(decorationId) : nullptr;
    if (!description || description->type != "beauty")
        return;
    auto it = buyingInfo.find(decorationId);
    if (it == buyingInfo.end())
        it = buyingInfo.insert(std::make_pair(decorationId, ThemedPurchase{theme, 0})).first;
    ++it->second.count;
}

void PlayerInfo::UnregisterPurchase(const std::string& decorationId)
{
    auto it = buyingInfo.find(decorationId);
    if (it == buyingInfo.end())
        return;
    // A count of 2 becomes 1 and the entry stays; a count of 1 becomes 0 and the entry goes, so
    // buying the decoration again can set a new theme. The lower bound also clears a negative
    // count from a save.
    it->second.count = std::max(0, it->second.count - 1);
    if (it->second.count == 0)
        buyingInfo.erase(it);
}

// Both totals come from the caller. An empty theme skips the theme part, but the check for the
// whole collection still runs.
void PlayerInfo::CheckThemeSets(const std::string& theme, int themeTotal, int allTotal)
{
    static const std::map<std::string, int> THEME_ACHIEVEMENTS = {
        {"Alice", 22},  {"Zombie", 23},         {"Dinosaurs", 24}, {"FairyTale", 25},
        {"Circus", 26}, {"RobinsonCrusoe", 27}, {"WildWest", 28},  {"Fantasy", 29}};
    if (!theme.empty())
    {
        // Counts different decorations, not copies: three of one item and one of another make 2.
        int owned = 0;
        for (const auto& entry : buyingInfo)
            if (entry.second.theme == theme && entry.second.count > 0)
                ++owned;
        auto id = THEME_ACHIEVEMENTS.find(theme);
        if (owned >= themeTotal && id != THEME_ACHIEVEMENTS.end())
        {
            if (Achievement* achievement = GetAchievement(id->second))
            {
                const int result = achievement->AddProgress(1);
                // The statistics text joins theme and result directly, so "Zombie" with a result
                // of 1 gives "all Zombie1". A result of 0 adds nothing.
                if (result != 0)
                    PlayerStatistics::Global().AppendAchievement("all " + theme + std::to_string(result));
            }
        }
    }
    if (static_cast<int>(buyingInfo.size()) >= allTotal)
    {
        if (Achievement* achievement = GetAchievement(30))
        {
            const int result = achievement->AddProgress(1);
            if (result != 0)
                PlayerStatistics::Global().AppendAchievement("all bought_" + std::to_string(result));
        }
    }
}

// True when every achievement reports status 2, and therefore also for a profile that has none.
bool PlayerInfo::IsAllAchievmensMaxStage() const
{
    for (const auto& entry : achievements)
        if (entry.second->GetStatus() != 2)
            return false;
    return true;
}

void PlayerInfo::ResetSessionAchievements()
{
    for (const auto& entry : achievements)
        if (entry.second->IsOneSession())
            entry.second->ResetSessionProgress();
}

Achievement* PlayerInfo::GetAchievement(int id)
{
    auto it = achievements.find(id);
    return it == achievements.end() ? nullptr : it->second.get();
}

// In random mode it picks among levels already shown and leaves the rotation untouched; if none
// has been shown, it falls back to the rotation. The rotation does not advance here: the same
// level is returned until "LevelNumber" changes. An empty string means there are no levels.
std::string PlayerInfo::ISpyInfo::GetNextLevel(bool random)
{
    if (random && !shownLevels.empty())
    {
        const size_t count = shownLevels.size();
        auto it = shownLevels.begin();
        // The bound keeps the iterator off end(), which the loop below would otherwise
        // dereference.
        std::advance(it, static_cast<long>(std::min<size_t>(RandomIndex(static_cast<unsigned>(count)), count - 1)));
        // One full pass at most: when every level was among the last ones, the first candidate serves.
        const auto start = it;
        for (size_t step = 0; step < count; ++step)
        {
            // With levels a, b, c, d shown and b, c, d the latest, a start at c rejects c and d,
            // wraps round and returns a.
            if (std::find(lastLevels.begin(), lastLevels.end(), it->first) == lastLevels.end())
                return it->first;
            if (++it == shownLevels.end())
                it = shownLevels.begin();
        }
        return start->first;
    }
    GameInfo* info = GameInfo::Current();
    // The game's variable takes precedence over the stored position, which is used only when there
    // is no current game.
    level = info ? info->getLocalInt("LevelNumber", 0) : level;
    if (levels.empty())
        return std::string();
    // Running off the end starts a new round. The variable is reset as well, or the next call
    // would read the old number and reshuffle again.
    if (level < 0 || level >= static_cast<int>(levels.size()))
    {
        level = 0;
        if (info)
            info->setLocalInt("LevelNumber", 0);
        ++iter;
        Reshuffle();
    }
    return levels[static_cast<size_t>(level)];
}

// Keeps the levels that ended the last round away from the start of the next. With 12 levels, the
// first seven are shuffled and five of them open the round; the other two are mixed with the old
// last five behind them. Below ten levels the front part has fewer than five, so some of the old
// last five still come early.
void PlayerInfo::ISpyInfo::Reshuffle()
{
    if (levels.size() <= 5)
    {
        Shuffle(levels, 0, levels.size());
        return;
    }
    // The early return above guarantees more than five levels, so this unsigned subtraction cannot
    // wrap.
    Shuffle(levels, 0, levels.size() - 5);
    std::vector<std::string> result(levels.begin(), levels.begin() + 5);
    std::vector<std::string> rest(levels.begin() + 5, levels.end());
    Shuffle(rest, 0, rest.size());
    result.insert(result.end(), rest.begin(), rest.end());
    levels.swap(result);
}

void PlayerInfo::ISpyInfo::ResetLevels()
{
    // Bonus levels join the rotation for good, and clearing their list keeps a second reset from
    // adding them twice. The full shuffle that follows is needed because they were appended at the
    // end, the part Reshuffle holds back from the opening.
    levels.insert(levels.end(), bonusLevels.begin(), bonusLevels.end());
    bonusLevels.clear();
    Shuffle(levels, 0, levels.size());
    level = 0;
    if (GameInfo* info = GameInfo::Current())
        info->setLocalInt("LevelNumber", 0);
    ++iter;
    Reshuffle();
}

void PlayerInfo::ISpyInfo::SetCostLevel(const std::string& levelId)
{
    ++shownLevels[levelId];
    // Dropping the oldest before adding keeps a list of up to three at three: a, b, c followed by
    // d gives b, c, d.
    if (lastLevels.size() > 2)
        lastLevels.pop_front();
    lastLevels.push_back(levelId);
}

// Returns how often the level was shown, 0 if never. The lookup must not insert, since an entry in
// shownLevels makes a level eligible for the random pick.
int PlayerInfo::ISpyInfo::GetCostLevel(const std::string& levelId) const
{
    auto it = shownLevels.find(levelId);
    return it == shownLevels.end() ? 0 : it->second;
}
