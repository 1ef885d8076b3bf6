/*
 * Checks the floating experience gain text and the star panel it belongs to. The first test reads
 * the splines of a text's letters directly. The other two build the star panel next to an
 * experience progress panel, drive it through screen messages, pointer moves and timed updates,
 * and read back the text count, the pulse and the hover glow. Time passes only through the
 * explicit update calls, so each expected value follows from the sum of the steps.
 */
#include "game/screen/ExperienceStarPanel.h"

#include "game/screen/ScreenTestKit.h"
#include "gui/EngineWidgetKit.h"

using namespace ScreenTest;

namespace
{
class ExperienceStarPanelTest : public ScreenFixture
{
};

// The window of full opacity of a letter, sampled over its life.
std::pair<float, float> OpaqueWindow(const ExperienceText::Letter& letter)
{
    // Stays at -1 when no sample is opaque, so a letter that never fully shows gives {-1, -1} and
    // fails the comparison.
    float first = -1.0f, last = -1.0f;
    for (int i = 0; i <= 1000; ++i)
    {
        const float t = float(i) / 1000.0f;
        // The margin below 1 absorbs float error in the spline. Samples lie 0.001 apart, which is
        // why the caller allows 0.002.
        if (letter.alpha.GetValue(t) >= 0.999f)
        {
            if (first < 0.0f)
                first = t;
            last = t;
        }
    }
    return {first, last};
}

TEST_F(ExperienceStarPanelTest, TheMiddleOfTheWordShowsFirstAndLongest)
{
    AddTexture("SpongePanelSmallXpStar", 16, 16);
    ExperienceText text(FPoint(500.0f, 600.0f), 25, 50.0f);
    const auto& letters = text.GetLetters();
    // An amount of 25 makes an icon, a plus and one letter per digit. The count is asserted
    // because the lines below index the letters.
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_NE(letters[0]->icon, nullptr);
    EXPECT_EQ(letters[1]->label->text, "+");
    EXPECT_EQ(letters[2]->label->text, "2");
    EXPECT_EQ(letters[3]->label->text, "5");
    // Fractions of the letter's life, centred on 0.5. Letter 2 has the widest window, 0.6 of 1.7
    // s, and each place away from it cuts 0.075 from both ends.
    const std::pair<float, float> windows[] = {{0.35f, 0.65f}, {0.275f, 0.725f}, {0.2f, 0.8f}, {0.275f, 0.725f}};
    for (size_t i = 0; i < 4; ++i)
    {
        const auto window = OpaqueWindow(*letters[i]);
        EXPECT_NEAR(window.first, windows[i].first, 0.002f) << i;
        EXPECT_NEAR(window.second, windows[i].second, 0.002f) << i;
        EXPECT_FLOAT_EQ(letters[i]->duration, 1.7f);
        // Every letter drops by the full distance.
        EXPECT_NEAR(letters[i]->position.GetValue(1.0f).y - letters[i]->position.GetValue(0.0f).y, 50.0f, 1e-3f);
    }
}

TEST_F(ExperienceStarPanelTest, TextsLiveTheirTimeAndArrivalsPulseTheStar)
{
    AddTexture("ExperiencePanelStar", 40, 40);
    Build("<panel name=\"experienceProgress\" stateName=\"Tank\" x=\"600\" y=\"700\">"
          "<experienceText textId=\"T\"/><popup name=\"A\"/><popup name=\"B\"/><progressBar/></panel>"
          "<panel name=\"experienceStar\" stateName=\"Tank\" x=\"560\" y=\"690\"><star x=\"0\" y=\"0\"/>"
          "<rank textId=\"T\"/></panel>");
    auto* star = PanelOf<ExperienceStarPanel>();
    ASSERT_NE(star, nullptr);
    Message gain("AddExperienceText");
    gain.getVariables().setInt("Exp", 5);
    gain.getVariables().setFPoint("Position", FPoint(300.0f, 300.0f));
    screen->AcceptMessage(gain);
    screen->AcceptMessage(gain);
    EXPECT_EQ(star->GetTextCount(), 2u);
    // A letter lives 1.7 s: 1.0 s keeps both texts, and the next 0.8 s brings the total to 1.8 s.
    star->UpdateTexts(1.0f);
    EXPECT_EQ(star->GetTextCount(), 2u);
    // Both run out in the same update.
    star->UpdateTexts(0.8f);
    EXPECT_EQ(star->GetTextCount(), 0u);

    screen->AcceptMessage(Message("XpStarArrived"));
    star->Update(0.05f);
    EXPECT_GT(star->GetPulse(), 0.3f);
    // 50 steps of 0.02 s make one second, after which the pulse must rest at exactly zero.
    for (int i = 0; i < 50; ++i)
        star->Update(0.02f);
    EXPECT_EQ(star->GetPulse(), 0.0f);
}

TEST_F(ExperienceStarPanelTest, HoverGlowsOverTheStarOrTheBarAndTheSoundWaitsForTheGlowToDie)
{
    std::vector<std::string> samples;
    GUI::SetWidgetSamplePlayer([&](const std::string& name) { samples.push_back(name); });
    AddTexture("ExperiencePanelStar", 40, 40);
    AddTexture("BarBottom", 160, 20);
    Build("<panel name=\"experienceProgress\" stateName=\"Tank\" x=\"600\" y=\"700\">"
          "<experienceText textId=\"T\"/><popup name=\"A\"/><popup name=\"B\"/>"
          "<progressBar><bottom textureId=\"BarBottom\"/></progressBar></panel>"
          "<panel name=\"experienceStar\" stateName=\"Tank\" x=\"560\" y=\"690\"><star x=\"0\" y=\"0\"/>"
          "<rank textId=\"T\"/></panel>");
    auto* star = PanelOf<ExperienceStarPanel>();
    ASSERT_NE(star, nullptr);
    star->Update(0.0f);
    star->MouseMove(IPoint(570, 700));
    EXPECT_TRUE(star->IsHovered());
    star->UpdateContent(0.1f);
    // 90 pixels right of the star panel's origin, so past the 40 pixel star and over the bar.
    star->MouseMove(IPoint(650, 705));
    EXPECT_TRUE(star->IsHovered());
    star->UpdateContent(0.1f);
    // The glow keeps rising across the move from star to bar: 0.6 after two steps of 0.1 s.
    EXPECT_NEAR(star->GetHoverGlow(), 0.6f, 1e-4f);
    // One step away is too short for the glow to die, so coming back must not play the sample
    // again.
    star->MouseMove(IPoint(10, 10));
    star->UpdateContent(0.1f);
    star->MouseMove(IPoint(570, 700));
    star->UpdateContent(0.1f);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), std::string("ExpPanelMove")), 1);
    // The player holds a reference to the local samples, so it is removed before they go out of
    // scope.
    GUI::SetWidgetSamplePlayer(nullptr);
}
} // namespace
