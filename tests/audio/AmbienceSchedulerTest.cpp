/*
 * Checks how an AmbienceScheduler reads its text file and turns the entries into timed calls on an
 * audio manager. The main fixture hands it a recorder that keeps the calls as text lines stamped
 * with a step counter, so one comparison covers which calls came, in which order and at which
 * update. Where values are drawn at random, a test seeds the generator, notes the coming values
 * and seeds it again, so the expected times follow from the same sequence. The last test runs the
 * scheduler on a real manager with generated tones instead.
 */
#include "audio/AmbienceScheduler.h"

#include "audio/AudioManagerInterface.h"
#include "audio/helpers/AudioFixture.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Writes every call as one line; "update" is the test's step counter when the call came.
class RecordingAudio final : public MM::AudioManagerInterface
{
  public:
    // The new id is logged as well as returned, so a test can tie a later volume, pan or fade line
    // to the start it belongs to.
    int PlaySample(const std::string& name, bool loop, float volume, float pitch, bool asTrack) override
    {
        Record() << "play " << name << " loop=" << loop << " volume=" << volume << " pitch=" << pitch
                 << " track=" << asTrack << " -> " << nextId;
        // The logged line is complete before this runs, because its temporary ends with the
        // statement above. Raising the id only here keeps the logged and the returned number
        // equal: the first start logs and returns 100.
        return nextId++;
    }
    void SetSampleVolume(int id, float volume) override { Record() << "volume " << id << " " << volume; }
    void SetSamplePan(int id, float pan) override { Record() << "pan " << id << " " << pan; }
    void FadeSample(int id, float time, float target) override
    {
        Record() << "fade " << id << " " << time << " " << target;
    }
    void LoadSample(const std::string& name) override { Record() << "load " << name; }
    void UnloadSample(const std::string& name) override { Record() << "unload " << name; }

    // Hands over the lines gathered so far and leaves the list empty, so the next check sees only
    // calls made after this one.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> result;
        result.swap(calls);
        return result;
    }

    // Raised before the scheduler's update runs, so calls from the first update carry @1 and calls
    // made before it @0. A call made between updates, such as from Stop, carries the number of the
    // last one.
    int update = 0;
    int nextId = 100;
    std::vector<std::string> calls;

  private:
    // Gathers the text of one call. It lives as a temporary until the end of the statement that
    // streams into it, and its destructor then stores the finished line.
    struct Line
    {
        explicit Line(RecordingAudio& owner) : _owner(owner) { _text << "@" << owner.update << " "; }
        ~Line() { _owner.calls.push_back(_text.str()); }
        // Values go through a default string stream, so a bool appears as 0 or 1 and 1.0f as "1".
        // The expected strings in the tests rely on this format.
        template <typename T> Line& operator<<(const T& value)
        {
            _text << value;
            return *this;
        }
        RecordingAudio& _owner;
        std::ostringstream _text;
    };
    // Returned without a copy: the string stream inside cannot be copied, and a second object
    // would store a second line when it is destroyed.
    Line Record() { return Line(*this); }
};

// The values the scheduler will draw, from the same seeded generator.
std::vector<int> RandomSequence(unsigned int seed, int count)
{
    Platform::SeedRandom(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
    {
        values.push_back(Platform::Random());
    }
    // Seeding again rewinds the generator, so the code under test draws the returned values from
    // the first one on. A draw made in between would shift the expected values.
    Platform::SeedRandom(seed);
    return values;
}

// Formats a float the way the recorder does, so an expected line matches a value that passed
// through float, such as 0.7f.
std::string Text(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

class AmbienceSchedulerTest : public ::testing::Test
{
  protected:
    // Advances the scheduler by equal steps. Tests use it to stop one step short of an expected
    // event, check for silence, and then take the step on which it must happen.
    void Run(int updates, float dt)
    {
        for (int i = 0; i < updates; ++i)
        {
            ++_audio.update;
            _scheduler.Update(dt);
        }
    }

    TestSupport::TempDir _dir;
    RecordingAudio _audio;
    // Declared after the recorder whose address it takes, so the recorder is built first and
    // destroyed last.
    AmbienceScheduler _scheduler{&_audio};
};

// Compares count, order and bounds. The comparison is exact, so expected bounds are best chosen
// among values a float holds exactly, such as 0.5 or 0.25.
bool SameRanges(const AmbienceScheduler::Ranges& ranges, const std::vector<std::pair<float, float>>& expected)
{
    if (ranges.size() != expected.size())
    {
        return false;
    }
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        if (ranges[i].min != expected[i].first || ranges[i].max != expected[i].second)
        {
            return false;
        }
    }
    return true;
}
} // namespace

