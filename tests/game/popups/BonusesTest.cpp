/*
 * Drives the bonus level screen through messages and mouse calls, then reads the result from the
 * widget, its child widgets and the shared player state in info. SetUp prepares textures, a data
 * folder and the active player "Ann"; a test then sets whatever the screen has to find, such as
 * the edition, and calls Make to build it from SCREEN. Page turns take time, so Settle has to run
 * between two moves that should both count. Money, records and the chosen level live in info,
 * outside the widget.
 */
#include "game/popups/Bonuses.h"

#include "Core/Script.h"
#include "PopupsTestKit.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/screen/MoneyPanel.h"
#include "gui/EffectBase.h"
#include "gui/EffectHolder.h"
#include "support/LuaTestState.h"

#include <lua.hpp>

namespace
{
// The three icon_button elements are rows of the icon grid: each starts at x 100 and the rows lie
// at y 500, 350 and 200. With five icons to a row, 160 pixels apart, level 5 ends the first row
// and level 7 is the second icon of the row at 350.
const char* SCREEN = R"(<Bonuses name="Bonuses" icon_font="Fixed">
  <text_stars x="800" y="700"/>
  <star_info x="20" y="10" id_active="StarOn" id_normal="StarOff" step_x="30"/>
  <icon_button_1 move_command="MoveList"><position x="100" y="500"/><state normal="Icon" deactive="Icon"/></icon_button_1>
  <icon_button_2 move_command="MoveList"><position x="100" y="350"/><state normal="Icon" deactive="Icon"/></icon_button_2>
  <icon_button_3 move_command="MoveList"><position x="100" y="200"/><state normal="Icon" deactive="Icon"/></icon_button_3>
  <page_button><position x="0" y="60"/><state on="Dot" off="Dot"/></page_button>
</Bonuses>)";

class BonusesTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"Icon", "Dot", "StarOn", "StarOff", "BonusStarForText"})
            AddTexture(name, 120, 120);
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->SetUserFolder(folder.Path() + "/");
        info->AddNewPlayer("Ann");
        info->setActivePlayer("Ann");
    }
    void TearDown() override
    {
        // The widget goes before the fixture is torn down; as a member it would otherwise outlive
        // TearDown and be destroyed after the state it was built on.
        widget.reset();
        Fixture::TearDown();
    }
    void Make() { widget.reset(new Bonuses("Bonuses", Parse(SCREEN))); }
    void Settle()
    {
        // Twelve steps of 0.1 make 1.2 seconds, a little more than the one second a page turn
        // takes.
        for (int i = 0; i < 12; ++i)
            widget->UpdateTree(0.1f);
    }
    GUI::Widget* Child(const std::string& name) const { return widget->getChild(name); }
    bool IsOpen(int level) const
    {
        // Levels count from 1 and must exist on the screen: neither the child lookup nor the cast
        // is checked.
        return static_cast<GUI::SmoothButton*>(Child("BonusLevel_" + std::to_string(level)))->IsActive();
    }

    std::unique_ptr<Bonuses> widget;
};

// Fifteen icons a page; the page buttons, 26 pixels apart, are centred on x 512.
TEST_F(BonusesTest, LevelCountGivesThePagesAndThePageButtonRow)
{
    struct Case
    {
        bool collectors;
        int levels;
        int lastPage;
        int x0;
    };
    // 45 levels fill three pages, so the last index is 2; 100 levels need seven, the last holding
    // ten icons. The row starts at 512 - (26 * pages - 7) / 2 in whole numbers: 512 - 35 = 477 for
    // three pages and 512 - 87 = 425 for seven.
    for (const Case& c : {Case{false, 45, 2, 477}, Case{true, 100, 6, 425}})
    {
        SCOPED_TRACE(c.levels);
        // The edition is set before Make because the level count is expected from a screen built
        // under it.
        info->collectorsEdition = c.collectors;
        Make();
        EXPECT_EQ(c.levels, widget->GetLevelCount());
        EXPECT_EQ(c.lastPage, widget->GetLastPage());
        ASSERT_NE(nullptr, Child("Page_0"));
        EXPECT_EQ(c.x0, Child("Page_0")->getPosition().x);
        EXPECT_EQ(c.x0 + 26, Child("Page_1")->getPosition().x);
        // Level 16 is the first icon of page 1, 960 pixels to the right.
        EXPECT_EQ(100 + 960, Child("BonusLevel_16")->getPosition().x);
        EXPECT_EQ(100 + 160 * 4, Child("BonusLevel_5")->getPosition().x);
        EXPECT_EQ(350, Child("BonusLevel_7")->getPosition().y);
    }
}

