#include "game/popups/TooltipManager.h"

#include "PopupsTestKit.h"
#include "resources/ResourceRegistry.h"

namespace
{
const char* SETTINGS =
    R"(<Tooltip leftCornersWidth="10" rightCornersWidth="10" topCornersHeight="8" bottomCornersHeight="8">
  <TextAdditionalSize x="4" y="2"/>
  <TooltipInfo id="Money" dir="1"><Pos x="300" y="700"/></TooltipInfo>
  <TooltipInfo id="FoodA" dir="3" group="Panel"><Pos x="400" y="100"/></TooltipInfo>
  <TooltipInfo id="FoodB" dir="3" group="Panel"><Pos x="460" y="100"/></TooltipInfo>
  <TooltipInfo id="Plain"><Pos x="600" y="300"/></TooltipInfo>
  <TooltipInfo id="Money" dir="0"><Pos x="1" y="1"/></TooltipInfo>
</Tooltip>)";

class TooltipManagerTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("StretchBoard", 64, 64);
        AddTexture("tooltip_arrow", 16, 12);
        WidgetTest::AddFixedFont("a_FuturaRound14");
        Core::ResourceRegistry::Instance().AddText("TipMoney", TText("Coins", "font=Fixed"));
        Core::ResourceRegistry::Instance().AddText("TipFood", TText("Food", "font=Fixed"));
        Core::ResourceRegistry::Instance().AddText("TipWide", TText(std::string(60, 'W'), "font=Fixed"));
        manager.reset(new TooltipManager(folder.Write("Tooltip_Settings.xml", SETTINGS)));
    }

    // One frame of a caller that hovers the named tooltip, then the screen's update.
    void Frame(const char* id, const char* textId, float delay, float dt = 0.05f)
    {
        if (id)
            manager->ShowTooltip(id, textId, delay);
        manager->Update(dt);
    }

    std::unique_ptr<TooltipManager> manager;
};

TEST_F(TooltipManagerTest, SettingsKeepTheFirstEntryOfAnIdAndDefaultTheDirectionToAbove)
{
    const auto& settings = manager->GetSettings();
    ASSERT_EQ(4u, settings.size());
    EXPECT_EQ(IPoint(300, 700), settings.at("Money").Pos);
    EXPECT_EQ(1, settings.at("Money").dir);
    EXPECT_EQ(3, settings.at("Plain").dir);
    EXPECT_EQ("Panel", settings.at("FoodA").group);
}

TEST_F(TooltipManagerTest, ShowsAfterTheDelayFadesInWithOneSoundAndVanishesAfterTheRequestsStop)
{
    // 0.2 s of delay at 0.05 s a frame: the fourth request shows it.
    for (int i = 0; i < 3; ++i)
        Frame("Money", "TipMoney", 0.2f);
    EXPECT_FALSE(manager->IsShown());
    Frame("Money", "TipMoney", 0.2f);
    EXPECT_TRUE(manager->IsShown());
    for (int i = 0; i < 10; ++i)
        Frame("Money", "TipMoney", 0.2f);
    EXPECT_FLOAT_EQ(1.0f, manager->GetAlpha());
    EXPECT_EQ(1u, CountSamples("tip_show"));
    // Direction 1: the board lies below the anchor, the arrow 2 pixels from it.
    EXPECT_FLOAT_EQ(698.0f, manager->GetBoardPosition().y + manager->GetArrowOffset().y);
    EXPECT_LT(manager->GetBoardPosition().y, 700.0f);
    EXPECT_FLOAT_EQ(90.0f, manager->GetArrowAngle());

    // Nobody asks any more: 0.2 s of lingering, then 0.25 s of fading.
    float gone = -1.0f;
    for (int i = 1; i <= 20 && gone < 0.0f; ++i)
    {
        Frame(nullptr, nullptr, 0.0f);
        if (!manager->IsShown())
            gone = 0.05f * static_cast<float>(i);
    }
    EXPECT_NEAR(0.45f, gone, 0.051f);
    EXPECT_EQ(1u, CountSamples("tip_show"));
}

