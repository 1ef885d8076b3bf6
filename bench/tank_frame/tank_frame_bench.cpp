// Frame time of the tank scene on the GL device in a window made as the game makes its own (the
// device draws straight into it), under Mesa's llvmpipe (xvfb-run -a): one update (1/60 s), the
// swap of the frame before, the draw of the whole tank and the present that leaves its swap to the
// next frame (as the main loop runs a frame that does not sleep), with no read-back. The tank has
// the water effect as the game chooses it on this kind of machine ("ShowPostEffect" on: still water
// straight into the frame, a ripple through the scene target and the water pass). The empty tank (the background
// only) beside the demo tank (every demo decoration, bubbles and resting coins, stars and shells)
// with 0, 2, 30, 100 and 300 fish. The tanks are measured in turns, round after round, so that a
// busy machine slows them alike; each figure is the median over the rounds of each round's median.
// Each is also set beside the demo tank without fish, and shows its GL draws and depth clears a
// frame, and its CPU a frame by thread (the main thread, the rasteriser's threads).
//
// The floor: for 0, 30 and 100 fish, in each round, the device records the frame before the tank's
// measured ones (bench mode: its draw list, with targets, states, vertex counts, pixels written, the
// triangles each draw made on screen, where each clear went) and tank_floor replays it on bare GL in
// a window of its own, in the same round as the tank's frames, each timed for the same 1.5 s; the
// tank frame is printed beside it as a ratio.
// At 100 fish the device's depth rectangles are weighed against clearing depth at once, at 30, 100
// and 300 fish frames flushed every DEFAULT_FLUSH_INTERVAL draws (in parts, as BRINEMOOR_DRAW_IN_PARTS
// has the game draw them) and every LONG_FRAME_FLUSH_INTERVAL (whole, as the game draws them), each
// against flushed at the present alone, and without fish the pictures laid texel for texel on pixels
// sampled by point against bilinearly. Frames here are drawn whole, as the game draws them (GL
// flushed every LONG_FRAME_FLUSH_INTERVAL draws), unless BRINEMOOR_DRAW_IN_PARTS=1 (every frame in
// parts) or "adaptive" (parts while frames miss the cap).
// The window system turns on Mesa's GL thread as it does for the game (unless mesa_glthread is set:
// mesa_glthread=false measures without it), and tank_floor, started from here, inherits it; on this
// machine the floor's frame came out the same with it and without (25.5 to 28.7 ms at 100 fish).
// The floor replays draws from the caller's memory from GL buffers filled once, as the device now
// draws them from buffers of its own, which it fills at every draw.
// TANK_FLOOR_KEEP=1 keeps the recorded frames (the folder is printed) for tank_floor by hand.
// Then the demo tank with 30 fish runs at the frame cap as the main loop paces it (each frame
// sleeps the rest of its budget, and is drawn whole or in parts as the main loop's policy under
// BRINEMOOR_DRAW_IN_PARTS chooses) and the
// process's CPU time over that time is set beside one
// core, the main thread's apart from the rasteriser's threads.
//
// Arguments: [rounds (5)] [seconds at the cap (20)] [frame cap (60)] [fish: time only that tank, for a
// profiler] [draws between flushes for that tank (0: at the present alone)].
#include "frame/FrameFlushPolicy.h"
#include "game/tankscene/TankFrameKit.h"
#include "platform/Clock.h"
#include "recorder/DrawRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
const int FRAMES = 24;
// Frames the floor draws before it measures, and the tank beside it too.
const int FLOOR_WARM_FRAMES = 10;
// Seconds the floor times its frames for, and the tank beside it too: two medians over windows of
// one length, so that a slow stretch of a shared machine weighs on both alike.
const double FLOOR_SECONDS = 1.5;
const float DT = 1.0f / 60.0f;

typedef std::chrono::steady_clock Clock;

double Milliseconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double ThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU time of the driver's GL threads (Mesa's glthread: threads named "<program>:gl<n>", one for
// each context, the device's upload context too, idle here), 0 where the driver runs none.
double GLThreadCpuSeconds()
{
    double seconds = 0.0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0.0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    while (const dirent* task = readdir(tasks))
    {
        if (task->d_name[0] == '.')
            continue;
        const std::string dir = std::string("/proc/self/task/") + task->d_name;
        std::string name;
        if (FILE* f = std::fopen((dir + "/comm").c_str(), "r"))
        {
            char buffer[64] = {};
            if (std::fgets(buffer, sizeof buffer, f))
                name = buffer;
            std::fclose(f);
        }
        if (name.find(":gl") == std::string::npos)
            continue;
        if (FILE* f = std::fopen((dir + "/stat").c_str(), "r"))
        {
            char buffer[1024] = {};
            const size_t length = std::fread(buffer, 1, sizeof buffer - 1, f);
            std::fclose(f);
            // utime and stime: the 12th and 13th fields after the name's closing bracket.
            const char* p = std::strrchr(buffer, ')');
            unsigned long long utime = 0, stime = 0;
            if (length && p &&
                std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) == 2)
                seconds += double(utime + stime) / tick;
        }
    }
    closedir(tasks);
    return seconds;
}

