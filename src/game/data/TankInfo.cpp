/*
 * Keeps what one tank holds: it reads and writes the save element, rates the sum of the items
 * against cup thresholds, and lets pollution rise and fish age. The constructor sets thresholds
 * and a default name from the index, then Read lays the saved values over them. The cup level is
 * current only after UpdatePulchritude has run on the present items. Time in play and time away
 * come in by separate methods with separate rates, and both hand each fish to AgeFish.
 */
#include "game/data/TankInfo.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "platform/Deterministic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace
{
float GlobalFloat(const std::string& name, float fallback)
{
    IGameInfo* info = IGameInfo::Instance();
    return info ? info->getGlobalFloat(name, fallback) : fallback;
}

// The first stage whose age the fish has not passed, or the last stage. An id without a
// description keeps its stage.
int StageForAge(const TankInfo::ItemInfo& item)
{
    GameInfo* info = GameInfo::Current();
    if (!info || item.id < 0 || item.id >= info->GetFishDescriptionCount())
        return item.stage;
    const std::vector<FishStage>& stages = info->GetFishDescription(item.id).stages;
    if (stages.empty())
        return item.stage;
    // With stage ages 10, 20 and 30, an age of 10 stays at stage 0, 10.5 gives 1, and 50 stops at
    // 2 because the second condition ends the walk at the last entry.
    size_t stage = 0;
    while (item.age > stages[stage].age && stage + 1 < stages.size())
        ++stage;
    return static_cast<int>(stage);
}

// Empty when the text is not found, which RefreshDefaultName takes as a reason to try again. The
// number is one above the index.
std::string DefaultTankName(int index)
{
    std::string text;
    if (!FindGameText("DefaultTankName", text))
        return std::string();
    return text + " " + std::to_string(index + 1);
}
} // namespace

TankInfo::ItemInfo::ItemInfo(const ItemInfo& other)
{
    *this = other;
}

TankInfo::ItemInfo& TankInfo::ItemInfo::operator=(const ItemInfo& other)
{
    position = other.position;
    name = other.name;
    type = other.type;
    // The target of an assignment loses its own id as well. A new field must be added to this list
    // by hand, or the copies AddItem makes would not carry it.
    uniqueId = -1;
    sizeMultiplier = other.sizeMultiplier;
    mirrored = other.mirrored;
    id = other.id;
    fishName = other.fishName;
    sex = other.sex;
    satiety = other.satiety;
    age = other.age;
    stage = other.stage;
    pulchritude = other.pulchritude;
    return *this;
}

namespace
{
// A number of a save as the game can use it: not a number or infinite gives the fallback, and
// magnitudes are held within 1e9, where every later conversion to int is defined.
float SavedFloat(const TiXmlElement* element, const char* name, float fallback)
{
    const float value = Xml::ElemFloatAttrOr(element, name, fallback);
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, -1.0e9f, 1.0e9f);
}
} // namespace

TankInfo::ItemInfoPtr TankInfo::ItemInfo::Read(const TiXmlElement* element)
{
    ItemInfoPtr item(new ItemInfo());
    item->name = Xml::ElemStringAttr(element, "name");
    item->type = Xml::ElemStringAttr(element, "type");
    // The type must be read before this test, since IsFish looks at it to choose the attributes;
    // fields of the other kind keep their defaults.
    if (!item->IsFish())
    {
        item->sizeMultiplier = SavedFloat(element, "sizeMultiplier", 1.0f);
        item->position = math::Vector3(SavedFloat(element, "x", 0.0f), SavedFloat(element, "y", 0.0f),
                                       SavedFloat(element, "z", 0.0f));
        item->mirrored = Xml::ElemBoolAttrOr(element, "mirrored", false);
    }
    else
    {
        item->id = Xml::ElemIntAttrOr(element, "id", 0);
        item->fishName = Xml::ElemStringAttr(element, "fishName");
        item->sex = Xml::ElemStringAttr(element, "sex");
        item->satiety = std::max(0.0f, SavedFloat(element, "satiety", 0.0f));
        item->age = SavedFloat(element, "age", 0.0f);
        item->stage = Xml::ElemIntAttrOr(element, "stage", 0);
    }
    item->pulchritude = Xml::ElemIntAttrOr(element, "pulchritude", 1);
    return item;
}

