/*
 * Runs Core::Application against a manual clock, a fake window system and recording versions of
 * the device and the screen, so whole runs of frames pass without a real window or real waiting. A
 * typical test sets onUpdate to advance the clock or post window messages; RunFrames then starts
 * the application, runs its loop and quits after the wanted number of frames. Time advanced during
 * one frame appears in the dt of the next, so dts[n] reflects what frame n did, counting frames
 * from 1. The later tests add real files in a temporary current folder to check the key map, the
 * image table and layer objects.
 */
#include "frame/Application.h"

#include "Core/Cursor.h"
#include "Core/FrameServices.h"
#include "Core/InputSystemImpl.h"
#include "Core/MessageManager.h"
#include "Core/Window.h"
#include "effects/LayeredAnimation.h"
#include "effects/LayeredAnimationObjects.h"
#include "frame/EngineResources.h"
#include "gui/Services.h"
#include "platform/Deterministic.h"
#include "platform/Random.h"
#include "platform/VirtualKeys.h"
#include "render/Texture.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceRegistry.h"
#include "support/FakeWindowSystem.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RecordingRenderDevice.h"
#include "support/RecordingScreen.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <unistd.h>

using namespace Platform;
using Strings = std::vector<std::string>;

namespace
{
// Kept outside the fixture so that the captureless lambdas installed in SetUp can reach it. The
// value -1 means that the exit hook was not called.
int g_exitCode = -1;
float g_timeFactor = 1.0f;

// An application whose hooks record and whose update runs a test's action each frame.
class TestApplication final : public Core::Application
{
  public:
    TestApplication() : Core::Application(nullptr, 1, false, nullptr) {}

    void Update(float dt) override
    {
        dts.push_back(dt);
        trace.push_back("update");
        if (onUpdate)
        {
            // The dt is stored before this call, so frames are numbered from 1.
            onUpdate(static_cast<int>(dts.size()));
        }
    }
    void Preload() override
    {
        trace.push_back("preload");
        if (onPreload)
        {
            onPreload();
        }
    }
    void LoadResources() override { trace.push_back("load resources"); }
    void OnFullScreenChanged(bool fullScreen) override { trace.push_back(fullScreen ? "to full screen" : "to window"); }
    void PreDraw() override { trace.push_back("draw"); }
    void AfterProjection() override { trace.push_back("after projection"); }

    std::vector<float> dts;
    Strings trace;
    std::function<void(int frame)> onUpdate;
    std::function<void()> onPreload;
};

// The device pointer, hooks, input and messages touched here are global, so they are set afresh
// before a test and cleared after it. The fakes are members and live a little longer than
// TearDown.
class ApplicationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Render::device = &_device;
        g_exitCode = -1;
        g_timeFactor = 1.0f;
        // Quitting while loading ends the process. This hook records the code instead, so the test
        // program survives.
        Core::Application::SetExitProcess([](int code) { g_exitCode = code; });
        Core::SetTimeFactorSource([] { return g_timeFactor; });
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
    }

    void TearDown() override
    {
        // Cleared before the fixture destroys _device, so the global does not point at a dead
        // object.
        Render::device = nullptr;
        Core::Application::SetExitProcess(nullptr);
        Core::SetTimeFactorSource(nullptr);
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
    }

    // Starts the application and runs it for the given number of frames.
    void RunFrames(TestApplication& application, int frames)
    {
        // The test's action is copied out first. The wrapper replaces onUpdate, and calling
        // application.onUpdate from inside it would call the wrapper itself.
        auto action = application.onUpdate;
        application.onUpdate = [&application, action, frames](int frame)
        {
            if (action)
            {
                action(frame);
            }
            // Quit is called from within the update, and the frame in progress is still drawn, so
            // the given number of frames is both updated and drawn.
            if (frame >= frames)
            {
                application.Quit();
            }
        };
        application.Start();
        application.Run();
    }

    TestSupport::ManualClock _clock;
    TestSupport::FakeWindowSystem _system;
    TestSupport::RecordingRenderDevice _device;
    TestSupport::RecordingScreen _screen;
};
} // namespace

