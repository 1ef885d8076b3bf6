/*
 * Checks how an achievement is read from XML, gains progress, announces itself and is written
 * back. Each test parses a small element, drives the resulting object and compares its stage,
 * progress and status with the announcements that the base fixture records. Staged achievements
 * move through three targets, the others have a single one.
 */
#include "GameDataTestKit.h"

#include <tinyxml.h>

namespace
{
// The text must hold a root element, as it is used unchecked. The id is read here because Read
// takes it separately from the element.
Achievement Parse(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    Achievement achievement;
    const TiXmlElement* element = document.RootElement();
    int id = 0;
    element->QueryIntAttribute("id", &id);
    achievement.Read(id, element);
    return achievement;
}

class AchievementTest : public GameDataTest::GameStateTest
{
  protected:
    // Keeps the texts in the order they were announced and drops the icon stored beside each.
    std::vector<std::string> AnnouncedTexts() const
    {
        std::vector<std::string> result;
        for (const auto& a : announced)
            result.push_back(a.first);
        return result;
    }
};
} // namespace

TEST_F(AchievementTest, StagedAchievementPassesEveryStageInOneCall)
{
    // The text key joins the id and, for staged achievements only, the number of the stage just
    // passed. A single target uses the plain "Achievement7Accept" form.
    texts = {{"Achievement5Accept1", "first"}, {"Achievement5Accept2", "second"}, {"Achievement5Accept3", "third"}};
    Achievement a =
        Parse(R"(<Achievement id="5" iconId="Icon" intermediate="5" advanced="10" expert="20" hasStage="1"/>)");
    EXPECT_EQ(a.GetStage(), 1);
    // The result is the number of stages passed: 25 clears 5, 10 and 20, so it is 3. The stage
    // moves from 1 to 4, one past the last, and progress is held at the final target of 20.
    EXPECT_EQ(a.AddProgress(25), 3);
    EXPECT_EQ(a.GetStage(), 4);
    EXPECT_EQ(a.GetProgress(), 20);
    EXPECT_EQ(a.GetStatus(), 2);
    EXPECT_EQ(AnnouncedTexts(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(announced[0].second, "Icon");
    // With every stage passed there is no next target, and further progress changes nothing.
    EXPECT_EQ(a.GetStageTarget(), 0);
    EXPECT_EQ(a.AddProgress(5), 0);
}

TEST_F(AchievementTest, StagesOneAtATime)
{
    Achievement a =
        Parse(R"(<Achievement id="5" iconId="I" intermediate="5" advanced="10" expert="20" hasStage="1"/>)");
    // 7 clears the target of 5 but not 10, so one stage passes and the surplus is kept. Adding 2
    // gives 9, still short of 10, and the negative amount is ignored.
    EXPECT_EQ(a.AddProgress(7), 1);
    EXPECT_EQ(a.GetStage(), 2);
    EXPECT_EQ(a.GetProgress(), 7);
    EXPECT_EQ(a.AddProgress(2), 0);
    EXPECT_EQ(a.AddProgress(-4), 0);
    EXPECT_EQ(a.GetProgress(), 9);
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(AchievementTest, SingleTargetIsCappedAndAnnouncedOnce)
{
    texts = {{"Achievement7Accept", "done"}};
    Achievement a = Parse(R"(<Achievement id="7" iconId="I" intermediate="10" progress="8"/>)");
    EXPECT_EQ(a.GetStatus(), 1);
    // 8 + 5 would be 13, but progress stops at the target of 10. The status turns from 1 to 2 on
    // this call, so the next one returns 0 and announces nothing.
    EXPECT_EQ(a.AddProgress(5), 1);
    EXPECT_EQ(a.GetProgress(), 10);
    EXPECT_EQ(a.GetStatus(), 2);
    EXPECT_EQ(a.AddProgress(5), 0);
    EXPECT_EQ(AnnouncedTexts(), std::vector<std::string>{"done"});
}

TEST_F(AchievementTest, ReadingNormalisesWithoutAnnouncing)
{
    // Progress 99 is beyond the last target, so the saved stage 3 becomes 4 and progress drops to
    // 20.
    Achievement done =
        Parse(R"(<Achievement id="1" iconId="I" intermediate="5" advanced="10" expert="20" stage="3" progress="99"/>)");
    EXPECT_EQ(done.GetStage(), 4);
    EXPECT_EQ(done.GetProgress(), 20);
    // Unfinished progress of a one-session achievement, here 4 of 5, does not survive loading.
    Achievement session = Parse(R"(<Achievement id="2" iconId="I" intermediate="5" progress="4" one_session="true"/>)");
    EXPECT_EQ(session.GetProgress(), 0);
    Achievement capped = Parse(R"(<Achievement id="3" iconId="I" intermediate="5" progress="9"/>)");
    EXPECT_EQ(capped.GetProgress(), 5);
    EXPECT_TRUE(announced.empty());
}

TEST_F(AchievementTest, WrittenFormOmitsWhatDoesNotApply)
{
    TiXmlElement single("Achievement");
    Parse(R"(<Achievement id="3" iconId="I" intermediate="5"/>)").Write(&single);
    EXPECT_EQ(single.Attribute("advanced"), nullptr);
    EXPECT_EQ(single.Attribute("one_session"), nullptr);
    // The id is written first and the icon last, so an attribute added after the icon would fail
    // here.
    EXPECT_STREQ(single.FirstAttribute()->Name(), "id");
    EXPECT_STREQ(single.LastAttribute()->Name(), "iconId");
    TiXmlElement staged("Achievement");
    Parse(R"(<Achievement id="4" iconId="I" intermediate="5" advanced="6" expert="7" hasStage="1" one_session="1"/>)")
        .Write(&staged);
    EXPECT_STREQ(staged.Attribute("advanced"), "6");
    // Read as "1" but written as "true", so both spellings are accepted on input and one is used
    // on output.
    EXPECT_STREQ(staged.Attribute("one_session"), "true");
}

TEST_F(AchievementTest, CompleteOneSessionAchievementStaysEarnedAcrossRuns)
{
    texts = {{"Achievement2Accept", "done"}};
    // 5 of 5 is complete, so loading and the session reset both keep it, unlike the 3 of 5 below,
    // which the reset returns to 0.
    Achievement earned = Parse(R"(<Achievement id="2" iconId="I" intermediate="5" progress="5" one_session="true"/>)");
    EXPECT_EQ(earned.GetStatus(), 2);
    EXPECT_EQ(earned.GetProgress(), 5);
    earned.ResetSessionProgress();
    EXPECT_EQ(earned.GetProgress(), 5);
    EXPECT_EQ(earned.AddProgress(5), 0);
    EXPECT_TRUE(announced.empty());

    Achievement started = Parse(R"(<Achievement id="2" iconId="I" intermediate="5" one_session="true"/>)");
    EXPECT_EQ(started.AddProgress(3), 0);
    started.ResetSessionProgress();
    EXPECT_EQ(started.GetProgress(), 0);
}
