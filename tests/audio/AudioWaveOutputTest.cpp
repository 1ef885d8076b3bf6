/*
 * Plays a tone through the real manager and OpenAL, then measures what came out in a wave file.
 * The parent test writes the tone and an OpenAL configuration, starts this same program again with
 * a changed environment and waits for it. The child test plays the tone until its channel ends.
 * The parent then parses the file and checks the format, length, pitch and balance. An environment
 * variable tells the two roles apart and carries the shared folder.
 */
#include "audio/AudioManager.h"
#include "audio/helpers/OggTone.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
const char* const CHILD_VARIABLE = "BRINEMOOR_WAVE_CHILD";
const double TONE_SECONDS = 0.6;
const double TONE_FREQUENCY = 660.0;

// Going through unsigned char stops bytes of 0x80 and above from being sign-extended into the
// higher bits. The bytes 44 AC 00 00 give 44100. The caller must make sure that four bytes exist
// at the offset.
uint32_t Le32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

uint16_t Le16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                             << 8);
}

// Samples are interleaved: in stereo, frame i has its left value at i * 2 and its right value at i
// * 2 + 1.
struct Wave
{
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks until it has the sound data, skipping chunks it does not know. The format
// chunk has to come first; a file without both gives false.
bool ParseWave(const std::string& bytes, Wave& wave)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    {
        return false;
    }
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size())
    {
        const std::string id = bytes.substr(at, 4);
        size_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size())
        {
            wave.channels = Le16(bytes, body + 2);
            wave.rate = static_cast<int>(Le32(bytes, body + 4));
            wave.bits = Le16(bytes, body + 14);
            haveFormat = true;
        }
        else if (id == "data" && haveFormat)
        {
            // A writer stopped early may leave the size open; take what is there.
            size = std::min(size, bytes.size() - body);
            wave.samples.resize(size / 2);
            std::memcpy(wave.samples.data(), bytes.data() + body, wave.samples.size() * 2);
            return true;
        }
        // Chunks are padded to an even length that the size field leaves out. A body of 5 bytes
        // thus moves the position by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    return false;
}
} // namespace

// Run by PlayedToneReachesTheWaveFile in a process of its own, so that OpenAL starts with the
// wave writer. The writer mixes in real time, so this run waits for the sound to play out.
TEST(AudioWaveOutputTest, ChildPlaysTone)
{
    const char* dir = std::getenv(CHILD_VARIABLE);
    if (dir == nullptr)
    {
        GTEST_SKIP() << "started by AudioWaveOutputTest.PlayedToneReachesTheWaveFile";
    }
    MM::AudioManager manager;
    ASSERT_TRUE(manager.HasContext());
    manager.AddSample("tone", std::string(dir) + "/tone.ogg", "", MM::AudioSample::MODE_STREAM, 2, 1, 0, 0, true);
    const int id = manager.PlaySample("tone", false, 1, 1, false);
    ASSERT_GT(id, 0);
    // At most 500 sleeps of 10 ms, about five seconds, so a sound that never ends fails the check
    // below instead of hanging the parent.
    for (int i = 0; i < 500 && manager.IsPlaying(id); ++i)
    {
        manager.Update(MM::AudioManager::UPDATE_PERIOD);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The stream drained, stopped with no buffers queued, and its channel ended.
    EXPECT_FALSE(manager.IsPlaying(id));
    manager.Shutdown();
}

TEST(AudioWaveOutputTest, PlayedToneReachesTheWaveFile)
{
    // Keeps a child from starting children of its own if it ever gets here.
    if (std::getenv(CHILD_VARIABLE) != nullptr)
    {
        GTEST_SKIP();
    }
    TestSupport::TempDir dir;
    dir.Write("tone.ogg", AudioTest::EncodeOggTone(1, 22050, TONE_SECONDS, TONE_FREQUENCY));
    const std::string output = dir.File("out.wav");
    // Fixes the output format that the parent asserts later. HRTF is off because it would filter
    // the two sides and alter the plain stereo signal.
    const std::string config = dir.Write("alsoft.conf", "[general]\nchannels=stereo\nsample-type=int16\n"
                                                        "frequency=44100\nhrtf=false\n[wave]\nfile=" +
                                                            output + "\n");

    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text = *variable;
        // rfind with position 0 tests for a prefix. Inherited ALSOFT_ settings are dropped because
        // they could override the driver and configuration added below, and an old child variable
        // would appear twice.
        if (text.rfind("ALSOFT_", 0) != 0 && text.rfind(CHILD_VARIABLE, 0) != 0)
        {
            variables.push_back(text);
        }
    }
    variables.push_back("ALSOFT_DRIVERS=wave");
    variables.push_back("ALSOFT_CONF=" + config);
    variables.push_back(std::string(CHILD_VARIABLE) + "=" + dir.Path());
    // Holds pointers into the strings of variables, so that vector must not change between here
    // and the spawn. posix_spawn expects a null pointer as the last entry.
    std::vector<char*> environment;
    for (std::string& text : variables)
    {
        environment.push_back(&text[0]);
    }
    environment.push_back(nullptr);
    // On Linux this path leads to the running program, so the child is the same test binary,
    // limited by the filter to one test.
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=AudioWaveOutputTest.ChildPlaysTone";
    char* arguments[] = {&program[0], &filter[0], nullptr};

    pid_t child = 0;
    ASSERT_EQ(0, posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()));
    int status = 0;
    // Waiting for the exit means the child has finished with the file before it is read. A failed
    // check in the child arrives here as a nonzero exit status.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));

    Wave wave;
    ASSERT_TRUE(ParseWave(dir.Read("out.wav"), wave)) << "no wave file written";
    ASSERT_EQ(2, wave.channels);
    ASSERT_EQ(16, wave.bits);
    ASSERT_EQ(44100, wave.rate);
    const size_t frames = wave.samples.size() / 2;
    // These starting values make first < last false when no sample is loud enough, so silence
    // stops at the assertion.
    size_t first = frames, last = 0;
    for (size_t i = 0; i < frames; ++i)
    {
        // The threshold skips the silence around the tone, and only the left channel is looked at.
        if (std::abs(wave.samples[i * 2]) > 1000)
        {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, last) << "the tone is not in the file";
    // 0.6 s at 44100 Hz is 26460 frames, and the tolerance allows 2205 frames either way.
    EXPECT_NEAR(TONE_SECONDS, static_cast<double>(last - first) / wave.rate, 0.05);
    EXPECT_NEAR(TONE_FREQUENCY,
                AudioTest::EstimateFrequency(wave.samples.data() + first * 2, last - first, 2, wave.rate), 3.0);
    // A centred mono source is heard the same on both sides.
    EXPECT_NEAR(std::abs(wave.samples[(first + 100) * 2]), std::abs(wave.samples[(first + 100) * 2 + 1]), 200);
}
