#pragma once

#include "Core/DataStore.h"
#include "game/data/Achievement.h"
#include "game/data/TankInfo.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// One player profile: the player's variables (the store it derives from), tanks, inventory,
// backgrounds bought, achievements, tutorials, themed purchases and the hidden-object level
// rotation. Owned by the game state's player map; main thread.
class PlayerInfo : public DataStore
{
  public:
    static constexpr int FISH_ID_COUNT = 18;

    struct ThemedPurchase
    {
        std::string theme;
        int count = 0;
    };

    struct ISpyHelperState
    {
        int id = 0;
        bool disable = false;
    };

    // The hidden-object level rotation.
    class ISpyInfo
    {
      public:
        std::string GetNextLevel(bool random);
        void ResetLevels();
        void Reshuffle();
        void SetCostLevel(const std::string& levelId);
        int GetCostLevel(const std::string& levelId) const;

        std::vector<std::string> levels;
        std::vector<std::string> bonusLevels;
        int level = 0;
        int iter = 0;
        std::map<std::string, int> shownLevels;
        std::deque<std::string> lastLevels;
    };

    explicit PlayerInfo(const std::string& newTankBackground);

    void Read(const TiXmlElement* element, bool newPlayer);
    void Write(TiXmlElement* element);

    void AddNewTank();
    // Null when the current index names no tank (a profile may have none).
    TankInfo* GetCurrentTankInfo();
    // "ExitTimeInSeconds": the last save's time in whole seconds since 1970, written exactly (a
    // double); an older save's float is still read. 0 when never saved, or when the value is
    // not a time (negative, not a number, past the year 9999).
    int64_t GetExitTime() const;
    void SetExitTime(int64_t seconds);
    int GetCurrentTankId() const { return currentTankIndex; }
    void SetCurrentTankNumber(int number) { currentTankIndex = number - 1; }
    int GetTankCupLevel(int index) const;
    int UpdateTankPulchritude(int index);
    void RefreshTankNames();
    void AddPollutionToAllTanks(float time);

    bool IsBackgroundBought(const std::string& background) const;
    void SetBackgroundBought(const std::string& background);
    bool IsBackgroundUpgradeBought(const std::string& background, const std::string& upgrade) const;
    void SetBackgroundUpgradeBought(const std::string& background, const std::string& upgrade);

    void RegisterPurchase(const std::string& decorationId, const std::string& theme);
    void UnregisterPurchase(const std::string& decorationId);
    void CheckThemeSets(const std::string& theme, int themeTotal, int allTotal);

    bool IsAllAchievmensMaxStage() const;
    void ResetSessionAchievements();
    // Null when the profile has no achievement of that id.
    Achievement* GetAchievement(int id);

    bool activated = false;
    std::string newTankBackground;
    int currentTankIndex = 0;
    std::map<std::string, std::map<std::string, bool>> backgroundsBought;
    std::map<std::string, ThemedPurchase> buyingInfo;
    float sessionTime = 0.0f;
    float totalPlayerTime = 0.0f;
    std::vector<std::vector<int>> bonusRecords;
    bool fishIsBuyOnce[FISH_ID_COUNT] = {};
    boost::shared_ptr<ISpyInfo> iSpyInfo;
    std::vector<std::string> tankTutorials;
    std::vector<ISpyHelperState> iSpyHelpers;
    std::vector<std::string> historyInfo;
    std::map<int, AchievementPtr> achievements;
    std::vector<TankInfo> tanks;
    std::list<TankInfo::ItemInfoPtr> itemInfosBuffer;
};
typedef boost::shared_ptr<PlayerInfo> PlayerInfoPtr;
