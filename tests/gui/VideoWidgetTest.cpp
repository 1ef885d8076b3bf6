/*
 * Drives a video widget through XML, messages and timed updates, and checks what it shows and
 * which messages it sends. Each test writes a small silent movie to a temporary directory, builds
 * the widget from an XML string, and advances it with Step, which waits for the decoder before
 * updating. Decoded frames land in an in-memory sink installed by SetUp, so pixels and upload
 * counts can be read back. The message queue, the sink factory and the render device are
 * process-wide, so the fixture resets them around each test.
 */
#include "gui/VideoWidget.h"

#include "Core/MessageManager.h"
#include "audio/video/VideoPlayer.h"
#include "platform/video/helpers/TheoraMovie.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class VideoWidgetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // StoppedMessages expects every queued message to carry "movie", so a leftover from
        // another test would fail it.
        Core::GetMessageManager().ClearAll();
        // The frame test casts the player's texture to MemoryFrameSink, which holds only while
        // this factory is installed.
        VideoPlayer::SetFrameSinkFactory([](int width, int height)
                                         { return std::make_unique<MemoryFrameSink>(width, height); });
    }
    void TearDown() override
    {
        VideoPlayer::SetFrameSinkFactory(VideoFrameSinkFactory());
        // The blending test points this global at a device on its own stack, which is gone once
        // the test body ends.
        Render::device = nullptr;
        Core::GetMessageManager().ClearAll();
    }

    // A silent movie of the given length at 16 frames per second.
    std::string Movie(const std::string& name, int frames)
    {
        VideoTest::MovieSpec spec;
        spec.frames = frames;
        spec.audioChannels = 0;
        const std::vector<unsigned char> bytes = VideoTest::EncodeTheoraMovie(spec);
        return _dir.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // The document is kept in a member so the element handed to the widget outlives this call. A
    // second call destroys the previous document, so a widget from an earlier call should be gone
    // by then. The name "movie" is the one StoppedMessages looks for.
    std::unique_ptr<GUI::VideoWidget> Make(const std::string& xml)
    {
        _document = std::make_unique<TiXmlDocument>();
        _document->Parse(xml.c_str());
        return std::make_unique<GUI::VideoWidget>("movie", _document->RootElement());
    }

    // Empties the queue as it counts, so each call reports only what was sent since the one
    // before.
    static int StoppedMessages()
    {
        int count = 0;
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        while (queue.HasMessages())
        {
            const Message message = queue.PopMessage();
            EXPECT_EQ(message.getData(), "movie");
            count += message.getPublisher() == "VideoWidgetStopped" ? 1 : 0;
        }
        return count;
    }

    // Waiting first makes the result independent of how fast the decoder runs. The widget must
    // have a movie, since the player is dereferenced unchecked. A failed ASSERT leaves only this
    // function, not the calling test.
    static void Step(GUI::VideoWidget& widget, float dt)
    {
        ASSERT_TRUE(widget.GetPlayer()->WaitForDecoding());
        widget.Update(dt);
    }

    TestSupport::TempDir _dir;
    std::unique_ptr<TiXmlDocument> _document;
};
} // namespace

TEST_F(VideoWidgetTest, ReadsItsElementAndOpensTheMoviePaused)
{
    const std::string path = Movie("intro.ogv", 4);
    auto widget = Make("<VideoWidget loop=\"1\" vsync=\"false\"><file path=\"" + path +
                       "\"/><rectangle x=\"10\" y=\"20\" width=\"320\" height=\"240\"/></VideoWidget>");
    EXPECT_TRUE(widget->IsLooping());
    EXPECT_FALSE(widget->UsesVsync());
    EXPECT_TRUE(widget->IsFrozen());
    EXPECT_TRUE(widget->getStatic());
    EXPECT_EQ(widget->getClientRect(), IRect(10, 20, 320, 240));
    EXPECT_EQ(widget->getPosition(), IPoint(10, 20));
    ASSERT_NE(widget->GetPlayer(), nullptr);
    EXPECT_TRUE(widget->GetPlayer()->IsLooping());
    EXPECT_TRUE(widget->HasSpriteTexture());
    // Half a second is twice the length of this movie (4 frames / 16 = 0.25 s), so a time still at
    // 0 shows that the widget was frozen.
    Step(*widget, 0.5f);
    EXPECT_FLOAT_EQ(widget->GetPlayer()->GetTime(), 0.0f);
}

TEST_F(VideoWidgetTest, SetPositionTakesTwoOrFourNumbers)
{
    struct Case
    {
        const char* data;
        IRect rect;
    };
    // Two numbers move the widget and keep its size; four replace the whole rectangle. Three
    // numbers or an empty string leave it at 5, 6, and a part that is not a number reads as 0, so
    // "7;x" gives 7, 0.
    const Case cases[] = {
        {"100;50", IRect(100, 50, 320, 240)}, {"10;20;300;200", IRect(10, 20, 300, 200)},
        {"1;2;3", IRect(5, 6, 320, 240)},     {"7;x", IRect(7, 0, 320, 240)},
        {"", IRect(5, 6, 320, 240)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data);
        auto widget = Make("<VideoWidget><rectangle x=\"5\" y=\"6\" width=\"320\" height=\"240\"/></VideoWidget>");
        widget->AcceptMessage(Message("SetPosition", c.data));
        EXPECT_EQ(widget->getClientRect(), c.rect);
        EXPECT_EQ(widget->getPosition(), IPoint(c.rect.x, c.rect.y));
        // The sprite must follow the rectangle, with its end as an absolute coordinate: "100;50"
        // gives yEnd = 50 + 240 = 290.
        const FRect& sprite = widget->GetSpriteRect();
        EXPECT_EQ(sprite.xStart, c.rect.x);
        EXPECT_EQ(sprite.yEnd, c.rect.y + c.rect.height);
    }
}

