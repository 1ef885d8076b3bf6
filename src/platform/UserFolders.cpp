/*
 * Finds the user's base folders for data and configuration, and prepares the program's own folder
 * under the data one. The lookups only build a path from the environment or the home folder;
 * PrepareUserFolder alone touches the disk.
 */
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
std::string Home()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
    {
        return home;
    }
    // Without HOME the user database decides, and "/tmp" is the last resort.
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/tmp";
}

std::string FromEnvironment(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    // Relative values are invalid by the XDG rules and are ignored.
    if (value && *value == '/')
    {
        return value;
    }
    return Home() + fallbackUnderHome;
}

bool MakePrivate(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0)
    {
        return true;
    }
    struct stat info;
    // errno is tested first because stat may overwrite it. A file of that name fails the S_ISDIR
    // test.
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

std::string GetDataHome()
{
    return FromEnvironment("XDG_DATA_HOME", "/.local/share");
}

std::string GetConfigHome()
{
    return FromEnvironment("XDG_CONFIG_HOME", "/.config");
}

std::string PrepareUserFolder(const std::string& folderName)
{
    const std::string base = GetDataHome();
    for (size_t at = base.find('/', 1); at != std::string::npos; at = base.find('/', at + 1))
    {
        // Failures are ignored here: a parent that is really unusable makes the call for the base
        // itself fail.
        MakePrivate(base.substr(0, at));
    }
    if (!MakePrivate(base))
    {
        return std::string();
    }
    const std::string folder = base + "/" + folderName;
    if (!MakePrivate(folder))
    {
        return std::string();
    }
    // An existing folder keeps its owner's files; only its mode is tightened.
    ::chmod(folder.c_str(), 0700);
    return folder;
}
} // namespace Platform