TEST_F(ApplicationTest, AStallCountsAsATenthOfASecondTimesTheTimeFactor)
{
    for (float factor : {1.0f, 0.5f, 0.01f})
    {
        SCOPED_TRACE(factor);
        g_timeFactor = factor;
        TestApplication application;
        application.SetMaxFps(0);
        // The stall happens during the second frame, so it shows in dts[2].
        application.onUpdate = [this](int frame) { _clock.AdvanceMs(frame == 2 ? 3000.0 : 20.0); };
        RunFrames(application, 4);
        ASSERT_EQ(4u, application.dts.size());
        EXPECT_NEAR(0.02f * factor, application.dts[1], 1e-6f) << "a 20 ms frame";
        // The clamp comes before the factor. At 0.01 the stall gives 0.1 * 0.01 = 0.001; scaling
        // first would give 3 * 0.01 = 0.03, which the clamp would let through.
        EXPECT_NEAR(0.1f * factor, application.dts[2], 1e-6f) << "the frame after the 3 s stall";
        EXPECT_NEAR(0.02f * factor, application.dts[3], 1e-6f);
        EXPECT_EQ(application.dts, _screen.Updates()) << "the screen updates with the same dt";
        // The recording screen is shared by the three runs, and its updates are compared with
        // those of a single run.
        _screen.Clear();
    }
}

TEST_F(ApplicationTest, TheFpsCounterCountsRealFramesPerSecondOfFrameTime)
{
    // With 20 ms frames the counted time at frame 51 is 0.01 + 50 * 0.02 = 1.01 s, the first value
    // past a second, and 50 frames are reported. With 40 ms it is 0.01 + 25 * 0.04 at frame 26. A
    // time factor of 0.01 must change neither.
    struct Case
    {
        double frameMs;
        float factor;
        int firstSecondFrame; // the first frame that sees a count
        int fps;
    };
    // The first frame counts 0.01 s (its counter has not moved yet); the others their own time.
    for (const Case& c : {Case{20.0, 1.0f, 51, 50}, Case{40.0, 1.0f, 26, 25}, Case{20.0, 0.01f, 51, 50}})
    {
        SCOPED_TRACE(testing::Message() << c.frameMs << " ms, time factor " << c.factor);
        g_timeFactor = c.factor;
        TestApplication application;
        application.SetMaxFps(0);
        std::vector<int> seen;
        application.onUpdate = [&](int)
        {
            seen.push_back(application.GetFps());
            _clock.AdvanceMs(c.frameMs);
        };
        // Twice the frames leave time for another second to complete.
        RunFrames(application, 2 * c.firstSecondFrame);
        ASSERT_EQ(size_t(2 * c.firstSecondFrame), seen.size());
        // Frame n is stored at index n - 1, so this is the frame just before the count appears.
        EXPECT_EQ(0, seen[size_t(c.firstSecondFrame - 2)]) << "not a whole second yet";
        EXPECT_EQ(c.fps, seen[size_t(c.firstSecondFrame - 1)]);
        EXPECT_EQ(c.fps, seen.back()) << "the next second counts as many";
    }
}

TEST_F(ApplicationTest, ResumingFromAPauseDoesNotCountThePausedTime)
{
    TestApplication application;
    application.SetMaxFps(0);
    application.onUpdate = [&](int frame)
    {
        _clock.AdvanceMs(20.0);
        if (frame == 2)
        {
            // Resuming starts the measurement anew. The 20 ms before the pause and the 3 s inside
            // it are both dropped, and the next dt holds just the 5 ms that follow.
            application.SetPaused(true);
            _clock.AdvanceMs(3000.0);
            application.SetPaused(false);
            _clock.AdvanceMs(5.0);
        }
    };
    RunFrames(application, 4);
    ASSERT_EQ(4u, application.dts.size());
    EXPECT_NEAR(0.005f, application.dts[2], 1e-6f) << "only the time after the resume";
    EXPECT_NEAR(0.020f, application.dts[3], 1e-6f);
}

TEST_F(ApplicationTest, FrameCapSleepsTheRestOfTheBudget)
{
    TestApplication application;
    // A cap of 100 frames per second gives each frame a budget of 10 ms.
    application.SetMaxFps(100);
    application.onUpdate = [this](int) { _clock.AdvanceMs(4.0); };
    RunFrames(application, 5);
    // The first frame has no measured work yet (a counter that has not moved counts 0.01 s);
    // from then on 4 ms of work leave 6 ms to sleep.
    EXPECT_EQ((std::vector<int>{6, 6, 6, 6}), _clock.Sleeps());
    EXPECT_NEAR(0.010f, application.dts[2], 1e-5f) << "dt covers work and sleep";
    EXPECT_NEAR(0.010f, application.dts[4], 1e-5f);
}

