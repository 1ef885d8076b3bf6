/*
 * Keeps the players' profiles, the global values and the description tables, and moves them
 * between memory and the saved game. Load reads and checks the save, reads the tables the checks
 * need, builds the profiles and picks the active one; Save builds a fresh document and hands its
 * text to WriteSavedGame. The folders, prefix and mode must be set before Load, which uses them.
 * Profiles live in players under their names, and activePlayer points at the one activePlayerName
 * names, so RefreshActivePlayer has to follow a change of that name. Troubles for the player to
 * read are queued through TellPlayer until TakePlayerNotices collects them.
 */
#include "game/data/GameInfo.h"

#include "Core/ApplicationInterface.h"
#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/SaveFiles.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "platform/Deterministic.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <ctime>
#include <limits>

// Starting values, replaced from the global variables at the end of Load; in screensaver mode that
// step is skipped.
float ageIncreasingMultiplierInGame = 0.8f;
float oneSatietyDecreaseTimeInGame = 0.8f;
float OFFSET_FOR_MOVE = 30.0f;

// The name begins with control character 4, which XML 1.0 cannot hold. Save therefore encodes such
// characters and ReadSavedGame decodes them, so that the name read back matches this one.
const std::string GameInfo::DEFAULT_PLAYER_NAME = std::string("\x04") + "Player";

namespace
{
// The object constructed last. The destructor clears it just when it still points at the object
// going away, so destroying an older one leaves a newer one in place.
GameInfo* g_current = nullptr;

// Delivers a message at once to a widget of a loaded layer; false when either is missing.
bool SendToWidget(const std::string& layerName, const std::string& widgetName, const Message& message)
{
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded(layerName))
        return false;
    Layer* layer = manager.getLayer(layerName);
    GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    if (!widget)
        return false;
    widget->AcceptMessage(message);
    return true;
}

TiXmlElement* AppendChild(TiXmlNode* parent, const char* name)
{
    // InsertEndChild stores a copy of the temporary, and the pointer returned is to that copy. The
    // tree owns it, so callers must not delete it.
    return parent->InsertEndChild(TiXmlElement(name))->ToElement();
}
} // namespace

GameInfo::GameInfo()
{
    g_current = this;
}

GameInfo::~GameInfo()
{
    if (g_current == this)
        g_current = nullptr;
}

GameInfo* GameInfo::Current()
{
    return g_current;
}

std::string GameInfo::GetLocalString(const std::string& name, const std::string& fallback)
{
    // Local values live in the active player's profile. Without an active player the getters of
    // this group return the fallback and the setters drop the value.
    return activePlayer ? activePlayer->getString(name, fallback) : fallback;
}

void GameInfo::SetLocalString(const std::string& name, const std::string& value)
{
    if (activePlayer)
        activePlayer->setString(name, value);
}

int GameInfo::getLocalInt(const std::string& name, int fallback) const
{
    return activePlayer ? activePlayer->getInt(name, fallback) : fallback;
}

void GameInfo::setLocalInt(const std::string& name, int value)
{
    if (activePlayer)
        activePlayer->setInt(name, value);
}

bool GameInfo::getLocalBool(const std::string& name, bool fallback) const
{
    return activePlayer ? activePlayer->getBool(name, fallback) : fallback;
}

void GameInfo::setLocalBool(const std::string& name, bool value)
{
    if (activePlayer)
        activePlayer->setBool(name, value);
}

float GameInfo::getLocalFloat(const std::string& name, float fallback) const
{
    return activePlayer ? activePlayer->getFloat(name, fallback) : fallback;
}

void GameInfo::setLocalFloat(const std::string& name, float value)
{
    if (activePlayer)
        activePlayer->setFloat(name, value);
}

std::string GameInfo::getPlayerName(int index) const
{
    // The index counts in the order of the players container, so adding, removing or renaming a
    // profile can shift it. Out of range gives an empty name.
    if (index < 0 || index >= static_cast<int>(players.size()))
        return std::string();
    auto it = players.begin();
    std::advance(it, index);
    return it->first;
}

void GameInfo::SetCommandLine(const std::string& argument)
{
    // The argument must begin with the prefix: "--mode=test" sets mode to "test", and other text
    // leaves mode as it was.
    std::string rest = argument;
    if (StripPrefix(rest, "--mode="))
        mode = rest;
}

