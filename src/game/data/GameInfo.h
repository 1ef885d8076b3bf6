#pragma once

#include "Core/IGameInfo.h"
#include "Core/VariableSet.h"
#include "Core/Xml.h"
#include "Core/math/SplinePath.h"
#include "game/data/Descriptions.h"
#include "game/data/GameHelpers.h"
#include "game/data/PlayerInfo.h"
#include "game/data/RapidXmlDocument.h"
#include "game/data/ThreeD.h"

#include <boost/shared_ptr.hpp>

#include <functional>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TankBackground;
class TText;
class PlayerStatistics;

// Program-wide rates of the tank and fish code: 0.8, 0.8 and 30 until a saved game outside
// screensaver mode replaces them.
extern float ageIncreasingMultiplierInGame;
extern float oneSatietyDecreaseTimeInGame;
extern float OFFSET_FOR_MOVE;

// The game's data root: global, temporary and constant values (through the engine's stores),
// the players and the active player ("local:" values), the description tables read at start-up,
// the game rules and the shared slots of the tank and store screens. One instance for the whole
// run (script global "gameInfo"); main thread, no lock.
class GameInfo : public IGameInfo
{
  public:
    // The name of the player made when a saved game holds none: control character 4, then "Player".
    static const std::string DEFAULT_PLAYER_NAME;

    GameInfo();
    std::string GetLocalString(const std::string& name, const std::string& fallback) override;
    void SetLocalString(const std::string& name, const std::string& value) override;
    ~GameInfo() override;

    // The instance built last and still alive, or null.
    static GameInfo* Current();

    void setLocalString(const std::string& name, const std::string& value) { SetLocalString(name, value); }
    std::string getLocalString(const std::string& name, const std::string& fallback)
    {
        return GetLocalString(name, fallback);
    }
    int getLocalInt(const std::string& name, int fallback) const;
    void setLocalInt(const std::string& name, int value);
    bool getLocalBool(const std::string& name, bool fallback) const;
    void setLocalBool(const std::string& name, bool value);
    float getLocalFloat(const std::string& name, float fallback) const;
    void setLocalFloat(const std::string& name, float value);
    void SetVariableText(const std::string& name, const std::string& text) { SetVariable(name, text); }

    PlayerInfo* CurrentPlayerInfo() const { return activePlayer.get(); }
    PlayerInfoPtr GetCurrentPlayer() const { return activePlayer; }
    bool NoPlayers() const { return players.empty(); }
    int getNumberOfPlayers() const { return static_cast<int>(players.size()); }
    std::string getName() const { return activePlayerName; }
    // Empty when the index names no player.
    std::string getPlayerName(int index) const;
    bool isPlayerExist(const std::string& name) const { return players.count(name) != 0; }
    bool IsScreensaver() const { return screensaverMode; }
    // The player and tank (index + 1) that the screensaver shows; saved with the game.
    const std::string& GetScreensaverPlayer() const { return screensaverPlayer; }
    void SetScreensaverPlayer(const std::string& name) { screensaverPlayer = name; }
    int GetScreensaverTankId() const { return screensaverTankId; }
    void SetScreensaverTankId(int id) { screensaverTankId = id; }
    void SetScreensaver(bool flag) { screensaverMode = flag; }
    std::string GetISpyPrefix() const { return iSpyPrefix; }
    std::string GetMode() const { return mode; }
    void SetCommandLine(const std::string& argument);
    int GetQuality() const { return quality; }
    void SetQuality(int q);
    float GetTextSpeed() const { return textSpeed; }
    void SetTextSpeed(float s) { textSpeed = s; }
    float GetTimeSpeed() const { return timeSpeed; }
    float getGameTime() const { return totalGameTime / 60.0f; }
    int GetPendingDecorationIndex() const { return pendingDecorationIndex; }
    void SetPendingDecorationIndex(int i) { pendingDecorationIndex = i; }
    const std::vector<DecorationDescription>& GetDecorationDescriptions() const { return decorationDescriptions; }
    int GetFishDescriptionCount() const { return static_cast<int>(fishDescriptions.size()); }
    const FishDescription& GetFishDescription(int index) const;
    bool SpeedUpLoading() const { return false; }
    // Applies the player's screensaver option (installs or removes the screensaver) through the
    // applier set from above; nothing in the screensaver itself or while none is set.
    void ApplyOptions();
    typedef std::function<void()> OptionsApplier;
    void SetOptionsApplier(OptionsApplier applier) { optionsApplier = std::move(applier); }
    void AfterLoadTexts();
    int GetCurrentFishesCount() const;
    VariableSet GetISpyParametersMap() const { return iSpyParameters; }
    // Tests and tools that run without the scripts.
    void SetISpyParametersMap(const VariableSet& parameters) { iSpyParameters = parameters; }

