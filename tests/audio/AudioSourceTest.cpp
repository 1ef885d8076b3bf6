/*
 * Checks how PCM bytes are pulled out of the audio sources, both raw buffers and Ogg streams
 * decoded from a file or from memory. The factories are tested for which source they pick and
 * which error they throw, then the sources are read to the end, rewound and read again. Generated
 * tones serve as input, so lengths and pitch can be worked out beforehand. Cut and damaged streams
 * check that reading still comes to an end, and a log capture counts the warnings.
 */
#include "audio/AudioSource.h"

#include "audio/helpers/OggTone.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace
{
MM::AudioDataPtr Bytes(const std::string& text)
{
    // The iterator pair carries the length, so zero bytes inside an Ogg stream are kept.
    return boost::make_shared<MM::AudioData>(text.begin(), text.end());
}

// Turns a thrown std::runtime_error into its text so that tests can compare messages. Other
// exception types pass through and fail the test, and an action that returns normally gives "no
// error".
std::string ErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "no error";
}

// Records the size of every Read so that piece sizes can be checked.
class CountingSource final : public MM::AudioSource
{
  public:
    explicit CountingSource(int size) : _size(size) {}
    int GetChannels() const override { return 1; }
    int GetRate() const override { return 22050; }
    int GetBitsPerSample() const override { return 16; }
    int GetSize() const override { return _size; }
    int Read(char* buffer, int n) override
    {
        requests.push_back(n);
        // The last piece is shortened to what is left: at position 1024 of 1300, a request for 512
        // gives 276. At the end the count is 0, which is how a reader learns to stop.
        const int count = std::min(n, _size - _position);
        for (int i = 0; i < count; ++i)
        {
            // Each byte holds its own position modulo 128, so a skipped or repeated piece shows up
            // in the data. Position 1299 holds 19.
            buffer[i] = static_cast<char>((_position + i) & 0x7F);
        }
        _position += count;
        return count;
    }
    // True as soon as the last byte is handed out, whereas the Ogg source needs an empty read
    // first.
    bool IsEnd() const override { return _position >= _size; }
    void Rewind() override { _position = 0; }

    std::vector<int> requests;

  private:
    int _size;
    int _position = 0;
};
} // namespace

TEST(AudioSourceTest, ReadBytesAsksForAtMost512BytesAndStopsAtTheEnd)
{
    CountingSource source(1300);
    std::vector<char> bytes;
    source.ReadBytes(bytes, 5000);
    EXPECT_EQ(1300u, bytes.size());
    // The third read brings 276 bytes and completes the 1300, but 3700 of the 5000 are still
    // wanted. A fourth request of 512 therefore follows, gets 0 and ends the loop.
    EXPECT_EQ((std::vector<int>{512, 512, 512, 512}), source.requests);
    EXPECT_EQ(static_cast<char>(1299 & 0x7F), bytes.back());

    CountingSource whole(700);
    bytes.clear();
    whole.ReadAll(bytes);
    EXPECT_EQ(700u, bytes.size());
    // ReadAll is bounded by the size of 700, so its second request shrinks to 188 and no empty
    // read follows.
    EXPECT_EQ((std::vector<int>{512, 188}), whole.requests);
}

