/*
 * Encodes small Ogg Theora movies in memory, plays them through TheoraVideoManager and its
 * workers, and checks which frames come out, at what time and with what sound. A generated frame
 * carries its own number in its picture, so the decoded pixels can be held against the number the
 * clip reports. The usual cycle is to wait for decoded frames, take the one that is due, pop it
 * and move the clock with Update. The clock moves by the step it is given, not by real time, so
 * the expected frames are plain arithmetic at 16 frames a second.
 */
#include "platform/video/TheoraVideoClip.h"

#include "platform/Deterministic.h"
#include "platform/video/TheoraAudioInterface.h"
#include "platform/video/TheoraDataSource.h"
#include "platform/video/TheoraTimer.h"
#include "platform/video/TheoraVideoManager.h"
#include "platform/video/helpers/TheoraMovie.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using VideoTest::MovieSpec;

// The pointer goes straight into CreateVideoClip; no test keeps or deletes it.
TheoraDataSource* Source(const std::vector<unsigned char>& bytes, const std::string& name = "movie.ogv")
{
    return new TheoraMemoryDataSource(name, bytes);
}

// Takes every frame of the clip in order, stepping the clock one frame at a time.
struct Shown
{
    int number;
    int counter;
    float time;
    float clock;
};

// Ends when the clip is done or after maxSteps, a bound that a looping clip needs because it is
// never done. A clip that is already done gives an empty list, so Restart has to come before a
// second run.
std::vector<Shown> PlayThrough(TheoraVideoClip& clip, int maxSteps)
{
    std::vector<Shown> shown;
    clip.Play();
    for (int step = 0; step < maxSteps && !clip.IsDone(); ++step)
    {
        // Waiting at each step keeps the worker's speed out of the result. This is an EXPECT
        // because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(clip.WaitForPrecache());
        if (TheoraVideoFrame* frame = clip.GetNextFrame())
        {
            // The pixels and the clock are read before PopFrame and Update, so clock is the time
            // at which the frame was taken.
            shown.push_back({frame->GetFrameNumber(),
                             VideoTest::ReadFrameCounter(frame->GetBuffer(), clip.GetWidth(), clip.GetHeight(),
                                                         clip.GetStride() * 4, false),
                             frame->GetTimeToDisplay(), clip.GetTimePosition()});
            clip.PopFrame();
        }
        // At 16 frames a second the step is 0.0625, which a float holds exactly, so the clock
        // gathers no rounding error over a run.
        clip.Update(1.0f / clip.GetFps());
    }
    return shown;
}

class RecordingAudio final : public TheoraAudioInterface
{
  public:
    RecordingAudio(TheoraVideoClip* clip, int channels, int frequency, std::vector<float>& samples)
        : TheoraAudioInterface(clip, channels, frequency), _samples(samples)
    {
    }
    // count is taken as a number of floats. With the one-channel sound used here that is also the
    // number of sample times.
    void InsertData(const float* samples, int count) override
    {
        _samples.insert(_samples.end(), samples, samples + count);
        ++batches;
    }
    int batches = 0;

  private:
    // Refers to the samples of RecordingFactory, so the factory has to outlive the interface.
    std::vector<float>& _samples;
};

class RecordingFactory final : public TheoraAudioInterfaceFactory
{
  public:
    // last points at the newest interface; the factory does not delete what it makes.
    TheoraAudioInterface* CreateInstance(TheoraVideoClip* clip, int channels, int frequency) override
    {
        last = new RecordingAudio(clip, channels, frequency, samples);
        return last;
    }
    std::vector<float> samples;
    RecordingAudio* last = nullptr;
};
} // namespace

