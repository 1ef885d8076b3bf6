/*
 * Tests the audio manager's channels, tracks, volumes, pausing, sample loading and updater thread.
 * Most cases add samples made from a generated tone, start them, and advance the manager by hand
 * in steps of 0.1 s, which makes fades and delayed track changes countable in steps. Channels are
 * looked up by the id that a start returned, and an ended channel is no longer found under it. The
 * cases near the end cover the background updater, a manager without a device, and a device that
 * moves only with the frames a test gives it.
 */
#include "audio/AudioManager.h"

#include "audio/helpers/AudioFixture.h"
#include "audio/helpers/OggTone.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Adds one tone file shared by the tests. It lasts 1 s, so tests that need a sound to last longer
// start it looping.
class AudioManagerTest : public AudioTest::AudioFixture
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the tone is made with the fixture ready.
        AudioFixture::SetUp();
        _tone = Tone("tone.ogg", 1.0);
    }

    std::string _tone;
};
} // namespace

TEST_F(AudioManagerTest, InstanceLimitRefusesTheThirdStartOfAMixTwoSample)
{
    Add("click", _tone, 0, 2);
    const int first = _manager->PlaySample("click", false, 1, 1, false);
    const int second = _manager->PlaySample("click", false, 1, 1, false);
    EXPECT_GT(first, 0);
    EXPECT_EQ(first + 1, second);
    // The limit is counted per sample name, and a refused start returns -1 and leaves the count at
    // 2.
    EXPECT_EQ(-1, _manager->PlaySample("click", false, 1, 1, false));
    EXPECT_EQ(2, _manager->GetInstanceCount("click"));

    // Stopping gives the instance back at once, without an update, so the next start is accepted.
    _manager->StopSample(first);
    EXPECT_FALSE(_manager->IsPlaying(first));
    EXPECT_EQ(1, _manager->GetInstanceCount("click"));
    const int third = _manager->PlaySample("click", false, 1, 1, false);
    // Ids are never reused.
    EXPECT_GT(third, second);
    EXPECT_EQ(-1, _manager->PlaySample("click", false, 1, 1, false));

    _manager->StopSample(second);
    _manager->StopSample(third);
    EXPECT_EQ(0, _manager->GetInstanceCount("click"));
    // An unknown name gives the same -1 as a reached limit.
    EXPECT_EQ(-1, _manager->PlaySample("nobody", false, 1, 1, false));
}

TEST_F(AudioManagerTest, FadeSampleLowersTheGainInTenthSecondStepsAndEndsTheChannel)
{
    Add("hum", _tone);
    const int id = _manager->PlaySample("hum", true, 1, 1, false);
    _manager->FadeSample(id, 2, 0);
    // Asking for a fade does not move the gain yet; that begins with the next step.
    EXPECT_FLOAT_EQ(1.0f, Gain(id));
    // Two seconds make 20 steps, so the gain falls by 1 / 20 = 0.05 a step and stands at 0.5 after
    // the tenth.
    for (int step = 1; step < 20; ++step)
    {
        Step();
        SCOPED_TRACE(step);
        // Asserted, because the gain and channel read below need a channel that still exists.
        ASSERT_TRUE(_manager->IsPlaying(id));
        EXPECT_NEAR(1.0f - 0.05f * step, Gain(id), 1e-4);
        // The fade moves the gain only; the channel's volume stays the start value.
        EXPECT_FLOAT_EQ(1.0f, Channel(id).volume);
    }
    Step();
    // Reaching a target of 0 ends the channel even though it loops, and returns its instance.
    EXPECT_FALSE(_manager->IsPlaying(id));
    EXPECT_EQ(0, _manager->GetInstanceCount("hum"));
}

