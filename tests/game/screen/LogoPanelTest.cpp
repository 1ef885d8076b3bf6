#include "game/screen/LogoPanel.h"

#include "game/screen/ScreenTestKit.h"

using namespace ScreenTest;

namespace
{
const char* LOGO =
    "<panel name=\"Pelagor3D\" stateName=\"MainMenu\" x=\"0\" y=\"0\">"
    "<start_effect x=\"100\" y=\"100\"/><start_effect2 x=\"500\" y=\"700\"/>"
    "<textureShadow textureId=\"Shadow\" x=\"10\" y=\"10\"/><logoWord>"
    "<literal num=\"1\" front_tex=\"Letter\" time_scale=\"2\"><front_pos x=\"300\" y=\"600\"/></literal>"
    "<literal num=\"2\" front_tex=\"Letter\" pause=\"0.5\" time_scale=\"1\" startAlpha=\"true\">"
    "<front_pos x=\"350\" y=\"600\"/></literal></logoWord>"
    "<logoTank x=\"700\" y=\"590\" delay=\"0.5\" timeScale=\"1\"><backTex texId=\"Glass\"/>"
    "<LogoFish><fishPart texId=\"Glass\" type=\"moving\"/><fishPart texId=\"Glass\" type=\"odd\"/></LogoFish>"
    "<appearPath x=\"700\" y=\"400\"/><appearPath x=\"700\" y=\"650\"/><appearPath x=\"700\" y=\"590\"/>"
    "</logoTank><collect_info pause=\"1\" time_scale=\"1\" effPause=\"1\" effScale=\"1\" effLenght=\"100\" "
    "effOffset=\"0\" treangle=\"20\" golbal_scale=\"1\"/></panel>";

class LogoPanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        AddTexture("Letter", 40, 60);
        AddTexture("Shadow", 64, 16);
        AddTexture("Glass", 90, 60);
        AddTexture("LogoBubble", 32, 32);
        AddTexture("BubbleBigAlpha", 64, 64);
        Build(LOGO);
        logo = PanelOf<Pelagor3DPanel>();
        ASSERT_NE(logo, nullptr);
    }

    size_t DrawsOfOneFrame()
    {
        device.ClearRecord();
        IPoint offset(0, 0);
        logo->Draw(offset, 1.0f);
        return device.Draws().size();
    }

    Pelagor3DPanel* logo = nullptr;
};

TEST_F(LogoPanelTest, NothingHappensBeforeTheFirstStart)
{
    EXPECT_FALSE(logo->IsRunning());
    logo->Update(5.0f);
    EXPECT_TRUE(logo->GetBubbles().empty());
    EXPECT_EQ(logo->GetWaterTime(), 0.0f);
    EXPECT_EQ(DrawsOfOneFrame(), 0u);
    // The default player never sees it.
    info->setLocalBool("DefaultPlayer", true);
    logo->AcceptMessage(Message("Init", "Pelagor3DPanel"));
    EXPECT_FALSE(logo->IsRunning());
}

TEST_F(LogoPanelTest, LettersFlyInTheirTimeAndSettleThenTheTankRises)
{
    logo->AcceptMessage(Message("Init", "Pelagor3DPanel"));
    ASSERT_TRUE(logo->IsRunning());
    EXPECT_GT(DrawsOfOneFrame(), 0u);
    // The first letter flies for 1 / (1.05 x 2) s.
    const float flight = 1.0f / (1.05f * 2.0f);
    float t = 0.0f;
    while (logo->GetLetters()[0].phase == 1 && t < 5.0f)
    {
        logo->Update(0.001f);
        t += 0.001f;
    }
    EXPECT_NEAR(t, flight, 0.01f);
    for (int i = 0; i < 300; ++i)
        logo->Update(0.01f);
    EXPECT_EQ(logo->GetLetters()[0].phase, 3);
    EXPECT_EQ(logo->GetLetters()[1].phase, 3);
    EXPECT_EQ(logo->GetLogoTank().phase, 3);
    // A part of an unknown kind is neither animated nor drawn; the swinging one moves.
    EXPECT_EQ(logo->GetLogoTank().fish[1].angle, 0.0f);
    EXPECT_NE(logo->GetLogoTank().fish[0].angle, 0.0f);
}

