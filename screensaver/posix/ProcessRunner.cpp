#include "SystemScreensaverHost.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool RunProgramAndWait(const GameCommand& command, std::string& error)
{
    std::vector<char*> argv;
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
        posix_spawn_file_actions_addchdir_np(&actions, command.folder.c_str());
    }
    pid_t child = 0;
    const int result = posix_spawn(&child, command.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
    {
        error = std::strerror(result);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            error = std::string("lost the game process: ") + std::strerror(errno);
            return false;
        }
    }
    return true;
}
