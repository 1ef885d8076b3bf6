/*
 * Starts the game as a child process and waits for it to end, and finds executable files by path
 * or by name. The search and the direct test share one rule for what counts as a program.
 */
#include "SystemScreensaverHost.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool RunProgramAndWait(const GameCommand& command, std::string& error)
{
    std::vector<char*> argv;
    // The pointers borrow the strings inside command, so it must stay unchanged until the spawn
    // returns.
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& argument : command.arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!command.folder.empty())
    {
        // The folder change takes place in the child; this process keeps its own working folder.
        posix_spawn_file_actions_addchdir_np(&actions, command.folder.c_str());
    }
    pid_t child = 0;
    const int result = posix_spawn(&child, command.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno.
    if (result != 0)
    {
        error = std::strerror(result);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
    {
        // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
        if (errno != EINTR)
        {
            error = std::string("lost the game process: ") + std::strerror(errno);
            return false;
        }
    }
    // True means the child was started and reaped; its exit status is not passed on.
    return true;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat status;
    // Folders can carry the execute bit too, so access alone would accept them.
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string FindInPath(const std::string& name)
{
    const char* search = std::getenv("PATH");
    if (!search || name.empty() || name.find('/') != std::string::npos)
    {
        return std::string();
    }
    const std::string folders = search;
    for (size_t start = 0;;)
    {
        const size_t colon = folders.find(':', start);
        // "/usr/bin::/bin" yields "/usr/bin", an empty piece that becomes ".", and "/bin"; without
        // a further colon substr takes the rest.
        const std::string folder = folders.substr(start, colon == std::string::npos ? colon : colon - start);
        const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(path))
        {
            return path;
        }
        if (colon == std::string::npos)
        {
            return std::string();
        }
        start = colon + 1;
    }
}