TEST_F(VideoWidgetTest, WithoutAMovieRequestsDoNothing)
{
    auto widget = Make("<VideoWidget/>");
    for (const char* name : {"Pause", "Continue", "Play", "Clear"})
    {
        widget->AcceptMessage(Message(name));
    }
    widget->Update(0.1f);
    widget->Draw();
    EXPECT_EQ(widget->GetPlayer(), nullptr);
    EXPECT_EQ(StoppedMessages(), 0);
}

TEST_F(VideoWidgetTest, TwoSecondMoviePlaysToItsEndAtItsFrameRateAndStopsOnce)
{
    auto widget = Make("<VideoWidget/>");
    widget->AcceptMessage(Message("SetFileName", Movie("two.ogv", 32)));
    ASSERT_NE(widget->GetPlayer(), nullptr);
    widget->AcceptMessage(Message("Continue"));
    // The pointer belongs to the current player, so it is used only before the next SetFileName.
    const auto* sink = static_cast<const MemoryFrameSink*>(widget->GetPlayer()->GetFrameTexture());
    for (int frame = 0; frame < 32; ++frame)
    {
        SCOPED_TRACE(frame);
        // The first step adds no time and shows frame 0; after that, step n lands on n / 16
        // seconds, ending at 31 / 16 = 1.9375. A sixteenth is exact in binary, so the sum does not
        // drift.
        Step(*widget, frame == 0 ? 0.0f : 1.0f / 16.0f);
        EXPECT_FLOAT_EQ(widget->GetPlayer()->GetTime(), frame / 16.0f);
        EXPECT_EQ(VideoTest::ReadFrameCounter(sink->GetPixels(), 64, 48, sink->GetPitch(), true), frame);
        // One upload per step: no frame is skipped or sent twice.
        EXPECT_EQ(sink->GetUploads(), frame + 1);
        // Sent in the update that shows the last frame.
        EXPECT_EQ(StoppedMessages(), frame == 31 ? 1 : 0);
    }
    Step(*widget, 1.0f / 16.0f);
    Step(*widget, 1.0f / 16.0f);
    EXPECT_EQ(StoppedMessages(), 0);

    // "Play" starts it again without a second message; only opening a movie re-arms it.
    widget->AcceptMessage(Message("Play"));
    // Forty steps outlast the 32 frames, so the replay surely reaches its end.
    for (int step = 0; step < 40; ++step)
    {
        Step(*widget, 1.0f / 16.0f);
    }
    EXPECT_TRUE(widget->GetPlayer()->IsFinished());
    EXPECT_EQ(StoppedMessages(), 0);
    widget->AcceptMessage(Message("SetFileName", Movie("short.ogv", 2)));
    widget->AcceptMessage(Message("Continue"));
    for (int step = 0; step < 4; ++step)
    {
        Step(*widget, 1.0f / 16.0f);
    }
    EXPECT_EQ(StoppedMessages(), 1);
}

TEST_F(VideoWidgetTest, LoopingMovieNeverStops)
{
    auto widget = Make("<VideoWidget loop=\"true\"><file path=\"" + Movie("loop.ogv", 3) + "\"/></VideoWidget>");
    widget->AcceptMessage(Message("Continue"));
    // Twenty steps over 3 frames go round more than six times.
    for (int step = 0; step < 20; ++step)
    {
        Step(*widget, 1.0f / 16.0f);
    }
    EXPECT_EQ(StoppedMessages(), 0);
}

TEST_F(VideoWidgetTest, ClearDropsThePlayer)
{
    auto widget = Make("<VideoWidget><file path=\"" + Movie("clear.ogv", 3) + "\"/></VideoWidget>");
    ASSERT_NE(widget->GetPlayer(), nullptr);
    widget->AcceptMessage(Message("Clear"));
    EXPECT_EQ(widget->GetPlayer(), nullptr);
    EXPECT_FALSE(widget->HasSpriteTexture());
    // An update after Clear has no player to advance and must send nothing.
    widget->Update(0.1f);
    EXPECT_EQ(StoppedMessages(), 0);
}

TEST_F(VideoWidgetTest, OpaqueColourDrawsWithoutBlending)
{
    // Declared before the widget, so it is destroyed after it.
    TestSupport::RecordingRenderDevice device;
    Render::device = &device;
    auto widget = Make("<VideoWidget><file path=\"" + Movie("blend.ogv", 3) + "\"/></VideoWidget>");
    for (int alpha : {255, 128})
    {
        SCOPED_TRACE(alpha);
        device.SetCurrentColor(Color(255, 255, 255, static_cast<uint8_t>(alpha)));
        // The device's log runs on through both rounds, so only calls made after this index belong
        // to this draw.
        const size_t before = device.Calls().size();
        widget->Draw();
        std::vector<std::string> blending;
        for (size_t i = before; i < device.Calls().size(); ++i)
        {
            if (device.Calls()[i].name == "SetAlphaBlendEnabled")
            {
                blending.push_back(device.Calls()[i].args.at(0));
            }
        }
        // At full alpha the draw switches blending twice; at 128 it leaves the state alone.
        if (alpha == 255)
        {
            EXPECT_EQ(blending.size(), 2u);
        }
        else
        {
            EXPECT_TRUE(blending.empty());
        }
    }
}