void GameInfo::SetQuality(int q)
{
    // Values outside 0 to 2 are ignored and the earlier quality stays.
    if (q >= 0 && q <= 2)
        quality = q;
}

const FishDescription& GameInfo::GetFishDescription(int index) const
{
    // A static object, so the reference returned for an index out of range stays valid after the
    // call.
    static const FishDescription NONE;
    if (index < 0 || index >= static_cast<int>(fishDescriptions.size()))
        return NONE;
    return fishDescriptions[static_cast<size_t>(index)];
}

void GameInfo::ApplyOptions()
{
    if (!screensaverMode && optionsApplier)
    {
        optionsApplier();
    }
}

void GameInfo::AfterLoadTexts()
{
    // Goes through every profile, not just the active one, since default tank names come from the
    // texts and profiles can be read before these arrive.
    for (const auto& entry : players)
        entry.second->RefreshTankNames();
}

int GameInfo::GetCurrentFishesCount() const
{
    const TankInfo* tank = activePlayer ? activePlayer->GetCurrentTankInfo() : nullptr;
    return tank ? tank->fishCount : 0;
}

const TiXmlElement* GameInfo::ReadSavedGame(Xml::TiXmlDocument& document)
{
    // The returned root points into the caller's document, which must outlive it. Null means a
    // start with a default player: a missing file is just logged, while one without a usable root
    // is also set aside and told to the player.
    const std::string path = GetSavePath();
    if (!DirectoryOrFileExists(path))
    {
        WriteMessage("No saved game at " + path + "; starting with a default player");
        return nullptr;
    }
    const bool parsed = document.LoadFromFileSystem(path.c_str());
    const TiXmlElement* root = parsed ? document.RootElement() : nullptr;
    // A misspelt "GameInfo" is mended by the checks, as the other sections are.
    if (!HasGameInfoSection(root))
    {
        // Kept now because the next Save writes to this same path.
        const std::string backup = SetAside(path, ".damaged");
        WriteError(
            "The saved game " + path + " is damaged; starting with a default player" +
            (backup.empty() ? std::string(" (no backup could be made)") : ", the damaged file is kept as " + backup));
        TellPlayer("Your saved game could not be read; the game starts with a new player." +
                   (backup.empty() ? std::string("\nNo copy of it could be made.")
                                   : "\nThe file is kept as\n" + backup + "."));
        return nullptr;
    }
    // Undoes the encoding done by Save, before the checks and the profile reader see any names.
    DecodeControlCharacters(document);
    return root;
}

void GameInfo::CheckSavedGameDocument(Xml::TiXmlDocument& document, bool withTables,
                                      std::vector<std::string>& problems)
{
    SaveLimits limits;
    // Fish are counted against a tank's room once their species are known: the pass before the
    // tables would keep the first fish of any id, and the pass after drop those of no species,
    // leaving a player's own fish cut for nothing.
    if (!withTables)
        limits.fishPerTank = 0;
    if (withTables)
    {
        limits.fishSpecies = static_cast<int>(fishDescriptions.size());
        // With no decoration table loaded the name check is left out, as otherwise no decoration
        // in the save would count as known.
        if (!decorationDescriptions.empty())
            limits.isKnownDecoration = [this](const std::string& name)
            { return FindDecorationDescription(name) != nullptr; };
    }
    // Load runs this twice on one document, and the second pass can find the same things again.
    // Adding just the new texts tells the player each problem once, in the order found.
    for (const std::string& problem : CheckSavedGame(document, limits))
        if (std::find(problems.begin(), problems.end(), problem) == problems.end())
            problems.push_back(problem);
}

void GameInfo::KeepInvalidSave(const std::vector<std::string>& problems)
{
    // Load calls this after both checks, so one copy and one notice cover all problems. It must
    // come before any Save, while the file on disk is still the one that was read.
    if (problems.empty())
        return;
    const std::string path = GetSavePath();
    // The same file told again (a start that ended before it could save the mended game) keeps
    // the copy it already has.
    std::string copy = FindSameInvalidCopy(path);
    if (copy.empty())
        copy = KeepBackupCopy(path, DatedCopySuffix());
    std::string list;
    for (const std::string& problem : problems)
    {
        LogWarning("Saved game " + path + ": " + problem);
        list += "\n- " + problem;
    }
    WriteError("The saved game " + path + " holds what the game cannot use; " +
               (copy.empty() ? std::string("no copy could be made") : "the file as it was is kept as " + copy));
    TellPlayer("Your saved game holds things the game cannot use; what could be read is loaded." +
               (copy.empty() ? std::string("\nNo copy of the file could be made.")
                             : "\nThe file as it was is kept as\n" + copy + ".") +
               list);
}