TEST_F(TooltipManagerTest, SameGroupSwitchesAtOnceOtherTooltipsWaitForTheFadeOut)
{
    for (int i = 0; i < 20; ++i)
        Frame("FoodA", "TipFood", 0.3f);
    ASSERT_TRUE(manager->IsShown());
    const float firstX = manager->GetBoardPosition().x;
    Frame("FoodB", "TipFood", 0.3f);
    EXPECT_TRUE(manager->IsShown());
    EXPECT_FLOAT_EQ(1.0f, manager->GetAlpha());
    EXPECT_FLOAT_EQ(firstX + 60.0f, manager->GetBoardPosition().x);
    EXPECT_EQ(1u, CountSamples("tip_show"));

    // A tooltip without a group is refused while the other is still there.
    int framesUntilShown = 0;
    bool faded = false;
    for (int i = 1; i <= 40; ++i)
    {
        Frame("Plain", "TipMoney", 0.3f);
        if (!manager->IsShown())
            faded = true;
        if (faded && manager->IsShown() && manager->GetCurrentTextId() == "TipMoney" && !framesUntilShown)
            framesUntilShown = i;
    }
    EXPECT_TRUE(faded);
    // About 0.2 s lingering and 0.25 s fading, then the whole 0.3 s delay.
    EXPECT_GE(framesUntilShown, 15);
    EXPECT_EQ(2u, CountSamples("tip_show"));
}

TEST_F(TooltipManagerTest, BoardNearTheLeftEdgeIsPushedOnTheScreenWithFourteenPixelsAllowance)
{
    TooltipRequest request;
    request.textId = "TipWide";
    request.anchor = IPoint(20, 400);
    request.direction = 3;
    request.showDelay = 0.0f;
    manager->SetTooltip(request);
    manager->Update(0.1f);
    ASSERT_TRUE(manager->IsShown());
    // 600 text + 4 margin + 20 corners: half 312; the left edge ends 14 pixels off screen.
    EXPECT_FLOAT_EQ(312.0f - (20.0f + 14.0f), manager->GetEdgeShift());
    EXPECT_FLOAT_EQ(-14.0f, manager->GetBoardPosition().x + manager->GetEdgeShift() - 312.0f);

    request.anchor = IPoint(1000, 400);
    manager->Hide();
    manager->SetTooltip(request);
    manager->Update(0.1f);
    EXPECT_FLOAT_EQ(-((1000.0f + 312.0f - 14.0f) - 1024.0f), manager->GetEdgeShift());
    manager->Draw();
}

TEST_F(TooltipManagerTest, UnknownIdIsLoggedOnceAndShownAtTheOrigin)
{
    TestSupport::LogCapture log;
    for (int i = 0; i < 5; ++i)
        Frame("Nowhere", "TipMoney", 0.0f);
    EXPECT_EQ(1u, log.Count("Tooltip error! Id not exist: \"Nowhere\"!"));
    EXPECT_TRUE(manager->IsShown());
    EXPECT_FLOAT_EQ(0.0f, manager->GetBoardPosition().x);
}

TEST_F(TooltipManagerTest, MissingSettingsFileGivesTheDefaultCornersAndALogLine)
{
    TestSupport::LogCapture log;
    TooltipManager bare(folder.File("absent.xml"));
    EXPECT_TRUE(log.Contains("absent.xml"));
    EXPECT_TRUE(bare.GetSettings().empty());
    TooltipRequest request;
    request.textId = "TipMoney";
    request.anchor = IPoint(500, 300);
    request.showDelay = 0.0f;
    bare.SetTooltip(request);
    bare.Update(0.1f);
    // 50 + 50 corner rows, no margin, a 20-pixel line: ay = 120 - 20, the board 50 above.
    EXPECT_FLOAT_EQ(350.0f, bare.GetBoardPosition().y);
    EXPECT_TRUE(bare.IsShown());
}
} // namespace

// The tank screen under another layer hides the tooltip every frame with HideUnlessRunAbove: a
// screen in front that runs the tooltip itself (the encyclopedia) keeps it; with nobody running
// it, the tooltip goes.
TEST_F(TooltipManagerTest, HideUnderAnotherLayerKeepsTheTooltipThatTheLayerInFrontRuns)
{
    for (int i = 0; i < 8; ++i)
    {
        manager->HideUnlessRunAbove();
        Frame("Money", "TipMoney", 0.2f);
    }
    EXPECT_TRUE(manager->IsShown());
    // The layer in front is gone and nobody updates the tooltip: the second hide takes it.
    manager->HideUnlessRunAbove();
    EXPECT_TRUE(manager->IsShown());
    manager->HideUnlessRunAbove();
    EXPECT_FALSE(manager->IsShown());
}