// Only the levels up to one past the last level with a star are open; a press on a locked icon
// plays "LockClick" and starts nothing.
TEST_F(BonusesTest, LocksFollowTheLastStarredLevel)
{
    Make();
    EXPECT_TRUE(IsOpen(1));
    EXPECT_FALSE(IsOpen(2));
    // The first index is the level number itself: two stars on level 5 open everything up to level
    // 6. Level 3 opens too although it has no star, since only the last starred level counts.
    info->CurrentPlayerInfo()->bonusRecords[5][0] = 2;
    // The record was written behind the widget's back, so this message makes it work out locks and
    // stars again.
    widget->AcceptMessage(Message("CalculateBonusInfo"));
    EXPECT_TRUE(IsOpen(6));
    EXPECT_TRUE(IsOpen(3));
    EXPECT_FALSE(IsOpen(7));
    EXPECT_EQ(2, widget->GetTotalStars());
    GUI::Widget* locked = Child("BonusLevel_7");
    const IPoint on(locked->getPosition().x + 10, locked->getPosition().y + 10);
    // A locked icon still takes the press, which is how it can answer with a sound.
    EXPECT_TRUE(locked->MouseDown(on));
    EXPECT_EQ(1u, CountSamples("LockClick"));
    widget->DrawTree();
}

// "OnShowBonuses" with "Money" pays it once; without it nothing is paid.
TEST_F(BonusesTest, ShowingWithAPrizePaysItOnce)
{
    Make();
    info->setLocalInt("Money", 100);
    Message show("OnShowBonuses");
    show.getVariables().setInt("Money", 250);
    widget->AcceptMessage(show);
    EXPECT_EQ(350, info->getLocalInt("Money", 0));
    widget->AcceptMessage(Message("OnShowBonuses"));
    EXPECT_EQ(350, info->getLocalInt("Money", 0));
}

// The prize goes through the screen's coin counter: its fly text starts at (290, 725) towards
// (100, 0) after half a second, the money stays within its bound and the statistic counts it.
TEST_F(BonusesTest, APrizeIsBookedByTheCoinCounterWithItsBoundStatisticAndFlyText)
{
    struct Made
    {
        FPoint start;
        int amount;
        FPoint direction;
        float delay;
    };
    std::vector<Made> made;
    // The maker is set for the whole panel class and holds a reference to the local vector, so it
    // must be taken out again before this test ends. It returns an empty pointer: the call is
    // recorded and no text is made.
    MoneyPanel::SetFlyTextMaker(
        [&made](const FPoint& start, int amount, const FPoint& direction, const std::string&, float delay, bool)
        {
            made.push_back(Made{start, amount, direction, delay});
            return ScreenFlyTextPtr();
        });
    Make();
    // Only 100 fits below the bound, so 150 of the 250 is cut from the money, while the statistic
    // still counts the full 250. That count is read with GetStat; the local value of the same name
    // stays 0.
    info->setLocalInt("Money", GameInfo::MAX_MONEY - 100);
    Message show("OnShowBonuses");
    show.getVariables().setInt("Money", 250);
    widget->AcceptMessage(show);
    MoneyPanel::SetFlyTextMaker(nullptr);
    EXPECT_EQ(GameInfo::MAX_MONEY, info->getLocalInt("Money", 0));
    EXPECT_EQ(250, info->GetStat("MoneyEarned"));
    EXPECT_EQ(0, info->getLocalInt("MoneyEarned", 0));
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ(250, made[0].amount);
    EXPECT_EQ(FPoint(290.0f, 725.0f), made[0].start);
    EXPECT_EQ(FPoint(100.0f, 0.0f), made[0].direction);
    EXPECT_FLOAT_EQ(0.5f, made[0].delay);
}

