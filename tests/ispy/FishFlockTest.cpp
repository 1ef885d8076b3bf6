/*
 * Drives fish flocks from XML track to finished swim and checks what they draw. A track's keys
 * make the path, Spawn gives fish their own copies of it with random variations, Update moves
 * them, and Draw is called once per depth layer. A settings record sits on top and replaces its
 * flock once the old one has been away long enough. Random values are seeded and checked by range,
 * while drawing tests share a recording device installed through a global pointer.
 */
#include "ispy/FishFlock.h"

#include "ispy/ISpyFishFlocks.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <vector>

namespace
{
// A parsed fragment kept alive with its text.
struct XmlFragment
{
    // The parser works inside this buffer and its nodes point into it, so the text has to be a
    // private, writable copy that lives as long as the document.
    explicit XmlFragment(const std::string& xml) : text(xml.begin(), xml.end())
    {
        // The parser reads up to a zero byte. It has to be added before data() is taken, since
        // growing the vector may move the buffer.
        text.push_back('\0');
        document.parse<0>(text.data());
    }
    const Xml::Node* Root() const { return document.first_node(); }
    std::vector<char> text;
    rapidxml::xml_document<char> document;
};

// Three keys give two segments. Start and end colour are equal so that a test can expect one exact
// colour from every fish.
const char* const THREE_KEYS =
    R"(<FishTrack numFishes="7" startColor="#102030FF" endColor="#102030FF" timeScale="2" pause="0.5">
  <key x="0" y="100" z="0" vx="0" vy="0" vz="0"/>
  <key x="400" y="300" z="-50" vx="10" vy="10" vz="0"/>
  <key x="800" y="100" z="-200" vx="0" vy="0" vz="0"/>
</FishTrack>)";

// The segment count is the number of keys minus one: 3 keys give 2, no key gives -1, one key gives
// 0. Read succeeds in the first case and fails in the other two, and values absent from the XML
// keep their defaults.
TEST(FishTrackTest, ReadsKeysAndRefusesTracksThatCannotMoveFish)
{
    XmlFragment three(THREE_KEYS);
    FishTrack track;
    EXPECT_TRUE(track.Read(three.Root()));
    EXPECT_EQ(2, track.SegmentCount());
    EXPECT_EQ(7, track.numFishes);
    EXPECT_FLOAT_EQ(2.0f, track.timeScale);
    ASSERT_EQ(3u, track.spreads.size());
    EXPECT_FLOAT_EQ(10.0f, track.spreads[1].x);

    XmlFragment none(R"(<FishTrack/>)");
    FishTrack empty;
    EXPECT_FALSE(empty.Read(none.Root()));
    EXPECT_EQ(-1, empty.SegmentCount());
    EXPECT_EQ(120, empty.numFishes);
    EXPECT_FLOAT_EQ(0.1f, empty.wave);

    TestSupport::LogCapture log;
    // The second key lacks z and is dropped, so one usable key remains and the count is 0.
    XmlFragment partial(
        R"(<FishTrack><key x="1" y="2" z="3" vx="0" vy="0" vz="0"/><key x="1" y="2" vx="0" vy="0" vz="0"/></FishTrack>)");
    FishTrack one;
    EXPECT_FALSE(one.Read(partial.Root()));
    EXPECT_EQ(0, one.SegmentCount());
    EXPECT_TRUE(log.Contains("FishTrack: a key without all of x, y, z, vx, vy, vz skipped", Log::LEVEL_WARN));
}

TEST(FishFlockTest, SpawnMakesTheTracksFishWithItsColour)
{
    XmlFragment xml(THREE_KEYS);
    FishTrack track;
    ASSERT_TRUE(track.Read(xml.Root()));
    Platform::SeedRandom(5);
    FishFlock flock(0, 0, 32, 16);
    // A count of 0 falls back to the track's own numFishes, here 7.
    flock.Spawn(track, 0, 3.0f);
    ASSERT_EQ(7u, flock.GetFish().size());
    for (const FishFlock::FishkaPtr& fish : flock.GetFish())
    {
        EXPECT_EQ(Color(0x10, 0x20, 0x30, 0xFF), fish->color);
        EXPECT_EQ(4u, fish->path.GetKeys().size()); // three keys and the closing one
        EXPECT_GE(fish->size, 1.3f);
        EXPECT_LT(fish->size, 2.0f);
        // A fish with a negative t has not started yet and waits out of view.
        EXPECT_GE(fish->t, -0.5f);
        EXPECT_LT(fish->t, 0.5f);
        EXPECT_EQ(32, fish->width);
    }
    // An explicit count overrides the track's 7, and the new fish replace the old ones instead of
    // joining them.
    flock.Spawn(track, 5, 0.0f);
    EXPECT_EQ(5u, flock.GetFish().size());

    // This track was never read and has no keys, so even an explicit count of 5 yields no fish,
    // and the earlier five are cleared.
    FishTrack flat;
    flock.Spawn(flat, 5, 0.0f);
    EXPECT_TRUE(flock.GetFish().empty());
}

