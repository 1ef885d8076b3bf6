/*
 * Sets the platform clock to known moments and checks that each way the game data reads the date
 * gives exactly that moment. The readers are small functions that return text, so a raw time
 * stamp, a set of profile fields and a file name suffix can be compared in one loop.
 */
#include "GameDataTestKit.h"
#include "game/data/SaveFiles.h"
#include "platform/Deterministic.h"

#include <functional>

// Every date the game data reads comes from the settable clock in deterministic mode.
namespace
{
class WallClockTest : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        info->Load();
        // The mode is global to the process: it is switched on after the base setup and loading,
        // and TearDown puts the default back so other tests do not run with a fixed clock.
        Platform::DeterministicMode mode;
        mode.enabled = true;
        Platform::SetDeterministicMode(mode);
    }

    void TearDown() override
    {
        Platform::SetDeterministicMode(Platform::DeterministicMode());
        GameStateTest::TearDown();
    }
};
} // namespace

// The expected texts are the clock values written out in UTC: 1773582302 is 13:45:02 on 15 March
// 2026, with no shift to a local time zone.
TEST_F(WallClockTest, EveryDateReadFollowsTheSetClock)
{
    struct Reader
    {
        const char* what;
        std::function<std::string()> read;
    };
    // The order matters: reader i is compared with expected[i] of each moment.
    const Reader readers[] = {
        {"a tank's time-away stamp",
         [] {
             TankInfo tank(0, "WildWest");
             // The stamp is the clock's own value; the 10 seconds away are not added to it.
             tank.ApplyTimeAway(10);
             return std::to_string(tank.timeStamp);
         }},
        {"the profile's exit time",
         [this] {
             info->StampExitTime();
             // The month counts from one and the fields are plain integers, so a minute past
             // midnight reads "0:1". The seconds are kept as a double, and the cast removes the
             // decimals to_string would add.
             return std::to_string(info->getLocalInt("Year", 0)) + "-" + std::to_string(info->getLocalInt("Month", 0)) +
                    "-" + std::to_string(info->getLocalInt("Day", 0)) + " " +
                    std::to_string(info->getLocalInt("Hour", 0)) + ":" + std::to_string(info->getLocalInt("Minute", 0)) +
                    " " + std::to_string(static_cast<int64_t>(info->CurrentPlayerInfo()->getDouble("ExitTimeInSeconds", 0.0)));
         }},
        {"the name of a damaged save's copy", [] { return DatedCopySuffix(); }},
    };
    struct Moment
    {
        int64_t clock;
        const char* expected[3];
    };
    const Moment moments[] = {
        {1773582302, {"1773582302", "2026-3-15 13:45 1773582302", ".20260315-134502.invalid"}},
        // A day, an hour, a minute and a second later, across the month's end.
        {1775001661, {"1775001661", "2026-4-1 0:1 1775001661", ".20260401-000101.invalid"}},
    };
    for (const Moment& moment : moments)
    {
        // Set before the readers run, as each of them asks for the time when it is called.
        Platform::SetWallClock(moment.clock);
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(readers[i].what);
            EXPECT_EQ(moment.expected[i], readers[i].read());
        }
    }
}
