/*
 * Picks the program's data folder from the environment and creates it with its parents; an empty
 * result means there is no folder to use.
 */
#include "platform/UserDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace Platform
{
namespace
{
bool MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
    {
        return true;
    }
    return false;
}

// Creates every missing folder of the path, each for the user alone.
bool MakeFolders(const std::string& path)
{
    // The search starts at 1 to skip the leading slash: for "/home/a/x" the loop makes "/home" and
    // "/home/a", and the call after it makes the whole path.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        if (!MakeFolder(path.substr(0, slash)))
        {
            return false;
        }
    }
    return MakeFolder(path);
}
} // namespace

std::string GetUserDataFolder(const std::string& name)
{
    std::string base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value counts as unset.
    if (dataHome && dataHome[0] == '/')
    {
        base = dataHome;
    }
    else
    {
        const char* home = std::getenv("HOME");
        if (!home || !home[0])
        {
            return std::string();
        }
        base = std::string(home) + "/.local/share";
    }
    const std::string folder = base + "/" + name;
    return MakeFolders(folder) ? folder : std::string();
}
} // namespace Platform