TEST_F(AudioManagerTest, FadeToAnAudibleTargetKeepsTheChannelAndAFadeOfNoTimeChangesNothing)
{
    Add("hum", _tone);
    const int id = _manager->PlaySample("hum", true, 0.8f, 1, false);
    // With a time of 0 the call is ignored, even for the target 0 that would otherwise end the
    // channel.
    _manager->FadeSample(id, 0, 0);
    Step(3);
    ASSERT_TRUE(_manager->IsPlaying(id));
    EXPECT_FLOAT_EQ(0.8f, Gain(id));

    _manager->FadeSample(id, 0.5f, 0.2f);
    Step(5);
    ASSERT_TRUE(_manager->IsPlaying(id));
    EXPECT_NEAR(0.2f, Gain(id), 1e-5);
    // Once the fade is over, its target becomes the channel's volume and the duration goes back to
    // 0, which marks a channel without a fade.
    EXPECT_NEAR(0.2f, Channel(id).volume, 1e-6);
    EXPECT_EQ(0.0f, Channel(id).fadeDuration);
}

TEST_F(AudioManagerTest, ChangeTrackFadesTheOldTrackOutThenFadesTheNewOneIn)
{
    Add("A", _tone, 0, 2, 1);
    Add("B", _tone, 0, 2, 1);
    const int a = _manager->PlayTrack("A", true, 1, 1);
    ASSERT_EQ(a, _manager->GetCurrentTrack());
    // The 4 s are split in halves: 2 s to fade A out and 2 s to fade B in. Until the first half is
    // over A stays the current track and B has no channel.
    _manager->ChangeTrack("B", 4);
    for (int step = 1; step < 20; ++step)
    {
        Step();
        SCOPED_TRACE(step);
        ASSERT_EQ(a, _manager->GetCurrentTrack());
        ASSERT_EQ(1u, _manager->GetChannelCount());
        EXPECT_NEAR(1.0f - 0.05f * step, Gain(a), 1e-4);
    }

    Step(); // step 20: the delay has run out
    EXPECT_FALSE(_manager->IsPlaying(a));
    const int b = _manager->GetCurrentTrack();
    ASSERT_NE(a, b);
    ASSERT_TRUE(_manager->IsPlaying(b));
    MM::AudioChannel channel = Channel(b);
    EXPECT_EQ("B", channel.name);
    EXPECT_TRUE(channel.track);
    EXPECT_TRUE(channel.loop);
    EXPECT_TRUE(channel.source->IsLooping());
    EXPECT_EQ(1, channel.kind);
    // The new track starts silent, and its fade runs from this volume up to the target of 1.
    EXPECT_EQ(0.0f, channel.volume);
    EXPECT_EQ(1.0f, channel.fadeTarget);
    EXPECT_FLOAT_EQ(2.0f, channel.fadeDuration);
    // The step that starts the track also advances its fade.
    EXPECT_NEAR(0.05f, Gain(b), 1e-5);

    for (int step = 21; step < 39; ++step)
    {
        Step();
        SCOPED_TRACE(step);
        // Step 20 was the first fade step, so step 21 gives 0.05 * 2 = 0.1 and step 38 gives 0.95.
        EXPECT_NEAR(0.05f * (step - 19), Gain(b), 1e-4);
    }
    Step(); // twenty fade steps, the first one being step 20
    EXPECT_FLOAT_EQ(1.0f, Gain(b));
    EXPECT_FLOAT_EQ(1.0f, Channel(b).volume);
    EXPECT_EQ(0.0f, Channel(b).fadeDuration);
    // Two more seconds must change nothing: the track change happens once and the finished fade
    // does not end the channel.
    Step(20);
    EXPECT_EQ(b, _manager->GetCurrentTrack());
    EXPECT_EQ(1u, _manager->GetChannelCount());
}

TEST_F(AudioManagerTest, ChangeTrackOrFadeInWithoutTimeSwitchesAtOnceAtFullVolume)
{
    Add("A", _tone, 0, 2, 1);
    Add("B", _tone, 0, 2, 1);
    const int a = _manager->PlayTrack("A", true, 1, 1);
    // Without time there is no fade and no delay, so B is already the current track before any
    // update.
    _manager->ChangeTrack("B", 0);
    EXPECT_FALSE(_manager->IsPlaying(a));
    const int b = _manager->GetCurrentTrack();
    ASSERT_TRUE(_manager->IsPlaying(b));
    EXPECT_FLOAT_EQ(1.0f, Gain(b));
    // Shows that no delayed change is left over that would start a track again later.
    Step(5);
    EXPECT_EQ(b, _manager->GetCurrentTrack());
    EXPECT_EQ(1u, _manager->GetChannelCount());
}

