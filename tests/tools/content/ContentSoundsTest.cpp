// Every sound of the data set decodes through the engine's Ogg Vorbis source, and all of them
// play together through OpenAL Soft's wave writer into a file that then holds their sound.
#include "ContentPaths.h"
#include "audio/AudioManager.h"
#include "audio/AudioSource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves it to the program to declare this one; the wave writer test copies it to build the
// environment of its child process.
extern char** environ;

namespace
{
// Present only in the child's environment. The child's test skips without it and the parent's test
// skips with it, so a plain run of the whole suite starts one child and the child starts none.
// Only its presence is tested, not its value.
const char* const CHILD_VARIABLE = "BRINEMOOR_CONTENT_WAVE_CHILD";

struct Sample
{
    std::string id, path;
};

std::vector<Sample> DescribedSamples()
{
    std::string text = ContentTest::ReadData("resources/Sounds.xml");
    rapidxml::xml_document<char> document;
    // rapidxml parses in place: it writes terminators into the text and its nodes point there, so
    // the text has to outlive the document. The results are copied into strings before both go.
    document.parse<0>(&text[0]);
    std::vector<Sample> result;
    const auto* root = document.first_node("Resources");
    // The section's basePath is put before the sample's path with nothing between them, so it has
    // to bring its own closing slash.
    for (auto* s = root->first_node("Sounds"); s; s = s->next_sibling("Sounds"))
        for (auto* e = s->first_node("sample"); e; e = e->next_sibling("sample"))
            result.push_back({e->first_attribute("id")->value(), std::string(s->first_attribute("basePath")->value()) +
                                                                     e->first_attribute("path")->value()});
    return result;
}

TEST(ContentSoundsTest, EverySoundDecodes)
{
    const std::vector<Sample> samples = DescribedSamples();
    ASSERT_GE(samples.size(), 21u);
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(s.id);
        MM::AudioSourceFileOgg source(ContentTest::DataPath(s.path));
        EXPECT_EQ(1, source.GetChannels());
        EXPECT_EQ(22050, source.GetRate());
        std::vector<char> bytes;
        source.ReadAll(bytes);
        // Samples are 16 bits wide and the sound has one channel, so two bytes make one moment of
        // sound.
        const size_t count = bytes.size() / 2;
        // 22050 / 25 = 882 samples, which is 40 ms: a decoder that stops after its first few
        // packets does not pass.
        EXPECT_GT(count, 22050u / 25u);
        int peak = 0;
        for (size_t i = 0; i < count; ++i)
        {
            // The low byte comes first. The uint8_t casts keep a byte above 127 from spreading its
            // sign over the other half: the bytes 0x18 0xFC give 0xFC18, which is -1000.
            const int16_t v = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
            peak = std::max(peak, std::abs(int(v)));
        }
        EXPECT_GT(peak, 3000) << "too quiet";
        if (s.id == "Theme")
        {
            EXPECT_GT(count, size_t(22050 * 10)) << "the music loop is at least ten seconds";
        }
    }
}

// Run by EverySoundPlaysThroughTheWaveWriter in a process of its own, so that OpenAL starts with
// the wave writer, which mixes in real time.
TEST(ContentSoundsTest, ChildPlaysEverySound)
{
    const char* dir = std::getenv(CHILD_VARIABLE);
    if (dir == nullptr)
        GTEST_SKIP() << "started by ContentSoundsTest.EverySoundPlaysThroughTheWaveWriter";
    MM::AudioManager manager;
    ASSERT_TRUE(manager.HasContext());
    std::vector<int> playing;
    for (const Sample& s : DescribedSamples())
    {
        manager.AddSample(s.id, ContentTest::DataPath(s.path), "", MM::AudioSample::MODE_STREAM, 2, 1, 0, 0, true);
        const int id = manager.PlaySample(s.id, false, 1, 1, false);
        ASSERT_GT(id, 0) << s.id;
        playing.push_back(id);
    }
    // The short sounds end on their own; the music is stopped after a second.
    for (int i = 0; i < 100; ++i)
    {
        // A hundred sleeps of 10 ms take at least a second of real time, which the sounds need
        // because the wave writer mixes at the clock's pace. The manager is told a fixed period at
        // each step, however long the sleep really was.
        manager.Update(MM::AudioManager::UPDATE_PERIOD);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int stillPlaying = 0;
    for (int id : playing)
        stillPlaying += manager.IsPlaying(id) ? 1 : 0;
    EXPECT_EQ(1, stillPlaying) << "only the music plays after a second";
    manager.Shutdown();
}

TEST(ContentSoundsTest, EverySoundPlaysThroughTheWaveWriter)
{
    if (std::getenv(CHILD_VARIABLE) != nullptr)
        GTEST_SKIP();
    TestSupport::TempDir dir;
    const std::string output = dir.File("out.wav");
    const std::string config = dir.Write("alsoft.conf", "[general]\nchannels=stereo\nsample-type=int16\n"
                                                        "frequency=44100\nhrtf=false\n[wave]\nfile=" +
                                                            output + "\n");
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text = *variable;
        // Settings of OpenAL Soft from the caller's shell are dropped, so that they cannot compete
        // with the two added below. A match of rfind at position 0 means "starts with".
        if (text.rfind("ALSOFT_", 0) != 0 && text.rfind(CHILD_VARIABLE, 0) != 0)
            variables.push_back(text);
    }
    variables.push_back("ALSOFT_DRIVERS=wave");
    variables.push_back("ALSOFT_CONF=" + config);
    variables.push_back(std::string(CHILD_VARIABLE) + "=" + dir.Path());
    std::vector<char*> environment;
    // The pointers lead into the strings of the list, so nothing may be added to it from here on:
    // a reallocation would leave them dangling. The closing null marks the end for posix_spawn.
    for (std::string& text : variables)
        environment.push_back(&text[0]);
    environment.push_back(nullptr);
    // On Linux this link leads to the running test program itself, so the child is the same binary
    // with a filter that picks one test.
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=ContentSoundsTest.ChildPlaysEverySound";
    char* arguments[] = {&program[0], &filter[0], nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself, so 0 is success. With no file actions given,
    // the child shares this process's output and its failures show up in the same log.
    ASSERT_EQ(0, posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // The exit code means something only after a normal exit; a child killed by a signal stops
    // here. A skipped test also exits with 0, so it is the wave file below that proves the sounds
    // were played.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));

    const std::string wave = dir.Read("out.wav");
    ASSERT_GT(wave.size(), 44u) << "no wave file written";
    ASSERT_EQ(0, wave.compare(0, 4, "RIFF"));
    const size_t data = wave.find("data");
    ASSERT_NE(std::string::npos, data);
    int loud = 0;
    // The chunk's name and its size take four bytes each, so the samples start 8 bytes after the
    // name. Searching for the name copes with a header longer than the usual 44 bytes.
    for (size_t at = data + 8; at + 1 < wave.size(); at += 2)
    {
        const int16_t v = int16_t(uint8_t(wave[at]) | uint8_t(wave[at + 1]) << 8);
        loud += std::abs(int(v)) > 2000 ? 1 : 0;
    }
    // Left and right values are counted singly: 4410 loud ones are 2205 stereo frames, or a
    // twentieth of a second at 44100 Hz.
    EXPECT_GT(loud, 44100 / 10) << "the sounds are not in the file";
}
} // namespace