void GameInfo::TellPlayer(const std::string& text)
{
    playerNotices.push_back(text);
}

std::vector<std::string> GameInfo::TakePlayerNotices()
{
    std::vector<std::string> notices;
    // The swap hands over the notices and leaves the queue empty. Clearing saveNoticePending lets
    // a later failed save queue a notice again.
    notices.swap(playerNotices);
    saveNoticePending = false;
    return notices;
}

// The order matters: check the save, restore the globals, read the tables, check again against
// them, and then read the profiles. The profiles come after the second check so that they are
// built from mended records.
void GameInfo::Load()
{
    Xml::TiXmlDocument document;
    std::vector<std::string> problems;
    const TiXmlElement* root = ReadSavedGame(document);
    // Types, ranges and counts first, so that the values the tables read are sound; the ids
    // once the tables are there.
    if (root)
        CheckSavedGameDocument(document, false, problems);
    // Fetched anew because the checks can mend elements, the "GameInfo" section among them, which
    // is looked up just below.
    root = root ? document.RootElement() : nullptr;
    const TiXmlElement* info = root ? root->FirstChildElement("GameInfo") : nullptr;
    if (info)
        LoadGlobalVariables(*info);
    else
        GetGlobalStore().Clear();

    // Set after the save's own globals, so that file names stored in an old save do not win, and
    // before the tables are read. A prefix "X" makes the decorations file "ISpyXDecorations.xml".
    setGlobalString("TankBackgrounds", "ISpyTankBackgrounds.xml");
    setGlobalString("Fishes", "ISpyFishes.xml");
    setGlobalString("Decorations", "ISpy" + iSpyPrefix + "Decorations.xml");
    setGlobalString("StoreFilename", "ISpyStore.xml");
    setGlobalString("PopupsFilename", "DEzeDuzari.xml");
    setGlobalString("PanelsFilename", "ISpyPanels.xml");
    setGlobalString("DefaultBackground", "WildWest");
    setGlobalString("ExperienceFilename", "ISpyExperience.xml");

    version = Xml::ElemIntAttrOr(info, "version_ispy", 0);
    ReadDecorations();
    ReadBackgrounds();
    totalResources = Xml::ElemIntAttrOr(info, "totalResources", 1);
    totalResourcesISpy = Xml::ElemIntAttrOr(info, "totalResourcesISpy", 1);
    totalResourcesSS = Xml::ElemIntAttrOr(info, "totalResourcesSS", 1);
    totalResourcesISpy_SS = Xml::ElemIntAttrOr(info, "totalResourcesISpy_SS", 1);
    speededLoadingTotalResources = Xml::ElemIntAttrOr(info, "speededLoadingTotalResources", 1);

    // The tables that tell which tanks and fish exist, before the players' records are trusted.
    ReadTankTable();
    ReadFishes();
    if (root)
        CheckSavedGameDocument(document, true, problems);
    KeepInvalidSave(problems);

    players.clear();
    const TiXmlElement* playersElement = root ? root->FirstChildElement("Players") : nullptr;
    for (const TiXmlElement* element = playersElement ? playersElement->FirstChildElement("Player") : nullptr; element;
         element = element->NextSiblingElement("Player"))
    {
        const std::string name = Xml::ElemStringAttr(element, "name");
        // Of several profiles with the same name the first is kept and the rest are skipped.
        if (players.count(name))
            continue;
        PlayerInfoPtr player(new PlayerInfo(getGlobalString("DefaultBackground", "")));
        player->Read(element, false);
        players[name] = player;
    }
    // Profiles are read from the root alone, so a filled map here means root is not null.
    if (!players.empty())
    {
        const TiXmlElement* active = root->FirstChildElement("ActivePlayer");
        activePlayerName = Xml::ElemStringAttr(active, "name");
        RefreshActivePlayer();
        if (!activePlayer)
        {
            // A save naming no existing profile would leave the local values nowhere.
            WriteError("The saved game names no existing active player \"" + activePlayerName +
                       "\"; the first profile becomes active");
            activePlayerName = players.begin()->first;
            RefreshActivePlayer();
        }
    }
    else
    {
        // Reached with no save and also with a save that holds no players. AddNewPlayer does not
        // make the profile active, so the name is set and refreshed here, and the flag marks the
        // profile as the default one.
        AddNewPlayer(DEFAULT_PLAYER_NAME);
        activePlayerName = DEFAULT_PLAYER_NAME;
        RefreshActivePlayer();
        if (activePlayer)
            activePlayer->setBool("DefaultPlayer", true);
    }

    const TiXmlElement* screensaver = root ? root->FirstChildElement("Screensaver") : nullptr;
    screensaverPlayer = Xml::ElemStringAttrOr(screensaver, "player", "");
    // An id of -1 stands when the save names no screensaver tank.
    screensaverTankId = Xml::ElemIntAttrOr(screensaver, "id", -1);

    ReadCommonDescriptions();
    if (!screensaverMode)
    {
        ReadExperienceTable();
        ReadLevelBonuses();
        ageIncreasingMultiplierInGame = getGlobalFloat("ageIncreasingMultiplierInGame", 0.0f);
        oneSatietyDecreaseTimeInGame = getGlobalFloat("oneSatietyDecreaseTimeInGame", 0.0f);
        OFFSET_FOR_MOVE = getGlobalFloat("OFFSET_FOR_MOVE", 30.0f);
        totalGameTime = getGlobalFloat("totalGameTime", 0.0f);
        ReadLinks();
    }
}