TEST_F(AudioManagerTest, FadeInOfAnUnknownTrackFadesThePreviousTrack)
{
    Add("A", _tone, 0, 2, 1);
    const int a = _manager->PlayTrack("A", true, 0.5f, 1);
    // The name cannot be started, so the current track stays A and takes the fade meant for the
    // new one: it now rises from 0.5 to 1.
    _manager->FadeInTrack("nothing", 1, true);
    EXPECT_EQ(a, _manager->GetCurrentTrack());
    MM::AudioChannel channel = Channel(a);
    EXPECT_EQ(1.0f, channel.fadeTarget);
    EXPECT_EQ(1.0f, channel.fadeDuration);
}

TEST_F(AudioManagerTest, GlobalVolumesScaleTheChannelsOfTheirKind)
{
    Add("sound", _tone, 0, 2, 0);
    // The last argument is the sample's own volume, which multiplies whatever volume a channel is
    // given.
    Add("music", _tone, 0, 2, 1, 0.8f);
    Add("ambience", _tone, 0, 2, 2);
    const int sound = _manager->PlaySample("sound", true, 1, 1, false);
    const int music = _manager->PlaySample("music", true, 1, 1, false);
    const int track = _manager->PlaySample("sound", true, 1, 1, true); // a track is music whatever its sample
    const int ambience = _manager->PlaySample("ambience", true, 0.5f, 1, false);
    EXPECT_FLOAT_EQ(0.8f, Gain(music));

    // Global volumes are percentages and reach channels that already play. Music goes from 0.8 to
    // 0.8 * 0.5 = 0.4, while sound and ambience keep their gain.
    _manager->SetMusicVolume(50);
    EXPECT_FLOAT_EQ(50.0f, _manager->GetMusicVolume());
    EXPECT_FLOAT_EQ(1.0f, Gain(sound));
    EXPECT_FLOAT_EQ(0.4f, Gain(music));
    EXPECT_FLOAT_EQ(0.5f, Gain(track));
    EXPECT_FLOAT_EQ(0.5f, Gain(ambience));

    _manager->SetAmbienceVolume(20);
    _manager->SetSoundVolume(0);
    EXPECT_FLOAT_EQ(0.0f, _manager->GetSoundVolume());
    EXPECT_FLOAT_EQ(0.0f, Gain(sound));
    EXPECT_FLOAT_EQ(0.4f, Gain(music));
    // The start volume of 0.5 times the ambience share of 0.2.
    EXPECT_FLOAT_EQ(0.1f, Gain(ambience));

    _manager->SetSampleVolume(music, 0.5f);
    // Three factors apply: the new channel volume 0.5, the sample's 0.8 and the music share 0.5
    // make 0.2.
    EXPECT_FLOAT_EQ(0.2f, Gain(music));
    _manager->SetTrackVolume(0.25f);
    // Acts on the channel started as a track, not on the other music sample: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(0.125f, Gain(track));
}

