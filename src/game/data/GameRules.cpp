/*
 * Holds the rules of play that GameInfo works out from its tables, the local and global variables
 * and the active player: prices, ranks, level numbers, time, purchases, tutorials, statistics and
 * random draws. Table lookups extrapolate or clamp beyond the last row, and player queries give a
 * neutral answer when there is no active player. Money checks and experience stars go through
 * messages to the tank widget, so they depend on its layer being loaded. Random draws are dealt
 * from a shuffled deck kept per key, which spreads the values out instead of drawing each one
 * independently.
 */
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/TimeFactor.h"
#include "game/data/GameInfo.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "render/RenderDeviceInterface.h"
#include "render/ShaderProgram.h"
#include "resources/TText.h"

#include <algorithm>

#include <cmath>
#include <cstdint>

namespace
{
// The widget "TankWidget" of the loaded layer "TankLayer", or null.
GUI::Widget* TankWidget()
{
    // The loaded test comes first, so getLayer is asked only for a layer that is present. Callers
    // must handle null, as the tank is not on every screen.
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded("TankLayer"))
        return nullptr;
    Layer* layer = manager.getLayer("TankLayer");
    return layer ? layer->getWidget("TankWidget") : nullptr;
}

constexpr int VK_CONTROL_KEY = 0x11;
} // namespace

// May have a side effect: if the money falls short, the tank widget is sent a message and the
// balance is read again, so a change the widget makes while handling it counts. Without the widget
// the first answer stands.
bool GameInfo::CheckMoney(int amount)
{
    if (getLocalInt("Money", 0) >= amount)
        return true;
    GUI::Widget* tank = TankWidget();
    if (!tank)
        return false;
    tank->AcceptMessage(Message("CheckMoney", "need_echo"));
    return getLocalInt("Money", 0) >= amount;
}

bool GameInfo::HasShells(int amount) const
{
    return getLocalInt("Shells", 0) >= amount;
}

namespace
{
// Ranks past the table are extrapolated from its last two rows, which a description file may set
// to anything: the sum is taken in 64 bits and held to the int range.
int SaturatedInt(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}
} // namespace

// Beyond the table the step grows with each rank. With three rows ending in 100 and 300, rank 3
// has k = 1 and gives 300 + 1 * (200 + 200) = 700, and rank 4 has k = 2 and gives 300 + 2 * (400 +
// 200) = 1500. A table with a single row gives that row for every rank, and an empty one gives 0.
int GameInfo::GetExperienceForRank(int rank) const
{
    const int n = static_cast<int>(experienceTable.size());
    if (rank >= 0 && rank < n)
        return experienceTable[static_cast<size_t>(rank)].experience;
    if (n < 2)
        return n == 1 ? experienceTable[0].experience : 0;
    const int64_t k = static_cast<int64_t>(rank) - n + 1;
    const int64_t last = experienceTable[static_cast<size_t>(n - 1)].experience;
    const int64_t before = experienceTable[static_cast<size_t>(n - 2)].experience;
    return SaturatedInt(last + k * (200 * k + last - before));
}

// Past the table the reward first rises by the last step plus 100, then by 100 per rank: rows
// ending in 400 and 500 give 700 for the next rank and 800 for the one after. The cap of 10000
// applies to these computed values, not to rows in the table.
int GameInfo::GetMoneyForRank(int rank) const
{
    const int n = static_cast<int>(experienceTable.size());
    if (rank >= 0 && rank < n)
        return experienceTable[static_cast<size_t>(rank)].money;
    if (n < 2)
        return n == 1 ? experienceTable[0].money : 0;
    const int64_t value = (static_cast<int64_t>(rank) - n) * 100 +
                          2 * static_cast<int64_t>(experienceTable[static_cast<size_t>(n - 1)].money) -
                          experienceTable[static_cast<size_t>(n - 2)].money + 100;
    return SaturatedInt(std::min<int64_t>(value, 10000));
}

// The comparison is strict: reaching the threshold exactly does not count as a rank up.
bool GameInfo::WillRankUp(int addedExperience) const
{
    return GetExperienceForRank(getLocalInt("Rank", 0)) < getLocalInt("Experience", 0) + addedExperience;
}

