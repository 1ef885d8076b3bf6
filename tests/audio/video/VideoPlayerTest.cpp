/*
 * Plays small generated Theora movies through VideoPlayer and checks its pictures, clock, sound,
 * fades, device resets and handling of bad files. Each movie is encoded to a file, decoded by the
 * player's worker and written into a MemoryFrameSink, whose pixels carry a frame counter that the
 * tests read back. Because decoding runs beside the test, Step waits for the worker before it
 * calls Update, so the frame shown depends on the time passed in and not on thread timing. The
 * sound manager and the sink factory are static in VideoPlayer, so the fixture sets and resets
 * them around each test.
 */
#include "audio/video/VideoPlayer.h"

#include "Core/ApplicationInterface.h"
#include "audio/helpers/AudioFixture.h"
#include "audio/openal/ALSource.h"
#include "audio/video/OpenALAudioInterface.h"
#include "audio/video/UniFileDataSource.h"
#include "platform/video/TheoraVideoClip.h"
#include "platform/video/helpers/TheoraMovie.h"
#include "render/RenderDeviceInterface.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using VideoTest::MovieSpec;

class VideoPlayerTest : public AudioTest::AudioFixture
{
  protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        // Comes after the base SetUp because _manager belongs to the base fixture.
        VideoPlayer::SetSoundManager(_manager.get());
    }
    void TearDown() override
    {
        // Both hooks are static and would outlive the test. They are cleared before the base tears
        // down, so VideoPlayer keeps neither a pointer to this test's manager nor a factory that a
        // test installed.
        VideoPlayer::SetSoundManager(nullptr);
        VideoPlayer::SetFrameSinkFactory(VideoFrameSinkFactory());
        AudioFixture::TearDown();
    }

    std::string Movie(const std::string& name, const MovieSpec& spec)
    {
        // The string is built from a byte range, not a C string, so zero bytes inside the movie
        // are kept.
        const std::vector<unsigned char> bytes = VideoTest::EncodeTheoraMovie(spec);
        return _dir.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // The cast is unchecked and the result is dereferenced, so this needs a player that opened its
    // movie and a factory whose sinks are MemoryFrameSink objects.
    static MemoryFrameSink& Sink(const VideoPlayer& player)
    {
        return *static_cast<MemoryFrameSink*>(player.GetFrameTexture());
    }

    // One update of a frame's length after the worker has caught up.
    static void Step(VideoPlayer& player, float dt)
    {
        // A failed ASSERT returns from Step alone, not from the calling test, which goes on
        // without this Update.
        ASSERT_TRUE(player.WaitForDecoding());
        player.Update(dt);
    }
};

// Without an audio track the clock advances by exactly the dt given to Update, which lets the
// tests predict the frame for each step.
MovieSpec Silent(int frames)
{
    MovieSpec spec;
    spec.frames = frames;
    spec.audioChannels = 0;
    return spec;
}
} // namespace

TEST_F(VideoPlayerTest, PlaysIntoThePictureBottomRowFirstSoItShowsUpright)
{
    const std::string path = Movie("bars.ogv", Silent(12));
    for (int padding : {0, 64})
    {
        SCOPED_TRACE(padding);
        // The factory is called when the player is constructed, so it has to be in place first.
        // Rows are 64 * 4 = 256 bytes of pixels, plus 0 or 64 bytes of padding, which gives
        // pitches of 256 and 320.
        VideoPlayer::SetFrameSinkFactory(
            [padding](int width, int height)
            { return std::make_unique<MemoryFrameSink>(width, height, width * 4 + padding); });
        VideoPlayer player(path, false, false);
        ASSERT_NE(player.GetFrameTexture(), nullptr);
        const MemoryFrameSink& sink = Sink(player);
        ASSERT_EQ(sink.GetWidth(), 64);
        ASSERT_EQ(sink.GetHeight(), 48);
        ASSERT_EQ(sink.GetPitch(), 256 + padding);

        // A new player is paused: its clock stays at 0.
        Step(player, 0.25f);
        EXPECT_FLOAT_EQ(player.GetTime(), 0.0f);
        player.SetPause(false);
        // Frame 0 belongs to time 0, so the first step already shows frame 1. A sixteenth of a
        // second is exact in binary, so the clock gathers no rounding error: after step 11 it
        // reads 11 / 16.
        for (int frame = 1; frame < 12; ++frame)
        {
            SCOPED_TRACE(frame);
            EXPECT_FALSE(player.IsFinished());
            Step(player, 1.0f / 16.0f);
            EXPECT_FLOAT_EQ(player.GetTime(), frame / 16.0f);
            EXPECT_EQ(VideoTest::ReadFrameCounter(sink.GetPixels(), 64, 48, sink.GetPitch(), true), frame);
        }
        const unsigned char* pixels = sink.GetPixels();
        // Memory row 47 holds the picture's top row (the bars), row 0 its bottom (the counter).
        EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, sink.GetPitch(), 4, 47), 0xFF0000));
        EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, sink.GetPitch(), 60, 47), 0xFFFFFF));
        EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, sink.GetPitch(), 60, 20), 0x000000));
        // Frame 11 = bits 0, 1 and 3: the bottom row's squares 0 and 2.
        EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, sink.GetPitch(), 4, 0), 0xFFFFFF));
        EXPECT_TRUE(VideoTest::IsNear(VideoTest::PixelAt(pixels, sink.GetPitch(), 20, 0), 0x000000));
        if (padding > 0)
        {
            // Bytes between rows are never written.
            EXPECT_EQ(pixels[256], 0);
            // The first check is the first padding byte of row 0, this one the last byte of the
            // whole picture: 320 * 47 + 319 = 15359 of 15360 bytes.
            EXPECT_EQ(pixels[sink.GetPitch() * 47 + 256 + padding - 1], 0);
        }
        // Showing the last frame does not end the movie. It ends when the clock passes that
        // frame's own length, at 12 / 16 = 0.75 s.
        Step(player, 1.0f / 16.0f);
        EXPECT_TRUE(player.IsFinished());
        // A finished player still draws its picture through the sink.
        player.Draw(0, 0, 64, 48);
        EXPECT_EQ(sink.GetDraws(), 1);
    }
}