TEST_F(ApplicationTest, ASleepThatOvershootsIsNotSleptAgain)
{
    TestApplication application;
    application.SetMaxFps(100);
    // Each sleep lasts 3 ms longer than asked, so a frame takes 4 + 6 + 3 = 13 ms. The next
    // request is still 10 - 4 = 6 ms, because the overshoot is not charged to the next frame's
    // work.
    _clock.SetSleepOvershootMs(3.0);
    application.onUpdate = [this](int) { _clock.AdvanceMs(4.0); };
    RunFrames(application, 5);
    EXPECT_EQ((std::vector<int>{6, 6, 6, 6}), _clock.Sleeps());
    EXPECT_NEAR(0.013f, application.dts[3], 1e-5f) << "the measured sleep reaches dt";
}

TEST_F(ApplicationTest, NoCapMeansNoSleep)
{
    TestApplication application;
    application.SetMaxFps(0);
    application.onUpdate = [this](int) { _clock.AdvanceMs(1.0); };
    RunFrames(application, 3);
    EXPECT_TRUE(_clock.Sleeps().empty());
    // All three frames are drawn, including the one that called Quit.
    EXPECT_EQ(3, _device.Frames());
}

TEST_F(ApplicationTest, DeterministicFramesAdvanceByTheStepWhateverTheRealTimeAndNeverSleep)
{
    struct Case
    {
        float step;
        float factor;
    };
    // In the second row a step of 0.02 with factor 0.5 gives the application a dt of 0.01, while
    // the sound still gets 0.02.
    const Case cases[] = {{1.0f / 60.0f, 1.0f}, {0.02f, 0.5f}, {0.1f, 3.0f}, {0.001f, 0.01f}};
    // Real time per frame: nothing, a stall far past the clamp, a little, a long frame.
    const double realMs[] = {0.0, 3000.0, 0.3, 250.0, 16.0, 0.0, 90.0, 5.0};
    const int frames = 8;
    // A failed ASSERT leaves the test body at once. The destructor still runs then, so the mode
    // and the audio pointer do not leak into other tests.
    struct ModeOff
    {
        ~ModeOff()
        {
            Platform::SetDeterministicMode(Platform::DeterministicMode());
            Core::SetAudioManager(nullptr);
        }
    } modeOff;
    // The sound is driven by the frames, in real seconds: the step without the time factor.
    struct RecordingAudio final : Core::AudioManagerInterface
    {
        void StartUpdater() override {}
        void SetPause(bool, bool) override {}
        void Shutdown() override {}
        void UpdateOnFrame(float dt) override { updates.push_back(dt); }
        std::vector<float> updates;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        Platform::DeterministicMode mode;
        mode.enabled = true;
        mode.step = c.step;
        mode.seed = 4242;
        // The mode has to be in place before the application is constructed, because the
        // constructor seeds the generator from it.
        Platform::SetDeterministicMode(mode);
        g_timeFactor = c.factor;
        RecordingAudio audio;
        Core::SetAudioManager(&audio);
        {
            TestApplication application;
            // The first number drawn after construction must equal the first one after seeding by
            // hand with the same seed.
            const int drawn = Platform::Random();
            Platform::SeedRandom(4242);
            EXPECT_EQ(Platform::Random(), drawn) << "the application seeds the generator with the run's seed";
            application.SetMaxFps(100);
            // The device and the clock are shared by all cases, so frames and sleeps are compared
            // with their counts from before this run.
            const int framesBefore = _device.Frames();
            const size_t sleepsBefore = _clock.Sleeps().size();
            // Frames are numbered from 1, so the first one takes realMs[0].
            application.onUpdate = [this, &realMs](int frame) { _clock.AdvanceMs(realMs[(frame - 1) % 8]); };
            RunFrames(application, frames);
            ASSERT_EQ(static_cast<size_t>(frames), application.dts.size());
            double total = 0.0;
            for (float dt : application.dts)
            {
                // Exact equality is intended: dt is computed from the step and not measured, so
                // real time cannot leave a trace in it.
                EXPECT_EQ(c.step * c.factor, dt);
                total += dt;
            }
            EXPECT_NEAR(frames * c.step * c.factor, total, 1e-6);
            EXPECT_EQ(sleepsBefore, _clock.Sleeps().size()) << "the frame cap does not sleep";
            EXPECT_EQ(frames, _device.Frames() - framesBefore);
        }
        // The updates outlive the application, which is gone by now, and the sound must have had
        // one update per frame.
        EXPECT_EQ(std::vector<float>(frames, c.step), audio.updates);
        // The audio object ends with this iteration, so the global pointer is taken out first.
        Core::SetAudioManager(nullptr);
        Platform::SetDeterministicMode(Platform::DeterministicMode());
    }
}

