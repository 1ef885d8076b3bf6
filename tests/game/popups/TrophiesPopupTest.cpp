/*
 * Opens the trophies popup on a generated configuration and checks its duration texts, statistic
 * rows, tab counters and achievement scrolling. The fixture registers textures, plural-form texts
 * and one active player, then Open writes the configuration, builds a fresh widget and sends it
 * Init. Achievements and statistics live in the shared info object rather than in the widget, so
 * they survive a reopening and can be changed while the popup is open. The row test at the end
 * reads achievements straight from XML and needs no fixture.
 */
#include "PopupsTestKit.h"
#include "game/data/PlayerStatistics.h"
#include "game/popups/TrophiesPopupWidget.h"
#include "resources/ResourceRegistry.h"

namespace
{
// The literal is broken off inside the height attribute so that the number can be joined in: 200
// yields height="200", and 0 yields the track without height that one test needs.
std::string Popups(int trackHeight)
{
    return R"(<Popups>
  <TrophiesPopup>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="100" y="40"/>
    <AchievementsList x="40" y="20"/>
    <Achievements>
      <Achievement x="60" y="100" margin="120"/>
      <Stars x="500" y="40" margin="30"/><Star x="0" y="0"/>
      <ProgressBar x="300" y="20"/><ProgressBarFront x="2" y="2"/>
      <ScrollBack x="760" y="60" begin="10" height=")" +
           std::to_string(trackHeight) + R"("/>
      <ScrollButton x="0" y="0"/>
    </Achievements>
    <Statistics>
      <Entry height="40" descX="20" valueX="600" font="Fixed"/>
      <Stat name="ISpyFindTime" textId="StatFindTime"/>
      <Stat name="TotalGameTime" textId="StatTime"/>
      <Stat name="MoneyEarned" textId="StatMoney"/>
      <Stat name="FoundShells" textId="StatShells"/>
    </Statistics>
  </TrophiesPopup>
</Popups>)";
}

class TrophiesPopupTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"Back", "BtnUp", "BtnOver", "BtnDown", "TrophiesCoin", "JewelryPanelShell",
                                 "AchievementsPopupStar", "AchievementsPopupEmptyStar", "AchivementsPopupAchivement",
                                 "AchievementsPopupProgressBarBack", "AchievementsPopupProgressBarFront",
                                 "AchivementsPopupScrollButton", "AchievementsPopupScrollBack", "Icon"})
            AddTexture(name, 40, 40);
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        // Each text is the form's first letter and its number, so Day_Form2 reads D2 and an
        // expected string shows directly which plural form was chosen.
        for (const char* form : {"Day_Form", "Hour_Form", "Minute_Form"})
            for (int n = 1; n <= 3; ++n)
                registry.AddText(form + std::to_string(n),
                                 TText(std::string(1, form[0]) + std::to_string(n), "font=Fixed"));
        registry.AddText("mini_seconds", TText("s", "font=Fixed"));
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->AddNewPlayer("Ann");
        info->setActivePlayer("Ann");
    }

    // A second call replaces both the configuration file and the widget, while the player's data
    // stays as it was.
    void Open(int trackHeight = 200)
    {
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", Popups(trackHeight)));
        widget.reset(new TrophiesPopupWidget("trophies", Parse("<TrophiesPopupWidget name='trophies'/>")));
        Message init("TrophiesPopupLayer", "Init");
        init.getVariables().setString("name", "TrophiesPopup");
        widget->AcceptMessage(init);
        widget->Update(1.0f);
    }

    void GiveAchievements(int count)
    {
        PlayerInfo* player = info->CurrentPlayerInfo();
        // The old achievements are dropped first, so a later call with a smaller count really
        // shortens the list.
        player->achievements.clear();
        for (int id = 0; id < count; ++id)
        {
            TiXmlDocument document;
            // Progress 5 is below the first threshold of 10, so none of these achievements is
            // earned yet.
            document.Parse("<a iconId='Icon' intermediate='10' hasStage='1' advanced='20' expert='30' progress='5'/>");
            AchievementPtr achievement(new Achievement);
            achievement->Read(id, document.RootElement());
            player->achievements[id] = achievement;
        }
    }

    std::unique_ptr<TrophiesPopupWidget> widget;
};