bool GameInfo::Save()
{
    // Comes first so that the play time and exit time are in the values written below.
    StampExitTime();
    Xml::TiXmlDocument document;
    // The element and attribute names here are the ones Load looks up; a change on one side needs
    // the same change on the other.
    TiXmlElement* root = AppendChild(&document, "root");
    TiXmlElement* info = AppendChild(root, "GameInfo");
    Xml::ElemSetIntAttr(info, "version_ispy", version);
    Xml::ElemSetIntAttr(info, "totalResources", totalResources);
    Xml::ElemSetIntAttr(info, "totalResourcesISpy", totalResourcesISpy);
    Xml::ElemSetIntAttr(info, "totalResourcesSS", totalResourcesSS);
    Xml::ElemSetIntAttr(info, "totalResourcesISpy_SS", totalResourcesISpy_SS);
    Xml::ElemSetIntAttr(info, "speededLoadingTotalResources", speededLoadingTotalResources);
    SaveGlobalVariables(*info);
    TiXmlElement* playersElement = AppendChild(root, "Players");
    // Coins, shells and stars still lying in the tank are the active player's: written as
    // collected, each in its own counter, the profile itself unchanged (they are collected on
    // screen, or at exit).
    Uncollected lying;
    if (uncollectedValues && activePlayer)
        uncollectedValues(lying);
    const bool counted = lying.coins > 0 || lying.shells > 0 || lying.experience > 0;
    for (const auto& entry : players)
    {
        TiXmlElement* player = AppendChild(playersElement, "Player");
        Xml::ElemSetStringAttr(player, "name", entry.first);
        const bool active = counted && entry.second == activePlayer;
        // The profile's own values are noted here, raised for the write and put back after it.
        // With 100 coins held and 7 lying, the file gets 107 and the profile stays at 100, so
        // collecting the 7 later does not count them twice.
        const int money = entry.second->getInt("Money", 0);
        const int shellCount = entry.second->getInt("Shells", 0);
        const int experience = entry.second->getInt("Experience", 0);
        if (active)
        {
            // The sums are made in long long, so a counter near the int limit cannot overflow
            // before it is capped. The std::max drops negative lying amounts.
            entry.second->setInt("Money", HeldMoney(static_cast<long long>(money) + std::max(0, lying.coins)));
            entry.second->setInt("Shells", static_cast<int>(std::min<long long>(
                                               999999999LL, static_cast<long long>(shellCount) + std::max(0, lying.shells))));
            entry.second->setInt("Experience",
                                 static_cast<int>(std::min<long long>(
                                     std::numeric_limits<int>::max(),
                                     static_cast<long long>(experience) + std::max(0, lying.experience))));
        }
        entry.second->Write(player);
        if (active)
        {
            // Must follow Write, or the lying values would stay in the profile and be added again
            // at the next save.
            entry.second->setInt("Money", money);
            entry.second->setInt("Shells", shellCount);
            entry.second->setInt("Experience", experience);
        }
    }
    Xml::ElemSetStringAttr(AppendChild(root, "ActivePlayer"), "name", activePlayerName);
    TiXmlElement* screensaver = AppendChild(root, "Screensaver");
    Xml::ElemSetStringAttr(screensaver, "player", screensaverPlayer);
    Xml::ElemSetIntAttr(screensaver, "id", screensaverTankId);
    // Runs when the tree is complete, so that names and values from every section are covered.
    EncodeControlCharacters(document);

    const std::string path = GetSavePath();
    TiXmlPrinter printer;
    document.Accept(&printer);
    std::string error;
    // The last argument allows the backups to rotate. It is false while the file on disk is a mere
    // copy, which ends with the first good save, and for as long as the backups are held.
    const bool saved = WriteSavedGame(path, printer.Str(), error, !saveOnDiskIsCopy && !backupsHeld);
    if (saved)
        saveOnDiskIsCopy = false;
    if (!saved)
    {
        WriteError("Cannot save the game to " + path + "; the previous save is kept (" + error + ")");
        std::string reason = error;
        // The notice names the path itself, so a leading "path: " is cut from the error: "a/b.xml:
        // disk full" becomes "disk full".
        if (reason.compare(0, path.size() + 2, path + ": ") == 0)
            reason = reason.substr(path.size() + 2);
        const std::string text =
            "Your progress could not be saved (" + reason + ").\nThe previous save is kept in\n" + path + ".";
        if (saveTroubleSink)
        {
            // Told in the game at once, once for each reason: a full disk that stays full is not
            // repeated at every rank-up.
            if (toldSaveTroubles.insert(reason).second)
                saveTroubleSink(text);
        }
        else if (!saveNoticePending)
        {
            // Outside play (at exit) the start-up's window tells it, one notice for however many.
            TellPlayer(text);
            saveNoticePending = true;
        }
    }
    saveFailed = !saved;

    if (statisticsEnabled)
    {
        // The statistics are written whether or not the save itself succeeded.
        PlayerStatistics& statistics = PlayerStatistics::Global();
        statistics.values.setString("GameMode", IsRelaxMode() ? "relaxed" : "normal");
        statistics.values.setFloat("stat:TotalGameTime", static_cast<float>(getLocalInt("stat:TotalGameTime", 1)));
        statistics.Write();
    }
    return saved;
}

