// CPU share of the audio updater thread while 16 streamed sources play on OpenAL's null output,
// read from the thread's own CPU time, beside the CPU share of the whole process.
#include "audio/AudioManager.h"
#include "audio/helpers/OggTone.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
const int SOURCES = 16;
const int SECONDS = 5;

// Each entry of /proc/self/task is named after a thread id of this process. Main compares two such
// sets to find the thread that StartUpdater adds.
std::set<int> Threads()
{
    std::set<int> ids;
    if (DIR* dir = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(dir))
        {
            // Skips "." and "..", which atoi would turn into a false thread id 0.
            if (entry->d_name[0] != '.')
            {
                ids.insert(std::atoi(entry->d_name));
            }
        }
        closedir(dir);
    }
    return ids;
}

// User plus system time in seconds of a thread (or of the process when tid is 0).
double CpuSeconds(int tid)
{
    const std::string path = tid == 0 ? "/proc/self/stat" : "/proc/self/task/" + std::to_string(tid) + "/stat";
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The second field is the command name in parentheses and may itself hold spaces or
    // parentheses, so the search runs from the end. An unreadable file leaves the text empty, and
    // the result is then 0.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
    {
        return 0.0;
    }
    // Skipping the parenthesis and the space after it puts the stream at field 3, which is why the
    // loop counts from 3. Fields 14 and 15 are the user and system times.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
    {
        if (i == 14)
        {
            user = std::atof(field.c_str());
        }
        if (i == 15)
        {
            system = std::atof(field.c_str());
        }
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 200 user and 50 system ticks make
    // 2.5 s.
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

int main()
{
    // Set before the manager is created, so that OpenAL finds it when it starts. The last
    // argument, 0, keeps a value already set in the environment, so another driver can be chosen
    // from outside.
    setenv("ALSOFT_DRIVERS", "null", 0);
    char folder[] = "/tmp/brinemoor-audio-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = std::string(folder) + "/loop.ogg";
    const std::string ogg = AudioTest::EncodeOggTone(2, 44100, 3.0, 330.0, 0.5f, 0.2f);
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(ogg.data(), 1, ogg.size(), file);
        std::fclose(file);
    }

    MM::AudioManager manager;
    if (!manager.HasContext())
    {
        std::printf("no OpenAL device: nothing measured\n");
        return 1;
    }
    manager.AddSample("stream", path, "", MM::AudioSample::MODE_STREAM, SOURCES, 1, 0, 0, true);
    for (int i = 0; i < SOURCES; ++i)
    {
        manager.PlaySample("stream", true, 1, 1, false);
    }
    // Taken after the manager exists and the sources were asked to play, so threads started up to
    // here are not mistaken for the updater.
    const std::set<int> before = Threads();
    manager.StartUpdater();
    int updater = 0;
    // The new thread may take a moment to appear, so the list is read up to 1000 times with a
    // yield between reads.
    for (int spin = 0; spin < 1000 && updater == 0; ++spin)
    {
        for (int id : Threads())
        {
            if (before.count(id) == 0)
            {
                updater = id;
            }
        }
        std::this_thread::yield();
    }
    if (updater == 0)
    {
        std::printf("updater thread not found\n");
        return 1;
    }

    const double startWall = Now();
    const double startUpdater = CpuSeconds(updater);
    // The thread and process counters are each read as a difference over the same sleep, which
    // leaves out the cost of set-up and encoding.
    const double startProcess = CpuSeconds(0);
    std::this_thread::sleep_for(std::chrono::seconds(SECONDS));
    const double wall = Now() - startWall;
    const double updaterCpu = CpuSeconds(updater) - startUpdater;
    const double processCpu = CpuSeconds(0) - startProcess;
    // Read before Shutdown, so the report shows how many sources lasted through the measurement.
    const size_t playing = manager.GetChannelCount();
    manager.Shutdown();
    std::remove(path.c_str());
    std::remove(folder);

    std::printf("Audio updater, %d looping stereo 44100 Hz streams (%zu still playing), %.1f s:\n", SOURCES, playing,
                wall);
    std::printf("  updater thread CPU:          %6.2f %% of one core\n", 100.0 * updaterCpu / wall);
    std::printf("  whole process (reference):   %6.2f %% of one core (OpenAL's mixer included)\n",
                100.0 * processCpu / wall);
    // Tick counts are coarse, so a nearly idle process can show a difference of zero. The test
    // avoids dividing by it.
    std::printf("  ratio updater / process:     %6.2f\n", processCpu > 0 ? updaterCpu / processCpu : 0.0);
    return 0;
}