class FishDrawTest : public ::testing::Test
{
  protected:
    void SetUp() override { Render::device = &device; }
    // The global pointer must not outlive the device, which is a member of this fixture.
    void TearDown() override { Render::device = nullptr; }
    TestSupport::RecordingRenderDevice device;
};

TEST_F(FishDrawTest, DepthLayersAndWaitingFishStayOutOfView)
{
    struct Case
    {
        float z;
        int layer;
    };
    // The pairs around -20 and -70 pin those borders: the border value itself already belongs to
    // the deeper layer. At -590 a fish is still drawn, just short of the depth where it vanishes.
    const Case cases[] = {{-19.9f, 0}, {-20.0f, 1}, {-69.9f, 1}, {-70.0f, 2}, {-150.0f, 3}, {-590.0f, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.z);
        FishFlock::Fishka fish(16, 8);
        fish.path.addKey(math::Vector3(0.0f, 0.0f, c.z));
        fish.path.addKey(math::Vector3(100.0f, 0.0f, c.z));
        fish.path.CalculateGradient(true);
        fish.t = 0.5f;
        // Update is not called here, so the position is set by hand and Draw has to find the layer
        // from it.
        fish.position = math::Vector3(50.0f, 0.0f, c.z);
        for (int layer = 0; layer < 4; ++layer)
        {
            // Draws pile up in the record, so it is emptied before each layer is counted.
            device.ClearRecord();
            fish.Draw(layer);
            EXPECT_EQ(layer == c.layer ? 3u : 0u, device.Draws().size()) << layer;
        }
        EXPECT_EQ(c.layer, fish.layer);
    }
    // Far fish fade out but keep their blue; at z = -600 nothing is left to see.
    for (float z : {-240.0f, -600.0f})
    {
        FishFlock::Fishka fish(16, 8);
        fish.color = Color(200, 100, 50, 255);
        fish.path.addKey(math::Vector3(0.0f, 0.0f, z));
        fish.path.addKey(math::Vector3(100.0f, 0.0f, z));
        fish.path.CalculateGradient(true);
        fish.t = 0.5f;
        fish.position = math::Vector3(50.0f, 0.0f, z);
        device.ClearRecord();
        fish.Draw(3);
        if (z == -600.0f)
        {
            EXPECT_TRUE(device.Draws().empty());
            continue;
        }
        ASSERT_EQ(3u, device.Draws().size());
        // Packed as alpha, red, green, blue: 255 * 0.6 = 153 (99), 200 * 0.6 = 120 (78), 100 * 0.6
        // = 60 (3C), and blue stays 50 (32).
        EXPECT_EQ(0x99783C32u, device.Draws()[0].color); // red, green and alpha times 0.6, blue kept
        EXPECT_EQ(0u, Render::GetColorStackDepth());     // the colour scope is closed
    }
    // A fish whose start is still ahead keeps its place outside the view.
    FishFlock::Fishka waiting(16, 8);
    waiting.path.addKey(math::Vector3(0.0f, 0.0f, 0.0f));
    waiting.path.addKey(math::Vector3(100.0f, 0.0f, 0.0f));
    waiting.path.addKey(math::Vector3(100.0f, 100.0f, 0.0f));
    waiting.path.CalculateGradient(true);
    // A step of 0.1 is too short to bring t from -0.4 up to zero, so the fish is still waiting
    // after the update.
    waiting.t = -0.4f;
    waiting.Update(0.1f);
    EXPECT_EQ(math::Vector3(-200.0f, -200.0f, 0.0f), waiting.position);
    EXPECT_LT(waiting.t, 0.0f);
}

TEST(FishFlockTest, DoneTimerWaitsForTheFirstFishOnly)
{
    XmlFragment xml(THREE_KEYS);
    FishTrack track;
    ASSERT_TRUE(track.Read(xml.Root()));
    track.pause = 0.0f;
    track.timeScale = 1.0f;
    Platform::SeedRandom(9);
    FishFlock flock(0, 0, 32, 16);
    flock.Spawn(track, 3, 1.0f);
    flock.Update(0.6f);
    flock.Update(0.6f);
    // The delay counts down past zero: 1.0 - 0.6 - 0.6 = -0.2.
    EXPECT_FLOAT_EQ(-0.2f, flock.GetStartDelay());
    // The other fish finish first: nothing counts.
    flock.GetFish()[1]->segment = 2;
    flock.GetFish()[2]->segment = 2;
    flock.Update(0.1f);
    EXPECT_EQ(0.0f, flock.GetDoneTimer());
    flock.GetFish()[0]->segment = 2;
    flock.Update(0.1f);
    // One update of 0.1 adds 0.15, so the timer runs faster than the time passed in.
    EXPECT_FLOAT_EQ(0.15f, flock.GetDoneTimer());
}