// Pages turn for one second; "Next" on the last page and "Prev" on the first stay, presses and
// page buttons wait for the move; an open icon's press stores the level and calls the script.
TEST_F(BonusesTest, PagesTurnOneAtATimeAndAnOpenIconStartsItsLevel)
{
    Make();
    widget->AcceptMessage(Message("Prev", "press"));
    EXPECT_EQ(0, widget->GetCurrentPage());
    Settle();
    widget->AcceptMessage(Message("Next", "press"));
    EXPECT_EQ(1, widget->GetCurrentPage());
    // The turn to page 1 is still running, so this press, the wheel and the page button must all
    // leave the page at 1.
    widget->AcceptMessage(Message("Next", "press"));
    widget->MouseWheel(1);
    widget->AcceptMessage(Message("Page_2", "On"));
    EXPECT_EQ(1, widget->GetCurrentPage());
    Settle();
    // Level 16 was built at x 1060; one page turn shifts it left by 960 to x 100, where level 1
    // stood.
    EXPECT_EQ(100 + 960 - 960, Child("BonusLevel_16")->getPosition().x);
    EXPECT_EQ(1, static_cast<GUI::CheckButton*>(Child("Page_1"))->GetState());
    EXPECT_EQ(0, static_cast<GUI::CheckButton*>(Child("Page_0"))->GetState());
    widget->AcceptMessage(Message("Page_2", "On"));
    Settle();
    widget->AcceptMessage(Message("Next", "press"));
    EXPECT_EQ(2, widget->GetCurrentPage());
    Settle();

    TestSupport::EnsureLuaState();
    {
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        // The stub counts its calls, so a second start from one press would show up as 2.
        luaL_dostring(CurrentLuaState(), "started = 0 function StartBonusLevel() started = started + 1 end");
    }
    widget->AcceptMessage(Message("BonusLevel_1", "press"));
    EXPECT_EQ(1, info->getLocalInt("BonusLevel", 0));
    EXPECT_EQ("bonus_st001", info->GetLocalString("BonusLevelId", ""));
    // The lock covers the read and the pop, so the value on top of the Lua stack is the one just
    // pushed and the stack is left as it was found.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_getglobal(CurrentLuaState(), "started");
    EXPECT_EQ(1, lua_tointeger(CurrentLuaState(), -1));
    lua_pop(CurrentLuaState(), 1);
}

// The screen's own effects are drawn over its icons, under the page's translation, once a frame.
TEST_F(BonusesTest, TheScreensOwnEffectsAreDrawnWithItsIcons)
{
    struct Drawn final : EffectBase
    {
        explicit Drawn(int* drawCount) : count(drawCount) {}
        void Reset() override {}
        void Update(float) override {}
        void Draw(EffectBatch*) override { ++*count; }
        void Finish() override {}
        bool HasEndlessSystem() const override { return true; }
        // Points into the source, which therefore has to outlive every effect it created.
        int* count;
    };
    struct Source final : EffectSourceInterface
    {
        std::unique_ptr<EffectBase> CreateEffect(const std::string&) override
        {
            return std::unique_ptr<EffectBase>(new Drawn(&count));
        }
        boost::shared_ptr<EffectBatch> CreateBatch() override { return {}; }
        int count = 0;
    } source;
    SetEffectSource(&source);
    Make();
    widget->GetEffects().AddEffect("sparkle");
    widget->DrawTree();
    widget->DrawTree();
    EXPECT_EQ(2, source.count);
    // The order matters: the widget with its effects goes first, then the observer is emptied, and
    // only then is the local source unregistered.
    widget.reset();
    Core::GetEffectObserver().Clear();
    SetEffectSource(nullptr);
}
} // namespace
