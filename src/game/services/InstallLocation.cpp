/*
 * Derives folders from the path of the running program: the data folder beside its "bin", and the
 * install path kept in the registry key. Both start from ProgramFolder, whose empty result means
 * that no folder is known.
 */
#include "game/services/InstallLocation.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Screensaver.h"
#include "platform/Registry.h"

#include <filesystem>

namespace
{
// "/opt/bin/game" gives "/opt/bin", "/game" gives "/" and "game" gives an empty string.
std::string ProgramFolder(const std::string& programPath)
{
    const size_t slash = programPath.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : programPath.substr(0, slash);
}
} // namespace

std::string InstalledDataFolder(const std::string& programPath)
{
    const std::string folder = ProgramFolder(programPath);
    if (folder.empty())
        return std::string();
    // For "/opt/bin/game" this joins "/opt/bin/../share/brinemoor", which normalises to
    // "/opt/share/brinemoor" without touching the disk.
    std::string data = (std::filesystem::path(folder) / ".." / "share" / "brinemoor").lexically_normal().string();
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();
    return data;
}

std::string FindInstalledData(const std::string& programPath)
{
    if (DirectoryOrFileExists("Settings.xml"))
        return std::string();
    const std::string data = InstalledDataFolder(programPath);
    if (data.empty() || !DirectoryOrFileExists(data + "/Settings.xml"))
        return std::string();
    return data;
}

void ConnectInstallPath(const std::string& registryKey, const std::string& programPath)
{
    // Set before the early return below, so the source exists even without a program folder. It
    // holds its own copy of the key name and queries the key on each call.
    Screensaver::SetInstallPathSource(
        [registryKey]()
        {
            const Platform::RegistryKey key(registryKey);
            std::string value;
            return key.QueryString(INSTALL_PATH_VALUE, value) ? value : std::string();
        });
    const std::string folder = ProgramFolder(programPath);
    if (folder.empty())
        return;
    // The root already ends in "/"; adding another would store "//".
    const std::string value = folder == "/" ? folder : folder + "/";
    Platform::RegistryKey key(registryKey);
    std::string stored;
    if (key.QueryString(INSTALL_PATH_VALUE, stored) && stored == value)
        return;
    if (key.SetString(INSTALL_PATH_VALUE, value))
        WriteMessage(std::string("Registry: \"") + INSTALL_PATH_VALUE + "\" = \"" + value + "\" written to \"" +
                     key.FilePath() + "\"");
    else
        WriteError(std::string("Registry: cannot write \"") + INSTALL_PATH_VALUE + "\": " + key.LastError());
}