TEST(TheoraVideoClip, DecodesEveryFrameTopRowFirstAtItsTime)
{
    MovieSpec spec;
    spec.frames = 20;
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 4, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetWidth(), 64);
    EXPECT_EQ(clip->GetHeight(), 48);
    EXPECT_EQ(clip->GetStride(), 64);
    EXPECT_FLOAT_EQ(clip->GetFps(), 16.0f);
    EXPECT_EQ(clip->GetAudioChannels(), 1);
    EXPECT_EQ(clip->GetAudioFrequency(), 22050);

    ASSERT_TRUE(clip->WaitForPrecache());
    TheoraVideoFrame* first = clip->GetNextFrame();
    ASSERT_NE(first, nullptr);
    const unsigned char* pixels = first->GetBuffer();
    // The stride counts pixels and a BGRA pixel takes 4 bytes, so a row is 64 * 4 = 256 bytes.
    const int pitch = clip->GetStride() * 4;
    // Row 0 is the picture's top: the bars, red on the left, white on the right; black below.
    EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, pitch, 4, 0), 0xFF0000));
    // A bar is 64 / 4 = 16 pixels wide, so x = 4, 20, 36 and 60 fall in bars 0 to 3. Row 28 lies
    // between the bars, which end at row 24, and the counter squares, which begin at row 32.
    EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, pitch, 20, 2), 0x00FF00));
    EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, pitch, 36, 2), 0x0000FF));
    EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, pitch, 60, 2), 0xFFFFFF));
    EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, pitch, 4, 28), 0x000000));
    EXPECT_EQ(pixels[3], 255);

    // The first frame was looked at but not popped, so PlayThrough still receives it and the count
    // is the full 20.
    const std::vector<Shown> shown = PlayThrough(*clip, 100);
    ASSERT_EQ(shown.size(), 20u);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].number, static_cast<int>(i));
        EXPECT_EQ(shown[i].counter, static_cast<int>(i));
        // Frame 5, for example, is due at 5 / 16 = 0.3125 s, and the clock must read the same when
        // it is taken.
        EXPECT_FLOAT_EQ(shown[i].time, static_cast<float>(i) / 16.0f);
        EXPECT_FLOAT_EQ(shown[i].clock, shown[i].time);
    }
    EXPECT_TRUE(clip->IsDone());
    EXPECT_EQ(clip->GetNumDroppedFrames(), 0);
}

TEST(TheoraVideoClip, LateClockDropsOvertakenFrames)
{
    MovieSpec spec;
    spec.frames = 12;
    spec.audioChannels = 0;
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 16, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->HasAudio());
    // Decoded frames have to be ready before the clock jumps, or the frame found would depend on
    // how far the worker had got.
    ASSERT_TRUE(clip->WaitForPrecache());
    clip->Update(0.5f); // frame 8 is due
    TheoraVideoFrame* frame = clip->GetNextFrame();
    ASSERT_NE(frame, nullptr);
    // 0.5 * 16 = 8, so frames 0 to 7 are overtaken and make up the 8 dropped ones.
    EXPECT_EQ(frame->GetFrameNumber(), 8);
    EXPECT_EQ(clip->GetNumDroppedFrames(), 8);
    clip->PopFrame();
    EXPECT_EQ(clip->GetNextFrame(), nullptr); // frame 9 is not due before 0.5625 s
}

TEST(TheoraVideoClip, DeterministicModeShowsTheFrameDueOnTheClockWhateverTheWorkerHasReady)
{
    // The mode is global to the process. A destructor switches it back even when an ASSERT leaves
    // the test early, and so keeps it from leaking into later tests.
    struct ModeOff
    {
        ~ModeOff() { Platform::SetDeterministicMode(Platform::DeterministicMode()); }
    } modeOff;
    Platform::DeterministicMode mode;
    mode.enabled = true;
    Platform::SetDeterministicMode(mode);
    MovieSpec spec;
    spec.frames = 24;
    spec.audioChannels = 0;
    // Clock steps (seconds at 16 frames a second) and the frame each one shows, -1 for none: no
    // wait for the precache, frames overtaken on the clock dropped, the last one past the end.
    const float steps[] = {0.0f, 0.0625f, 0.3f, 0.0f, 0.5f, 0.1875f, 10.0f};
    // The clock reads 0, 0.0625, 0.3625, 0.3625, 0.8625, 1.05 and 11.05; times 16 and rounded down
    // that is frame 0, 1, 5, 5, 13, 16 and then the last frame, 23. The fourth step gives -1
    // because frame 5 has been popped and frame 6 is not due before 0.375 s.
    const std::vector<int> expected = {0, 1, 5, -1, 13, 16, 23};
    // A second run with a new manager and worker must give the same list, however the threads are
    // scheduled.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        TheoraVideoManager manager(1);
        TheoraVideoClip* clip =
            manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 4, false);
        ASSERT_NE(clip, nullptr);
        clip->Play();
        std::vector<int> shown;
        for (float step : steps)
        {
            clip->Update(step);
            TheoraVideoFrame* frame = clip->GetNextFrame();
            shown.push_back(frame ? frame->GetFrameNumber() : -1);
            if (frame)
                clip->PopFrame();
        }
        EXPECT_EQ(expected, shown);
        // Of 24 frames 6 are shown. The others are 2 to 4, 6 to 12, 14 and 15, and 17 to 22: 3 + 7
        // + 2 + 6 = 18.
        EXPECT_EQ(18, clip->GetNumDroppedFrames());
        EXPECT_TRUE(clip->IsDone());
    }
}