TEST_F(TrophiesPopupTest, DurationsUseThePluralFormsOfTheLanguage)
{
    struct Case
    {
        const char* language;
        int seconds;
        const char* expected;
    };
    // The first case is 90061 seconds: one day, one hour, one minute and a second that is not
    // printed. Parts that are zero are left out, as the hours are in "2 D2, 5 M2", but the minutes
    // stay when nothing else is left, so 59 seconds gives "0 M2". In Russian 21 takes form 1 and 3
    // takes form 2, while 5, 11 and 12 take form 3. The German case expects form 2 even for 1.
    const Case cases[] = {
        {"English", 86400 + 3600 + 60 + 1, "1 D1, 1 H1, 1 M1"},
        {"English", 59, "0 M2"},
        {"English", 2 * 86400 + 5 * 60, "2 D2, 5 M2"},
        {"Russian", 3 * 60, "3 M2"},
        {"Russian", 5 * 60, "5 M3"},
        {"Russian", 21 * 60, "21 M1"},
        {"Russian", 12 * 60, "12 M3"},
        {"Russian", 3600 + 11 * 60, "1 H1, 11 M3"},
        {"German", 86400 + 60, "1 D2, 1 M2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.seconds));
        EXPECT_EQ(c.expected, TrophiesPopupWidget::FormatDuration(c.seconds, c.language));
    }
}

TEST_F(TrophiesPopupTest, StatisticsRowsReadThePlayersValuesAndAZeroDivisorGivesZero)
{
    info->IncreaseStat("ISpyFindTime", 100);
    info->IncreaseStat("TotalGameTime", 3 * 60 + 5);
    info->IncreaseStat("MoneyEarned", 1234);
    Open();
    // The rows keep the order of the Stat elements in the configuration: index 0 is ISpyFindTime,
    // 2 is MoneyEarned and 3 is FoundShells, which was never increased and so reads 0.
    const auto& entries = widget->GetStatEntries();
    ASSERT_EQ(4u, entries.size());
    EXPECT_EQ("0s", entries[0]->value) << "no non-special level played";
    EXPECT_EQ("1234", entries[2]->value);
    EXPECT_EQ("0", entries[3]->value);
    // The find time is divided by this count: 100 / 3 is cut to 33 seconds. StatValue reads the
    // info object directly, so the rows built by Open play no part in this check.
    info->IncreaseStat("NotSpecialLevel", 3);
    EXPECT_EQ("33s", TrophiesPopupWidget::StatValue("ISpyFindTime", *info));
    widget->AcceptMessage(Message("Statistics", "up"));
    EXPECT_EQ(1, widget->GetCurrentPage());
    widget->Update(0.1f);
    widget->Draw();
}

TEST_F(TrophiesPopupTest, TabsAndOpeningsAreCountedOnlyWithStatisticsRecording)
{
    // The counters live in the statistics store; the player's own values are not touched.
    DataStore& statistics = PlayerStatistics::Global().values;
    // The store is global, so it is emptied here and again at the end to keep counts from leaking
    // between tests.
    statistics.Clear();
    Open();
    widget->AcceptMessage(Message("Statistics", "up"));
    EXPECT_EQ(0, statistics.getInt("ButtonClick_Statistics", 0));
    EXPECT_EQ(0, statistics.getInt("Show_TrophyWidget:Achievements", 0));
    info->SetStatisticsEnabled(true);
    // The first opening happened with recording off and left no trace, so the count of 1 comes
    // from this opening alone.
    Open();
    EXPECT_EQ(1, statistics.getInt("Show_TrophyWidget:Achievements", 0));
    widget->AcceptMessage(Message("Statistics", "up"));
    widget->AcceptMessage(Message("Achievements", "up"));
    EXPECT_EQ(1, statistics.getInt("ButtonClick_Statistics", 0));
    EXPECT_EQ(1, statistics.getInt("ButtonClick_Achievements", 0));
    EXPECT_EQ(0, info->GetStat("ButtonClick_Achievements"));
    EXPECT_EQ(0, widget->GetCurrentPage());
    info->SetStatisticsEnabled(false);
    statistics.Clear();
}

TEST_F(TrophiesPopupTest, WheelScrollsTheListWithinTheTrackAndFiveAchievementsNeverMove)
{
    GiveAchievements(8);
    Open(200);
    widget->MouseWheel(1);
    EXPECT_EQ(0, widget->GetScrollOffset());
    // Negative steps scroll down, 12 pixels a step: three steps give 36.
    widget->MouseWheel(-3);
    EXPECT_EQ(36, widget->GetScrollOffset());
    // A hundred steps would be 1200 pixels, which is held to the track height of 200. Eight
    // achievements leave three rows beyond the first five, so the full track moves the first row
    // by 360, from 589 to 949.
    widget->MouseWheel(-100);
    EXPECT_EQ(200, widget->GetScrollOffset());
    // The whole track shows the three rows below the first five.
    EXPECT_EQ(589 + 3 * 120, widget->GetFirstRowY());
    widget->Update(0.1f);
    widget->Draw();

    // The widget stays open and was scrolled to the end, yet the first row is back at 589: its
    // position follows the current number of achievements, not only the scroll offset.
    GiveAchievements(5);
    EXPECT_EQ(589, widget->GetFirstRowY());
}

TEST_F(TrophiesPopupTest, TrackWithoutHeightIsLoggedAndTheListStaysAtItsTop)
{
    GiveAchievements(8);
    // The capture has to exist before Open, because the message is expected while the popup reads
    // its configuration.
    TestSupport::LogCapture log;
    Open(0);
    EXPECT_TRUE(log.Contains("scroll track has no height"));
    widget->MouseWheel(-5);
    EXPECT_EQ(0, widget->GetScrollOffset());
    EXPECT_EQ(589, widget->GetFirstRowY());
    widget->Update(0.1f);
}
} // namespace