TEST_F(VideoPlayerTest, LoopingClipNeverFinishesAndANonLoopingOneDoes)
{
    const std::string path = Movie("short.ogv", Silent(5));
    for (bool loop : {false, true})
    {
        SCOPED_TRACE(loop);
        VideoPlayer player(path, loop, false);
        player.SetPause(false);
        bool finished = false;
        std::vector<int> counters;
        for (int step = 0; step < 16; ++step)
        {
            Step(player, 1.0f / 16.0f);
            // The pitch of 256 is that of an unpadded 64-pixel row, since no factory is installed
            // here.
            counters.push_back(VideoTest::ReadFrameCounter(Sink(player).GetPixels(), 64, 48, 256, true));
            finished = finished || player.IsFinished();
        }
        EXPECT_EQ(finished, !loop);
        if (loop)
        {
            // After n steps the counter is n % 5: step 5 wraps to frame 0 and step 16 shows frame
            // 1. The wrap costs no extra step and repeats no frame.
            EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
        }
    }
}

TEST_F(VideoPlayerTest, RestartShowsTheMovieAgainFromItsStart)
{
    VideoPlayer player(Movie("restart.ogv", Silent(4)), false, false);
    player.SetPause(false);
    // Six steps are 0.375 s, past the 0.25 s that four frames last.
    for (int step = 0; step < 6; ++step)
    {
        Step(player, 1.0f / 16.0f);
    }
    ASSERT_TRUE(player.IsFinished());
    player.Restart();
    EXPECT_FALSE(player.IsFinished());
    EXPECT_FLOAT_EQ(player.GetTime(), 0.0f);
    // A step of length 0 lets the worker deliver the first frame again and shows it without moving
    // the clock.
    Step(player, 0.0f);
    EXPECT_EQ(VideoTest::ReadFrameCounter(Sink(player).GetPixels(), 64, 48, 256, true), 0);
}

TEST_F(VideoPlayerTest, FadeOutFallsLinearlyToExactlyZeroThenLeavesTheVolumeToItsOwner)
{
    VideoPlayer player(Movie("fade.ogv", Silent(4)), false, false);
    EXPECT_FLOAT_EQ(player.GetVolume(), 1.0f);
    // The player is still paused here, so the fade runs on the time given to Update and not on the
    // movie's clock. From 1.0 over 0.5 s, an update of 0.1 s takes off 0.2.
    player.FadeOut(0.5f);
    const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (float volume : expected)
    {
        player.Update(0.1f);
        EXPECT_NEAR(player.GetVolume(), volume, 1e-5f);
        EXPECT_TRUE(player.IsFadingOut());
    }
    player.Update(0.1f);
    // Compared exactly: five float steps of 0.2 could leave a tiny rest, so the end of the fade
    // has to set 0 itself.
    EXPECT_EQ(player.GetVolume(), 0.0f);
    EXPECT_FALSE(player.IsFadingOut());
    // A fade that stayed active would pull this new volume down again at the next Update.
    player.SetVolume(0.7f);
    player.Update(0.1f);
    EXPECT_FLOAT_EQ(player.GetVolume(), 0.7f);
}

