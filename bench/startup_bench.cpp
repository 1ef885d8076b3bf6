/*
 * Times the game from its start to its first drawn frame and to the end of loading, and sets both
 * beside the bare engine's first frame. The engine runs inside this process, where WindowOnly
 * notes the time of its first Draw and quits. The game runs as a child process that reports its
 * own times on standard error, which RunGame reads through a pipe. The engine goes first, so
 * without a display no game is spawned; the game then runs twice in a temporary user folder, and
 * the second run's figures are the ones printed.
 */
#include "Core/Window.h"
#include "frame/Application.h"
#include "frame/EngineGlobals.h"
#include "frame/EngineServices.h"
#include "frame/LoggingMessageBoxSink.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Set during static initialisation, so the engine's figure also holds the little that main does
// before EngineAlone.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
Core::EngineGlobals g_engineGlobals;

double SinceStart()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

// The engine's frame with no game: it opens the window, draws one frame and ends.
class WindowOnly final : public Core::Application
{
  public:
    WindowOnly() : Core::Application(nullptr, 1, false, nullptr) {}
    void Draw() override
    {
        Core::Application::Draw();
        // A negative value means no frame has been drawn yet. The time is taken after the base
        // class has drawn, and a further Draw before the loop ends leaves it alone.
        if (firstFrame < 0.0)
        {
            firstFrame = SinceStart();
            Quit();
        }
    }
    double firstFrame = -1.0;
};

// Returns the seconds to the first frame, or -1.0 when there is no display or no frame was drawn;
// main takes any negative value as a failure.
double EngineAlone()
{
    Platform::ForceNumericLocale();
    Platform::SdlWindowSystem system;
    Core::LoggingMessageBoxSink boxes;
    Platform::SetMessageBoxSink(&boxes);
    if (!system.IsAvailable())
        return -1.0;
    Platform::SetWindowSystem(&system);
    Core::InstallEngineServices();
    double seconds = -1.0;
    {
        WindowOnly application;
        application.SetWindowTitle("startup_bench");
        application.SetDesignSize(1024, 768);
        application.SetSaveGfxFileInfo(false);
        application.Start();
        application.Run();
        seconds = application.firstFrame;
        application.Shutdown();
    }
    // The window system and the sink are locals, so the global pointers are cleared before they
    // go, and after the inner scope has destroyed the application.
    Platform::SetWindowSystem(nullptr);
    Platform::SetMessageBoxSink(nullptr);
    return seconds;
}

// Runs the game once and reads its "startup: ..." lines from standard error; once loading is done
// it has told all it has to tell, and the run is ended with SIGTERM.
bool RunGame(const char* program, const char* data, const std::string& userHome, double& firstFrame,
             double& loadingDone)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard error becomes the pipe's write end, and the read end, which only the
    // parent uses, is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    ::setenv("BRINEMOOR_STARTUP_TIMES", "1", 1);
    ::setenv("XDG_DATA_HOME", userHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (userHome + "/config").c_str(), 1);
    char* arguments[] = {const_cast<char*>(program), const_cast<char*>(data), nullptr};
    pid_t child = 0;
    // The result is an error number and not -1, and program is taken as a path without a search
    // through PATH. The child inherits the variables set above through environ.
    const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent has closed its own write end by now; with it open, the reading loop below would
    // not see the end of the pipe.
    if (spawned != 0)
    {
        ::close(pipeEnds[0]);
        return false;
    }
    FILE* output = ::fdopen(pipeEnds[0], "r");
    char line[1024];
    firstFrame = -1.0;
    loadingDone = -1.0;
    // Reading goes on after the signal until the pipe closes, so the child is not blocked on a
    // full pipe while it shuts down.
    while (output && std::fgets(line, sizeof line, output))
    {
        double seconds = 0.0;
        if (std::sscanf(line, "startup: first frame %lf s", &seconds) == 1)
            firstFrame = seconds;
        else if (std::sscanf(line, "startup: loading done %lf s", &seconds) == 1)
        {
            loadingDone = seconds;
            ::kill(child, SIGTERM);
        }
    }
    if (output)
        std::fclose(output);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Ending by SIGTERM is as good as a clean exit, because this function sends that signal
    // itself. Any other ending, or a missing time, fails the run.
    const bool ended =
        (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    return ended && firstFrame >= 0.0 && loadingDone >= 0.0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: startup_bench <Brinemoor program> <data folder>\n");
        return 2;
    }
    // mkdtemp writes the folder's real name over the six X characters, so this has to be a
    // writable array.
    char home[] = "/tmp/brinemoor-startup-bench-XXXXXX";
    if (!::mkdtemp(home))
        return 1;
    // Measured before RunGame changes this process's environment.
    const double engine = EngineAlone();
    if (engine < 0.0)
    {
        std::fprintf(stderr, "startup_bench: no display\n");
        return 1;
    }
    // The first run brings the saved game into the fresh user folder; the second is a usual start.
    double firstFrame = 0.0;
    double loadingDone = 0.0;
    for (int run = 0; run < 2; ++run)
    {
        if (!RunGame(argv[1], argv[2], home, firstFrame, loadingDone))
        {
            std::fprintf(stderr, "startup_bench: the game did not start and load\n");
            return 1;
        }
    }
    std::printf("game start-up on %s: first drawn frame %.3f s, end of loading %.3f s (splashes included)\n", argv[2],
                firstFrame, loadingDone);
    std::printf("reference: the engine alone opens its window and draws its first frame in %.3f s; "
                "ratio %.2f (first frame), %.2f (end of loading)\n",
                engine, firstFrame / engine, loadingDone / engine);
    boost::system::error_code ignored;
    // With an error code passed in, a folder that cannot be removed throws nothing and leaves the
    // result as it is.
    boost::filesystem::remove_all(home, ignored);
    return 0;
}