void TankInfo::ItemInfo::Write(TiXmlElement* element) const
{
    Xml::ElemSetStringAttr(element, "name", name);
    Xml::ElemSetStringAttr(element, "type", type);
    if (!IsFish())
    {
        Xml::ElemSetFloatAttr(element, "sizeMultiplier", sizeMultiplier);
        Xml::ElemSetFloatAttr(element, "x", position.x);
        Xml::ElemSetFloatAttr(element, "y", position.y);
        Xml::ElemSetFloatAttr(element, "z", position.z);
        Xml::ElemSetBoolAttr(element, "mirrored", mirrored);
    }
    else
    {
        Xml::ElemSetIntAttr(element, "id", id);
        Xml::ElemSetStringAttr(element, "fishName", fishName);
        Xml::ElemSetStringAttr(element, "sex", sex);
        Xml::ElemSetFloatAttr(element, "satiety", satiety);
        Xml::ElemSetFloatAttr(element, "age", age);
        Xml::ElemSetIntAttr(element, "stage", stage);
    }
    Xml::ElemSetIntAttr(element, "pulchritude", pulchritude);
}

TankInfo::TankInfo(int index_, const std::string& backgroundName) : index(index_), background(backgroundName)
{
    for (int level = 0; level < 4; ++level)
        cupThresholds[level] = CupThreshold(level, index);
    name = DefaultTankName(index);
}

// Levels above 3 count as 3 and those below 0 as 0. The first tank has its own table; later ones
// scale the base by 1 + 0.6 * i, so level 1 of tank 1 needs 1.6 * 2000 = 3200.
int TankInfo::CupThreshold(int level, int i)
{
    level = std::min(level, 3);
    if (i == 0 && level > 0)
    {
        static const int FIRST[4] = {0, 500, 2000, 6000};
        return FIRST[level];
    }
    // Beyond index 8 the growth slows to 0.4 per tank, cut to a whole number: 9 and 10 need as
    // much as 8, and 11 counts as 9.
    if (i > 8)
        i = 8 + static_cast<int>(static_cast<float>(i - 8) * 0.4f);
    static const int BASE[4] = {0, 2000, 5000, 10000};
    float t = static_cast<float>(BASE[std::max(level, 0)]);
    if (i > 0)
        t = static_cast<float>(math::Round((static_cast<float>(i) * 0.6f + 1.0f) * t));
    return static_cast<int>(t);
}

// Background and name fall back to what the constructor set. Items are appended while the fish
// count starts from 0, so the two agree only if the list was empty before.
void TankInfo::Read(const TiXmlElement* element)
{
    background = Xml::ElemStringAttrOr(element, "background", background);
    bought = Xml::ElemBoolAttrOr(element, "bought", false);
    pollution = SavedFloat(element, "pollution", 0.0f);
    name = Xml::ElemStringAttrOr(element, "name", name);
    pulchCupComplete = Xml::ElemIntAttrOr(element, "pulch_cup_complete", 0);
    fishCount = 0;
    for (const TiXmlElement* child = element->FirstChildElement("itemInfo"); child;
         child = child->NextSiblingElement("itemInfo"))
    {
        items.push_back(ItemInfo::Read(child));
        if (items.back()->IsFish())
            ++fishCount;
    }
}

// A previewed background is not written, nor are the pulchritude and cup level, which
// UpdatePulchritude works out again from the items.
void TankInfo::Write(TiXmlElement* parent) const
{
    TiXmlElement* element = parent->InsertEndChild(TiXmlElement("TankInfo"))->ToElement();
    Xml::ElemSetIntAttr(element, "id", index + 1);
    Xml::ElemSetStringAttr(element, "background", background);
    Xml::ElemSetStringAttr(element, "name", name);
    Xml::ElemSetBoolAttr(element, "bought", bought);
    Xml::ElemSetFloatAttr(element, "pollution", pollution);
    Xml::ElemSetIntAttr(element, "pulch_cup_complete", pulchCupComplete);
    for (const ItemInfoPtr& item : items)
    {
        TiXmlElement* child = element->InsertEndChild(TiXmlElement("itemInfo"))->ToElement();
        item->Write(child);
    }
}

void TankInfo::AddItem(const ItemInfo& record)
{
    items.push_back(ItemInfoPtr(new ItemInfo(record)));
}

std::set<std::string> TankInfo::GetFishNames() const
{
    std::set<std::string> names;
    for (const ItemInfoPtr& item : items)
        if (item->IsFish())
            names.insert(item->fishName);
    return names;
}