    // Saved game and player list.
    // The folder of "GameInfo.xml", with its trailing separator.
    void SetUserFolder(const std::string& folder) { userFolder = folder; }
    const std::string& GetUserFolder() const { return userFolder; }
    std::string GetSavePath() const { return userFolder + "GameInfo.xml"; }
    // Folder prefix of the description files (empty: the current folder).
    void SetDataFolder(const std::string& folder) { dataFolder = folder; }
    // The folder the game's data files are read from; empty: the working folder.
    const std::string& GetDataFolder() const { return dataFolder; }
    // Statistics files are read and written only when on ("need_stat").
    void SetStatisticsEnabled(bool enabled) { statisticsEnabled = enabled; }
    bool IsStatisticsEnabled() const { return statisticsEnabled; }
    void Load();
    // False, and logged, when the file could not be written; the previous save stays whole and
    // the player is told (see TakePlayerNotices).
    bool Save();
    // The save during play, at a moment the player has gained what lives only in memory (a
    // level's payment, a purchase, a rank-up, a new player or tank name): `Save` with the moment
    // in the log. Nothing in the screensaver or without a user folder. A failure is told as any
    // failed save.
    bool SaveProgress(const std::string& moment);
    // What lies in the tank on screen, not yet collected: coins (money), shells and experience
    // stars. A save counts each as the player's, in its own counter (the exit collects them
    // before it saves), so that a save during play keeps a payment that has just fallen into
    // the tank. Set from above by the tank's owner.
    struct Uncollected
    {
        int coins = 0;
        int shells = 0;
        int experience = 0;
    };
    typedef std::function<void(Uncollected& values)> UncollectedValues;
    void SetUncollectedValues(UncollectedValues values) { uncollectedValues = std::move(values); }
    // The save on disk is a copy the start put there (the installed one, or a backup of a damaged
    // save): the next save replaces it without keeping it as a backup, so that the backups keep
    // the last games played.
    void SetSaveOnDiskIsCopy(bool copy) { saveOnDiskIsCopy = copy; }
    // No save of this run rotates the backups: the start could not restore a good one, and a
    // default player's saves must not push it out.
    void SetBackupsHeld(bool held) { backupsHeld = held; }
    // The most money the player holds: the counters' bound, which a save holds too.
    static constexpr int MAX_MONEY = 10000000;
    // A sum of money as the counter holds it (0 .. MAX_MONEY); a gain past the bound is logged
    // with what is not added.
    static int HeldMoney(long long sum);
    // What the player must be told about the saved game: a save that failed the checks at start,
    // a folder that cannot be written, a save that failed. The start-up shows them in a window.
    void TellPlayer(const std::string& text);
    std::vector<std::string> TakePlayerNotices();
    // Where a save that fails while the game runs is told at once, set from above for the time
    // of play (the game's window shows it); once per kind of failure (its reason) in a run. Unset,
    // a failed save is kept for TakePlayerNotices as before.
    typedef std::function<void(const std::string& text)> SaveTroubleSink;
    void SetSaveTroubleSink(SaveTroubleSink sink) { saveTroubleSink = std::move(sink); }
    // A save failed in this run; cleared by a save that works.
    bool HasSaveFailed() const { return saveFailed; }
    void StampExitTime();
    void SaveTankInfo();
    bool AddNewPlayer(const std::string& name);
    void DeletePlayer(const std::string& name);
    // Refused (logged) when the new name is taken by another profile; renaming to the same
    // name changes nothing.
    bool RenamePlayer(const std::string& oldName, const std::string& newName);
    void setActivePlayer(const std::string& name);
    void RefreshActivePlayer();