// The product is cut to a whole number, and SendAddStar drops a result below 1, so a very low
// price may give no star.
void GameInfo::GiveExperienceForPrice(int price, const FPoint& position, bool wait)
{
    SendAddStar(static_cast<int>(static_cast<float>(price) * getGlobalFloat("PriceToExp", 0.0f)), position, wait);
}

// Does nothing for a count below 1 or when the tank widget is not there; the experience is then
// not queued for later. The "wait" variable is present in the message only when it is true.
void GameInfo::SendAddStar(int count, const FPoint& position, bool wait)
{
    if (count < 1)
        return;
    GUI::Widget* tank = TankWidget();
    if (!tank)
        return;
    Message message("AddStar", count);
    if (wait)
        message.getVariables().setBool("wait", true);
    message.getVariables().setFPoint("Position", position);
    tank->AcceptMessage(message);
}

// Rounds down to a multiple of ten and stops at 12000: a product of 1237 gives v = 123 and the
// result 1230, and any v above 1200 gives 12000.
int GameInfo::PriceToPulch(int price) const
{
    const int v = math::Round(static_cast<float>(price) * getGlobalFloat("PriceToPulch", 0.0f)) / 10;
    return v <= 1200 ? 10 * v : 12000;
}

int GameInfo::GetTankPrice(int index) const
{
    const int count = static_cast<int>(tankTable.size());
    if (count == 0)
        return 0;
    if (index >= 0 && index < count)
        return tankTable[static_cast<size_t>(index)].price;
    // Each tank past the table costs 4000 more than the one before: with four rows ending in
    // 10000, index 4 costs 14000 and index 5 costs 18000.
    return tankTable.back().price + (index - count + 1) * 4000;
}

int GameInfo::GetTankMinRank(int index) const
{
    if (tankTable.empty())
        return 0;
    // Clamped to the table at both ends, so tanks past the last row share its rank while their
    // price keeps rising in GetTankPrice.
    const size_t i = static_cast<size_t>(std::max(0, std::min(index, static_cast<int>(tankTable.size()) - 1)));
    return tankTable[i].minRank;
}

int GameInfo::GetAbsoluteLevelNumber() const
{
    return getLocalInt("AbsoluteLevelNumber", 0);
}

// Ordinary levels are numbered on through the journeys, 126 to a journey: level 5 in journey 2
// shows as 257. Bonus levels have a count of their own. The string argument is not used.
int GameInfo::GetViewLevelNumber(const std::string&) const
{
    if (!getGlobalBool("IsBonusLevel", false))
        return getLocalInt("AbsoluteLevelNumber", 0) + getLocalInt("Match3:Journey", 0) * 126;
    return getLocalInt("BonusLevel", 1);
}

void GameInfo::SetCostLevel(const std::string& levelId, int)
{
    if (activePlayer)
        activePlayer->iSpyInfo->SetCostLevel(levelId);
}

int GameInfo::GetCostLevel(const std::string& levelId) const
{
    return activePlayer ? activePlayer->iSpyInfo->GetCostLevel(levelId) : 0;
}

std::string GameInfo::GetNextISpyLevel(bool random)
{
    return activePlayer ? activePlayer->iSpyInfo->GetNextLevel(random) : std::string();
}

void GameInfo::ResetISpyLevels()
{
    if (activePlayer)
        activePlayer->iSpyInfo->ResetLevels();
}

// Time spent on the load screen is left out of the total.
void GameInfo::UpdateGameTime(float dt)
{
    if (Core::GetScreenImpl().getMainLayerName() != "LoadScreen")
        totalGameTime += dt;
}

void GameInfo::AddTimeInGame(float dt)
{
    setLocalFloat("TotalTimeInGame", getLocalFloat("TotalTimeInGame", 0.0f) + dt);
}

// Works only in devMode with Control held. The sign picks the loop that runs: 3 speeds up three
// times, -2 slows down twice, and 0 just refreshes timeSpeed.
void GameInfo::StepTimeSpeed(int steps)
{
    if (!getGlobalBool("devMode", false) || !Core::GetInputSystem().IsControlDown())
        return;
    for (int i = 0; i < steps; ++i)
        Core::TimeFactor::Faster();
    for (int i = 0; i < -steps; ++i)
        Core::TimeFactor::Slower();
    // Read back and not computed, so timeSpeed matches what TimeFactor really holds after the
    // steps.
    timeSpeed = Core::TimeFactor::Get();
}

