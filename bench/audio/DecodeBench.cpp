// Decoding throughput of the Ogg reader (512-byte reads, as playback reads) beside oggdec
// decoding the same file to raw PCM.
#include "audio/AudioSource.h"
#include "audio/helpers/OggTone.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// posix_spawnp takes the child's environment explicitly, and passing this array gives oggdec the
// same variables as the benchmark.
extern char** environ;

namespace
{
const double SECONDS_OF_SOUND = 60.0;
const int RUNS = 3;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double DecodeWithReader(const std::string& path, size_t& bytes)
{
    // The clock starts before the source is constructed, so opening the file counts too, as
    // oggdec's start-up does in the other figure.
    const double start = Now();
    MM::AudioSourceFileOgg source(path);
    std::vector<char> pcm;
    pcm.reserve(static_cast<size_t>(source.GetSize()));
    source.ReadAll(pcm);
    bytes = pcm.size();
    return Now() - start;
}

double DecodeWithOggdec(const std::string& path)
{
    // The argument array needs writable char pointers, so each word lives in its own string, and
    // the closing nullptr marks the end of the list.
    std::string program = "oggdec", quiet = "-Q", raw = "-R", flag = "-o", output = "/dev/null", input = path;
    char* arguments[] = {&program[0], &quiet[0], &raw[0], &flag[0], &output[0], &input[0], nullptr};
    const double start = Now();
    pid_t child = 0;
    if (posix_spawnp(&child, "oggdec", nullptr, nullptr, arguments, environ) != 0)
    {
        return -1.0;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal or ending with a non-zero code gives -1.0, which no real duration
    // can equal, so main can tell failure from a time.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return -1.0;
    }
    return Now() - start;
}
} // namespace

int main()
{
    char folder[] = "/tmp/brinemoor-audio-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = std::string(folder) + "/music.ogg";
    const std::string ogg = AudioTest::EncodeOggTone(2, 44100, SECONDS_OF_SOUND, 440.0, 0.5f, 0.2f);
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(ogg.data(), 1, ogg.size(), file);
        std::fclose(file);
    }

    // 1e9 seconds stands for "no result yet": any real run is shorter, and oggdec keeps this value
    // when every one of its runs fails.
    double reader = 1e9, oggdec = 1e9;
    size_t bytes = 0;
    for (int i = 0; i < RUNS; ++i)
    {
        // The two decoders take turns, and the minimum of each drops runs slowed by other work on
        // the machine.
        reader = std::min(reader, DecodeWithReader(path, bytes));
        const double external = DecodeWithOggdec(path);
        if (external > 0.0)
        {
            oggdec = std::min(oggdec, external);
        }
    }
    // The file goes first, because remove deletes a folder only when it is empty.
    std::remove(path.c_str());
    std::remove(folder);

    const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf("Ogg decode, %.0f s stereo 44100 Hz (%zu KB compressed, %.1f MB PCM), best of %d:\n", SECONDS_OF_SOUND,
                ogg.size() / 1024, megabytes, RUNS);
    std::printf("  MM::AudioSourceFileOgg: %7.1f ms  %7.1f MB/s  %6.0fx real time\n", reader * 1000.0,
                megabytes / reader, SECONDS_OF_SOUND / reader);
    if (oggdec < 1e9)
    {
        std::printf("  oggdec -R (reference):  %7.1f ms  %7.1f MB/s  %6.0fx real time\n", oggdec * 1000.0,
                    megabytes / oggdec, SECONDS_OF_SOUND / oggdec);
        // Both decode the same sound, so the throughput ratio is the inverse ratio of the times:
        // 0.10 s for the reader and 0.15 s for oggdec give 1.50, the reader being faster.
        std::printf("  ratio reader / oggdec throughput: %.2f\n", oggdec / reader);
    }
    else
    {
        std::printf("  oggdec not available: no reference figure\n");
    }
    return 0;
}