TEST(TheoraVideoClip, PausedClockHoldsTheFrame)
{
    MovieSpec spec;
    spec.frames = 8;
    spec.audioChannels = 0;
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 16, false);
    ASSERT_NE(clip, nullptr);
    clip->Pause();
    // A running clock would pass all 8 frames here, since they last half a second.
    clip->Update(1.0f);
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.0f);
    ASSERT_TRUE(clip->WaitForPrecache());
    // Frame 0 is due at time 0, so even a paused clip hands it out; frame 1 would need the clock
    // at 0.0625 s.
    ASSERT_NE(clip->GetNextFrame(), nullptr);
    clip->PopFrame();
    EXPECT_EQ(clip->GetNextFrame(), nullptr);
}

TEST(TheoraVideoClip, LoopingClipRestartsWithRisingTimesAndIsNeverDone)
{
    MovieSpec spec;
    spec.frames = 6;
    spec.audioChannels = 0;
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 4, false);
    ASSERT_NE(clip, nullptr);
    clip->SetAutoRestart(true);
    // 20 steps make three laps of 6 frames and two frames of a fourth.
    const std::vector<Shown> shown = PlayThrough(*clip, 20);
    ASSERT_EQ(shown.size(), 20u);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].number, static_cast<int>(i % 6));
        EXPECT_EQ(shown[i].counter, static_cast<int>(i % 6));
        // Numbers start again with each lap but times do not: the second lap's frame 0 is due at 6
        // / 16 = 0.375 s.
        EXPECT_FLOAT_EQ(shown[i].time, static_cast<float>(i) / 16.0f);
    }
    EXPECT_FALSE(clip->IsDone());
}

TEST(TheoraVideoClip, RestartGoesBackToTheFirstFrame)
{
    MovieSpec spec;
    spec.frames = 10;
    spec.audioChannels = 0;
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 4, false);
    ASSERT_NE(clip, nullptr);
    const std::vector<Shown> before = PlayThrough(*clip, 100);
    ASSERT_EQ(before.size(), 10u);
    ASSERT_TRUE(clip->IsDone());
    clip->Restart();
    EXPECT_FALSE(clip->IsDone());
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.0f);
    const std::vector<Shown> after = PlayThrough(*clip, 100);
    ASSERT_EQ(after.size(), 10u);
    // The counter comes from the pixels, so this shows that decoding really went back and that the
    // frames were not just renumbered.
    EXPECT_EQ(after.front().counter, 0);
    EXPECT_EQ(after.back().counter, 9);
}

TEST(TheoraVideoClip, SoundGoesToTheFactorysInterfaceAsTheClockAdvances)
{
    MovieSpec spec;
    spec.frames = 16;
    // Declared before the manager and so destroyed after it, which keeps the factory and its
    // sample vector alive for as long as the clip may use them.
    RecordingFactory factory;
    TheoraVideoManager manager(1);
    // The factory has to be set before the clip is created, because the clip is expected to have
    // its interface at once.
    manager.SetAudioInterfaceFactory(&factory);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 16, false);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(factory.last, nullptr);
    EXPECT_EQ(clip->GetAudioInterface(), factory.last);
    EXPECT_EQ(factory.last->GetChannels(), 1);
    EXPECT_EQ(factory.last->GetFrequency(), 22050);
    ASSERT_TRUE(clip->WaitForPrecache());
    clip->Pause();
    clip->Update(0.1f);
    EXPECT_TRUE(factory.samples.empty()); // nothing while paused
    clip->Play();
    clip->Update(0.25f);
    ASSERT_FALSE(factory.samples.empty());
    // Handed over up to a quarter second ahead of the clock, never the whole second.
    EXPECT_LE(factory.samples.size(), static_cast<size_t>(22050 * 0.5 + 4096));
    float peak = 0.0f;
    for (float sample : factory.samples)
    {
        peak = std::max(peak, std::abs(sample));
    }
    // The tone is encoded with amplitude 0.5; the tolerance covers the loss in Vorbis.
    EXPECT_NEAR(peak, 0.5f, 0.1f);
}