// Longer texts get less time per letter. With textSpeed 1, 10 letters give 2.0, 30 give 3.0 and 50
// give 4.5. The count is taken by reference but is not changed.
float GameInfo::GetTextShowTime(int& letters) const
{
    if (letters <= 0)
        return 0.0f;
    const float t = static_cast<float>(letters) * textSpeed;
    if (letters < 20)
        return t / 5.0f;
    if (letters >= 50)
        return t * 0.09f;
    return t / 10.0f;
}

float GameInfo::GetLaidOutTextShowTime(const TText* text) const
{
    if (!text)
        return 0.0f;
    int letters = 0;
    // Counts characters, not bytes: in UTF-8 the continuation bytes have the top bits 10 and are
    // passed over, so a Cyrillic word of 12 bytes counts as 6 letters.
    for (const TLine& line : text->GetLines())
        for (const TWord& word : line.GetWords())
            for (unsigned char c : word.GetText())
                letters += (c & 0xC0) != 0x80;
    return GetTextShowTime(letters);
}

// Sets the matrices on the shader current at the time of the call, so the shader and the
// transforms must be in place first. A matrix is sent only if the shader has that parameter, which
// lets shaders with different needs share this method.
void GameInfo::SetModelShaderConstants()
{
    Render::ShaderProgram* shader = Render::device ? Render::device->GetCurrentShader() : nullptr;
    if (!shader)
        return;
    if (shader->HasVSParam("mViewProj"))
        shader->SetVSConstant("mViewProj", Render::device->GetViewProjectionMatrix().m, 16);
    if (shader->HasVSParam("mModel"))
        shader->SetVSConstant("mModel", Render::device->GetWorldMatrix().m, 16);
    if (shader->HasVSParam("mModelViewProj"))
        shader->SetVSConstant("mModelViewProj", Render::device->GetWorldViewProjectionMatrix().m, 16);
}

// Only decorations of type "beauty" take part; for others the marker "no_theme" remains and
// nothing is recorded. The purchase is registered before CheckThemeSets, so the check can already
// count it.
void GameInfo::RegisterThemedPurchase(const std::string& decorationName)
{
    std::string theme = "no_theme";
    for (const DecorationDescription& d : decorationDescriptions)
    {
        if (d.name == decorationName && d.type == "beauty")
        {
            theme = d.theme;
            break;
        }
    }
    if (theme == "no_theme" || !activePlayer)
        return;
    activePlayer->RegisterPurchase(decorationName, theme);
    int total = 0, themed = 0;
    for (const DecorationDescription& d : decorationDescriptions)
    {
        // Collector's items count only in the edition that has them, otherwise the totals would
        // include pieces the player cannot get.
        if (d.type != "beauty" || (d.isCollectorsItem && !collectorsEdition))
            continue;
        ++total;
        if (d.theme == theme)
            ++themed;
    }
    activePlayer->CheckThemeSets(theme, themed, total);
}

// When affordable is set, picks something the player can buy now and the current tank lacks.
// Otherwise picks something to aim for: too expensive at present, or opening at exactly the next
// rank. Returns an empty string if nothing fits.
std::string GameInfo::GetRandomNameNewDecoration(bool affordable)
{
    const int rank = getLocalInt("Rank", 0);
    const int money = getLocalInt("Money", 0);
    const TankInfo* tank = activePlayer ? activePlayer->GetCurrentTankInfo() : nullptr;
    std::vector<const DecorationDescription*> candidates;
    for (const DecorationDescription& d : decorationDescriptions)
    {
        if (d.isCollectorsItem && !collectorsEdition)
            continue;
        if (affordable)
        {
            if (d.minRank <= rank && d.price <= money && !(tank && TankHasItem(d.name, tank->index)))
                candidates.push_back(&d);
        }
        else if (d.price > money || d.minRank == rank + 1)
        {
            candidates.push_back(&d);
        }
    }
    if (candidates.empty())
        return std::string();
    // The upper bound keeps the index inside the list even if the random draw returns the size
    // itself.
    const unsigned pick = std::min<unsigned>(RandomIndex(static_cast<unsigned>(candidates.size())),
                                             static_cast<unsigned>(candidates.size() - 1));
    return candidates[pick]->name;
}

