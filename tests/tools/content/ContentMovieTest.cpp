// The end movie decodes through the engine's Theora kit: every frame, at the movie's size and rate,
// with its sound track; it lasts the 35 s that the closing-movie player shows before its fade ends.
#include "ContentPaths.h"
#include "platform/video/TheoraDataSource.h"
#include "platform/video/TheoraVideoClip.h"
#include "platform/video/TheoraVideoManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(ContentMovieTest, EndMovieDecodesEveryFrame)
{
    const std::string text = ContentTest::ReadData("Movie/movie_end.ogv");
    ASSERT_FALSE(text.empty());
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(new TheoraMemoryDataSource("movie_end.ogv", bytes), TH_OUTPUT_BGRA, 4, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(320, clip->GetWidth());
    EXPECT_EQ(240, clip->GetHeight());
    EXPECT_FLOAT_EQ(15.0f, clip->GetFps());
    EXPECT_EQ(1, clip->GetAudioChannels());
    EXPECT_EQ(22050, clip->GetAudioFrequency());

    clip->Play();
    // The clock runs half a frame ahead of the frames' times: a frame is asked for midway through
    // its showing, so the float sum of the steps may drift either way without a frame coming due
    // one step late (and counting as dropped).
    clip->Update(0.5f / clip->GetFps());
    int frames = 0;
    std::vector<unsigned char> first, middle;
    for (int step = 0; step < 700 && !clip->IsDone(); ++step)
    {
        ASSERT_TRUE(clip->WaitForPrecache());
        if (TheoraVideoFrame* frame = clip->GetNextFrame())
        {
            const size_t size = size_t(clip->GetStride()) * 4 * size_t(clip->GetHeight());
            if (frames == 0)
                first.assign(frame->GetBuffer(), frame->GetBuffer() + size);
            if (frames == 262)
                middle.assign(frame->GetBuffer(), frame->GetBuffer() + size);
            ++frames;
            clip->PopFrame();
        }
        clip->Update(1.0f / clip->GetFps());
    }
    EXPECT_EQ(35 * 15, frames);
    EXPECT_EQ(0, clip->GetNumDroppedFrames());
    ASSERT_FALSE(middle.empty());
    EXPECT_NE(first, middle);
}
} // namespace