TEST_F(AmbienceSchedulerTest, FileSectionsAndKeysAreReadAsWritten)
{
    // One file mixes accepted and rejected spellings. Keys before the first header belong to no
    // entry, a blank before the equals sign makes a key unknown, and blanks around a header or a
    // carriage return at the line end do no harm.
    _scheduler.Load(_dir.Write("ambience.txt", "volume=1\n"
                                               "[Birds]\n"
                                               "delay=10/20,30\n"
                                               "volume = 0.5\n"
                                               "loop = 1\n"
                                               "BuildingSound=yes\n"
                                               "pan=-1/1, 0.5\n"
                                               "fade=2.5;\n"
                                               "purchase=Shell_12 !\n"
                                               "no equals sign here\n"
                                               "delay=40\n"
                                               "Loop=true\n"
                                               "loop=true\r\n"
                                               "  [Sea]  trailing\r\n"
                                               "loop=yes\n"
                                               "playTime=abc/2\n"
                                               "pause=-3\n"
                                               "fade=x\n"
                                               "[Broken\n"
                                               "volume=0.25\n"
                                               "[Drill]\n"
                                               "BuildingSound=1\n"
                                               "loop=1\n"));
    // Stops the test on a wrong count, since the entries are indexed below.
    ASSERT_EQ(3, _scheduler.GetCount());
    const AmbienceScheduler::Entry& birds = _scheduler.GetEntries()[0];
    EXPECT_EQ("Birds", birds.sampleName);
    // A repeated key adds to the ranges instead of replacing them: 10/20 and 30 come from the
    // first delay line, 40 from the second. A single number becomes a range with equal ends.
    EXPECT_TRUE(SameRanges(birds.delay, {{10, 20}, {30, 30}, {40, 40}}));
    EXPECT_TRUE(birds.volume.empty()) << "the line before the header and the key with a blank are ignored";
    EXPECT_TRUE(SameRanges(birds.pan, {{-1, 1}, {0.5f, 0.5f}}));
    // The number is read up to the first character that does not fit, so the semicolon is dropped.
    EXPECT_FLOAT_EQ(2.5f, birds.fade);
    // The name ends at the blank, so the exclamation mark is not part of it.
    EXPECT_EQ("Shell_12", birds.purchase);
    EXPECT_TRUE(birds.loop);
    // "yes" does not count as true; the flags in this file that take effect are written "true" or
    // "1".
    EXPECT_FALSE(birds.buildingSound);
    // Loading alone does not enable an entry.
    EXPECT_EQ(0, birds.enabled);

    const AmbienceScheduler::Entry& sea = _scheduler.GetEntries()[1];
    EXPECT_EQ("Sea", sea.sampleName);
    EXPECT_FALSE(sea.loop);
    // Text that is no number reads as 0, so abc/2 becomes the range 0 to 2.
    EXPECT_TRUE(SameRanges(sea.playTime, {{0, 2}}));
    EXPECT_TRUE(SameRanges(sea.pause, {{-3, -3}}));
    // An unreadable fade gives 0, which differs from leaving the key out: the Drill entry below
    // has no fade line and keeps the default of 1.
    EXPECT_EQ(0.0f, sea.fade);
    EXPECT_TRUE(SameRanges(sea.volume, {{0.25f, 0.25f}})) << "a header without ] is a plain line";

    const AmbienceScheduler::Entry& drill = _scheduler.GetEntries()[2];
    EXPECT_EQ("Drill", drill.sampleName);
    EXPECT_TRUE(drill.loop);
    EXPECT_TRUE(drill.buildingSound);
    EXPECT_EQ(1.0f, drill.fade);
}