// An index outside the player's tanks is answered with false, so callers may pass one unchecked.
bool GameInfo::TankHasItem(const std::string& name, int tankIndex) const
{
    if (!activePlayer || tankIndex < 0 || tankIndex >= static_cast<int>(activePlayer->tanks.size()))
        return false;
    for (const TankInfo::ItemInfoPtr& item : activePlayer->tanks[static_cast<size_t>(tankIndex)].items)
        if (item->name == name)
            return true;
    return false;
}

std::string GameInfo::GetUniqueName() const
{
    return activePlayer ? activePlayer->getString("uniqueName", "UN-0") : std::string("UN-0");
}

// Hands out the current counter and stores the next, so numbers start at 0 and do not repeat while
// the global variable lasts.
int GameInfo::NextUniqueId()
{
    const int id = getGlobalInt("nextUniqueId", 0);
    setGlobalInt("nextUniqueId", id + 1);
    return id;
}

bool GameInfo::TutorialWasShow(const std::string& name) const
{
    if (!activePlayer)
        return false;
    const std::vector<std::string>& list = activePlayer->tankTutorials;
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Adds a name only if it is absent, so through this method a name is listed at most once and a
// single erase is enough to clear it.
void GameInfo::TutorialSetShow(const std::string& name, bool shown)
{
    if (!activePlayer)
        return;
    std::vector<std::string>& list = activePlayer->tankTutorials;
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end() && !shown)
        list.erase(it);
    else if (it == list.end() && shown)
        list.push_back(name);
}

void GameInfo::ClearTankTutorials()
{
    if (activePlayer)
        activePlayer->tankTutorials.clear();
}

bool GameInfo::HistoryWasShown(const std::string& name) const
{
    if (!activePlayer)
        return false;
    const std::vector<std::string>& list = activePlayer->historyInfo;
    return std::find(list.begin(), list.end(), name) != list.end();
}

void GameInfo::ShowHistory(const std::string& name)
{
    if (activePlayer)
        activePlayer->historyInfo.push_back(name);
}

// A helper with no record counts as enabled; a record appears once SetISpyHelperDisabled has been
// called for its id.
bool GameInfo::IsISpyHelperDisabled(int id) const
{
    if (!activePlayer)
        return false;
    for (const PlayerInfo::ISpyHelperState& helper : activePlayer->iSpyHelpers)
        if (helper.id == id)
            return helper.disable;
    return false;
}

void GameInfo::SetISpyHelperDisabled(int id, bool disable)
{
    if (!activePlayer)
        return;
    // An existing record is changed in place, so an id keeps a single record and the lookup above
    // sees the latest state.
    for (PlayerInfo::ISpyHelperState& helper : activePlayer->iSpyHelpers)
    {
        if (helper.id == id)
        {
            helper.disable = disable;
            return;
        }
    }
    activePlayer->iSpyHelpers.push_back(PlayerInfo::ISpyHelperState{id, disable});
}

// Statistics share the local variables with everything else, and the "stat:" prefix keeps them
// apart. GetStat must build the same key.
void GameInfo::IncreaseStat(const std::string& name, int delta)
{
    setLocalInt("stat:" + name, getLocalInt("stat:" + name, 0) + delta);
}

int GameInfo::GetStat(const std::string& name) const
{
    return getLocalInt("stat:" + name, 0);
}

// Whole-number division, so 7 with divisor 2 gives 3; a zero divisor gives 0 instead of a division
// fault.
int GameInfo::GetStatValue(const std::string& name, int divisor) const
{
    return divisor == 0 ? 0 : GetStat(name) / divisor;
}

bool GameInfo::IsRelaxMode() const
{
    return getLocalBool("OptionsRelax", false);
}

float GameInfo::GetCurrentTankPolution() const
{
    const float max = getGlobalFloat("maxPollution", 0.0f);
    const TankInfo* tank = activePlayer ? activePlayer->GetCurrentTankInfo() : nullptr;
    // Written as a negated comparison so that a NaN limit is turned away along with zero and
    // negative ones. Otherwise the result is a fraction of the limit: 30 of 120 gives 0.25.
    if (!tank || !(max > 0.0f))
        return 0.0f;
    return tank->pollution / max;
}