struct Setup
{
    const char* name;
    int fish;   // -1: the empty tank, the background alone
};

void Prepare(TankFrame::DemoTank& demo, const Setup& setup)
{
    demo.info->setGlobalBool("ShowPostEffect", true);
    if (setup.fish < 0)
    {
        demo.Fill(0, false);
        demo.info->CurrentPlayerInfo()->GetCurrentTankInfo()->items.clear();
        demo.tank->InitializeTank(true);
    }
    else
        demo.Fill(setup.fish, true);
    demo.Run(1.0f, DT);
    // The first frames upload what the tank shows.
    for (int i = 0; i < 3; ++i)
        demo.Draw();
}

// Depth clears the device sent to GL a frame in the last measured frames, and the driver's GL
// thread's CPU a frame there (ms; clock ticks, so within a few per cent over the frames).
double lastDepthClears = 0.0;
double lastGLThreadCpu = 0.0;

// The median frame (update, draw and present) over FRAMES frames, or over as many more as fill
// `seconds`; draws: GL draw calls a frame; mainCpu: the main thread's CPU time a frame (the
// rasteriser's threads aside), allCpu: every thread's, in ms.
double CpuSeconds();

double Measure(TankFrame::DemoTank& demo, double& draws, double& mainCpu, double& allCpu, double seconds = 0.0)
{
    std::vector<double> frames;
    const uint64_t before = demo.device->GetDevice9()->GetGLDrawCount();
    const uint64_t clearsBefore = demo.device->GetDevice9()->GetGLDepthClearCount();
    const double cpu = ThreadCpuSeconds(), processCpu = CpuSeconds(), glThreadCpu = GLThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    while (int(frames.size()) < FRAMES || Milliseconds(start, Clock::now()) < seconds * 1000.0)
    {
        // As the main loop runs a frame that does not sleep: the update, the last frame's swap,
        // the draw and the present that leaves its swap to the next frame.
        const Clock::time_point t0 = Clock::now();
        demo.tank->Update(DT);
        demo.device->ShowPresented();
        demo.DrawLeavingSwap();
        frames.push_back(Milliseconds(t0, Clock::now()));
    }
    const double count = double(frames.size());
    draws = double(demo.device->GetDevice9()->GetGLDrawCount() - before) / count;
    lastDepthClears = double(demo.device->GetDevice9()->GetGLDepthClearCount() - clearsBefore) / count;
    mainCpu = (ThreadCpuSeconds() - cpu) * 1000.0 / count;
    allCpu = (CpuSeconds() - processCpu) * 1000.0 / count;
    lastGLThreadCpu = (GLThreadCpuSeconds() - glThreadCpu) * 1000.0 / count;
    return Median(frames);
}

// The prepared tank measured with a switch of the device on and off in turns, round after round;
// the switch is left on. Medians of the frame, the main thread's and every thread's CPU (ms).
struct InTurns
{
    double frame[2], mainCpu[2], allCpu[2]; // [0] on, [1] off
};

template <typename Switch> InTurns MeasureInTurns(TankFrame::DemoTank& demo, int rounds, Switch setOn)
{
    std::vector<double> frame[2], mainCpu[2], allCpu[2];
    for (int round = 0; round < rounds; ++round)
        for (int off = 0; off < 2; ++off)
        {
            setOn(off == 0);
            double d = 0.0, c = 0.0, a = 0.0;
            frame[off].push_back(Measure(demo, d, c, a));
            mainCpu[off].push_back(c);
            allCpu[off].push_back(a);
        }
    setOn(true);
    InTurns medians;
    for (int off = 0; off < 2; ++off)
    {
        medians.frame[off] = Median(frame[off]);
        medians.mainCpu[off] = Median(mainCpu[off]);
        medians.allCpu[off] = Median(allCpu[off]);
    }
    return medians;
}