TEST_F(ApplicationTest, TheCollectorStepsAfterMessagesTooUnlessTheRunIsDeterministic)
{
    // Counts the collector steps and leaves the other script calls empty.
    struct CountingScripts final : Core::ScriptRuntimeInterface
    {
        void LuaInit() override {}
        void RegisterEngineScriptBindings() override {}
        void UpdateThreads(float) override {}
        void GcStep() override { ++steps; }
        int steps = 0;
    };
    // Restores the globals even when the test body is left early.
    struct Restore
    {
        ~Restore()
        {
            Platform::SetDeterministicMode(Platform::DeterministicMode());
            Core::SetScriptRuntime(nullptr);
        }
    } restore;
    // Normally there is one step per frame and one per pumped message, 4 + 6 = 10. In a
    // deterministic run just the 4 frames count, so the number of steps does not depend on how
    // many messages arrive.
    for (bool deterministic : {false, true})
    {
        SCOPED_TRACE(deterministic);
        Platform::DeterministicMode mode;
        mode.enabled = deterministic;
        Platform::SetDeterministicMode(mode);
        CountingScripts scripts;
        Core::SetScriptRuntime(&scripts);
        {
            TestApplication application;
            application.SetMaxFps(0);
            // Two window messages come between every two frames.
            application.onUpdate = [this](int) {
                _system.PostMessage(WindowMessage{WM_MOUSEMOVE, 0, 0});
                _system.PostMessage(WindowMessage{WM_MOUSEMOVE, 0, 0});
            };
            RunFrames(application, 4);
        }
        // Four frames; the two messages after each of the first three frames are pumped before the
        // next (the last frame's are left when the loop ends).
        EXPECT_EQ(deterministic ? 4 : 4 + 3 * 2, scripts.steps);
        Core::SetScriptRuntime(nullptr);
    }
}

TEST_F(ApplicationTest, QuitDuringPreloadEndsTheProcessPathAndRunReturnsAtOnce)
{
    TestApplication application;
    application.onPreload = [&application] { application.Quit(); };
    application.Start();
    // The hook returns where the real exit would not, so the rest of Start is seen to stop right
    // after the preload.
    EXPECT_EQ(0, g_exitCode) << "a quit while loading ends the process with code 0";
    EXPECT_EQ((Strings{"preload"}), application.trace) << "no resources are loaded";
    EXPECT_FALSE(application.IsRunning());
    // Comparing the number of peeks shows that Run did not even look at the message queue.
    const int peeks = _system.Peeks();
    application.Run();
    EXPECT_EQ(peeks, _system.Peeks()) << "Run returns at once";
    EXPECT_EQ(0, _device.Frames());
}

TEST_F(ApplicationTest, PausedAtTheEndOfStartDrawsExactlyOnce)
{
    TestApplication application;
    // Pausing while loading means that the loop draws nothing later, so Start itself has to leave
    // a picture in the window.
    application.onPreload = [&application] { application.SetPaused(true); };
    application.Start();
    EXPECT_EQ(1, _device.Frames());
    // This is an integer division: two or three calls count as one overlay.
    EXPECT_EQ(1u, _device.Count("UnbindTextures") / 2) << "the pause overlay is drawn";
}

TEST_F(ApplicationTest, AltEnterSwitchesTheModeOnTheNextFrame)
{
    TestApplication application;
    application.onUpdate = [this, &application](int frame)
    {
        if (frame == 1)
        {
            // Posted during the update, the key is pumped after this frame has been drawn, so the
            // switch shows before the second update.
            _system.PostMessage(WindowMessage{WM_SYSKEYDOWN, VK_RETURN, 0});
        }
        if (frame == 2)
        {
            EXPECT_TRUE(_system.IsFullScreen());
            _system.PostMessage(WindowMessage{WM_SYSKEYDOWN, VK_RETURN, 0});
        }
        // Written after "update" and before "draw", this records which mode the frame itself saw.
        application.trace.push_back(application.IsFullScreen() ? "full" : "windowed");
    };
    RunFrames(application, 3);
    EXPECT_EQ((Strings{"preload", "load resources", "update", "windowed", "draw", "to full screen", "update", "full",
                       "draw", "to window", "update", "windowed", "draw"}),
              application.trace);
    EXPECT_FALSE(_system.IsFullScreen());
    // One reset for each of the two mode changes.
    EXPECT_EQ(2u, _device.Count("Reset"));
}