TEST_F(AudioManagerTest, PauseActsOnceAndSkipsWhatMustNotPause)
{
    Add("effect", _tone);
    // The final false marks the sample as not pausable.
    Add("voice", _tone, 0, 2, 0, 1, 0, false);
    Add("music", _tone, 0, 2, 1);
    const int effect = _manager->PlaySample("effect", true, 1, 1, false);
    const int voice = _manager->PlaySample("voice", true, 1, 1, false);
    const int track = _manager->PlayTrack("music", true, 1, 1);
    // Lets the sources start before the pause, so the pause has something to stop.
    Step();
    // Fetches the channel anew for each check instead of holding on to an earlier one.
    auto source = [&](int id) { return Channel(id).source; };
    ASSERT_TRUE(source(effect)->IsPlaying());

    // With the second argument true the track is spared. The sources only receive a request here;
    // it is carried out, and cleared, by the next step.
    _manager->SetPause(true, true);
    EXPECT_EQ(MM::ALSource::REQUEST_PAUSE, source(effect)->GetRequest());
    EXPECT_EQ(MM::ALSource::REQUEST_NONE, source(voice)->GetRequest());
    EXPECT_EQ(MM::ALSource::REQUEST_NONE, source(track)->GetRequest());
    Step();
    EXPECT_FALSE(source(effect)->IsPlaying());
    EXPECT_TRUE(source(voice)->IsPlaying());
    EXPECT_TRUE(source(track)->IsPlaying());
    // A paused channel still counts as playing for the manager, so its id stays valid for
    // resuming.
    EXPECT_TRUE(_manager->IsPlaying(effect));

    // The same state again does nothing.
    _manager->SetPause(true, false);
    EXPECT_EQ(MM::ALSource::REQUEST_NONE, source(track)->GetRequest());

    // Resuming asks the track to play as well, although it was never paused.
    _manager->SetPause(false, false);
    EXPECT_EQ(MM::ALSource::REQUEST_PLAY, source(effect)->GetRequest());
    EXPECT_EQ(MM::ALSource::REQUEST_PLAY, source(track)->GetRequest());
    Step();
    EXPECT_TRUE(source(effect)->IsPlaying());
    EXPECT_TRUE(source(track)->IsPlaying());

    // One channel, whatever its pausable flag.
    _manager->SetPauseSample(voice, true);
    Step();
    EXPECT_FALSE(source(voice)->IsPlaying());
    _manager->SetPauseSample(voice, false);
    Step();
    EXPECT_TRUE(source(voice)->IsPlaying());
}

TEST_F(AudioManagerTest, StopTrackKeepsTheTrackIdAndStopClearsEverything)
{
    Add("music", _tone, 0, 2, 1);
    Add("effect", _tone);
    const int track = _manager->PlayTrack("music", true, 1, 1);
    _manager->StopTrack();
    EXPECT_FALSE(_manager->IsPlaying(track));
    // The id outlives its channel, so the two calls that follow address a track that is gone and
    // must cope with that.
    EXPECT_EQ(track, _manager->GetCurrentTrack());
    _manager->SetTrackVolume(0.3f);
    _manager->FadeOutTrack(1);

    _manager->PlaySample("effect", true, 1, 1, false);
    _manager->PlayTrack("music", true, 1, 1);
    // Leaves a fade running, so Stop has to clear channels in the middle of a fade.
    _manager->FadeOutAllSample(1);
    _manager->Stop();
    EXPECT_EQ(0u, _manager->GetChannelCount());
    // Unlike StopTrack, Stop also forgets the current track.
    EXPECT_EQ(-1, _manager->GetCurrentTrack());
    EXPECT_EQ(0, _manager->GetInstanceCount("effect"));
}

TEST_F(AudioManagerTest, FadeOutAllSampleLeavesTheTrackAndFadeReachesEveryChannel)
{
    Add("music", _tone, 0, 2, 1);
    Add("effect", _tone);
    const int track = _manager->PlayTrack("music", true, 1, 1);
    const int effect = _manager->PlaySample("effect", true, 1, 1, false);
    _manager->FadeOutAllSample(1);
    // A duration of 0 means that no fade was set on the track.
    EXPECT_EQ(0.0f, Channel(track).fadeDuration);
    EXPECT_EQ(1.0f, Channel(effect).fadeDuration);
    _manager->Fade(2, 0.5f);
    EXPECT_EQ(2.0f, Channel(track).fadeDuration);
    // The later call replaces the fade to silence that the effect had already been given.
    EXPECT_EQ(0.5f, Channel(effect).fadeTarget);
}