int GameInfo::HeldMoney(long long sum)
{
    // Keeps the sum between 0 and MAX_MONEY. It takes a long long so that callers can add without
    // overflow, and the coins above the limit are logged, not lost silently.
    if (sum > MAX_MONEY)
        WriteMessage("MoneyPanel: the money counter holds at most " + std::to_string(MAX_MONEY) + " coins; " +
                     std::to_string(sum - MAX_MONEY) + " coins are not added");
    return static_cast<int>(std::min<long long>(MAX_MONEY, std::max(0LL, sum)));
}

bool GameInfo::SaveProgress(const std::string& moment)
{
    // Returns false here as well as after a failed save, so the result alone does not tell a
    // skipped save from a failed one; Save records its own outcome in saveFailed.
    if (screensaverMode || userFolder.empty())
        return false;
    const bool saved = Save();
    if (saved)
        WriteMessage("Game saved (" + moment + ")");
    return saved;
}

void GameInfo::StampExitTime()
{
    // Stored ahead of the player check, because the total play time is a global value and is kept
    // even without an active player.
    setGlobalFloat("totalGameTime", totalGameTime);
    if (!activePlayer)
        return;
    // One clock reading serves both the calendar fields and the exit time, so they cannot
    // disagree.
    const int64_t now = Platform::WallClockNow();
    const std::tm local = Platform::ToCalendar(now);
    // std::tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 are stored as
    // 2000 and 1.
    activePlayer->setInt("Year", local.tm_year + 1900);
    activePlayer->setInt("Month", local.tm_mon + 1);
    activePlayer->setInt("Day", local.tm_mday);
    activePlayer->setInt("Hour", local.tm_hour);
    activePlayer->setInt("Minute", local.tm_min);
    activePlayer->SetExitTime(now);
}

void GameInfo::SaveTankInfo()
{
    // Both screens are asked and a missing one is passed over. This has to run before Save, and
    // before the active player changes, for their state to be in what is saved.
    SendToWidget("TankLayer", "TankWidget", Message("SaveTankInfo"));
    SendToWidget("RifGameFieldLayer", "RifGameFieldWidget", Message("SaveCurrentLevel"));
}