TEST(AudioSourceTest, BufferSourceCoversTheWholeVectorAndKeepsItAlive)
{
    MM::AudioDataPtr data = boost::make_shared<MM::AudioData>(1000, 'x');
    (*data)[0] = 'a';
    // A channel count other than zero selects the raw buffer source, which reports the format it
    // was given.
    std::unique_ptr<MM::AudioSource> source(MM::CreateAudioSource(data, 2, 44100, 16));
    ASSERT_NE(nullptr, dynamic_cast<MM::AudioSourceBuffer*>(source.get()));
    EXPECT_EQ(2, source->GetChannels());
    EXPECT_EQ(44100, source->GetRate());
    EXPECT_EQ(16, source->GetBitsPerSample());
    EXPECT_EQ(1000, source->GetSize());

    // The sample lets go of its data; the source still holds the bytes.
    boost::weak_ptr<MM::AudioData> watch = data;
    // Only the weak pointer and the source refer to the vector from here on, so the next check
    // fails if the source does not share ownership.
    data.reset();
    EXPECT_FALSE(watch.expired());

    char first = 0;
    EXPECT_EQ(1, source->Read(&first, 1));
    EXPECT_EQ('a', first);
    std::vector<char> rest;
    source->ReadAll(rest);
    // One of the 1000 bytes was already taken, so reading continues from the current position and
    // does not start over.
    EXPECT_EQ(999u, rest.size());
    EXPECT_TRUE(source->IsEnd());
    EXPECT_EQ(0, source->Read(&first, 1));
    source->Rewind();
    EXPECT_FALSE(source->IsEnd());
    source.reset();
    // Destroying the source drops the last reference, which frees the vector.
    EXPECT_TRUE(watch.expired());
}

TEST(AudioSourceTest, AbsentOrEmptyDataReadsNothing)
{
    std::unique_ptr<MM::AudioSource> absent(MM::CreateAudioSource(MM::AudioDataPtr(), 1, 22050, 16));
    std::unique_ptr<MM::AudioSource> empty(MM::CreateAudioSource(Bytes(""), 1, 22050, 16));
    for (MM::AudioSource* source : {absent.get(), empty.get()})
    {
        char byte = 0;
        EXPECT_EQ(0, source->GetSize());
        EXPECT_EQ(0, source->Read(&byte, 1));
        EXPECT_TRUE(source->IsEnd());
    }
    // Zero channels selects the Ogg decoder, and there a null pointer is an open failure instead
    // of an empty source.
    EXPECT_EQ("failed to open ogg file", ErrorOf([] { MM::CreateAudioSource(MM::AudioDataPtr(), 0, 0, 0); }));
}

TEST(AudioSourceTest, OggFromMemoryReportsTheStreamFormatAndDecodesTheTone)
{
    const std::string ogg = AudioTest::EncodeOggTone(2, 22050, 1.0, 440.0);
    ASSERT_FALSE(ogg.empty());
    // The rate and bits passed are not used on this path.
    std::unique_ptr<MM::AudioSource> source(MM::CreateAudioSource(Bytes(ogg), 0, 8000, 8));
    ASSERT_NE(nullptr, dynamic_cast<MM::AudioSourceFileOgg*>(source.get()));
    EXPECT_EQ(2, source->GetChannels());
    EXPECT_EQ(22050, source->GetRate());
    EXPECT_EQ(16, source->GetBitsPerSample());
    // One second of 22050 frames, 2 channels and 2 bytes per sample makes 88200 bytes.
    EXPECT_EQ(22050 * 2 * 2, source->GetSize());

    std::vector<char> pcm;
    source->ReadAll(pcm);
    EXPECT_EQ(static_cast<size_t>(source->GetSize()), pcm.size());
    EXPECT_NEAR(440.0, AudioTest::EstimateFrequency(pcm, 2, 22050), 2.0);

    // The end shows only after a read gave nothing; a rewind starts over with the same bytes.
    char byte = 0;
    EXPECT_EQ(0, source->Read(&byte, 1));
    EXPECT_TRUE(source->IsEnd());
    source->Rewind();
    EXPECT_FALSE(source->IsEnd());
    std::vector<char> again;
    source->ReadAll(again);
    EXPECT_EQ(pcm, again);
}