    // Description tables.
    void ReadExperienceTable();
    void ReadLevelBonuses();
    void ReadLinks();
    // Logs and gives the last record when the name is unknown; the table must not be empty.
    const DecorationDescription& GetDecorationDescription(const std::string& name) const;
    // Null when the name is unknown.
    const DecorationDescription* FindDecorationDescription(const std::string& name) const;
    BackgroundDescription& FindBackground(const std::string& name);
    // Null when the background has no upgrade at all.
    const BackgroundUpgrade* FindBackgroundUpgrade(const std::string& background, const std::string& upgrade);
    std::string GetFishSpecificAnimation(int index, const std::string& event) const;
    bool FindFishSpecificAnimation(int index, const std::string& animation) const;
    int GetISpyLevelBonus(int level) const;
    std::string GetLink(const std::string& name) const;
    // Only http and https addresses are handed to the desktop's opener; one that does not open
    // is told to the player (ActionTrouble).
    void OpenLink(const std::string& name) const;
    void LoadDescriptionInfo();
    const Xml::Node* GetDescriptionInfo(const std::string& name);
    void ClearDescriptionInfo(bool force);
    void LoadISpyParameters();
    std::string GetBonusLevelFileName(int& index) const;
    const std::vector<std::string>& GetPurchasableBackgrounds() const { return purchasableBackgrounds; }
    const std::vector<RankRecord>& GetExperienceTable() const { return experienceTable; }
    const std::vector<TankUpgrade>& GetTankTable() const { return tankTable; }
    const std::map<std::string, BackgroundDescription>& GetBackgrounds() const { return backgrounds; }
    const std::map<int, int>& GetLevelBonuses() const { return levelBonuses; }

    // Rules.
    bool CheckMoney(int amount);
    bool HasShells(int amount) const;
    int GetExperienceForRank(int rank) const;
    int GetMoneyForRank(int rank) const;
    bool WillRankUp(int addedExperience) const;
    void GiveExperienceForPrice(int price, const FPoint& position, bool wait);
    void SendAddStar(int count, const FPoint& position, bool wait);
    int PriceToPulch(int price) const;
    int GetTankPrice(int index) const;
    int GetTankMinRank(int index) const;
    int GetAbsoluteLevelNumber() const;
    int GetViewLevelNumber(const std::string& levelId) const;
    void SetCostLevel(const std::string& levelId, int cost);
    int GetCostLevel(const std::string& levelId) const;
    std::string GetNextISpyLevel(bool random);
    void ResetISpyLevels();
    void UpdateGameTime(float dt);
    void AddTimeInGame(float dt);
    void StepTimeSpeed(int steps);
    float GetTextShowTime(int& letters) const;
    // The same over the letters of every word of a laid-out text; 0 for none.
    float GetLaidOutTextShowTime(const TText* text) const;
    // Sets "mViewProj", "mModel" and "mModelViewProj" on the bound shader where it has them.
    static void SetModelShaderConstants();
    void RegisterThemedPurchase(const std::string& decorationName);
    std::string GetRandomNameNewDecoration(bool affordable);
    bool TankHasItem(const std::string& name, int tankIndex) const;
    std::string GetUniqueName() const;
    int NextUniqueId();
    bool TutorialWasShow(const std::string& name) const;
    void TutorialSetShow(const std::string& name, bool shown);
    void ClearTankTutorials();
    bool HistoryWasShown(const std::string& name) const;
    void ShowHistory(const std::string& name);
    bool IsISpyHelperDisabled(int id) const;
    void SetISpyHelperDisabled(int id, bool disable);
    void IncreaseStat(const std::string& name, int delta);
    int GetStat(const std::string& name) const;
    int GetStatValue(const std::string& name, int divisor) const;
    bool IsRelaxMode() const;
    // 0 without a pollution maximum, a current tank or an active player.
    float GetCurrentTankPolution() const;
    int Random(const std::string& key, int from, int to);
    static void LogAssertion(bool condition, const std::string& message, const std::string& file, int line);
    static void AssertWithLogging(bool condition, const std::string& message);
    static std::string CollapseDoubleSpaces(std::string text);

