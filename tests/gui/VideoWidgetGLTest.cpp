// A movie played by the video widget on the GL render device, its picture read back from the screen.
#include "Core/IRect.h"
#include "Core/MessageManager.h"
#include "audio/video/VideoPlayer.h"
#include "gui/VideoWidget.h"
#include "platform/gl/Device9.h"
#include "platform/video/TheoraVideoClip.h"
#include "platform/video/helpers/TheoraMovie.h"
#include "render/RenderDeviceTestFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class VideoWidgetGLTest : public TestSupport::RenderDeviceTest
{
  protected:
    void SetUp() override
    {
        RenderDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Core::GetMessageManager().ClearAll();
        VideoPlayer::SetFrameSinkFactory(VideoFrameSinkFactory());
    }
    void TearDown() override
    {
        _widget.reset();
        Core::GetMessageManager().ClearAll();
        RenderDeviceTest::TearDown();
    }

    // The widget on the rectangle (the whole screen by default) playing the movie.
    void Open(const VideoTest::MovieSpec& spec, const IRect& rect = IRect(0, 0, WIDTH, HEIGHT),
              const std::string& attributes = "")
    {
        const std::vector<unsigned char> bytes = VideoTest::EncodeTheoraMovie(spec);
        const std::string path = _dir.Write("clip.ogv", std::string(bytes.begin(), bytes.end()));
        const std::string xml = "<VideoWidget " + attributes + "><file path=\"" + path + "\"/><rectangle x=\"" +
                                std::to_string(rect.x) + "\" y=\"" + std::to_string(rect.y) + "\" width=\"" +
                                std::to_string(rect.width) + "\" height=\"" + std::to_string(rect.height) +
                                "\"/></VideoWidget>";
        _document.Parse(xml.c_str());
        _widget = std::make_unique<GUI::VideoWidget>("movie", _document.RootElement());
    }

    void Step(float dt)
    {
        ASSERT_TRUE(_widget->GetPlayer()->WaitForDecoding());
        _widget->Update(dt);
    }

    // One frame with the widget drawn; the screen's pixels, top row first, 0xAARRGGBB.
    std::vector<uint32_t> DrawFrame()
    {
        BeginFrame2D();
        _widget->Draw();
        _device->End2D();
        _device->EndScene();
        std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        return pixels;
    }

    static const unsigned char* Bytes(const std::vector<uint32_t>& pixels)
    {
        return reinterpret_cast<const unsigned char*>(pixels.data());
    }

    static int StoppedMessages()
    {
        int count = 0;
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        while (queue.HasMessages())
            count += queue.PopMessage().getPublisher() == "VideoWidgetStopped" ? 1 : 0;
        return count;
    }

    TestSupport::TempDir _dir;
    TiXmlDocument _document;
    std::unique_ptr<GUI::VideoWidget> _widget;
};
} // namespace

