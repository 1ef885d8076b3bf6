#include "GameWidgetsTestKit.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/ProgressBarEx.h"
#include "resources/PartialTexture.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <functional>
#include <set>

namespace
{
// Pictures packed into one sheet, as the demo's interface pictures are: each name is a frame of
// the same atlas, and a frame has no device texture of its own. Whatever draws a frame must bind
// the atlas; a frame bound on the device as it is draws as a white patch.
class SheetFramesTest : public GameWidgetsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddFrame("track", 0, 0, 100, 10);
        int x = 0;
        for (const char* face : {"knobUp", "knobOver", "knobDown"})
        {
            AddFrame(face, x, 20, 10, 10);
            x += 12;
        }
    }

    void AddFrame(const std::string& name, int x, int y, int width, int height)
    {
        auto frame = boost::make_shared<Render::PartialTexture>(&atlas, x, y, width, height, 0, 0, width, height, 0, 0);
        frame->SetName(name);
        frames.insert(frame.get());
        Core::ResourceRegistry::Instance().RegisterTexture(name, frame, name, "test");
    }

    // The textures bound on stage 0 since the record was cleared.
    std::vector<std::string> BoundOnStageZero() const
    {
        std::vector<std::string> out;
        for (const TestSupport::RecordingRenderDevice::Call& call : device.Calls())
            if (call.name == "BindTexture" && call.args.size() == 3 && call.args[1] == "0")
                out.push_back(call.args[0]);
        return out;
    }

    Render::Texture atlas{128, 64, uint8_t(255)};
    std::set<const Render::Texture*> frames;
};

TEST_F(SheetFramesTest, ABarAndASliderDrawnFromSheetFramesBindTheAtlas)
{
    const std::string atlasArg = TestSupport::RecordingRenderDevice::Arg(&atlas);
    const char* const bar = "<progressBar><bottom textureId='track'/>"
                            "<progress textureId='track' w1='10' w2='80' w3='10'/></progressBar>";
    struct Case
    {
        const char* what;
        std::function<void()> draw;
    };
    ProgressBarEx progress(Parse(bar), 0.5f, false, 0.2f, 0.8f, 0.3f);
    HandSlider slider(Parse(std::string("<soundSlider>") + bar + "<slider textureBase='knob'/></soundSlider>"), 0.5f);
    const Case cases[] = {
        {"the bar",
         [&]
         {
             float glow = 0.0f;
             progress.Draw(FPoint(), Color(255, 255, 255, 255), glow);
         }},
        {"the slider", [&] { slider.Draw(0.0f, 0.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        device.ClearRecord();
        c.draw();
        const std::vector<std::string> bound = BoundOnStageZero();
        ASSERT_FALSE(bound.empty());
        for (const std::string& texture : bound)
            EXPECT_EQ(atlasArg, texture);
        for (const Render::Texture* frame : frames)
            EXPECT_EQ(0u, std::count(bound.begin(), bound.end(), TestSupport::RecordingRenderDevice::Arg(frame)));
        EXPECT_FALSE(device.Draws().empty());
    }
}
} // namespace
