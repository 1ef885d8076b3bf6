/*
 * Looks for the screensaver program in two places and answers requests to install or remove it
 * with a logged refusal. SetName and SetInstallPathSource store what the search uses, so they have
 * to run before GetScreensaverPath, which tries the install folder first and then the folder above
 * the current one.
 */
#include "Core/Screensaver.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"

namespace
{
std::string g_name;

std::function<std::string()>& InstallPathSource()
{
    // Built on first use, so a source can be set even while other static objects are still being
    // constructed.
    static std::function<std::string()> source;
    return source;
}

const char* const UNAVAILABLE = "the system screensaver cannot be set on this system";
} // namespace

namespace Screensaver
{
bool Install()
{
    LogWarning(std::string("Screensaver::Install: ") + UNAVAILABLE);
    return false;
}

void Uninstall()
{
    LogWarning(std::string("Screensaver::Uninstall: ") + UNAVAILABLE);
}

bool IsInstalled()
{
    return false;
}

void SetName(const std::string& name)
{
    g_name = name;
}

const std::string& GetName()
{
    return g_name;
}

void SetInstallPathSource(std::function<std::string()> source)
{
    InstallPathSource() = std::move(source);
}
} // namespace Screensaver

std::string GetRegistryScreensaverPath()
{
    if (!InstallPathSource())
    {
        return std::string();
    }
    // The first pair of parentheses fetches the stored function, the second calls it. The source
    // is asked again on each search, so a changed value is noticed.
    std::string folder = InstallPathSource()();
    if (folder.empty())
    {
        return std::string();
    }
    // The value is expected to end with a separator; the name is appended directly.
    const std::string path = folder + g_name;
    if (!DirectoryOrFileExists(path))
    {
        return std::string();
    }
    WriteMessage("GetRegistryScreensaverPath: answer == " + path);
    return path;
}

std::string GetScreensaverPath2()
{
    const std::string current = GetCurrentDirectoryUtf8();
    const size_t slash = current.find_last_of('/');
    if (slash == std::string::npos)
    {
        return std::string();
    }
    // Keeps the slash, so the name can follow directly: "/games/app/bin" has its last slash at 10,
    // and the first 11 characters give "/games/app/".
    const std::string path = current.substr(0, slash + 1) + g_name;
    WriteMessage("GetScreensaverPath2: path == " + path);
    const std::string answer = DirectoryOrFileExists(path) ? path : std::string();
    WriteMessage("GetScreensaverPath2: answer == " + answer);
    return answer;
}

std::string GetScreensaverPath()
{
    const std::string path = GetRegistryScreensaverPath();
    // An empty first result covers a missing source, an empty folder and a missing file alike;
    // each leads to the second search.
    return path.empty() ? GetScreensaverPath2() : path;
}
