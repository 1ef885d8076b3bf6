/*
 * Checks how MM::ALSource turns decoded sound into OpenAL buffers, either streamed in
 * quarter-second chunks or loaded whole. The chunk tests call the static ChunkSize and ReadChunk
 * directly, while the fixture tests drive a source that belongs to the shared _manager. Requests
 * such as RequestPlay reach the buffers at the next Update, so the tests pair the two calls and
 * then read sizes and state. The last test repeats the calls on a manager without a device.
 */
#include "audio/openal/ALSource.h"

#include "audio/helpers/AudioFixture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{
// Byte i holds i % 251. The odd period drifts against 2- and 4-byte frames, so a skipped or
// repeated stretch shows up when bytes are compared. A length of 0 gives an empty sound.
MM::AudioSourcePtr Pcm(int bytes, int channels, int rate)
{
    MM::AudioDataPtr data = boost::make_shared<MM::AudioData>(static_cast<size_t>(bytes));
    for (int i = 0; i < bytes; ++i)
    {
        (*data)[static_cast<size_t>(i)] = static_cast<char>(i % 251);
    }
    return boost::make_shared<MM::AudioSourceBuffer>(data, channels, rate, 16);
}

// Counts how many times the whole sound is decoded.
class CountingSource final : public MM::AudioSource
{
  public:
    int GetChannels() const override { return 1; }
    int GetRate() const override { return 22050; }
    int GetBitsPerSample() const override { return 16; }
    // One second of mono 16-bit sound: 22050 * 2 bytes.
    int GetSize() const override { return 44100; }
    int Read(char* buffer, int n) override
    {
        // A read at position 0 starts a new pass, so a Rewind followed by a Read counts as another
        // decode, while reads further in do not.
        if (_position == 0)
        {
            ++decodes;
        }
        // Capped by what is left, so a read at the end returns 0.
        const int count = std::min(n, GetSize() - _position);
        std::fill(buffer, buffer + count, 0);
        _position += count;
        return count;
    }
    bool IsEnd() const override { return _position >= GetSize(); }
    void Rewind() override { _position = 0; }

    int decodes = 0;

  private:
    int _position = 0;
};

class ALSourceTest : public AudioTest::AudioFixture
{
};
} // namespace

TEST(ALSourceChunkTest, ChunksHoldAQuarterSecondOfWholeFrames)
{
    struct Case
    {
        const char* name;
        int channels;
        int rate;
        int expected;
    };
    const Case cases[] = {
        {"mono 22050 Hz: 11025 cut to whole 2-byte frames", 1, 22050, 11024},
        {"stereo 44100 Hz: already whole 4-byte frames", 2, 44100, 44100},
        {"stereo 22050 Hz: 22050 cut to whole 4-byte frames", 2, 22050, 22048},
        {"mono 44100 Hz", 1, 44100, 22050},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A quarter second is rate * channels * 2 / 4 bytes, rounded down to a whole frame. A
        // chunk that ended inside a frame would shift the channels of everything after it.
        EXPECT_EQ(c.expected, MM::ALSource::ChunkSize(c.channels, c.rate, 16));
    }
}

