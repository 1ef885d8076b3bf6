/*
 * Steps a GregariousGroup by hand and checks how it assigns leaders, times its common events and
 * steers a single member. Most checks go through Update with a list of fish, while the last test
 * calls UpdateFish on one fish directly. The step sizes are chosen around the group's timers, so
 * changing them can move an event to another step.
 */
#include "game/fish/GregariousGroup.h"

#include "FishTestKit.h"
#include "game/fish/FishPath.h"
#include "game/fish/Velocity.h"

#include <list>

namespace
{
class GregariousGroupTest : public FishTest::FishFixture
{
  protected:
    // n members of the schooling species, plus a fish of another species that never joins.
    std::list<BaseTankItemPtr> School(int n, const boost::shared_ptr<GregariousGroup>& school)
    {
        std::list<BaseTankItemPtr> items;
        for (int i = 0; i < n; ++i)
            items.push_back(MakeFish(false, 5.0f, 1, school));
        // Goes last and has another species index, so Leaders filters it out and the members keep
        // their list order.
        items.push_back(MakeFish(false, 5.0f, 0));
        return items;
    }
    static std::vector<int> Leaders(const std::list<BaseTankItemPtr>& items)
    {
        std::vector<int> leaders;
        for (const BaseTankItemPtr& item : items)
        {
            Fish* fish = static_cast<Fish*>(item.get());
            if (fish->GetIndex() == 1)
                leaders.push_back(fish->leaderIndex);
        }
        return leaders;
    }
};

TEST_F(GregariousGroupTest, SchoolsSplitAfterFortySecondsByTheirSizeAndMergeFortySecondsLater)
{
    struct Case
    {
        int members;
        int splitState;
        // Leaders expected for the first members in list order; for 11 members only six are
        // compared. The list must not be longer than members, since the check copies that many
        // entries from the result.
        std::vector<int> firstLeaders;
    } cases[] = {{3, 0, {1, 1, 1}}, {4, 1, {1, 2, 1, 2}}, {11, 2, {2, 3, 1, 2, 3, 1}}};
    for (const Case& c : cases)
    {
        auto school = boost::make_shared<GregariousGroup>(1);
        auto items = School(c.members, school);
        // 401 steps of 0.1 s come to 40.1 s, one step past the forty seconds, which leaves room
        // for rounding in the summed time.
        for (int i = 0; i < 401; ++i)
            school->Update(0.1f, items);
        EXPECT_EQ(school->GetSplitState(), c.splitState) << c.members;
        const std::vector<int> leaders = Leaders(items);
        EXPECT_EQ(std::vector<int>(leaders.begin(), leaders.begin() + static_cast<long>(c.firstLeaders.size())),
                  c.firstLeaders)
            << c.members;
        for (int i = 0; i < 401; ++i)
            school->Update(0.1f, items);
        EXPECT_EQ(school->GetSplitState(), 0) << c.members;
        for (int leader : Leaders(items))
            EXPECT_EQ(leader, 1) << c.members;
    }
}

TEST_F(GregariousGroupTest, TheFirstCommonEventFiresAfterTwoSeconds)
{
    auto school = boost::make_shared<GregariousGroup>(1);
    auto items = School(2, school);
    // Stays negative if nothing fires within the 30 steps, 7.5 s, so a missing event fails the
    // comparison below.
    float firedAt = -1.0f;
    // Quarter seconds add up exactly: at 2.0 the timer has not yet exceeded the interval.
    for (int i = 1; i <= 30 && firedAt < 0.0f; ++i)
    {
        school->Update(0.25f, items);
        if (school->IsEventFired())
            firedAt = 0.25f * i;
    }
    EXPECT_FLOAT_EQ(firedAt, 2.25f);
}

TEST_F(GregariousGroupTest, AFastMemberNearItsLeaderStopsAndQueuesAGregariousActionOfDurationZero)
{
    auto school = boost::make_shared<GregariousGroup>(1);
    auto fish = MakeFish(false, 5.0f, 1, school);
    fish->SetGregariousSwimming(0.0f, 60.0f);
    EXPECT_EQ(fish->GetBehaviour(), "BEHAVIOUR_IDLE_GREGARIOUS_SWIMMING");
    EXPECT_EQ(fish->GetCurrentActionInitFunctionName(), "INTERNAL_ACTION_GREGARIOUS_SWIMMING");
    // Puts the fish right on its leader and makes it fast, the two conditions this test needs
    // together before the single update.
    fish->GetPath()->SetPosition(school->GetLeader(1)->GetPosition());
    fish->GetV()->Set(100.0f);
    school->UpdateFish(0.01f, fish.get(), IRect(0, 0, 1024, 768));
    // Stops the test on any other size, so front and back below are two different entries: the
    // stop comes first, then the swimming.
    ASSERT_EQ(fish->GetActionsQueueSize(), 2);
    EXPECT_EQ(fish->GetActions().front().initFunction, "Action_STOPPING");
    EXPECT_EQ(fish->GetActions().back().initFunction, "INTERNAL_ACTION_GREGARIOUS_SWIMMING");
    EXPECT_FLOAT_EQ(fish->GetActions().back().duration, 0.0f);
    // A species that does not school ignores the request.
    auto loner = MakeFish(false, 5.0f, 0);
    const std::string before = loner->GetBehaviour();
    loner->SetGregariousSwimming(100.0f, 10.0f);
    EXPECT_EQ(loner->GetBehaviour(), before);
}
} // namespace