TEST_F(AudioManagerTest, PanOfTheSamplePlacesItsSource)
{
    Add("right", _tone, 0, 2, 0, 1, 0.5f);
    const int id = _manager->PlaySample("right", false, 1, 1, false);
    float x = 0, y = 0, z = 0;
    Channel(id).source->GetPosition(x, y, z);
    // The pan places the source on a circle of radius 1, with the pan times 90 degrees as the
    // angle: 0.5 gives 45 degrees, so x and z are both 0.7071. A pan of -1 gives x = -1.
    EXPECT_NEAR(0.7071f, x, 1e-4);
    EXPECT_NEAR(0.7071f, z, 1e-4);
    _manager->SetSamplePan(id, -1);
    Channel(id).source->GetPosition(x, y, z);
    EXPECT_NEAR(-1.0f, x, 1e-4);
}

TEST_F(AudioManagerTest, CachedSamplesLoadByGroupAndPlayingChannelsKeepTheirData)
{
    _manager->AddSample("cached", _tone, "level", MM::AudioSample::MODE_CACHE, 2, 1, 0, 0, true);
    _manager->AddSample("packed", _tone, "level", MM::AudioSample::MODE_STREAM_CACHE, 2, 1, 0, 0, true);
    _manager->AddSample("other", _tone, "menu", MM::AudioSample::MODE_CACHE, 2, 1, 0, 0, true);
    // Adding a sample with a group does not load it; the data comes with UploadGroup.
    EXPECT_FALSE(_manager->FindSample("cached")->data);

    _manager->UploadGroup("level");
    const MM::AudioSample* cached = _manager->FindSample("cached");
    ASSERT_TRUE(cached->data);
    // This mode keeps decoded sound: 1 s at 22050 samples, one channel, 2 bytes a sample, which
    // makes 44100 bytes.
    EXPECT_EQ(22050u * 2, cached->data->size());
    EXPECT_EQ(1, cached->channels);
    EXPECT_EQ(22050, cached->rate);
    EXPECT_EQ(16, cached->bits);
    const MM::AudioSample* packed = _manager->FindSample("packed");
    ASSERT_TRUE(packed->data);
    // This mode keeps the file's bytes as they are. Nothing has been decoded yet, so the channel
    // count stays 0.
    EXPECT_EQ(_dir.Read("tone.ogg").size(), packed->data->size());
    EXPECT_EQ(0, packed->channels);
    EXPECT_FALSE(_manager->FindSample("other")->data);

    const int a = _manager->PlaySample("cached", true, 1, 1, false);
    const int b = _manager->PlaySample("packed", true, 1, 1, false);
    // Takes the data from the samples while two channels still play it. The channels must hold it
    // themselves, or the steps below would feed them from freed memory.
    _manager->ReleaseGroup("level");
    EXPECT_FALSE(_manager->FindSample("cached")->data);
    EXPECT_EQ(0, _manager->FindSample("cached")->channels);
    Step(3);
    EXPECT_TRUE(_manager->IsPlaying(a));
    EXPECT_TRUE(_manager->IsPlaying(b));
    EXPECT_FALSE(Channel(a).source->GetBufferSizes().empty());
    EXPECT_FALSE(Channel(b).source->GetBufferSizes().empty());

    TestSupport::LogCapture log;
    // A cached sample without data is loaded on demand at its start, at the price of a warning.
    EXPECT_GT(_manager->PlaySample("cached", false, 1, 1, false), 0);
    EXPECT_TRUE(log.Contains("Sample 'cached' is not loaded! Loading...", Log::LEVEL_WARN));
    EXPECT_TRUE(_manager->FindSample("cached")->data);
}