    struct RandomSequence
    {
        int position = 0;
        std::vector<int> values;
        void Refill(int from, int to, int avoid);
        int Next(int from, int to);
    };

    bool screensaverMode = false;
    std::string iSpyPrefix;
    std::vector<std::string> purchasableBackgrounds;
    bool collectorsEdition = false;
    int totalResources = 0, totalResourcesISpy = 0, totalResourcesSS = 0, totalResourcesISpy_SS = 0,
        speededLoadingTotalResources = 0;
    std::vector<RankRecord> experienceTable;
    boost::shared_ptr<Xml::RapidXmlDocument> decorationsDocument;
    Xml::Node* decorationsRoot = nullptr;
    boost::shared_ptr<Xml::RapidXmlDocument> commonDescriptions;
    // The store fills these while a bought tank appears; the tank draws and clears them.
    boost::shared_ptr<void> newTankAppearance[5];
    SplinePath<FPoint> newTankAppearancePath;
    boost::shared_ptr<TankBackground> newBackground;
    boost::shared_ptr<SmoothChangable<float>> newBackgroundFade;
    SplinePath<FPoint> newBackgroundPath;
    int boughtTankNumber = 0;
    std::string screensaverPlayer;
    int screensaverTankId = 0;
    float totalGameTime = 0.0f;
    bool decorationEditMode = false;
    bool descriptionLoaded = false;
    std::unique_ptr<Xml::RapidXmlDocument> descriptionDocument;
    std::set<std::string> tankRegimes;
    ThreeD threeD;
    std::string mode;
    float timeSpeed = 1.0f;
    std::map<std::string, PlayerInfoPtr> players;
    std::string activePlayerName;
    PlayerInfoPtr activePlayer;
    std::vector<TankUpgrade> tankTable;
    std::vector<FishDescription> fishDescriptions;
    std::vector<DecorationDescription> decorationDescriptions;
    std::map<std::string, BackgroundDescription> backgrounds;
    int pendingDecorationIndex = -1;
    float textSpeed = 0.0f;
    int version = 0;
    std::map<std::string, std::string> links;
    std::map<std::string, RandomSequence> randomSequences;
    std::map<int, int> levelBonuses;
    VariableSet iSpyParameters;
    int quality = 0;

  private:
    std::string DataPath(const std::string& name) const { return dataFolder + name; }
    void ReadDecorations();
    void ReadBackgrounds();
    void ReadTankTable();
    void ReadFishes();
    void ReadCommonDescriptions();
    // The saved game's root element, or null (logged, the damaged file kept beside) when the
    // file is missing or damaged.
    const TiXmlElement* ReadSavedGame(Xml::TiXmlDocument& document);
    // Mends the parsed save to what the game holds; adds the problems not yet listed.
    void CheckSavedGameDocument(Xml::TiXmlDocument& document, bool withTables, std::vector<std::string>& problems);
    // Keeps a dated copy of a save with problems and tells the player.
    void KeepInvalidSave(const std::vector<std::string>& problems);
    void AnnounceActivePlayer(const std::string& name);

    std::string userFolder;
    std::string dataFolder;
    bool statisticsEnabled = false;
    std::vector<std::string> playerNotices;
    bool saveFailed = false;
    SaveTroubleSink saveTroubleSink;
    OptionsApplier optionsApplier;
    std::set<std::string> toldSaveTroubles;
    bool saveNoticePending = false;
    bool saveOnDiskIsCopy = false;
    bool backupsHeld = false;
    UncollectedValues uncollectedValues;
};