// While the logo tank waits out its delay it is drawn at the start of its path already, and it
// leaves that place once the delay is over.
TEST_F(LogoPanelTest, TheLogoTankWaitsAtTheStartOfItsPathDuringItsDelay)
{
    const std::string start = TestSupport::RecordingRenderDevice::Arg(math::Vector3(700.0f, 400.0f, 0.0f));
    auto drawnAtStart = [&]()
    {
        DrawsOfOneFrame();
        for (const TestSupport::RecordingRenderDevice::Call& call : device.Calls())
            if (call.name == "Translate" && call.args.size() == 1 && call.args[0] == start)
                return true;
        return false;
    };
    logo->AcceptMessage(Message("Init", "Pelagor3DPanel"));
    logo->Update(0.2f);
    ASSERT_GT(logo->GetLogoTank().delayTimer, 0.0f);
    EXPECT_EQ(logo->GetLogoTank().phase, 1);
    EXPECT_TRUE(drawnAtStart());
    logo->Update(0.4f);
    logo->Update(0.1f);
    EXPECT_LE(logo->GetLogoTank().delayTimer, 0.0f);
    EXPECT_FALSE(drawnAtStart());
}

TEST_F(LogoPanelTest, WaterBubblesLiveTwoSecondsAndTheLogoFadesWhileItDisappears)
{
    logo->AcceptMessage(Message("Set_STATE_APPEARANCE"));
    ASSERT_TRUE(logo->IsRunning());
    // The first bubble comes after 2 s, then every 0.1 to 0.2 s; each lives 2 s.
    logo->Update(2.05f);
    ASSERT_EQ(logo->GetBubbles().size(), 1u);
    const float firstX = logo->GetBubbles().front().baseX;
    for (int i = 0; i < 195; ++i)
        logo->Update(0.01f);
    EXPECT_FALSE(logo->GetBubbles().empty());
    EXPECT_EQ(logo->GetBubbles().front().baseX, firstX);
    EXPECT_GT(logo->GetBubbles().front().progress, 0.95f);
    for (int i = 0; i < 10; ++i)
        logo->Update(0.01f);
    EXPECT_NE(logo->GetBubbles().front().baseX, firstX);
    EXPECT_LE(logo->GetBubbles().size(), 21u);
    logo->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    logo->Update(0.25f);
    EXPECT_NEAR(logo->GetVisibility(), 0.5f, 1e-4f);
    logo->Update(1.0f);
    EXPECT_EQ(logo->GetVisibility(), 0.0f);
}
} // namespace

namespace
{
// The water layer lives in two targets, asked for on the updates of a running logo; the lowest
// quality asks for none and draws the letters' base directly.
TEST_F(LogoPanelTest, TheWaterLayerIsDrawnThroughItsTargetsAboveTheLowestQuality)
{
    for (int quality : {0, 2})
    {
        SCOPED_TRACE(quality);
        info->SetQuality(quality);
        Core::GetGUIManager().ClearLayers();
        Build(LOGO);
        logo = PanelOf<Pelagor3DPanel>();
        ASSERT_NE(logo, nullptr);
        logo->AcceptMessage(Message("Init", "Pelagor3DPanel"));
        device.ClearRecord();
        logo->Update(0.1f);
        std::vector<std::string> sizes;
        for (const auto& call : device.Calls())
            if (call.name == "CreateRenderTarget")
                sizes.push_back(call.args[0] + "x" + call.args[1]);
        if (quality == 0)
            EXPECT_TRUE(sizes.empty());
        else
            EXPECT_EQ(sizes, (std::vector<std::string>{"1024x350", "800x200"}));
        // Without targets (the recording device makes none) the letters are still drawn.
        EXPECT_GT(DrawsOfOneFrame(), 0u);
    }
}
} // namespace
