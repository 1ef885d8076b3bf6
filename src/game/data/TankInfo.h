#pragma once

#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class TiXmlElement;

// One tank of a player profile with what lives in it, as saved; the living tank is built from
// it and written back into it. Held by value in the profile; main thread.
class TankInfo
{
  public:
    // A fish or a decoration of a tank or of the inventory. Always held by shared pointer; a copy
    // gets a fresh uniqueId of -1.
    class ItemInfo
    {
      public:
        ItemInfo() = default;
        ItemInfo(const ItemInfo& other);
        ItemInfo& operator=(const ItemInfo& other);

        static boost::shared_ptr<ItemInfo> Read(const TiXmlElement* element);
        void Write(TiXmlElement* element) const;
        bool IsFish() const { return type == "fish"; }

        math::Vector3 position;
        std::string name;
        std::string type;
        int uniqueId = -1;
        float sizeMultiplier = 1.0f;
        bool mirrored = false;
        int id = 0;
        std::string fishName;
        std::string sex;
        float satiety = 0.0f;
        float age = 0.0f;
        int stage = 0;
        int pulchritude = 1;
    };
    typedef boost::shared_ptr<ItemInfo> ItemInfoPtr;

    TankInfo(int index, const std::string& backgroundName);

    void Read(const TiXmlElement* element);
    // Appends a "TankInfo" child to parent.
    void Write(TiXmlElement* parent) const;

    void AddItem(const ItemInfo& record);
    std::set<std::string> GetFishNames() const;
    void SetBackground(const std::string& name, bool preview);
    const std::string& GetShownBackground() const;
    void RefreshDefaultName();

    int GetCupThreshold(int level) const;
    int GetCupLevelValue() const { return 3 * cupLevel + 3; }
    int GetCupLevelFor(int value) const;
    int UpdatePulchritude();
    bool IsCupComplete(int level) const { return pulchCupComplete >= level; }
    void SetCupComplete(int level) { pulchCupComplete = level; }

    void AdvanceTime(int seconds, bool pollute);
    // Ages the tank by the time the game was away and stamps it now. A negative time (the
    // clock was set back since the save) counts as none.
    void ApplyTimeAway(int64_t seconds);

    // The cup threshold of a level for a tank index.
    static int CupThreshold(int level, int index);

    int index;
    std::string background;
    std::string previewBackground;
    int cupThresholds[4];
    int pulchritude = 0;
    int cupLevel = 0;
    int pulchCupComplete = 0;
    float pollution = 0.0f;
    int fishCount = 0;
    // Seconds since 1970, kept whole (64 bits) rather than in its low 32 bits.
    int64_t timeStamp = 0;
    bool bought = false;
    std::vector<ItemInfoPtr> items;
    bool firstTimeInTank = true;
    std::string name;

  private:
    static void AgeFish(ItemInfo& item, float seconds, float ageRate, float satietyTime);
};