TEST_F(AmbienceSchedulerTest, LoadReplacesTheEntriesAndAMissingOrOverlongFileStopsReading)
{
    _scheduler.Load(_dir.Write("a.txt", "[One]\n[Two]\n"));
    EXPECT_EQ(2, _scheduler.GetCount());
    _scheduler.Load(_dir.Write("b.txt", "[Three]\nloop=1\n"));
    ASSERT_EQ(1, _scheduler.GetCount());
    EXPECT_EQ("Three", _scheduler.GetEntries()[0].sampleName);

    TestSupport::LogCapture log;
    // A file that cannot be opened still clears the earlier entries, and does so without a log
    // line.
    _scheduler.Load(_dir.File("absent.txt"));
    EXPECT_EQ(0, _scheduler.GetCount());
    EXPECT_TRUE(log.Lines().empty());

    // The length limit lies between these two lines. The one with 255 characters is skipped as
    // plain text and reading goes on to [B]; the one with 256 ends the reading, so [C] is never
    // reached while A and B stay.
    _scheduler.Load(
        _dir.Write("long.txt", "[A]\n" + std::string(255, 'x') + "\n[B]\n" + std::string(256, 'y') + "\n[C]\n"));
    ASSERT_EQ(2, _scheduler.GetCount());
    EXPECT_EQ("B", _scheduler.GetEntries()[1].sampleName);
}

TEST(AmbienceDrawTest, DrawsPickARangeThenAValueInIt)
{
    const std::vector<int> r = RandomSequence(11, 6);
    // An empty list gives 0 and takes nothing from the generator; the next draw below still starts
    // at r[0].
    EXPECT_EQ(0.0f, AmbienceScheduler::Draw({}));
    AmbienceScheduler::Ranges ranges;
    AmbienceScheduler::ParseRanges("1/2,7,-4/-3", ranges);
    ASSERT_EQ(3u, ranges.size());
    const float first = AmbienceScheduler::Draw(ranges);
    // The first draw picks the range by scaling to the list length: with r[0] = 16384 it is 0.5 *
    // 3 = 1.5, cut to index 1, the single value 7.
    const size_t index = static_cast<size_t>(r[0] / 32768.0f * 3);
    if (index == 1)
    {
        EXPECT_EQ(7.0f, first);
    }
    else
    {
        EXPECT_FLOAT_EQ(ranges[index].min + r[1] / 32768.0f * (ranges[index].max - ranges[index].min), first);
    }
    // A single value takes one draw, a range two: the next draw continues the sequence.
    const int used = index == 1 ? 1 : 2;
    // Even a list with one range spends a draw on picking it, so this call moves the sequence on
    // by one.
    EXPECT_EQ(5.0f, AmbienceScheduler::Draw({{5.0f, 5.0f}}));
    // Two draws lie between: the single value's pick and this range's own pick. If the first call
    // used two draws, they are r[2] and r[3], and the value comes from r[4].
    EXPECT_FLOAT_EQ(10.0f + r[static_cast<size_t>(used + 2)] / 32768.0f * 10.0f,
                    AmbienceScheduler::Draw({{10.0f, 20.0f}}));
}