TEST_F(ApplicationTest, FrameFollowsTheDeviceProtocol)
{
    TestApplication application;
    application.SetOverlay(true);
    RunFrames(application, 1);
    // The compared list includes both end points, ResetViewport and Present.
    EXPECT_EQ((Strings{"ResetViewport", "BeginFrame", "SetFullViewport", "Begin2D", "SetAlphaBlendEnabled",
                       "SetBlendMode", "End2D", "EndScene", "Present"}),
              _device.CallNamesBetween("ResetViewport", "Present"));
    // Every pop the device saw had a matching push before it.
    EXPECT_EQ(0, _device.UnbalancedPops());
}

TEST_F(ApplicationTest, LetterboxedFrameCentresTheOverlays)
{
    TestApplication application;
    _device.SetLetterbox(false, true);
    // The logical area is 1194 - 170 = 1024 wide with a margin of 170 on the left. The same margin
    // on the right makes 170 + 1024 + 170 = 1364, the width expected of the projection, and the
    // overlays are moved right by 170.
    _device.SetLogicalViewport(FRect(170.0f, 1194.0f, 0.0f, 768.0f));
    RunFrames(application, 1);
    const TestSupport::RecordingRenderDevice::Call* ortho = _device.Last("SetScreenOrtho");
    ASSERT_NE(nullptr, ortho);
    EXPECT_EQ((Strings{"1364", "768", "-1000", "1000"}), ortho->args);
    const TestSupport::RecordingRenderDevice::Call* translate = _device.Last("Translate");
    ASSERT_NE(nullptr, translate);
    EXPECT_EQ(Strings{"(170,0,0)"}, translate->args);
    EXPECT_NE(application.trace.end(),
              std::find(application.trace.begin(), application.trace.end(), "after projection"));
}

TEST_F(ApplicationTest, ALostDeviceSkipsFramesButMessagesStillFlow)
{
    TestApplication application;
    application.Start();
    // The device is lost after Start and before Run, so the whole loop runs without one.
    _device.SetLost(true);
    int passes = 0;
    _system.OnPeek(
        [&]
        {
            // The loop must keep peeking to get this far. The close message on the fifth pass is
            // what ends it, which also proves that messages are still handled.
            if (++passes == 5)
            {
                _system.PostMessage(WindowMessage{WM_CLOSE, 0, 0});
            }
        });
    application.Run();
    EXPECT_EQ(0, _device.Frames());
    // The update is skipped along with the drawing.
    EXPECT_TRUE(application.dts.empty());
}

TEST_F(ApplicationTest, ClosingTheWindowEndsRunAndShutdownLogs)
{
    TestSupport::LogCapture log;
    TestApplication application;
    application.onUpdate = [this](int frame)
    {
        if (frame == 2)
        {
            // The close is handled after the second frame is complete, so two updates are recorded
            // and no third begins.
            _system.PostMessage(WindowMessage{WM_CLOSE, 0, 0});
        }
    };
    application.Start();
    application.Run();
    EXPECT_EQ(2u, application.dts.size());
    EXPECT_EQ(nullptr, application.GetWindow()) << "the window is released at the end of Run";
    // Run itself releases the device, before Shutdown is called.
    EXPECT_EQ(1u, _device.Count("ReleaseDevice"));
    application.Shutdown();
    EXPECT_TRUE(log.Contains("Application started!", Log::LEVEL_INFO));
    EXPECT_TRUE(log.Contains("System information", Log::LEVEL_INFO));
    EXPECT_TRUE(log.Contains("Application shutdown!", Log::LEVEL_INFO));
    // Windows shows the cursor while its display counter is 0 or more.
    EXPECT_GE(_system.CursorCount(), 0) << "the system cursor is shown again";
}

TEST_F(ApplicationTest, EscapeReachesTheScreenTwiceAndIsDeliveredOnce)
{
    TestApplication application;
    application.onUpdate = [this](int frame)
    {
        if (frame == 1)
        {
            // One press of Escape arrives as two messages, as from a real keyboard: the key going
            // down and its character, both with code 27.
            _system.PostMessage(WindowMessage{WM_KEYDOWN, VK_ESCAPE, 1});
            _system.PostMessage(WindowMessage{WM_CHAR, 27, 1});
        }
    };
    RunFrames(application, 3);
    Strings keys;
    for (const std::string& event : _screen.Events())
    {
        // The screen records other events as well; just those beginning with "key" are compared.
        // The code must come first as -27 and then as 27.
        if (event.compare(0, 3, "key") == 0)
        {
            keys.push_back(event);
        }
    }
    EXPECT_EQ((Strings{"key -27", "key 27"}), keys);
    EXPECT_FALSE(Core::GetMessageManager().HasMessages()) << "the queued Escape was delivered at the next frame";
}