TEST_F(VideoWidgetGLTest, PicturesShowUprightWithTheTopOfTheMovieAtTheTop)
{
    VideoTest::MovieSpec spec;
    spec.width = WIDTH;
    spec.height = HEIGHT;
    spec.frames = 8;
    spec.audioChannels = 0;
    Open(spec);
    ASSERT_TRUE(_widget->HasSpriteTexture());
    _widget->GetPlayer()->SetPause(false);
    // Frame 5 (bits 0 and 2 white) tells a mirrored counter row from the right one.
    Step(5.0f / 16.0f);
    const std::vector<uint32_t> pixels = DrawFrame();
    const int pitch = WIDTH * 4;

    EXPECT_EQ(5, VideoTest::ReadFrameCounter(Bytes(pixels), WIDTH, HEIGHT, pitch, false));
    const struct
    {
        const char* what;
        int x, y; // y from the top of the screen
        unsigned int colour;
    } cases[] = {
        {"red bar, top left", 4, 2, 0xFF0000},
        {"green bar", 20, 10, 0x00FF00},
        {"blue bar", 36, 10, 0x0000FF},
        {"white bar, top right", 60, 2, 0xFFFFFF},
        {"black band under the bars", 8, 28, 0x000000},
        {"counter bit 0 set", 4, HEIGHT - 4, 0xFFFFFF},
        {"counter bit 1 clear", 12, HEIGHT - 4, 0x000000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const unsigned int pixel = VideoTest::PixelAt(Bytes(pixels), pitch, c.x, c.y);
        EXPECT_TRUE(VideoTest::IsNear(pixel, c.colour)) << std::hex << pixel;
    }
}

TEST_F(VideoWidgetGLTest, SmallerMovieFillsItsRectangleOnly)
{
    VideoTest::MovieSpec spec;
    spec.width = 32;
    spec.height = 16;
    spec.frames = 4;
    spec.audioChannels = 0;
    // x 16..48, y 8..40 counted from the bottom: screen rows 8..39 from the top, the movie doubled in height.
    Open(spec, IRect(16, 8, 32, 32), "vsync=\"1\"");
    _widget->GetPlayer()->SetPause(false);
    Step(0.0f);
    const std::vector<uint32_t> pixels = DrawFrame();
    const int pitch = WIDTH * 4;
    const struct
    {
        const char* what;
        int x, y; // y from the top of the screen
        unsigned int colour;
    } cases[] = {
        {"left of the rectangle", 14, 20, 0x000000},
        {"red bar, top left", 18, 10, 0xFF0000},
        {"white bar, top right", 46, 10, 0xFFFFFF},
        {"above the rectangle", 30, 6, 0x000000},
        {"green bar", 26, 20, 0x00FF00},
        {"counter (frame 0), bottom", 20, 36, 0x000000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const unsigned int pixel = VideoTest::PixelAt(Bytes(pixels), pitch, c.x, c.y);
        EXPECT_TRUE(VideoTest::IsNear(pixel, c.colour)) << std::hex << pixel;
    }
}

TEST_F(VideoWidgetGLTest, TwoSecondMoviePlaysToItsEndAtItsFrameRate)
{
    VideoTest::MovieSpec spec;
    spec.width = WIDTH;
    spec.height = HEIGHT;
    spec.fpsNumerator = 16;
    spec.frames = 32;
    spec.audioChannels = 0;
    Open(spec);
    TheoraVideoClip* clip = _widget->GetPlayer()->GetClip();
    ASSERT_NE(nullptr, clip);
    const float fps = clip->GetFps();
    ASSERT_FLOAT_EQ(16.0f, fps);

    // Opened paused: the first frame shows, the clock stands.
    Step(0.0f);
    Step(0.25f);
    EXPECT_EQ(0, VideoTest::ReadFrameCounter(Bytes(DrawFrame()), WIDTH, HEIGHT, WIDTH * 4, false));
    EXPECT_FLOAT_EQ(0.0f, _widget->GetPlayer()->GetTime());

    _widget->AcceptMessage(Message("Continue"));
    // Four updates per frame interval; the sums are exact in binary.
    const float dt = 1.0f / 64.0f;
    std::map<int, float> firstShown; // frame number -> clock time at which it first showed
    int previous = 0;
    firstShown[0] = 0.0f;
    int steps = 0;
    while (!_widget->GetPlayer()->IsFinished() && steps < 400)
    {
        Step(dt);
        ++steps;
        const float time = _widget->GetPlayer()->GetTime();
        const int shown = VideoTest::ReadFrameCounter(Bytes(DrawFrame()), WIDTH, HEIGHT, WIDTH * 4, false);
        SCOPED_TRACE("clock " + std::to_string(time));
        // The frame on screen is the one due at this clock time, never one ahead.
        EXPECT_EQ(std::min(spec.frames - 1, int(std::floor(time * fps + 1e-4f))), shown);
        EXPECT_GE(shown, previous);
        if (!firstShown.count(shown))
            firstShown[shown] = time;
        previous = shown;
    }
    EXPECT_TRUE(_widget->GetPlayer()->IsFinished());
    EXPECT_EQ(spec.frames, int(firstShown.size())) << "every frame shows once";
    for (const auto& entry : firstShown)
    {
        SCOPED_TRACE("frame " + std::to_string(entry.first));
        EXPECT_FLOAT_EQ(float(entry.first) / fps, entry.second);
    }
    // The last frame is due at 31/16 s; the stream ends with it, close to the clip's 2 s.
    EXPECT_NEAR(2.0f, _widget->GetPlayer()->GetTime(), 2.0f / fps);
    EXPECT_EQ(1, StoppedMessages());
    EXPECT_EQ(spec.frames - 1,
              VideoTest::ReadFrameCounter(Bytes(DrawFrame()), WIDTH, HEIGHT, WIDTH * 4, false));
}