TEST_F(VideoPlayerTest, SoundReachesAStreamingSourceAtThePlayersVolume)
{
    MovieSpec spec;
    spec.frames = 24;
    VideoPlayer player(Movie("tone.ogv", spec), false, false);
    TheoraVideoClip* clip = player.GetClip();
    ASSERT_NE(clip, nullptr);
    auto* audio = dynamic_cast<OpenALAudioInterface*>(clip->GetAudioInterface());
    ASSERT_NE(audio, nullptr);
    // One object serves as both sound output and clock, so the picture follows the sound. The cast
    // to TheoraTimer selects the matching base, whose address may differ from that of the whole
    // object.
    EXPECT_EQ(clip->GetTimer(), static_cast<TheoraTimer*>(audio));
    EXPECT_EQ(audio->GetSource(), nullptr); // none before the first sound

    Step(player, 0.1f);
    EXPECT_EQ(audio->GetSource(), nullptr); // paused: no sound is handed over
    player.SetPause(false);
    // Set before the source exists, so the volume has to be remembered and applied when the first
    // sound creates it.
    player.SetVolume(0.25f);
    for (int step = 0; step < 4; ++step)
    {
        Step(player, 0.1f);
    }
    MM::ALSource* source = audio->GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->HasSource());
    EXPECT_TRUE(source->IsStreaming());
    EXPECT_GT(source->GetQueuedBuffers(), 0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetGain(), 0.25f);
    // The source pulls its samples from the interface's own queue, with no copy of the decoder in
    // between.
    EXPECT_EQ(source->GetDecoder(), audio->GetAudioSource());
    // The movie's source is not one of the manager's channels.
    EXPECT_EQ(_manager->GetChannelCount(), 0u);

    player.SetPause(true);
    // No Update lies between these calls and their checks. The pause must already show as the last
    // request handled, while the resume is looked up as the request now set.
    EXPECT_EQ(source->GetLastRequest(), MM::ALSource::REQUEST_PAUSE);
    player.SetPause(false);
    EXPECT_EQ(source->GetRequest(), MM::ALSource::REQUEST_PLAY);
}

TEST(TheoraAudioSource, QueuesClampedTruncatedSixteenBitSamples)
{
    // The queue has no length known in advance, so its size is reported as 0.
    TheoraAudioSource source(2, 44100);
    EXPECT_EQ(source.GetChannels(), 2);
    EXPECT_EQ(source.GetRate(), 44100);
    EXPECT_EQ(source.GetBitsPerSample(), 16);
    EXPECT_EQ(source.GetSize(), 0);
    const float samples[] = {-2.0f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 2.0f, 0.99999f};
    // Samples are clamped to -1..1, multiplied by 32767 and cut towards zero: -0.5 gives -16383.5
    // and so -16383, and 0.99999 gives 32766.67 and so 32766. The value -32768 does not occur.
    const int16_t expected[] = {-32767, -32767, -16383, 0, 16383, 32767, 32767, 32766};
    // The 8 counts single samples over both channels, so four stereo frames make 16 bytes.
    source.Append(samples, 8);
    EXPECT_EQ(source.GetQueuedBytes(), 16u);
    char bytes[64] = {};
    EXPECT_EQ(source.Read(bytes, 6), 6);
    // Continues where the first read stopped and returns the remaining 16 - 6 = 10 bytes, less
    // than was asked for.
    EXPECT_EQ(source.Read(bytes + 6, 64), 10);
    EXPECT_EQ(source.Read(bytes, 64), 0);
    // An empty queue means that no sound has arrived yet, not that the sound is over; reporting
    // the end here could stop the stream between two decoded pieces.
    EXPECT_FALSE(source.IsEnd());
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        // The bytes are joined low byte first. Going through unsigned char matters because a
        // negative plain char would be sign-extended and overwrite the high byte.
        const uint16_t bits = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        EXPECT_EQ(static_cast<int16_t>(bits), expected[i]);
    }
}