TEST_F(ApplicationTest, PausedLoopWaitsForMessages)
{
    TestApplication application;
    application.Start();
    application.SetPaused(true);
    // The message is posted from inside the wait. Without it a paused loop would have nothing to
    // wake it and Run would not return.
    _system.OnWait([this] { _system.PostMessage(WindowMessage{WM_CLOSE, 0, 0}); });
    application.Run();
    EXPECT_EQ(1, _system.Waits());
    EXPECT_EQ(0u, application.dts.size()) << "no frame runs while paused";
}

TEST_F(ApplicationTest, TheCursorIsTheTexturedOneOrTheSystemsInItsLook)
{
    // The last look is the active one with the left button held down as well.
    enum Look
    {
        NORMAL,
        ACTIVE,
        PRESSED_BY_THE_BUTTON,
    };
    // drawsTextured tells which cursor should be visible. When it is true, systemCursor is the
    // untouched starting look.
    struct Case
    {
        const char* name;
        bool fullScreen;
        bool customCursor;
        bool mouseInClient;
        Look look;
        bool drawsTextured;
        SystemCursor systemCursor; // when the system's cursor shows
    };
    const Case cases[] = {
        {"window, plain, normal look", false, false, true, NORMAL, false, SystemCursor::Arrow},
        {"window, plain, over a button", false, false, true, ACTIVE, false, SystemCursor::Hand},
        {"window, plain, pressing a button", false, false, true, PRESSED_BY_THE_BUTTON, false, SystemCursor::Hand},
        {"window, textured, inside", false, true, true, ACTIVE, true, SystemCursor::Arrow},
        {"window, textured, outside", false, true, false, ACTIVE, false, SystemCursor::Hand},
        {"full screen, textured, mouse unknown", true, true, false, NORMAL, true, SystemCursor::Arrow},
        {"full screen, plain", true, false, true, NORMAL, false, SystemCursor::Arrow},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestApplication application;
        // Start comes first, since the cursor is used through the application below.
        application.Start();
        application.SetWindowedFlag(!c.fullScreen);
        application.SetCustomCursor(c.customCursor);
        if (c.mouseInClient)
            _system.SetMouse(10, 10);
        else
            _system.SetMouse(nullptr, nullptr);
        Core::Cursor& cursor = *application.GetCursor();
        if (c.look == NORMAL)
            cursor.SetNormal();
        else
            cursor.SetActive();
        // The press goes to the input system and not to the cursor, whose own pressed state is
        // checked after DrawCursor.
        if (c.look == PRESSED_BY_THE_BUTTON)
            Core::GetInputSystem().OnLeftButtonDown();
        // A known starting look, so that a hand can only come from DrawCursor. The textured rows
        // expect the arrow to be left alone even when the cursor is active.
        _system.SetCursor(SystemCursor::Arrow);

        application.DrawCursor();
        EXPECT_EQ(c.drawsTextured, application.IsDrawingCustomCursor());
        // A display counter below 0 means that the system's cursor is hidden.
        EXPECT_EQ(c.drawsTextured, _system.CursorCount() < 0) << "the system's cursor hides for the textured one";
        EXPECT_EQ(c.systemCursor, _system.Cursor());
        EXPECT_EQ(c.look == PRESSED_BY_THE_BUTTON, cursor.IsPressed());

        // A hidden cursor leaves everything as it was.
        cursor.Hide();
        // Flipping the setting would change which cursor is drawn if DrawCursor went on for a
        // hidden one. Both checks expecting the old answer show that it stops early.
        application.SetCustomCursor(!c.customCursor);
        application.DrawCursor();
        EXPECT_EQ(c.drawsTextured, application.IsDrawingCustomCursor());
        // The button, the mouse position and the display counter outlast the application, so they
        // are put back for the next row.
        Core::GetInputSystem().Clear();
        _system.SetMouse(10, 10);
        Core::ShowSystemCursor();
    }
}