// A preview hides the real background until it is set to an empty name, even if the real one
// changes meanwhile.
void TankInfo::SetBackground(const std::string& backgroundName, bool preview)
{
    (preview ? previewBackground : background) = backgroundName;
}

const std::string& TankInfo::GetShownBackground() const
{
    return previewBackground.empty() ? background : previewBackground;
}

void TankInfo::RefreshDefaultName()
{
    if (name.empty())
        name = DefaultTankName(index);
}

int TankInfo::GetCupThreshold(int level) const
{
    return cupThresholds[math::ClampInt(0, 3, level)];
}

// Searches from the top so that the highest threshold reached wins. In the first tank 2000 reaches
// level 2 and gives 3 * 2 + 3 = 9; below 500 the result is 3.
int TankInfo::GetCupLevelFor(int value) const
{
    for (int level = 3; level >= 1; --level)
        if (value >= cupThresholds[level])
            return 3 * level + 3;
    return 3;
}

// Decorations count as well as fish. The level starts again from 0, so it can drop when items
// leave, while pulchCupComplete is not touched. In the first tank a sum of 1999 gives level 1.
int TankInfo::UpdatePulchritude()
{
    int sum = 0;
    for (const ItemInfoPtr& item : items)
        sum += item->pulchritude;
    pulchritude = sum;
    cupLevel = 0;
    for (int level = 3; level >= 1; --level)
    {
        if (pulchritude >= cupThresholds[level])
        {
            cupLevel = level;
            break;
        }
    }
    return sum;
}

// satietyTime is how many seconds one unit of satiety lasts: with 60, a satiety of 3 is down to 1
// after 120 seconds. The age must grow first because the stage is looked up from it.
void TankInfo::AgeFish(ItemInfo& item, float seconds, float ageRate, float satietyTime)
{
    item.age += seconds * ageRate;
    item.stage = StageForAge(item);
    // A missing satiety time empties the satiety for any positive time and leaves it for none.
    if (seconds > 0.0f)
        item.satiety = satietyTime > 0.0f ? item.satiety - seconds / satietyTime : 0.0f;
    item.satiety = std::max(0.0f, item.satiety);
}

void TankInfo::AdvanceTime(int seconds, bool pollute)
{
    if (seconds < 0)
        return;
    const float s = static_cast<float>(seconds);
    // Without a known maximum the cap is 0. Fish age below whether or not the tank gets dirtier.
    if (pollute)
        pollution = std::min(GlobalFloat("maxPollution", 0.0f),
                             pollution + s * GlobalFloat("pollutionIncreasingMultiplierInGame", 0.0f));
    for (const ItemInfoPtr& item : items)
        if (item->IsFish())
            AgeFish(*item, s, ageIncreasingMultiplierInGame, oneSatietyDecreaseTimeInGame);
}

void TankInfo::ApplyTimeAway(int64_t away)
{
    timeStamp = Platform::WallClockNow();
    if (away < 0)
    {
        WriteMessage("The clock is " + std::to_string(-away) + " s behind the saved exit time: no time away for tank " +
                     std::to_string(index));
        return;
    }
    // Held to the int range before the cast, since a longer absence would not fit.
    const int seconds = static_cast<int>(std::min<int64_t>(away, INT32_MAX));
    const float hourRate = GlobalFloat("pollutionIncreasingMultiplierOutGameHour", 0.0041666669f);
    const float dayRate = GlobalFloat("pollutionIncreasingMultiplierOutGameDay", 0.0023148f);
    // The hourly rate holds up to 3600 seconds, then slides in a straight line to the daily rate
    // at 86400 and stays there. After 45000 seconds d is 41400, half of 82800, so the rate is the
    // mean of the two. It applies to the whole absence: with the fallback rates an hour adds about
    // 15 and a day about 200.
    float rate = hourRate;
    if (seconds >= 3600)
    {
        const float d = static_cast<float>(std::min(seconds, 86400) - 3600);
        rate = hourRate + d / 82800.0f * (dayRate - hourRate);
    }
    const float s = static_cast<float>(seconds);
    pollution = std::min(GlobalFloat("maxPollution", 0.0f), pollution + s * rate);
    const float ageRate = GlobalFloat("ageIncreasingMultiplierOutGame", 0.0f);
    const float satietyTime = GlobalFloat("oneSatietyDecreaseTimeOutGame", 0.0f);
    for (const ItemInfoPtr& item : items)
        if (item->IsFish())
            AgeFish(*item, s, ageRate, satietyTime);
}