TEST_F(AmbienceSchedulerTest, BirdsWaitTheirDelayThenRepeatAfterEachPause)
{
    _scheduler.Load(_dir.Write("a.txt", "[Birds]\ndelay=2\npause=5/10\nvolume=0.5\n"));
    // Draws: delay (one), then per start: pause (two), volume (one); pan has no ranges.
    const std::vector<int> r = RandomSequence(5, 16);
    _scheduler.Start();
    // Eight steps of 0.25 s use up the delay of 2 s exactly. A quarter is exact in binary, so the
    // timer lands on 0 without rounding.
    Run(8, 0.25f);
    EXPECT_TRUE(_audio.calls.empty()) << "the timer reached 0 but is not below it";
    Run(1, 0.25f);
    // r[0] went to the delay and r[1] to picking the pause range, which leaves r[2] for the pause
    // itself.
    const float pause = 5.0f + r[2] / 32768.0f * 5.0f;
    // A one-shot starts at volume 1 and gets its drawn volume and pan in separate calls straight
    // after. Without pan ranges the pan is 0.
    EXPECT_EQ((std::vector<std::string>{"@9 play Birds loop=0 volume=1 pitch=1 track=0 -> 100", "@9 volume 100 0.5",
                                        "@9 pan 100 0"}),
              _audio.TakeCalls());
    EXPECT_FLOAT_EQ(pause, _scheduler.GetEntries()[0].timer);

    // The next start comes at the first step where the drawn pause has run out.
    const int wait = static_cast<int>(pause / 0.25f) + 1;
    Run(wait - 1, 0.25f);
    EXPECT_TRUE(_audio.calls.empty());
    Run(1, 0.25f);
    const std::vector<std::string> calls = _audio.TakeCalls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("@" + std::to_string(9 + wait) + " play Birds loop=0 volume=1 pitch=1 track=0 -> 101", calls[0]);
    // The second start continues the sequence: r[3] was the first volume, r[4] picks the pause
    // range and r[5] sets the pause.
    EXPECT_FLOAT_EQ(5.0f + r[5] / 32768.0f * 5.0f, _scheduler.GetEntries()[0].timer);

    // Stop leaves one-shot sounds alone and disables the entry.
    _scheduler.Stop();
    // These 25 s exceed the longest possible pause of 10 s, so an entry that was still enabled
    // would have started again.
    Run(100, 0.25f);
    EXPECT_TRUE(_audio.calls.empty());
}

TEST_F(AmbienceSchedulerTest, SeaFadesInAtOnceAndFadesOutAtStop)
{
    // The delay of 50 has no effect on a loop that is not a building sound: it starts on the first
    // update, at volume 0, and fades to its volume.
    _scheduler.Load(_dir.Write("a.txt", "[Sea]\nloop=1\nfade=3\nvolume=0.8\ndelay=50\n"));
    _scheduler.Start();
    Run(1, 0.1f);
    EXPECT_EQ((std::vector<std::string>{"@1 play Sea loop=1 volume=0 pitch=1 track=0 -> 100", "@1 pan 100 0",
                                        "@1 fade 100 3 0.8"}),
              _audio.TakeCalls());
    Run(200, 0.1f);
    EXPECT_TRUE(_audio.calls.empty());
    _scheduler.Stop();
    // The fade-out takes the entry's own fade time. Its stamp is still 201 because Stop runs
    // between updates.
    EXPECT_EQ((std::vector<std::string>{"@201 fade 100 3 0"}), _audio.TakeCalls());
    _scheduler.Stop();
    EXPECT_TRUE(_audio.calls.empty()) << "a stopped loop is not faded twice";

    // Started again, it fades in anew.
    _scheduler.Start();
    Run(1, 0.1f);
    EXPECT_EQ(3u, _audio.TakeCalls().size());
}