TEST_F(ApplicationTest, KeyMapFillsKeyScripts)
{
    TestSupport::TempDir folder;
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    // LoadKeyMap reads from the current folder, so the test moves there and back. The block in
    // between uses EXPECT, which does not leave the function, so a failed check still reaches the
    // chdir at the end.
    ASSERT_EQ(0, chdir(folder.Path().c_str()));
    {
        TestApplication application;
        // Two entries for A show which one wins, the empty key maps to code 0, and the element
        // that is not called Key must be ignored.
        folder.Write("KeyMap.xml", "<Keys><Key key=\"A\" script=\"first()\"/><Key key=\"A\" script=\"second()\"/>"
                                   "<Key key=\"1\" script=\"one()\"/><Key key=\"[\" script=\"bracket()\"/>"
                                   "<Key key=\"\" script=\"empty()\"/><Other key=\"B\" script=\"no()\"/></Keys>");
        application.LoadKeyMap();
        EXPECT_EQ("second()", application.GetKeyScript('A')) << "the later entry wins";
        EXPECT_EQ("one()", application.GetKeyScript('1'));
        EXPECT_EQ("empty()", application.GetKeyScript(0)) << "an empty key is code 0";
        EXPECT_EQ("", application.GetKeyScript('B'));
        // In ASCII [ follows directly after Z, which has code 90, so this tests the first code
        // past the letters.
        EXPECT_EQ("", application.GetKeyScript(91)) << "[ is code 91, beyond the table";

        TestSupport::LogCapture log;
        // The document breaks off inside an attribute, so parsing fails.
        folder.Write("KeyMap.xml", "<Keys><Key key=");
        // A second application starts with an empty table. The first one still holds the scripts
        // loaded above and could not show that nothing was read.
        TestApplication broken;
        broken.LoadKeyMap();
        EXPECT_TRUE(log.Contains("Can't load KeyMap.xml!", Log::LEVEL_ERROR));
        EXPECT_EQ("", broken.GetKeyScript('A'));
    }
    ASSERT_EQ(0, chdir(previous));
}

namespace
{
// Runs a test body in a fresh temporary current folder with the engine's resource services in place.
class ApplicationResourcesTest : public ApplicationTest
{
  protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ASSERT_NE(nullptr, getcwd(_previous, sizeof(_previous)));
        ASSERT_EQ(0, chdir(_folder.Path().c_str()));
        // Runs after the folder change, so relative paths resolve inside the temporary folder from
        // here on.
        Core::InstallEngineResources();
    }
    void TearDown() override
    {
        // Both hooks are global and are taken out before the base class clears the rest.
        SetLayerObjectFactory(nullptr);
        Core::SetResources(nullptr);
        // Leaves the folder before _folder is destroyed, which happens after TearDown.
        ASSERT_EQ(0, chdir(_previous));
        ApplicationTest::TearDown();
    }

    // Returns the document and not its root, because the elements belong to it. The caller keeps
    // it as long as it uses any of them.
    static std::unique_ptr<TiXmlDocument> Parse(const std::string& text)
    {
        std::unique_ptr<TiXmlDocument> document(new TiXmlDocument);
        document->Parse(text.c_str());
        return document;
    }

    // Names the object's class by trying casts in turn, so a failed check prints a readable kind.
    // Null gives "none", which stands for an element that made no object.
    static std::string KindOf(const LayerObject* object)
    {
        if (!object)
            return "none";
        if (dynamic_cast<const LoTexture*>(object))
            return "LoTexture";
        if (dynamic_cast<const LoEffect*>(object))
            return "LoEffect";
        if (dynamic_cast<const LoAnimation*>(object))
            return "LoAnimation";
        if (dynamic_cast<const LoSymbol*>(object))
            return "LoSymbol";
        return "other";
    }

    TestSupport::TempDir _folder;
    char _previous[4096] = {};
};

// Records which elements a layer set asks the application for.
class LayerObjectApplication final : public Core::Application
{
  public:
    LayerObjectApplication() : Core::Application(nullptr, 1, false, nullptr) {}
    LayerObject* CreateLayerObject(const TiXmlElement& element) override
    {
        // Recorded before the base class decides, so elements it does not know are listed too.
        asked.push_back(element.ValueStr());
        return Core::Application::CreateLayerObject(element);
    }
    Strings asked;
};
} // namespace