#ifdef TANK_FLOOR_PROGRAM
// One frame of the prepared tank as the device records it, written for tank_floor.
std::string RecordFrame(TankFrame::DemoTank& demo, const std::string& path)
{
    std::vector<Bench::DrawRecord> records;
    demo.tank->Update(DT);
    Bench::SetDrawRecording(*demo.device->GetDevice9(), &records);
    demo.Draw();
    Bench::SetDrawRecording(*demo.device->GetDevice9(), nullptr);
    Bench::WriteDrawRecords(records, path);
    return path;
}

// The floor's frame (ms) and CPU a frame (all threads, the main thread's) replaying a record.
// The floor's last line, with its triangles and the pixels it drew beside the frame's.
std::string lastFloorLine;

bool RunFloor(const std::string& path, double& ms, double& cpu, double& mainCpu)
{
    const std::string command =
        std::string("'") + TANK_FLOOR_PROGRAM + "' '" + path + "' " + std::to_string(FLOOR_SECONDS);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "tank_floor: %lf ms per frame, CPU %lf ms (main thread %lf)", &ms, &cpu, &mainCpu) == 3)
        {
            found = true;
            lastFloorLine = line;
        }
    return pclose(pipe) == 0 && found;
}
#endif

double LoadAverage()
{
    double load = 0.0;
    if (FILE* file = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0.0;
        std::fclose(file);
    }
    return load;
}
} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double capSeconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 20.0;
    const int cap = argc > 3 ? std::max(1, std::atoi(argv[3])) : 60;

    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
    {
        std::fprintf(stderr, "tank_frame: %s\n", reason.c_str());
        return 1;
    }
    // The frames' flushes as the game's policy has them.
    const uint32_t chosenInterval = FrameFlushPolicy::ModeFromEnvironment() == FrameFlushPolicy::Mode::PARTS
                                        ? Platform::Device9::DEFAULT_FLUSH_INTERVAL
                                        : Platform::Device9::LONG_FRAME_FLUSH_INTERVAL;
    demo.device->GetDevice9()->SetFlushInterval(chosenInterval);
    if (argc > 4)
    {
        // A fifth argument sets the draws between GL's flushes (0: at the present alone).
        if (argc > 5)
            demo.device->GetDevice9()->SetFlushInterval(uint32_t(std::max(0, std::atoi(argv[5]))));
        Prepare(demo, Setup{"profiled", std::atoi(argv[4])});
        double draws = 0.0, mainCpu = 0.0, allCpu = 0.0;
        double t = 0.0;
        for (int round = 0; round < rounds; ++round)
            t = Measure(demo, draws, mainCpu, allCpu);
        std::printf("tank_frame: %s fish %.2f ms per frame, CPU %.2f ms (main thread %.2f, the driver's GL threads %.2f), "
                    "%.0f GL draws, %.1f depth clears\n",
                    argv[4], t, allCpu, mainCpu, lastGLThreadCpu, draws, lastDepthClears);
        return 0;
    }
    std::printf("tank_frame: window back buffer %s, load average %.1f on %ld processors\n",
                demo.device->GetDevice9()->IsBackBufferInWindow() ? "drawn in the window" : "copied at present",
                LoadAverage(), sysconf(_SC_NPROCESSORS_ONLN));

    const Setup setups[] = {{"empty tank", -1}, {"0 fish", 0}, {"2 fish", 2}, {"30 fish", 30},
                            {"100 fish", 100}, {"300 fish", 300}};
    const size_t count = sizeof setups / sizeof setups[0];
    std::vector<std::vector<double>> times(count);
    std::vector<std::vector<double>> ratios(count), fishRatios(count);
    std::vector<double> draws(count), depthClears(count);
    std::vector<std::vector<double>> mainCpu(count), allCpu(count);
    for (int round = 0; round < rounds; ++round)
    {
        double empty = 0.0, noFish = 0.0;
        for (size_t i = 0; i < count; ++i)
        {
            Prepare(demo, setups[i]);
            double cpu = 0.0, all = 0.0;
            const double t = Measure(demo, draws[i], cpu, all);
            mainCpu[i].push_back(cpu);
            allCpu[i].push_back(all);
            depthClears[i] = lastDepthClears;
            if (i == 0)
                empty = t;
            if (i == 1)
                noFish = t;
            times[i].push_back(t);
            ratios[i].push_back(empty > 0.0 ? t / empty : 0.0);
            fishRatios[i].push_back(noFish > 0.0 ? t / noFish : 0.0);
        }
    }
    // Beside the empty tank (the background alone), the demo tank without fish (its decorations,
    // coins, stars, shells and bubbles): the fish's own share of the frame.
    const double empty = Median(times[0]);
    for (size_t i = 0; i < count; ++i)
    {
        const double t = Median(times[i]);
        char beside[64] = "";
        if (i > 0)
            std::snprintf(beside, sizeof beside, ", %.2f x the tank without fish", Median(fishRatios[i]));
        std::printf("tank_frame: %-10s %7.2f ms per frame (update, draw, present), %.2f x the empty tank "
                    "(median of the rounds' ratios %.2f)%s, %.2f x the 60 fps budget, "
                    "%.0f GL draws, %.1f depth clears, CPU %.2f ms (main thread %.2f)\n",
                    setups[i].name, t, empty > 0.0 ? t / empty : 0.0, Median(ratios[i]), beside,
                    t / (1000.0 / 60.0), draws[i], depthClears[i], Median(allCpu[i]), Median(mainCpu[i]));
    }
    std::printf("tank_frame: load average %.1f after the rounds\n", LoadAverage());