bool GameInfo::AddNewPlayer(const std::string& name)
{
    // Load can come here before its own reading of the experience table, so the table is read
    // first.
    ReadExperienceTable();
    if (players.count(name))
        return false;
    PlayerInfoPtr player(new PlayerInfo(getGlobalString("DefaultBackground", "")));
    Xml::TiXmlDocument document;
    const std::string path = DataPath("EmptyPlayerInfo.xml");
    const TiXmlElement* root = document.LoadFromFileSystem(path.c_str()) ? document.RootElement() : nullptr;
    // Prefers the template made for the current prefix and falls back to the plain "Player"
    // element. With neither, the profile is still added, with no template values.
    const TiXmlElement* element = root ? root->FirstChildElement(("PlayerISpy" + iSpyPrefix).c_str()) : nullptr;
    if (!element && root)
        element = root->FirstChildElement("Player");
    if (element)
        player->Read(element, true);
    else
        WriteError("Profile template " + path + " has no player element; the new profile starts empty");
    // The template's tanks have no name: with the texts loaded (a player made in the chooser) they
    // take the default one now; at the first start the texts' arrival names them.
    player->RefreshTankNames();
    players[name] = player;
    // Set after the template is read, so that each profile gets an identity of its own; the times
    // are zeroed for the same reason.
    player->setString("uniqueName", "UN-" + std::to_string(NextUniqueId()));
    player->sessionTime = 0.0f;
    player->totalPlayerTime = 0.0f;
    return true;
}

void GameInfo::DeletePlayer(const std::string& name)
{
    // Removes the map entry and leaves activePlayer and activePlayerName as they are. After
    // deleting the active player, call setActivePlayer with a remaining name, because Save writes
    // the profiles found in players.
    players.erase(name);
}

void GameInfo::AnnounceActivePlayer(const std::string& name)
{
    // The new player's own cursor choice, and texts that show the player's values laid out anew.
    if (Core::ApplicationInterface* application = Core::GetApplication())
        application->SetCustomCursor(getGlobalBool("OptionsCustomCursor", false));
    SetVariable("local:ActivePlayer", name);
    Core::ResourceRegistry::Instance().InvalidateTextLayouts();
    if (activePlayer)
        activePlayer->activated = true;
}

bool GameInfo::RenamePlayer(const std::string& oldName, const std::string& newName)
{
    auto old = players.find(oldName);
    if (old == players.end())
        return false;
    // An unchanged name counts as success, and is tested before the check for a taken name, which
    // would otherwise refuse it.
    if (oldName == newName)
        return true;
    if (players.count(newName))
    {
        WriteError("Cannot rename player \"" + oldName + "\": a player \"" + newName + "\" exists");
        return false;
    }
    PlayerInfoPtr profile = old->second;
    // Entered under the new name before the old entry goes, so that RefreshActivePlayer finds it.
    // It is the same profile object, so its values and its identity carry over.
    players[newName] = profile;
    if (activePlayerName == oldName)
    {
        activePlayerName = newName;
        RefreshActivePlayer();
        AnnounceActivePlayer(newName);
    }
    players.erase(oldName);
    return true;
}

void GameInfo::setActivePlayer(const std::string& name)
{
    // Must run while activePlayer is still the previous profile, so that the screens store the
    // tank there and not with the new player. LoadTank follows once the new profile is in place.
    SaveTankInfo();
    activePlayerName = name;
    RefreshActivePlayer();
    SendToWidget("TankLayer", "TankWidget", Message("LoadTank"));
    SendToWidget("TankLayer", "TankWidget", Message("OnPlayerSet"));
    AnnounceActivePlayer(name);
    // A name without a profile leaves activePlayer null, hence the test.
    if (activePlayer)
        activePlayer->ResetSessionAchievements();
    if (statisticsEnabled)
        PlayerStatistics::Global().SwitchPlayer(name, GetUniqueName());
}

void GameInfo::RefreshActivePlayer()
{
    // Brings activePlayer back in line with activePlayerName; a name not in players gives null.
    // The tutorial reload is sent in either case, and does nothing when that screen is not loaded.
    auto it = players.find(activePlayerName);
    activePlayer = it == players.end() ? PlayerInfoPtr() : it->second;
    SendToWidget("ISpyLayer", "ISpyWidget", Message("ReloadTutorial"));
}