TEST_F(AmbienceSchedulerTest, DrillAlternatesPlayTimeAndPauseAfterItsDelay)
{
    _scheduler.Load(_dir.Write("a.txt", "[Drill]\nloop=true\nBuildingSound=true\ndelay=1\nplayTime=4\npause=6\n"
                                        "volume=0.7\n"));
    _scheduler.Start();
    // A loop that is also a building sound does wait for its delay: two steps of 0.5 s bring the
    // timer to 0, and the third takes it below.
    Run(2, 0.5f);
    EXPECT_TRUE(_audio.calls.empty());
    Run(1, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"@3 play Drill loop=1 volume=0 pitch=1 track=0 -> 100", "@3 pan 100 0",
                                        "@3 fade 100 1 " + Text(0.7f)}),
              _audio.TakeCalls());
    // The play time of 4 s is gone after eight steps, so the fade-out comes on the ninth, step 3 +
    // 9 = 12. The pause of 6 s then needs thirteen steps, which gives 25.
    Run(8, 0.5f);
    EXPECT_TRUE(_audio.calls.empty()) << "plays for 4 s";
    Run(1, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"@12 fade 100 1 0"}), _audio.TakeCalls());
    Run(12, 0.5f);
    EXPECT_TRUE(_audio.calls.empty()) << "silent for 6 s";
    Run(1, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"@25 play Drill loop=1 volume=0 pitch=1 track=0 -> 101", "@25 pan 101 0",
                                        "@25 fade 101 1 " + Text(0.7f)}),
              _audio.TakeCalls());
    // Stopped while sounding, so the current channel 101 is faded, not the earlier 100.
    _scheduler.Stop();
    EXPECT_EQ((std::vector<std::string>{"@25 fade 101 1 0"}), _audio.TakeCalls());
}

TEST_F(AmbienceSchedulerTest, SoundsAreLoadedAndUnloadedByName)
{
    _scheduler.Load(_dir.Write("a.txt", "[Birds]\n[Sea]\n"));
    _scheduler.LoadSounds();
    _scheduler.UnloadSounds();
    // Names go out in file order, and neither call needs Start or an update first.
    EXPECT_EQ((std::vector<std::string>{"@0 load Birds", "@0 load Sea", "@0 unload Birds", "@0 unload Sea"}),
              _audio.TakeCalls());
}

namespace
{
// Gives the scheduler a real manager, so its starts meet instance limits, unknown names and real
// fades.
class AmbienceOnTheManagerTest : public AudioTest::AudioFixture
{
};
} // namespace

TEST_F(AmbienceOnTheManagerTest, SeaRisesToItsVolumeAndEndsAfterStop)
{
    Add("Sea", Tone("sea.ogg", 1.0), 0, 2, 2);
    // A mix of 1 allows one Gull at a time, which the second update below relies on.
    Add("Gull", Tone("gull.ogg", 0.5), 0, 1, 2);
    AmbienceScheduler scheduler(_manager.get());
    scheduler.Load(_dir.Write("a.txt", "[Sea]\nloop=1\nfade=3\nvolume=0.8\n[Gull]\npause=0\nvolume=1\n[Missing]\n"));
    scheduler.Start();
    scheduler.Update(0.1f);
    const int sea = scheduler.GetEntries()[0].channel;
    // Read before the next update, because a refused start overwrites the stored channel with -1.
    const int gull = scheduler.GetEntries()[1].channel;
    ASSERT_GT(sea, 0);
    ASSERT_GT(gull, 0);
    // No sample was added under this name, so its start fails without disturbing the other
    // entries.
    EXPECT_EQ(-1, scheduler.GetEntries()[2].channel);
    // Empty pauses start the one-shot at every update; its instance limit refuses the extra starts.
    scheduler.Update(0.1f);
    // The entry holds the result of its latest start, while the first Gull, 0.5 s long, still
    // sounds and is counted below.
    EXPECT_EQ(-1, scheduler.GetEntries()[1].channel);
    EXPECT_EQ(1, _manager->GetInstanceCount("Gull"));

    Step(31); // 3 s in 0.1 s steps of float time
    EXPECT_NEAR(0.8f, Gain(sea), 1e-5);
    scheduler.Stop();
    // The fade-out lasts 3 s like the fade-in. Adding 0.1 thirty times in float leaves it just
    // short of the end, so the channel goes on the next step.
    Step(30);
    EXPECT_TRUE(_manager->IsPlaying(sea));
    Step();
    EXPECT_FALSE(_manager->IsPlaying(sea));
}