TEST(FishFlockTest, FishSwimTheirClosedPathToTheEnd)
{
    XmlFragment xml(THREE_KEYS);
    FishTrack track;
    ASSERT_TRUE(track.Read(xml.Root()));
    Platform::SeedRandom(3);
    FishFlock flock(0, 0, 32, 16);
    flock.Spawn(track, 4, 0.0f);
    int frames = 0;
    // The frame limit turns a flock that never arrives into a failed check instead of an endless
    // loop.
    for (; frames < 100000 && flock.GetDoneTimer() == 0.0f; ++frames)
        flock.Update(0.05f);
    EXPECT_LT(frames, 100000);
    EXPECT_EQ(2, flock.GetFish().front()->segment);
    EXPECT_EQ(FishFlock::FINISHED, flock.GetFish().front()->layer);
    // The timer started with the first fish alone; another 100 seconds let the stragglers arrive.
    for (int i = 0; i < 2000; ++i)
        flock.Update(0.05f);
    for (const FishFlock::FishkaPtr& fish : flock.GetFish())
    {
        EXPECT_EQ(2, fish->segment) << "every fish stops at the flock's segment count";
        // Taken by value, because a reference would follow the fish and make the comparison below
        // meaningless.
        const math::Vector3 resting = fish->position;
        fish->Update(1.0f);
        EXPECT_EQ(resting, fish->position);
    }
}

TEST_F(FishDrawTest, FlockComesBackAfterItsInvisibleTime)
{
    TestSupport::LogCapture log;
    XmlFragment one(R"(<FishTrack><key x="0" y="0" z="0" vx="0" vy="0" vz="0"/></FishTrack>)");
    // A track too short to swim is still returned as an object, with a warning, so callers need
    // not expect null.
    EXPECT_EQ(0, ReadFishFlockTrack(one.Root())->SegmentCount());
    EXPECT_TRUE(log.Contains("FishTrack with fewer than two keys: its flock swims nowhere", Log::LEVEL_WARN));

    XmlFragment xml(THREE_KEYS);
    FishFlockSettings record;
    // The upper bound is exclusive: 3 and 6 give a fish count of 3 to 5.
    record.textures.push_back({"FlockA", 3, 6});
    record.tracks.push_back(ReadFishFlockTrack(xml.Root()));
    record.invisibleRnd1 = 5.0f;
    record.invisibleRnd2 = 6.0f;
    record.invisibleTime = 5.5f;
    Platform::SeedRandom(1);
    record.ChooseTexture();
    EXPECT_GE(record.fishCount, 3);
    EXPECT_LE(record.fishCount, 5);
    StartFishFlock(record, 0, 45.0f);
    ASSERT_TRUE(record.flock);
    EXPECT_FLOAT_EQ(45.0f, record.flock->GetStartDelay());
    EXPECT_EQ(static_cast<size_t>(record.fishCount), record.flock->GetFish().size());

    // Keeping the first flock here lets its timer be read after the record has moved on to another
    // one.
    const FishFlockPtr first = record.flock;
    int frames = 0;
    for (; frames < 200000 && record.flock == first; ++frames)
        UpdateFishFlock(record, 0.05f);
    EXPECT_LT(frames, 200000);
    EXPECT_NE(first, record.flock);
    EXPECT_EQ(0.0f, first->GetDoneTimer() > record.invisibleTime ? 0.0f : 1.0f) << "it left after its time away";
    EXPECT_LE(record.flock->GetStartDelay(), 0.0f) << "the next flock starts without a delay";
    EXPECT_GE(record.invisibleTime, 5.0f);
    EXPECT_LT(record.invisibleTime, 6.0f);
    // A record without a usable track keeps an empty flock and never spins.
    FishFlockSettings bare;
    bare.textures.push_back({"FlockA", 0, 0});
    bare.tracks.push_back(ReadFishFlockTrack(one.Root()));
    // A flock object is created even though the track is unusable, which is why bare.flock can be
    // dereferenced below.
    StartFishFlock(bare, 0, 0.0f);
    for (int i = 0; i < 10; ++i)
        UpdateFishFlock(bare, 10.0f);
    EXPECT_TRUE(bare.flock->GetFish().empty());
}
} // namespace
