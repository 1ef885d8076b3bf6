/*
 * Checks how GameInfo spreads named variables over its global, local, temporary and constant
 * stores, and what its plain accessors return. A prefix in the name picks the store, and a
 * listener is told of each write under the full name. The fixture loads the game first and then
 * records what the listener hears.
 */
#include "GameDataTestKit.h"

using GameDataTest::GameStateTest;

namespace
{
// One variable name and where a write to it must land. NOWHERE stands for a write that no store
// keeps although the listener still hears it.
struct StoreCase
{
    const char* key;
    // Which store holds the value afterwards, and under which name.
    enum Store
    {
        GLOBAL,
        LOCAL,
        TEMP,
        NOWHERE
    } store;
    // The name inside the store, without the prefix. "player:" is not a known prefix, so there the
    // whole key is the name and it goes to the temporary store.
    const char* storedName;
};

class StoresTest : public GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        info->Load();
        // Installed after Load, so that variables set while loading are not recorded.
        IGameInfo::SetVariableListener([this](const std::string& key, const std::string& value)
                                       { heard.emplace_back(key, value); });
    }
    void TearDown() override
    {
        // The listener is set on the class, not on one game state, and it captures this fixture,
        // so it must be removed before the fixture is gone.
        IGameInfo::SetVariableListener(nullptr);
        GameStateTest::TearDown();
    }
    std::vector<std::pair<std::string, std::string>> heard;
};
} // namespace

TEST_F(StoresTest, EachPrefixSelectsItsStoreAndListenersHearTheWholeName)
{
    const StoreCase cases[] = {
        {"global:money", StoreCase::GLOBAL, "money"}, {"local:ActivePlayer", StoreCase::LOCAL, "ActivePlayer"},
        {"temp:hint", StoreCase::TEMP, "hint"},       {"bare", StoreCase::TEMP, "bare"},
        {"player:x", StoreCase::TEMP, "player:x"},    {"const:limit", StoreCase::NOWHERE, "limit"},
    };
    for (const StoreCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        heard.clear();
        info->SetVariable(c.key, "42");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, c.key);
        EXPECT_EQ(heard[0].second, "42");
        EXPECT_EQ(info->GetGlobalStore().Has(c.storedName), c.store == StoreCase::GLOBAL);
        EXPECT_EQ(info->CurrentPlayerInfo()->Has(c.storedName), c.store == StoreCase::LOCAL);
        EXPECT_EQ(info->GetTemporaryStore().Has(c.storedName), c.store == StoreCase::TEMP);
        // A constant cannot be written this way, so reading it back gives the caller's default. It
        // becomes readable once the constant store itself is filled below.
        EXPECT_EQ(info->GetVariable(c.key, "default"), c.store == StoreCase::NOWHERE ? "default" : "42");
    }
    info->GetConstantStore().setString("limit", "9");
    EXPECT_EQ(info->GetVariable("const:limit", "d"), "9");
    // A bare name and the same name with "temp:" are one variable: the 42 left by the loop is
    // replaced by 7.
    info->SetVariable("temp:bare", "7");
    EXPECT_EQ(info->GetVariable("bare", ""), "7");
    EXPECT_EQ(info->getGlobalString("money", ""), info->GetVariable("global:money", ""));
}

TEST_F(StoresTest, PlainAccessors)
{
    info->SetQuality(3);
    // Quality 3 is not accepted and the value reads 0; later -1 leaves the 2 set before it.
    EXPECT_EQ(info->GetQuality(), 0);
    info->SetQuality(2);
    EXPECT_EQ(info->GetQuality(), 2);
    info->SetQuality(-1);
    EXPECT_EQ(info->GetQuality(), 2);
    info->SetCommandLine("-screensaver");
    EXPECT_EQ(info->GetMode(), "");
    info->SetCommandLine("--mode=particles");
    EXPECT_EQ(info->GetMode(), "particles");
    info->totalGameTime = 90.0f;
    // 90 seconds are reported as 1.5 minutes.
    EXPECT_FLOAT_EQ(info->getGameTime(), 1.5f);
    EXPECT_EQ(info->getPlayerName(0), GameInfo::DEFAULT_PLAYER_NAME);
    EXPECT_EQ(info->getPlayerName(5), "");
    info->setLocalInt("Money", 77);
    EXPECT_EQ(info->CurrentPlayerInfo()->getInt("Money", 0), 77);
    // Without players and without an active one, the accessors must fall back to an empty name,
    // the caller's default and a count of zero.
    info->players.clear();
    info->activePlayer.reset();
    EXPECT_EQ(info->getPlayerName(0), "");
    EXPECT_EQ(info->getLocalInt("Money", -1), -1);
    EXPECT_EQ(info->GetCurrentFishesCount(), 0);
}