#ifdef TANK_FLOOR_PROGRAM
    // The tank beside its floor, measured in turns in each round.
    {
        const Setup floorSetups[] = {{"0 fish", 0}, {"30 fish", 30}, {"100 fish", 100}};
        char folder[] = "/tmp/tank_floor_XXXXXX";
        if (!mkdtemp(folder))
            return 1;
        if (std::getenv("TANK_FLOOR_KEEP"))
            std::printf("tank_frame: the recorded frames are kept in %s\n", folder);
        for (const Setup& setup : floorSetups)
        {
            Prepare(demo, setup);
            const std::string path = std::string(folder) + "/" + std::to_string(setup.fish) + ".txt";
            std::vector<double> tank, floor, tankCpu, floorCpu, tankMain, floorMain, roundRatios, tankDraws;
            for (int round = 0; round < rounds; ++round)
            {
                // As warm as the floor, which draws its frame ten times before it measures: the
                // floor's run in between left the caches (and the driver's freed memory) to it.
                for (int i = 0; i < FLOOR_WARM_FRAMES; ++i)
                {
                    demo.tank->Update(DT);
                    demo.Draw();
                }
                // The floor replays the frame right before the tank's measured ones: the tank
                // goes on living between the rounds (coins come to rest, the decorations settle,
                // bubbles rise), and a frame of the first round alone would set a frame of other
                // draws beside the later rounds' tank.
                RecordFrame(demo, path);
                double d = 0.0, c = 0.0, a = 0.0;
                tank.push_back(Measure(demo, d, c, a, FLOOR_SECONDS));
                tankDraws.push_back(d);
                tankMain.push_back(c);
                tankCpu.push_back(a);
                double fm = 0.0, fc = 0.0, fmain = 0.0;
                if (!RunFloor(path, fm, fc, fmain))
                {
                    std::printf("tank_frame: the floor program failed\n");
                    break;
                }
                floor.push_back(fm);
                floorCpu.push_back(fc);
                floorMain.push_back(fmain);
                // Each round's tank beside the floor that ran right after it: a machine whose
                // speed drifts over the run slows both of a pair alike.
                if (fm > 0.0)
                    roundRatios.push_back(tank.back() / fm);
            }
            if (!std::getenv("TANK_FLOOR_KEEP"))
                std::remove(path.c_str());
            if (floor.empty())
                continue;
            const double t = Median(tank), f = Median(floor);
            std::printf("tank_frame: %-8s with the water as the game chooses it: %.2f ms per frame, CPU %.2f ms "
                        "(main thread %.2f, other threads %.2f); its floor (the same draw list on bare GL) %.2f ms, "
                        "CPU %.2f ms (main thread %.2f, other threads %.2f); ratio to the floor %.2f (CPU %.2f; "
                        "median of the rounds' ratios %.2f)\n",
                        setup.name, t, Median(tankCpu), Median(tankMain), Median(tankCpu) - Median(tankMain), f,
                        Median(floorCpu), Median(floorMain), Median(floorCpu) - Median(floorMain),
                        f > 0.0 ? t / f : 0.0, Median(floorCpu) > 0.0 ? Median(tankCpu) / Median(floorCpu) : 0.0,
                        Median(roundRatios));
            std::printf("tank_frame: %-8s its floor's last run (the tank's GL draws a frame there: %.0f): %s", setup.name,
                        tankDraws.back(), lastFloorLine.c_str());
        }
        if (!std::getenv("TANK_FLOOR_KEEP"))
            rmdir(folder);
    }