TEST(TheoraVideoClip, BadStreamsGiveNoClipWithAReason)
{
    const std::vector<unsigned char> movie = VideoTest::EncodeTheoraMovie(MovieSpec());
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "no Theora stream"},
        {"text", std::vector<unsigned char>(300, 'x'), "no Theora stream"},
        {"headers cut", std::vector<unsigned char>(movie.begin(), movie.begin() + 200),
         "the file ends inside its headers"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TheoraVideoManager manager(1);
        std::string error;
        EXPECT_EQ(manager.CreateVideoClip(Source(c.bytes), TH_OUTPUT_BGRA, 16, false, &error), nullptr);
        EXPECT_EQ(error, c.reason);
    }
    TheoraVideoManager manager(1);
    std::string error;
    // The movie is good here, so the refusal can come from the output mode alone.
    EXPECT_EQ(manager.CreateVideoClip(Source(movie), 2, 16, false, &error), nullptr);
    EXPECT_EQ(error, "unsupported output mode 2");
}

TEST(TheoraVideoClip, TruncatedStreamPlaysWhatIsThereThenEnds)
{
    MovieSpec spec;
    spec.frames = 32;
    spec.audioChannels = 0;
    spec.width = 160;
    spec.height = 128;
    std::vector<unsigned char> movie = VideoTest::EncodeTheoraMovie(spec);
    MovieSpec headersOnly = spec;
    headersOnly.frames = 0;
    // A movie of no frames is just the headers, so its size tells where the data pages begin.
    // Cutting the data in half, and not the whole file, leaves the headers complete.
    const size_t headers = VideoTest::EncodeTheoraMovie(headersOnly).size();
    movie.resize(headers + (movie.size() - headers) / 2);
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip = manager.CreateVideoClip(Source(movie), TH_OUTPUT_BGRA, 4, false);
    ASSERT_NE(clip, nullptr);
    const std::vector<Shown> shown = PlayThrough(*clip, 100);
    // How many frames fit in half the bytes depends on their encoded sizes, so the bounds are
    // loose. The page with the end-of-stream mark is cut off, and the clip must end by running out
    // of data.
    EXPECT_GT(shown.size(), 4u);
    EXPECT_LT(shown.size(), 32u);
    EXPECT_TRUE(clip->IsDone());
}

TEST(TheoraVideoClip, PowerOfTwoStrideWidensTheRows)
{
    MovieSpec spec;
    spec.width = 80;
    spec.frames = 2;
    spec.audioChannels = 0;
    TheoraVideoManager manager(1);
    TheoraVideoClip* clip =
        manager.CreateVideoClip(Source(VideoTest::EncodeTheoraMovie(spec)), TH_OUTPUT_BGRA, 4, true);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetWidth(), 80);
    EXPECT_EQ(clip->GetStride(), 128);
    ASSERT_TRUE(clip->WaitForPrecache());
    TheoraVideoFrame* frame = clip->GetNextFrame();
    ASSERT_NE(frame, nullptr);
    // Row 1 is read because row 0 would look right with any pitch: it starts at byte 128 * 4 =
    // 512, not 80 * 4 = 320. Bars are 20 pixels wide, so x = 76 is white and x = 4 is red.
    EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(frame->GetBuffer(), 128 * 4, 76, 1), 0xFFFFFF));
    EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(frame->GetBuffer(), 128 * 4, 4, 1), 0xFF0000));
}

TEST(TheoraVideoManager, DestroyingMidClipEndsTheWorkers)
{
    MovieSpec spec;
    spec.frames = 40;
    const std::vector<unsigned char> movie = VideoTest::EncodeTheoraMovie(spec);
    // Held by pointer so that the test chooses when the destructor runs.
    auto manager = std::make_unique<TheoraVideoManager>(2);
    EXPECT_EQ(manager->GetNumWorkerThreads(), 2);
    TheoraVideoClip* a = manager->CreateVideoClip(Source(movie, "a"), TH_OUTPUT_BGRA, 16, false);
    TheoraVideoClip* b = manager->CreateVideoClip(Source(movie, "b"), TH_OUTPUT_BGRA, 16, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // There is no wait for the precache here, so the workers may still be decoding when the clips
    // go away.
    a->Update(0.3f);
    a->GetNextFrame();
    a->PopFrame();
    manager->DestroyVideoClip(b);
    // The destructor joins workers that may be mid-frame on the other clip.
    manager.reset();
    // Getting here without a hang or a crash is the result being tested.
    SUCCEED();
}