TEST_F(VideoPlayerTest, BadMovieFilesAreLoggedAndSkipped)
{
    const std::vector<unsigned char> movie = VideoTest::EncodeTheoraMovie(Silent(8));
    struct Case
    {
        const char* file;
        std::string bytes;
        const char* reason;
    };
    // Two entries have no bytes: missing.ogv is never written, and sound.ogv is replaced below by
    // a generated tone, a file with sound but no picture. The cut movie keeps its first 300 bytes.
    const std::vector<Case> cases = {
        {"missing.ogv", "", "file not found"},
        {"text.ogv", std::string(400, 'x'), "no Theora stream"},
        {"sound.ogv", std::string(), "no Theora stream"},
        {"cut.ogv", std::string(movie.begin(), movie.begin() + 300), "the file ends inside its headers"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string path = _dir.File(c.file);
        if (std::string(c.file) == "sound.ogv")
        {
            path = Tone(c.file, 0.5);
        }
        else if (!c.bytes.empty())
        {
            path = _dir.Write(c.file, c.bytes);
        }
        // A new capture per case, opened before the player, so the count covers this one load.
        TestSupport::LogCapture log;
        VideoPlayer player(path, false, false);
        EXPECT_EQ(log.Count("Video \"" + path + "\": " + c.reason, Log::LEVEL_WARN), 1u) << log.All();
        EXPECT_EQ(player.GetClip(), nullptr);
        EXPECT_EQ(player.GetFrameTexture(), nullptr);
        // A player without a clip reports itself finished, so code that waits for the end of a
        // movie moves on. The calls after this must cope with the missing clip and texture, and
        // the clock stays at 0.
        EXPECT_TRUE(player.IsFinished());
        player.SetPause(false);
        player.Update(0.1f);
        player.Restart();
        player.Draw(0, 0, 10, 10);
        EXPECT_FLOAT_EQ(player.GetTime(), 0.0f);
    }
}

TEST_F(VideoPlayerTest, DestroyingThePlayerMidClipEndsItsWorker)
{
    MovieSpec spec;
    spec.frames = 48;
    const std::string path = Movie("long.ogv", spec);
    // The clip loops, so the worker does not run out of frames to decode before the player goes
    // away.
    auto player = std::make_unique<VideoPlayer>(path, true, false);
    player->SetPause(false);
    Step(*player, 0.3f);
    player->Update(0.3f); // leaves the worker decoding
    // The destructor has to stop the worker before it frees what the worker uses. The test passes
    // if this returns without a hang or a crash.
    player.reset();
    SUCCEED();
}

TEST_F(VideoPlayerTest, FileSourceReadsSeeksAndReportsItsPosition)
{
    const std::string path = _dir.Write("bytes.bin", "0123456789");
    UniFileDataSource source(path);
    ASSERT_TRUE(source.IsOpen());
    EXPECT_EQ(source.GetName(), path);
    EXPECT_EQ(source.GetSize(), 10u);
    char buffer[8] = {};
    EXPECT_EQ(source.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(source.GetPosition(), 4u);
    // Seek takes a position from the start of the file. From 8, two of the ten bytes are left, so
    // a read of 8 returns 2 and the next returns 0.
    source.Seek(8);
    EXPECT_EQ(source.Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(source.Read(buffer, 8), 0);

    UniFileDataSource missing(_dir.File("none.ogv"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(missing.GetPosition(), 0u);
    EXPECT_EQ(missing.Read(buffer, 8), 0);
}

namespace
{
// An application in a given window mode; the player asks it when it resets the device.
class ModeApplication final : public Core::ApplicationInterface
{
  public:
    // Registers itself as the global application and unregisters when destroyed, so one instance
    // at a time may live, and it has to outlive the player that asks it for the window mode.
    explicit ModeApplication(bool windowed) : _windowed(windowed) { Core::SetApplication(this); }
    ~ModeApplication() override { Core::SetApplication(nullptr); }
    void Quit() override {}
    void SetPaused(bool) override {}
    bool IsPaused() const override { return false; }
    void Draw() override {}
    void RunKeyScript(int) override {}
    void SetWindowedFlag(bool windowed) override { _windowed = windowed; }
    bool IsWindowed() const override { return _windowed; }
    void SetDrawCustomCursor(bool) override {}
    void AfterWindowModeChange() override {}

  private:
    bool _windowed;
};
} // namespace

TEST_F(VideoPlayerTest, VsyncResetsTheDeviceInTheApplicationsWindowMode)
{
    const std::string path = Movie("vsync.ogv", Silent(4));
    for (bool windowed : {false, true})
    {
        SCOPED_TRACE(windowed);
        TestSupport::RecordingRenderDevice device;
        // The player reaches the device through this global, so it is set before the player exists
        // and cleared before the local device goes out of scope.
        Render::device = &device;
        ModeApplication application(windowed);
        {
            // The inner block destroys the player while device and application are still alive, so
            // the second reset is recorded too.
            VideoPlayer player(path, false, true);
            EXPECT_EQ(device.GetVideoFlag(), 1);
        }
        EXPECT_EQ(device.GetVideoFlag(), 0) << "the player clears the flag it set";
        std::vector<std::vector<std::string>> resets;
        for (const TestSupport::RecordingRenderDevice::Call& call : device.Calls())
        {
            if (call.name == "Reset")
            {
                resets.push_back(call.args);
            }
        }
        const std::string mode = windowed ? "true" : "false";
        // One reset when the player turns vsync on and one when it is destroyed, with the same
        // mode and size both times. A wrong first argument would switch the window mode.
        const std::vector<std::vector<std::string>> expected = {{mode, "1024", "768"}, {mode, "1024", "768"}};
        EXPECT_EQ(resets, expected) << "opening and closing keep the window mode";
        Render::device = nullptr;
    }
}