#endif

    // The depth rectangles beside clearing depth at once, 100 fish, in turns.
    {
        Prepare(demo, Setup{"100 fish", 100});
        Platform::Device9* device9 = demo.device->GetDevice9();
        const InTurns m = MeasureInTurns(demo, rounds, [device9](bool on) { device9->SetDepthTracking(on); });
        std::printf("tank_frame: 100 fish, depth rectangles tracked: %.2f ms per frame, CPU %.2f ms (main thread "
                    "%.2f); depth cleared at once: %.2f ms, CPU %.2f ms (main thread %.2f); ratio tracked to at "
                    "once %.2f (CPU %.2f)\n",
                    m.frame[0], m.allCpu[0], m.mainCpu[0], m.frame[1], m.allCpu[1], m.mainCpu[1],
                    m.frame[0] / m.frame[1], m.allCpu[0] / m.allCpu[1]);
    }

    // GL flushed every so many draws beside flushed at the present alone (the rasteriser then
    // starts on the frame only when it is all drawn), 30, 100 and 300 fish, in turns.
    for (const Setup& setup : {Setup{"30 fish", 30}, Setup{"100 fish", 100}, Setup{"300 fish", 300}})
    {
        Prepare(demo, setup);
        Platform::Device9* device9 = demo.device->GetDevice9();
        // In parts, and whole as the game draws it (a long frame flushed now and then).
        for (const uint32_t interval :
             {Platform::Device9::DEFAULT_FLUSH_INTERVAL, Platform::Device9::LONG_FRAME_FLUSH_INTERVAL})
        {
            const InTurns m = MeasureInTurns(
                demo, rounds, [device9, interval](bool on) { device9->SetFlushInterval(on ? interval : 0); });
            std::printf("tank_frame: %s, GL flushed every %u draws: %.2f ms per frame, CPU %.2f ms (main thread "
                        "%.2f); at the present alone: %.2f ms, CPU %.2f ms (main thread %.2f); ratio flushed to at "
                        "the present %.2f (CPU %.2f)\n",
                        setup.name, interval, m.frame[0], m.allCpu[0], m.mainCpu[0], m.frame[1], m.allCpu[1],
                        m.mainCpu[1], m.frame[0] / m.frame[1], m.allCpu[0] / m.allCpu[1]);
        }
    }
    demo.device->GetDevice9()->SetFlushInterval(chosenInterval);

    // Pictures laid texel for texel on whole pixels (the background, its overlays) sampled by point
    // beside bilinearly (the same pixels), the tank without fish, in turns.
    {
        Prepare(demo, Setup{"0 fish", 0});
        Platform::Device9* device9 = demo.device->GetDevice9();
        const InTurns m = MeasureInTurns(demo, rounds, [device9](bool on) { device9->SetExactTexelSampling(on); });
        std::printf("tank_frame: 0 fish, texel-exact pictures by point: %.2f ms per frame, CPU %.2f ms; all "
                    "bilinear: %.2f ms, CPU %.2f ms; ratio by point to bilinear %.2f (CPU %.2f)\n",
                    m.frame[0], m.allCpu[0], m.frame[1], m.allCpu[1], m.frame[0] / m.frame[1],
                    m.allCpu[0] / m.allCpu[1]);
    }

    // The idle tank at the cap: frames sleep the rest of their budget, and are drawn whole or in
    // parts as the main loop's policy chooses.
    Prepare(demo, Setup{"30 fish", 30});
    Platform::Device9* idleDevice = demo.device->GetDevice9();
    FrameFlushPolicy flushPolicy(FrameFlushPolicy::ModeFromEnvironment());
    int framesInParts = 0;
    const double budget = 1.0 / double(cap);
    const double cpu0 = CpuSeconds(), mainCpu0 = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    int frames = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < capSeconds)
    {
        const Clock::time_point frameStart = Clock::now();
        demo.tank->Update(float(budget));
        demo.Draw();
        framesInParts +=
            flushPolicy.Apply(*idleDevice, float(Milliseconds(frameStart, Clock::now()) / 1000.0), float(budget));
        ++frames;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
        const double rest = std::chrono::duration<double, std::milli>(next - Clock::now()).count();
        if (rest > 0.0)
            Platform::SleepMs(int(rest + 0.5));
        else
            next = Clock::now();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpu0, mainThreadCpu = ThreadCpuSeconds() - mainCpu0;
    std::printf("tank_frame: idle tank (30 fish) at the cap of %d fps for %.1f s: %.1f fps, CPU time %.2f s = "
                "%.2f cores (ratio to 1 core: %.2f); the main thread %.2f cores, the driver's other threads %.2f; "
                "%d of %d frames drawn in parts\n",
                cap, wall, double(frames) / wall, cpu, cpu / wall, cpu / wall, mainThreadCpu / wall,
                (cpu - mainThreadCpu) / wall, framesInParts, frames);
    return 0;
}