namespace
{
// A range of up to this many values is dealt from a shuffled deck of them all; a wider one
// draws every value afresh (a deck of it would not fit in memory).
constexpr int64_t MAX_DECK = 1 << 16;

// Counts both ends, so 3 to 7 is 5 values; a reversed range counts as the single value from. The
// 64-bit sum holds even the full int range.
int64_t SpanOf(int from, int to)
{
    return int64_t(std::max(from, to)) - int64_t(from) + 1;
}
} // namespace

// Builds and shuffles a new deck. The avoid value, normally the last one dealt, is kept off the
// top so it does not come twice in a row across two decks. For a range wider than MAX_DECK the
// deck stays empty, and Next then draws directly.
void GameInfo::RandomSequence::Refill(int from, int to, int avoid)
{
    if (to < from)
        to = from;
    values.clear();
    position = 0;
    if (SpanOf(from, to) > MAX_DECK)
        return;
    // Counted in 64 bits: a range ending at INT_MAX has no int past its end.
    for (int64_t v = from; v <= to; ++v)
        values.push_back(static_cast<int>(v));
    const unsigned n = static_cast<unsigned>(values.size());
    for (unsigned i = 0; i < 2 * n; ++i)
    {
        const unsigned a = std::min(RandomIndex(n), n - 1);
        const unsigned b = std::min(RandomIndex(n), n - 1);
        std::swap(values[a], values[b]);
    }
    // A deck of one value cannot avoid a repeat, hence the size test.
    if (values.size() >= 2 && values[0] == avoid)
        std::swap(values[0], values[1]);
    position = 0;
}

int GameInfo::RandomSequence::Next(int from, int to)
{
    const int64_t span = SpanOf(from, to);
    if (span > MAX_DECK)
    {
        values.clear();
        position = 0;
        const int64_t offset = static_cast<int64_t>(static_cast<double>(RandomUnit()) * static_cast<double>(span));
        // The bound covers a draw that lands on span itself, which would otherwise give a value
        // one past the end.
        return static_cast<int>(int64_t(from) + std::min(offset, span - 1));
    }
    const int count = static_cast<int>(values.size());
    if (position >= count)
        Refill(from, to, -1);
    int result = values[static_cast<size_t>(position)];
    // The range may differ from the one the deck was built for. A value outside the new range
    // forces a new deck, but one that still fits is dealt: after 1 to 5, a call with 1 to 10 goes
    // on with the old deck until it runs out.
    if (result < from || result > std::max(from, to))
    {
        Refill(from, to, -1);
        result = values[static_cast<size_t>(position)];
    }
    ++position;
    // Refilled as soon as the last card is dealt, while result is still known and can be kept off
    // the top of the next deck.
    if (position >= static_cast<int>(values.size()))
        Refill(from, to, result);
    return result;
}

// Each key has its own deck, so draws under one key do not disturb another. Callers sharing a key
// should also share a range, or they will keep forcing new decks.
int GameInfo::Random(const std::string& key, int from, int to)
{
    auto it = randomSequences.find(key);
    if (it == randomSequences.end())
    {
        it = randomSequences.insert(std::make_pair(key, RandomSequence())).first;
        it->second.Refill(from, to, -1);
    }
    return it->second.Next(from, to);
}

// Only writes to the log: execution continues after a failed condition, so callers must cope with
// the bad value themselves.
void GameInfo::LogAssertion(bool condition, const std::string& message, const std::string& file, int line)
{
    if (!condition)
        WriteMessage(message + " (ASSERTION FAILED IN THE FILE " + file + ", LINE " + std::to_string(line) + ")");
}

void GameInfo::AssertWithLogging(bool condition, const std::string& message)
{
    if (!condition)
        WriteMessage(message);
}

std::string GameInfo::CollapseDoubleSpaces(std::string text)
{
    // Searches from the start after each replacement, so longer runs shrink step by step: three
    // spaces become two, then one. Each pass shortens the text by one character, so the loop ends.
    for (size_t pair = text.find("  "); pair != std::string::npos; pair = text.find("  "))
        text.replace(pair, 2, " ");
    return text;
}