TEST(AudioSourceTest, FileDecoderIsChosenByExtensionInAnyCase)
{
    TestSupport::TempDir dir;
    const std::string ogg = AudioTest::EncodeOggTone(1, 22050, 0.5, 1000.0);
    struct Case
    {
        const char* name;
        std::string file;
        std::string error; // empty: decodes
    };
    // Every file but the last holds a valid stream, so the wave and no-dot cases fail on the name
    // alone. "toneogg" ends in the right letters but has no dot. A file that is missing or not Ogg
    // passes the name check and fails on opening.
    const Case cases[] = {
        {"lower case", dir.Write("tone.ogg", ogg), ""},
        {"upper case", dir.Write("TONE.OGG", ogg), ""},
        {"mixed case", dir.Write("Tone.Ogg", ogg), ""},
        {"wave file", dir.Write("tone.wav", ogg), "Unknown audio file extension: " + dir.File("tone.wav")},
        {"no dot", dir.Write("toneogg", ogg), "Unknown audio file extension: " + dir.File("toneogg")},
        {"missing file", dir.File("absent.ogg"), "failed to open ogg file"},
        {"not ogg inside", dir.Write("text.ogg", "just some text, not a stream"), "failed to open ogg file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MM::AudioSource> source;
        // If the factory throws, reset is never reached and source stays null, which the error
        // branch below relies on.
        const std::string error = ErrorOf([&] { source.reset(MM::CreateAudioSourceFromFile(c.file)); });
        if (c.error.empty())
        {
            ASSERT_TRUE(source) << error;
            EXPECT_EQ(1, source->GetChannels());
            std::vector<char> pcm;
            source->ReadAll(pcm);
            // Half a second at 22050 Hz is 11025 frames of 2 bytes each in mono.
            EXPECT_EQ(11025u * 2, pcm.size());
            EXPECT_NEAR(1000.0, AudioTest::EstimateFrequency(pcm, 1, 22050), 5.0);
        }
        else
        {
            EXPECT_EQ(c.error, error);
            EXPECT_FALSE(source);
        }
    }
}

TEST(AudioSourceTest, FileAndMemoryDecodeTheSameSamples)
{
    TestSupport::TempDir dir;
    const std::string ogg = AudioTest::EncodeOggTone(1, 44100, 0.3, 300.0);
    MM::AudioSourceFileOgg fromFile(dir.Write("a.ogg", ogg));
    MM::AudioSourceFileOgg fromMemory(Bytes(ogg));
    std::vector<char> a, b;
    fromFile.ReadAll(a);
    fromMemory.ReadAll(b);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(AudioSourceTest, TruncatedOrCorruptStreamsFailOrEndEarlyWithoutCrashing)
{
    const std::string ogg = AudioTest::EncodeOggTone(1, 22050, 10.0, 500.0);
    // Ten seconds of mono 16-bit sound, 441000 bytes, is the upper bound for all the checks below.
    const size_t full = 22050u * 10 * 2;

    // Only part of the headers: the stream does not open.
    EXPECT_EQ("failed to open ogg file", ErrorOf([&] { MM::AudioSourceFileOgg source(Bytes(ogg.substr(0, 60))); }));
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
    {
        // A fixed formula, so every run feeds the decoder the same bytes.
        garbage[i] = static_cast<char>((i * 7919) >> 3);
    }
    EXPECT_EQ("failed to open ogg file", ErrorOf([&] { MM::AudioSourceFileOgg source(Bytes(garbage)); }));

    // Cut in the middle: what is there decodes, then the stream ends.
    MM::AudioSourceFileOgg cut(Bytes(ogg.substr(0, ogg.size() * 6 / 10)));
    // The reported size follows the pages that are present, not the length of the tone that was
    // encoded.
    EXPECT_LT(cut.GetSize(), static_cast<int>(full));
    std::vector<char> pcm;
    // Asking for the full 441000 bytes goes beyond what the cut stream holds. The loop thus
    // reaches the empty read that makes IsEnd true.
    cut.ReadBytes(pcm, static_cast<int>(full));
    EXPECT_TRUE(cut.IsEnd());
    EXPECT_GT(pcm.size(), 0u);
    EXPECT_LT(pcm.size(), full);

    // Damaged pages in the middle: reads go on past the hole or end; no crash, no endless loop.
    std::string damaged = ogg;
    // Flips bits in 300 bytes starting a third of the way in. XOR with a nonzero value changes
    // every one of them, while the length and the headers at the front stay as they were.
    for (size_t i = damaged.size() / 3; i < damaged.size() / 3 + 300; ++i)
    {
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    }
    TestSupport::LogCapture log;
    MM::AudioSourceFileOgg source(Bytes(damaged));
    std::vector<char> all;
    // The bound keeps a decoder that never reports its end from hanging the test. A thousand
    // rounds of 4096 bytes could carry about nine times the whole tone, so a working one finishes
    // well before it.
    for (int i = 0; i < 1000 && !source.IsEnd(); ++i)
    {
        source.ReadBytes(all, 4096);
    }
    EXPECT_TRUE(source.IsEnd());
    EXPECT_LE(all.size(), full);
}

// A stream cut short plays what it has and then says, once per file, that it ended before its last
// page; a whole stream, or a cut one read again, adds no line.
TEST(AudioSourceTest, AStreamCutShortIsLoggedOnceWhenItEnds)
{
    TestSupport::TempDir dir;
    const std::string ogg = AudioTest::EncodeOggTone(1, 22050, 10.0, 440.0);
    // "most.ogg" loses just 10 bytes, but that leaves its last page incomplete, so it counts as
    // cut short like the half file.
    const struct
    {
        const char* name;
        size_t bytes;
        bool told;
    } cases[] = {
        {"whole.ogg", ogg.size(), false},
        {"half.ogg", ogg.size() / 2, true},
        {"most.ogg", ogg.size() - 10, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(c.name, ogg.substr(0, c.bytes));
        TestSupport::LogCapture log;
        // The second pass opens the same names with new source objects. The count must stay at
        // one, so the record of what was told has to outlive a single source.
        for (int pass = 0; pass < 2; ++pass)
        {
            MM::AudioSourceFileOgg fromFile(path);
            std::vector<char> pcm;
            // 1 << 24 is 16777216 bytes, far above the 441000 of the whole tone, so reading runs
            // past the end.
            fromFile.ReadBytes(pcm, 1 << 24);
            EXPECT_TRUE(fromFile.IsEnd());
            // The second argument is the name used in the log line. With the suffix it differs
            // from the plain path, so it is entitled to a warning of its own.
            MM::AudioSourceFileOgg fromMemory(Bytes(ogg.substr(0, c.bytes)), path + " (cached)");
            fromMemory.ReadAll(pcm);
        }
        const std::string told = "\" ends before its last page (cut short?): its sound stops there";
        EXPECT_EQ(c.told ? 1u : 0u, log.Count("Ogg file \"" + path + told, Log::LEVEL_WARN)) << log.All();
        EXPECT_EQ(c.told ? 1u : 0u, log.Count("Ogg file \"" + path + " (cached)" + told, Log::LEVEL_WARN)) << log.All();
        // Two names give two lines for a cut file. Counting all lines also catches a message with
        // any other text.
        EXPECT_EQ(c.told ? 2u : 0u, log.Lines().size()) << log.All();
    }
}

TEST(AudioSourceTest, BufferInputKeepsSeeksWithinTheBytes)
{
    MM::ReadBufferImpl input(Bytes("0123456789"));
    struct Case
    {
        int offset;
        int whence;
        int expected;
    };
    // The cases share one input, so their order matters: {3, 1} moves on from 4 to 7, and {-50, 1}
    // starts at 10 and stops at 0. Whence 0 counts from the start, 1 from the current position and
    // 2 from the end. Targets beyond the ten bytes are held at 10, and the unknown whence 9 leaves
    // the position at 10.
    const Case cases[] = {{4, 0, 4}, {3, 1, 7}, {-2, 2, 8}, {50, 0, 10}, {-50, 1, 0}, {5, 2, 10}, {3, 9, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + " whence " + std::to_string(c.whence));
        input.Seek(c.offset, c.whence);
        EXPECT_EQ(c.expected, input.Tell());
    }
    char bytes[4] = {};
    input.Seek(8, 0);
    // Only '8' and '9' remain after position 8, so a request for 4 returns 2.
    EXPECT_EQ(2, input.Read(bytes, 4));
    EXPECT_EQ('8', bytes[0]);
    EXPECT_EQ(0, input.Read(bytes, 4));
}