// A row tells what the achievement's board told: a single-target achievement shows its progress
// and is earned once complete; a staged one is earned from its first stage on.
TEST(TrophiesPopupRowTest, RowsShowTheProgressAndTheEarningTheBoardsAnnounce)
{
    // A staged achievement with progress 12 is past its first threshold of 10 and counts as
    // earned, though 20 and 30 are still ahead. The bar is expected in every row, so earning an
    // achievement does not hide its progress.
    struct Case
    {
        const char* xml;
        bool earned;
        bool bar;
    } cases[] = {
        {"<a iconId='I' intermediate='200' progress='30'/>", false, true},
        {"<a iconId='I' intermediate='200' progress='200'/>", true, true},
        {"<a iconId='I' intermediate='200' progress='200' one_session='true'/>", true, true},
        {"<a iconId='I' intermediate='10' advanced='20' expert='30' hasStage='1' progress='5'/>", false, true},
        {"<a iconId='I' intermediate='10' advanced='20' expert='30' hasStage='1' progress='12'/>", true, true},
        {"<a iconId='I' intermediate='10' advanced='20' expert='30' stage='3' progress='40'/>", true, true},
    };
    for (const Case& c : cases)
    {
        TiXmlDocument document;
        document.Parse(c.xml);
        Achievement achievement;
        achievement.Read(2, document.RootElement());
        EXPECT_EQ(TrophiesPopupWidget::ShowsEarned(achievement), c.earned) << c.xml;
        EXPECT_EQ(TrophiesPopupWidget::ShowsProgressBar(achievement), c.bar) << c.xml;
    }
}