TEST_F(AudioManagerTest, UndecodableSamplesAreLoggedAndSkippedAndGiveTheirInstanceBack)
{
    const std::string corrupt = _dir.Write("broken.ogg", "OggS but not really a vorbis stream at all");
    // Starts like a proper file but breaks off after 80 bytes, so opening it fails.
    const std::string truncated = _dir.Write("cut.ogg", _dir.Read("tone.ogg").substr(0, 80));
    // The content is a valid ogg stream; the start fails because the decoder is chosen by the file
    // extension.
    const std::string wave = _dir.Write("tone.wav", _dir.Read("tone.ogg"));
    struct Case
    {
        const char* name;
        std::string path;
        int mode;
        std::string error;
    };
    const Case cases[] = {
        {"corrupt", corrupt, 0, "failed to open ogg file"},
        {"truncated", truncated, 1, "failed to open ogg file"},
        {"wave", wave, 0, "Unknown audio file extension: " + wave},
        {"missing packed", _dir.File("absent.ogg"), 3, "failed to open ogg file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _manager->AddSample(c.name, c.path, "group", c.mode, 1, 1, 0, 0, true);
        // Created anew in each round, so the count below covers this case alone.
        TestSupport::LogCapture log;
        // With mix 1, a start whose decoder fails must not keep the instance it took.
        EXPECT_EQ(-1, _manager->PlaySample(c.name, false, 1, 1, false));
        EXPECT_EQ(-1, _manager->PlaySample(c.name, false, 1, 1, false));
        // Two errors show that the second start got as far as the decoder too. A lost instance
        // would have refused it earlier, with just one error logged.
        EXPECT_EQ(2u, log.Count("Sample '" + std::string(c.name) + "': " + c.error, Log::LEVEL_ERROR));
        EXPECT_EQ(0, _manager->GetInstanceCount(c.name));
        EXPECT_EQ(0u, _manager->GetChannelCount());
    }

    // A "cache" sample that does not decode is logged when it loads and stays without data.
    TestSupport::LogCapture log;
    _manager->AddSample("bad cache", corrupt, "", MM::AudioSample::MODE_CACHE, 1, 1, 0, 0, true);
    _manager->UploadGroup("group");
    _manager->LoadSample("wave");
    EXPECT_TRUE(log.Contains("Sample 'bad cache': failed to open ogg file", Log::LEVEL_ERROR));
    EXPECT_FALSE(_manager->FindSample("bad cache")->data);
}

TEST_F(AudioManagerTest, LaterSamplesWithTheSameNameAreFoundAfterSorting)
{
    Add("b", _tone);
    Add("a", _tone, 0, 7);
    Add("c", _tone);
    Add("a", _tone, 0, 9);
    ASSERT_NE(nullptr, _manager->FindSample("a"));
    // Of two samples with the same name the lookup gives the one added first, with mix 7, so
    // sorting must keep equal names in their order.
    EXPECT_EQ(7, _manager->FindSample("a")->mix);
    // Falls between "a" and "b" in sorted order, so a lookup that accepts the nearest name would
    // fail here.
    EXPECT_EQ(nullptr, _manager->FindSample("ab"));
    EXPECT_EQ(nullptr, _manager->FindSample(""));
    // Loading or unloading an unknown name has to pass without effect.
    _manager->LoadSample("nothing");
    _manager->UnloadSample("nothing");
}

TEST_F(AudioManagerTest, UpdaterThreadEndsCleanlyAtShutdownWhileStreamsPlay)
{
    // The mix of 4 leaves room for the three starts below, and 4 s of stereo keep the updater busy
    // while it is being shut down.
    Add("stream", Tone("long.ogg", 4.0, 300.0, 2, 44100), MM::AudioSample::MODE_STREAM, 4);
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i)
    {
        ids.push_back(_manager->PlaySample("stream", true, 1, 1, false));
    }
    _manager->StartUpdater();
    EXPECT_TRUE(_manager->IsUpdaterRunning());
    // Wait (without a timed sleep) until the updater has fed every stream.
    for (long spin = 0; spin < 100000000L; ++spin)
    {
        bool fed = true;
        for (int id : ids)
        {
            MM::AudioChannel channel;
            // The order matters: the source is read only after GetChannel has found the channel
            // and filled the local variable.
            fed = fed && _manager->GetChannel(id, channel) && channel.source->GetQueuedBuffers() > 0;
        }
        if (fed)
        {
            break;
        }
        std::this_thread::yield();
    }
    for (int id : ids)
    {
        ASSERT_GT(Channel(id).source->GetQueuedBuffers(), 0);
    }
    // Called while the updater is feeding streams, so it has to end the thread as well as release
    // the channels and the context.
    _manager->Shutdown();
    EXPECT_FALSE(_manager->IsUpdaterRunning());
    EXPECT_FALSE(_manager->HasContext());
    EXPECT_EQ(0u, _manager->GetChannelCount());
    // A second shutdown (the destructor's) does nothing.
    _manager->Shutdown();
}

