#include "PopupsTestKit.h"
#include "audio/video/VideoPlayer.h"
#include "game/popups/FinalMovieWidget.h"

namespace
{
class FinalMovieTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("EndMultSkip", 60, 30);
        widget.reset(new EndMoviePlayerWidget("EndMoviePlayerWidget", Parse("<EndMoviePlayerWidget/>")));
    }
    void TearDown() override
    {
        widget.reset();
        Fixture::TearDown();
    }
    size_t CountCloses()
    {
        size_t n = 0;
        for (const std::string& line : TakeMessages())
            n += line.rfind("CloseWindow", 0) == 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<EndMoviePlayerWidget> widget;
};

// A movie that cannot be opened still runs its 34 seconds: then the picture fades to black for a
// second and "CloseWindow" is queued once.
TEST_F(FinalMovieTest, AfterThirtyFourSecondsThePictureFadesAndTheWindowCloseIsAskedOnce)
{
    widget->AcceptMessage(Message("Play"));
    ASSERT_TRUE(widget->IsPlaying());
    ASSERT_NE(nullptr, widget->GetPlayer());
    TakeMessages();
    size_t closes = 0;
    for (int i = 0; i < 339; ++i)
    {
        widget->Update(0.1f);
        closes += CountCloses();
    }
    EXPECT_FALSE(widget->IsFading());
    widget->Update(0.2f);
    EXPECT_TRUE(widget->IsFading());
    for (int i = 0; i < 30; ++i)
    {
        widget->Update(0.1f);
        closes += CountCloses();
    }
    EXPECT_EQ(1u, closes);
    EXPECT_FLOAT_EQ(1.0f, widget->GetFade());
    device.ClearRecord();
    widget->Draw();
    EXPECT_FALSE(device.Draws().empty());
}

// A key press or a click asks to close at once; the click is not taken. "Stop" drops the player.
TEST_F(FinalMovieTest, AKeyOrAClickAsksToCloseAndStopDropsThePlayer)
{
    widget->AcceptMessage(Message("Play"));
    TakeMessages();
    widget->AcceptMessage(Message("KeyPress", "32"));
    EXPECT_EQ(1u, CountCloses());
    EXPECT_FALSE(widget->MouseDown(IPoint(5, 5)));
    EXPECT_EQ(1u, CountCloses());
    widget->AcceptMessage(Message("StartFade"));
    EXPECT_TRUE(widget->IsFading());
    EXPECT_TRUE(widget->GetPlayer()->IsFadingOut());
    widget->AcceptMessage(Message("Stop"));
    EXPECT_FALSE(widget->IsPlaying());
    EXPECT_EQ(nullptr, widget->GetPlayer());
    // Without a player these do nothing.
    widget->AcceptMessage(Message("Pause"));
    widget->AcceptMessage(Message("SkipScene"));
    widget->Update(0.1f);
    widget->Draw();
}

// The movie's sound follows the music option at every update; once "SkipScene" or "StartFade" has
// faded it out over half a second it stays silent, whatever the option says.
TEST_F(FinalMovieTest, TheSoundFollowsTheMusicOptionUntilItIsFadedOut)
{
    const struct
    {
        const char* message;
        int music;
        float volume;
    } cases[] = {{"SkipScene", 100, 1.0f}, {"SkipScene", 50, 0.5f}, {"StartFade", 30, 0.3f}, {"StartFade", 0, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.message) + " at music " + std::to_string(c.music));
        info->setGlobalInt("OptionsMusic", c.music);
        widget->AcceptMessage(Message("Play"));
        widget->Update(0.1f);
        EXPECT_FLOAT_EQ(c.volume, widget->GetPlayer()->GetVolume());
        widget->AcceptMessage(Message(c.message));
        widget->Update(0.25f);
        EXPECT_NEAR(0.5f, widget->GetPlayer()->GetVolume(), 1e-5f);
        for (int i = 0; i < 10; ++i)
            widget->Update(0.1f);
        EXPECT_FALSE(widget->GetPlayer()->IsFadingOut());
        EXPECT_FLOAT_EQ(0.0f, widget->GetPlayer()->GetVolume());
    }
}
} // namespace