TEST(ALSourceChunkTest, ALoopShorterThanAChunkRewindsUntilTheChunkIsFull)
{
    // Filling 11024 bytes from 3000 takes three whole passes (9000 bytes) and 2024 bytes of a
    // fourth, with no gap where the passes join.
    MM::AudioSourcePtr decoder = Pcm(3000, 1, 22050);
    std::vector<char> bytes;
    MM::ALSource::ReadChunk(*decoder, 11024, true, bytes);
    ASSERT_EQ(11024u, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        ASSERT_EQ(static_cast<char>((i % 3000) % 251), bytes[i]) << "byte " << i;
    }
    // Without loop the chunk ends with the sound.
    MM::AudioSourcePtr once = Pcm(3000, 1, 22050);
    bytes.clear();
    MM::ALSource::ReadChunk(*once, 11024, false, bytes);
    EXPECT_EQ(3000u, bytes.size());
    // A looping decoder with nothing in it gives nothing, and ends.
    MM::AudioSourcePtr empty = Pcm(0, 1, 22050);
    bytes.clear();
    // Rewinding an empty decoder yields no bytes however often it is done, so the fill loop has to
    // stop on that instead of waiting for a full chunk.
    MM::ALSource::ReadChunk(*empty, 11024, true, bytes);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(ALSourceTest, StreamsQueueOneChunkSizedBufferPerUpdate)
{
    struct Case
    {
        const char* name;
        int channels;
        int rate;
        int bytes;
        bool loop;
        int chunk;
        int lastBuffer;
    };
    // The long sounds hold at least eight chunks (88200 / 11024 and 352800 / 44100), so the six
    // updates below do not reach their ends. The short one without loop fits into a single
    // 3000-byte buffer.
    const Case cases[] = {
        {"mono 22050 Hz", 1, 22050, 88200, false, 11024, 11024},
        {"stereo 44100 Hz", 2, 44100, 44100 * 8, false, 44100, 44100},
        {"looping mono shorter than a chunk", 1, 22050, 3000, true, 11024, 11024},
        {"short mono without loop", 1, 22050, 3000, false, 3000, 3000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MM::ALSource source(_manager.get(), Pcm(c.bytes, c.channels, c.rate), true);
        ASSERT_TRUE(source.HasSource());
        source.SetLooping(c.loop);
        source.RequestPlay();
        EXPECT_TRUE(source.IsPlaying());
        source.Update();
        EXPECT_EQ(MM::ALSource::REQUEST_PLAY, source.GetLastRequest());
        ASSERT_EQ((std::vector<int>{c.chunk}), source.GetBufferSizes());
        EXPECT_EQ(1, source.GetQueuedBuffers());
        // With the first Update this makes six, more than the four buffers a stream may hold, so
        // the limit comes into play.
        for (int i = 0; i < 5; ++i)
        {
            source.Update();
        }
        const std::vector<int> sizes = source.GetBufferSizes();
        EXPECT_LE(sizes.size(), 4u);
        for (size_t i = 0; i + 1 < sizes.size(); ++i)
        {
            EXPECT_EQ(c.chunk, sizes[i]) << "buffer " << i;
        }
        EXPECT_EQ(c.lastBuffer, sizes.back());
        if (c.loop)
        {
            // A loop does not run out of data, so it must have filled the whole queue.
            EXPECT_EQ(4u, sizes.size());
        }
    }
}

TEST_F(ALSourceTest, PanPlacesTheSourceOnTheUnitCircle)
{
    struct Case
    {
        float pan;
        float x;
        float z;
    };
    // Pan turns the source by pan * 90 degrees, with x the sine and z the cosine. For 0.5 that is
    // 45 degrees, so both are 0.7071 and the distance from the origin stays 1.
    const Case cases[] = {{0.5f, 0.7071f, 0.7071f}, {0.0f, 0.0f, 1.0f}, {-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    MM::ALSource source(_manager.get(), Pcm(100, 1, 22050), false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pan);
        source.SetPan(c.pan);
        // 9 lies off the unit circle, so a coordinate that GetPosition leaves unwritten fails the
        // checks.
        float x = 9, y = 9, z = 9;
        source.GetPosition(x, y, z);
        EXPECT_NEAR(c.x, x, 1e-4);
        EXPECT_EQ(0.0f, y);
        EXPECT_NEAR(c.z, z, 1e-4);
    }
}

TEST_F(ALSourceTest, PauseAndResumeOfAWholeSoundDoNotDecodeAgain)
{
    auto counting = boost::make_shared<CountingSource>();
    MM::ALSource source(_manager.get(), counting, false);
    source.SetLooping(true);
    source.RequestPlay();
    source.Update();
    EXPECT_EQ(1, counting->decodes);
    EXPECT_EQ((std::vector<int>{44100}), source.GetBufferSizes());
    EXPECT_TRUE(source.IsPlaying());

    source.RequestPause();
    // The state changes with the request itself, before any Update. A paused sound must not count
    // as finished, or its owner could drop it.
    EXPECT_FALSE(source.IsPlaying());
    source.Update();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsFinished());

    source.RequestPlay();
    source.Update();
    EXPECT_TRUE(source.IsPlaying());
    // Resuming reuses the buffer filled at the first play: still one decode and one buffer.
    EXPECT_EQ(1, counting->decodes);
    EXPECT_EQ(1u, source.GetBufferSizes().size());

    source.RequestStop();
    source.Update();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsFinished());
}

TEST_F(ALSourceTest, ASoundThatDecodesToNothingIsFinishedAtOnce)
{
    MM::ALSource source(_manager.get(), Pcm(0, 1, 22050), false);
    source.RequestPlay();
    // With no bytes there is no buffer whose end could be noticed, so this Update has to mark the
    // sound finished, or a caller waiting for its end would wait forever.
    source.Update();
    EXPECT_TRUE(source.GetBufferSizes().empty());
    EXPECT_TRUE(source.IsFinished());
}

TEST(ALSourceNoDeviceTest, WithoutADeviceEveryOperationIsSkipped)
{
    MM::AudioManager manager(MM::AudioManager::Device::None);
    MM::ALSource source(&manager, Pcm(4000, 1, 22050), true);
    EXPECT_FALSE(source.HasSource());
    source.SetLooping(true);
    source.SetGain(0.5f);
    source.SetPitch(2.0f);
    source.SetPan(0.5f);
    source.RequestPlay();
    // In the streaming test IsPlaying is true right after the request; without a device it stays
    // false, and the Update then reports the sound as finished.
    EXPECT_FALSE(source.IsPlaying());
    source.Update();
    EXPECT_TRUE(source.IsFinished());
    EXPECT_TRUE(source.GetBufferSizes().empty());
    source.Release();
}