TEST_F(ApplicationResourcesTest, ConstructionReadsTheImageVariantTable)
{
    _folder.Write("GfxFileInfo.xml", "<GfxFileInfo><image path=\"textures/bubble\" width=\"64\" height=\"32\" "
                                     "jpg=\"1\" alphaChannel=\"0\"/></GfxFileInfo>");
    // The table is global. Emptying it first means that the entry found below can only come from
    // the construction on the next line.
    Render::GfxFileInfo::Clear();
    TestApplication application;
    const Render::GfxFileInfoPtr info = Render::GfxFileInfo::Find("textures/bubble", Render::GfxFileInfo::KIND_JPEG);
    ASSERT_TRUE(info) << "the table is filled when the application is built";
    EXPECT_EQ(64, info->width);
    EXPECT_EQ(32, info->height);
    EXPECT_FALSE(info->hasAlpha);
    // The caller asks for a png, but the table lists a jpg for this path without its extension, so
    // the name itself is rewritten.
    std::string name = "textures/bubble.png";
    std::string alpha;
    EXPECT_EQ(Render::GfxFileInfo::KIND_JPEG, Render::ResolveImageFile(name, alpha)) << "the table decides";
    EXPECT_EQ("textures/bubble.jpg", name);
}

TEST_F(ApplicationResourcesTest, LayerObjectsAreMadeByElementNameAndNamed)
{
    TestApplication application;
    struct Case
    {
        const char* xml;
        const char* kind;
    };
    // An effect or animation that does not exist still makes an object. A missing name or an
    // unknown element name makes none.
    const Case cases[] = {
        {"<Texture name=\"plate\" width=\"10\" height=\"5\"/>", "LoTexture"},
        {"<Effect name=\"plate\" effect=\"NoSuchEffect\"/>", "LoEffect"},
        {"<Animation name=\"plate\" animation=\"NoSuchAnimation\"/>", "LoAnimation"},
        {"<Symbol name=\"plate\" startFrame=\"3\"/>", "LoSymbol"},
        {"<Texture width=\"10\" height=\"5\"/>", "none"},
        {"<Sprite name=\"plate\"/>", "none"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.xml);
        std::unique_ptr<TiXmlDocument> document = Parse(test.xml);
        ASSERT_NE(nullptr, document->RootElement());
        // The returned object belongs to the caller, so it is held in a unique_ptr.
        std::unique_ptr<LayerObject> object(application.CreateLayerObject(*document->RootElement()));
        EXPECT_EQ(test.kind, KindOf(object.get()));
        if (object)
        {
            EXPECT_EQ("plate", object->name);
        }
    }
}

TEST_F(ApplicationResourcesTest, LayerSetsMakeTheirObjectsThroughTheApplication)
{
    // Read below is not given the application, so it has to exist before the set is read.
    LayerObjectApplication application;
    std::unique_ptr<TiXmlDocument> document =
        Parse("<Root><LayerSet name=\"set\"><Layer name=\"front\"><Texture name=\"a\" width=\"1\" height=\"1\"/>"
              "<Other name=\"b\"/><Symbol name=\"c\" startFrame=\"0\"/></Layer></LayerSet></Root>");
    LayerSet set;
    ASSERT_TRUE(set.Read(document->RootElement()));
    // The layer asks for each child in document order, including the one that yields nothing.
    EXPECT_EQ((Strings{"Texture", "Other", "Symbol"}), application.asked);
    ASSERT_NE(nullptr, set.getLayer("front"));
    // Checked with ASSERT because the two lines below index into the list.
    ASSERT_EQ(2u, set.getLayer("front")->objects.size()) << "the unknown element is skipped";
    EXPECT_EQ("LoTexture", KindOf(set.getLayer("front")->objects[0]));
    EXPECT_EQ("LoSymbol", KindOf(set.getLayer("front")->objects[1]));
}

TEST_F(ApplicationResourcesTest, LayerBackgroundDrawsItsOwnTexture)
{
    const TexturePtr background = boost::make_shared<Render::Texture>(64, 32, 255);
    const TexturePtr other = boost::make_shared<Render::Texture>(16, 16, 255);
    Core::ResourceRegistry::Instance().RegisterTexture("LayerBack", background, "back.png", "Test");
    GUI::LayerTexture* texture = GUI::GetLayerTexture("LayerBack");
    ASSERT_NE(nullptr, texture);
    // Binding another texture first makes a missing bind visible: the draw would then be recorded
    // with this one.
    other->Bind(0, 0);
    texture->DrawIPoint(IPoint(0, 0));
    // Taking back() of an empty list is undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(_device.Draws().empty());
    EXPECT_EQ(background.get(), _device.Draws().back().texture) << "not whatever texture was bound before";
    // The registry is a singleton, so the group is released to keep the texture out of other
    // tests.
    Core::ResourceRegistry::Instance().ReleaseGroup("Test");
}