TEST(AudioManagerNoDeviceTest, WithoutADeviceEveryCallIsAccepted)
{
    TestSupport::TempDir dir;
    const std::string tone = dir.Write("tone.ogg", AudioTest::EncodeOggTone(1, 22050, 0.5, 440));
    // Set up before the manager, so that messages from its constructor are captured too.
    TestSupport::LogCapture log;
    MM::AudioManager manager(MM::AudioManager::Device::None);
    EXPECT_FALSE(manager.HasContext());
    manager.AddSample("cached", tone, "", MM::AudioSample::MODE_CACHE, 2, 1, 0, 0, true);
    manager.AddSample("stream", tone, "", MM::AudioSample::MODE_STREAM, 2, 1, 1, 0, true);
    const int a = manager.PlaySample("cached", true, 1, 1, false);
    const int b = manager.PlayTrack("stream", true, 1, 1);
    // Starts still give rising ids without a device, so callers need no special case for it.
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_TRUE(manager.IsPlaying(a));
    // Started after the check: the updater's first pass would end the channel.
    manager.StartUpdater();
    manager.SetSampleVolume(a, 0.5f);
    manager.SetSamplePan(a, 1);
    manager.FadeSample(a, 1, 0);
    manager.SetPause(true, false);
    manager.SetPauseSample(b, false);
    manager.SetMusicVolume(30);
    manager.ChangeTrack("cached", 2);
    manager.FadeInTrack("stream", 1, false);
    manager.Update(0.1f);
    // Without a source a channel ends at its first update.
    EXPECT_FALSE(manager.IsPlaying(a));
    manager.Stop();
    manager.Shutdown();
    EXPECT_FALSE(manager.IsUpdaterRunning());
    // Running without a device must not be reported as an error by any of the calls above.
    EXPECT_FALSE(log.Contains("", Log::LEVEL_ERROR));
}

TEST_F(AudioManagerTest, OnTheFrameDrivenDeviceASampleEndsAfterItsLengthInFramesNotInRealTime)
{
    // Has to come before the first sample is added; later the switch is refused.
    ASSERT_TRUE(_manager->UseFrameDrivenDevice());
    ASSERT_TRUE(_manager->HasContext());
    Add("half", Tone("half.ogg", 0.5));
    std::vector<int> runs;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        const int id = _manager->PlaySample("half", false, 1, 1, false);
        ASSERT_GT(id, 0);
        // Nothing mixes between frames: however long this takes, the sample has not moved.
        for (int check = 0; check < 3; ++check)
            ASSERT_TRUE(_manager->IsPlaying(id));
        int frames = 0;
        // The limit of 100 frames ends the loop if the channel never does, and the range check
        // below then fails.
        while (_manager->IsPlaying(id) && frames < 100)
        {
            _manager->AdvanceFrameDriven(1.0f / 60.0f);
            ++frames;
        }
        // 0.5 s at 60 frames a second; the channel ends at the next updater step (0.1 s apart).
        EXPECT_GE(frames, 30);
        // The 30 frames of sound plus up to 6 for the next updater step, as 0.1 s is 6 frames, and
        // one more for rounding.
        EXPECT_LE(frames, 37);
        runs.push_back(frames);
    }
    // Equal counts show that the end depends on the frames given and not on the machine's speed.
    EXPECT_EQ(runs[0], runs[1]) << "the same frame on every run";
}

TEST_F(AudioManagerTest, TheFrameDrivenDeviceIsRefusedOnceSamplesAreLoaded)
{
    Add("click", _tone);
    TestSupport::LogCapture log;
    // Refusal is a false result with a log line, and the manager goes on with the device it had.
    EXPECT_FALSE(_manager->UseFrameDrivenDevice());
    EXPECT_TRUE(log.Contains("samples exist already"));
    const int id = _manager->PlaySample("click", false, 1, 1, false);
    EXPECT_TRUE(_manager->IsPlaying(id)) << "the sound stays on its device";
    _manager->StopSample(id);
}
