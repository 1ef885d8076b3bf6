/*
 * Drives the on-screen save notice through showing, timing out, replacement and layout, and reads
 * the results from its text, a captured log and the draws a recording device collected. The notice
 * is used without an object, so its state outlives a single test; the fixture clears it before and
 * after each one. Time moves only by the seconds passed to Update, so no test waits on a real
 * clock.
 */
#include "game/services/SaveNotice.h"

#include "Core/FrameServices.h"
#include "frame/EngineResources.h"
#include "render/RenderDeviceInterface.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class SaveNoticeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // This global points into the fixture object, so TearDown has to null it before the device
        // is destroyed.
        Render::device = &_device;
        Core::InstallEngineResources();
        SaveNotice::Clear();
    }
    void TearDown() override
    {
        SaveNotice::Clear();
        Core::SetResources(nullptr);
        Render::device = nullptr;
    }
    TestSupport::RecordingRenderDevice _device;
};
} // namespace

TEST_F(SaveNoticeTest, ANoticeIsLoggedDrawnOverTheGameForItsTimeThenGone)
{
    TestSupport::LogCapture log;
    SaveNotice::Show("Your progress could not be saved (No space left on device).\nThe previous save is kept in\n/x");
    EXPECT_TRUE(SaveNotice::IsShown());
    EXPECT_TRUE(log.Contains("Save notice shown: Your progress could not be saved (No space left on device)."));
    EXPECT_FALSE(log.Contains("previous save")) << "one line in the log";
    SaveNotice::Draw();
    EXPECT_GE(_device.Draws().size(), 1u) << "the band is drawn";

    // Half a second is left here, and the next step of 1.0 overshoots by another half, so rounding
    // cannot decide either check.
    SaveNotice::Update(SaveNotice::SHOWN_SECONDS - 0.5f);
    EXPECT_TRUE(SaveNotice::IsShown());
    SaveNotice::Update(1.0f);
    EXPECT_FALSE(SaveNotice::IsShown());
    EXPECT_TRUE(log.Contains("Save notice closed"));
    const size_t draws = _device.Draws().size();
    SaveNotice::Draw();
    EXPECT_EQ(_device.Draws().size(), draws) << "nothing drawn once it is gone";
}

TEST_F(SaveNoticeTest, ANewerNoticeReplacesTheOneOnScreenWithAFullTime)
{
    SaveNotice::Show("first");
    SaveNotice::Update(SaveNotice::SHOWN_SECONDS - 1.0f);
    SaveNotice::Show("second");
    EXPECT_EQ(SaveNotice::GetText(), "second");
    // The two steps add up to 2 * SHOWN_SECONDS - 2, so the notice survives only if the second
    // Show restarted the count.
    SaveNotice::Update(SaveNotice::SHOWN_SECONDS - 1.0f);
    EXPECT_TRUE(SaveNotice::IsShown());
}

TEST_F(SaveNoticeTest, TheBandLeavesTheTankScreensMenuButtonInTheTopRightCornerUncovered)
{
    // The tank screen's round menu button: 64 pixels wide, its centre at (976, 720) (y up).
    const float buttonLeft = 976.0f - 32.0f;
    SaveNotice::Show("Your progress could not be saved.\nThe previous save is kept.");
    SaveNotice::Draw();
    ASSERT_GE(_device.Draws().size(), 1u);
    const std::vector<Render::Vertex>& band = _device.Draws().front().vertices;
    ASSERT_FALSE(band.empty());
    float left = band.front().x, right = band.front().x, bottom = band.front().y;
    for (const Render::Vertex& corner : band)
    {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
    }
    EXPECT_EQ(left, 0.0f) << "from the left edge";
    EXPECT_LE(right, buttonLeft) << "short of the menu button";
    // The button starts at 944, so the band's right edge must lie between 904 and 944.
    EXPECT_GE(right, buttonLeft - 40.0f) << "across the rest of the top";
    EXPECT_LT(bottom, float(_device.GetScreenHeight()) - 48.0f) << "two lines reach down past the button's top";
}
