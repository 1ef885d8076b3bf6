#include "game/data/GameGlobals.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/SaveFiles.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "platform/FileSystemPosix.h"

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace
{
std::string WithSeparator(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder;
    return folder + "/";
}

bool CopyWhole(const std::string& from, const std::string& to)
{
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = ReadWholeFile(from, &size, 0);
    return bytes && WriteWholeFile(to, bytes.get(), static_cast<size_t>(size));
}
} // namespace

GameGlobals::GameGlobals() : _gameInfo(new GameInfo())
{
    PlayerStatistics::Global();
    _xpStarStart =
        _gameInfo->threeD.Get3DScreenPosFrom2DScreenPos(FPoint(512.0f, 204.0f)) - math::Vector3(0.0f, 0.0f, 800.0f);
}

GameGlobals::~GameGlobals() = default;

int GameGlobals::ReadSaveVersion(const std::string& path)
{
    // Through the file layer: the installed save may come from a packed archive.
    if (!FileExists(path))
        return 0;
    Xml::TiXmlDocument document;
    const TiXmlElement* root = document.LoadFromFileSystem(path.c_str()) ? document.RootElement() : nullptr;
    return Xml::ElemIntAttrOr(root ? root->FirstChildElement("GameInfo") : nullptr, "version_ispy", 0);
}

namespace
{
// The newest of the game's own backups of the save that reads whole, values too; with
// acceptMended and none whole, the newest that parses (the load mends its values and tells
// them). Those passed over that do not read whole are kept aside under names of their own, so
// that no later save moves one over an older good backup. Empty when none reads.
std::string FindBackup(const std::string& userPath, bool acceptMended, bool* whole)
{
    *whole = false;
    std::string chosen;
    std::vector<std::pair<std::string, SavedGameState>> found;
    for (const char* suffix : {".bak1", ".bak2"})
    {
        const std::string backup = userPath + suffix;
        const SavedGameState state = ReadSavedGameState(backup);
        if (!state.present)
            continue;
        if (state.whole)
        {
            chosen = backup;
            *whole = true;
            break;
        }
        found.emplace_back(backup, state);
    }
    if (chosen.empty() && acceptMended)
    {
        for (auto it = found.begin(); it != found.end(); ++it)
        {
            if (it->second.parses)
            {
                chosen = it->first;
                found.erase(it, found.end());
                break;
            }
        }
    }
    for (const auto& [backup, state] : found)
    {
        const std::string aside = SetAside(backup, ".damaged");
        if (!aside.empty() && (!DirectoryOrFileExists(backup) || RemoveFile(backup)))
            WriteError("The backup " + backup + " is damaged too; it is kept as " + aside + " (" + state.problem + ")");
    }
    return chosen;
}

// Anything at the path, a dangling link included.
bool IsPresent(const std::string& path)
{
    struct stat info;
    return ::lstat(Platform::ResolvePath(path).c_str(), &info) == 0;
}
} // namespace

void GameGlobals::PrepareUserSave(const std::string& installedPath, const std::string& userFolder, std::string* notice,
                                  bool* copied, bool* holdBackups)
{
    const std::string folder = WithSeparator(userFolder);
    const std::string userPath = folder + "GameInfo.xml";
    if (copied)
        *copied = false;
    if (holdBackups)
        *holdBackups = false;
    if (!FileExists(installedPath))
        return;
    // One read of the user's save tells whether it is there, whether it reads whole and its version.
    const SavedGameState user = ReadSavedGameState(userPath);
    if (!user.present && !IsPresent(userPath + ".bak1") && !IsPresent(userPath + ".bak2"))
    {
        // The first start: the installed save is the player's.
        if (!CopyWhole(installedPath, userPath))
            WriteError("Cannot copy " + installedPath + " to " + userPath);
        else if (copied)
            *copied = true;
        return;
    }
    // Never overwritten unseen: what stands there is kept beside, the newest of the game's own
    // backups that reads whole replaces it. A save that parses but whose values do not read is
    // loaded mended (and told) when no backup reads; so is the newest backup that parses when the
    // save itself does not.
    bool backupWhole = false;
    const std::string backup = user.whole ? std::string() : FindBackup(userPath, !user.parses, &backupWhole);
    if (!user.whole && !(user.parses && backup.empty()))
    {
        std::string kept;
        if (user.present)
        {
            kept = SetAside(userPath, ".damaged");
            if (kept.empty())
            {
                WriteError("The saved game " + userPath + " is damaged and no copy of it could be made; it stays (" +
                           user.problem + ")");
                return;
            }
        }
        const std::string what = user.present ? "is damaged" : "is missing";
        const std::string why = user.present ? " (" + user.problem + ")" : std::string();
        const std::string told = user.present ? "Your saved game could not be read; " : "Your saved game was missing; ";
        const std::string keptLine = kept.empty() ? std::string() : "\nThe damaged file is kept as\n" + kept + ".";
        if (!backup.empty())
        {
            // Copied, so that the backup stays; moved when no copy can be written (a full disk).
            bool restored = CopyWhole(backup, userPath);
            if (!restored)
            {
                WriteError("Cannot copy " + backup + " to " + userPath + "; the backup is moved in its place");
                restored = ::rename(Platform::ResolvePath(backup).c_str(), Platform::ResolvePath(userPath).c_str()) == 0;
                Platform::ClearFolderCache();
            }
            if (restored)
            {
                WriteError("The saved game " + userPath + " " + what + "; the game starts from its backup " + backup +
                           (kept.empty() ? std::string() : ", the damaged file is kept as " + kept) + why +
                           (backupWhole ? std::string() : "; its values are mended as it loads"));
                if (notice)
                    *notice = told + "the game was restored from its last backup." + keptLine;
                if (copied)
                    *copied = true;
                return;
            }
            // The backups stay as they are: no save of the default player this run may rotate
            // them, nor may the installed save stand in the save's place at the next start.
            WriteError("Cannot restore " + userPath + " from " + backup + "; starting with a default player, the "
                       "backups are kept as they are" +
                       (kept.empty() ? std::string() : ", the damaged file is kept as " + kept) + why);
            if (notice)
                *notice = told + "the game starts with a new player.\nYour backups are kept in\n" + folder + "." +
                          keptLine;
            if (holdBackups)
                *holdBackups = true;
            return;
        }
        WriteError("The saved game " + userPath + " " + what + "; starting with a default player" +
                   (kept.empty() ? std::string() : ", the damaged file is kept as " + kept) + why);
        if (notice)
            *notice = told + "the game starts with a new player." +
                      (kept.empty() ? std::string() : "\nThe file is kept as\n" + kept + ".");
        if (!CopyWhole(installedPath, userPath))
            WriteError("Cannot replace " + userPath + " by " + installedPath);
        else if (copied)
            *copied = true;
        return;
    }
    const int installed = ReadSaveVersion(installedPath);
    if (installed == user.version)
        return;
    const std::string versionCopy = KeepBackupCopy(userPath, ".v" + std::to_string(user.version) + ".bak");
    if (versionCopy.empty())
    {
        WriteError("The saved game " + userPath + " has version " + std::to_string(user.version) + ", the game " +
                   std::to_string(installed) + "; no backup could be made, so the old save stays");
        return;
    }
    WriteMessage("The saved game " + userPath + " has version " + std::to_string(user.version) + ", the game " +
                 std::to_string(installed) + "; the old save is kept as " + versionCopy);
    try
    {
        if (DirectoryOrFileExists(folder + "levels"))
            RemoveDirectoryTree(folder + "levels");
    }
    catch (const std::exception& error)
    {
        WriteError(std::string("Cannot remove the old levels: ") + error.what());
    }
    if (!CopyWhole(installedPath, userPath))
        WriteError("Cannot replace " + userPath + " by " + installedPath + "; the old save stays");
    else if (copied)
        *copied = true;
}

void GameGlobals::Start(const std::string& userFolder, const StartupOptions& options)
{
    GameInfo& info = *_gameInfo;
    const std::string folder = WithSeparator(userFolder);
    info.SetScreensaver(options.screensaver);
    info.SetCommandLine(options.commandLine);
    info.iSpyPrefix = options.iSpyPrefix;
    info.collectorsEdition = options.collectorsEdition;
    info.SetQuality(options.quality);
    info.SetTextSpeed(options.textSpeed);
    info.SetUserFolder(folder);
    info.SetStatisticsEnabled(options.needStat);
    info.SetDataFolder(options.dataFolder);
    std::string notice;
    bool copied = false;
    bool holdBackups = false;
    PrepareUserSave(options.dataFolder + "GameInfo.xml", folder, &notice, &copied, &holdBackups);
    if (!notice.empty())
        info.TellPlayer(notice);
    // A copy (the installed one or a backup) is no game of its own: the first save does not
    // push a backup out for it.
    info.SetSaveOnDiskIsCopy(copied);
    info.SetBackupsHeld(holdBackups);
    info.Load();
    if (options.needStat)
    {
        PlayerStatistics::SetFolder(folder + "Stat/");
        PlayerStatistics::Global().SwitchPlayer(info.getName(), info.GetUniqueName());
    }
    WriteMessage("Game state loaded: " + std::to_string(info.getNumberOfPlayers()) + " player(s), " +
                 std::to_string(info.decorationDescriptions.size()) + " decorations, " +
                 std::to_string(info.fishDescriptions.size()) + " fish, " + std::to_string(info.backgrounds.size()) +
                 " backgrounds, " + std::to_string(info.tankTable.size()) + " tanks, " +
                 std::to_string(info.experienceTable.size()) + " ranks");
}

bool GameGlobals::SaveAtExit()
{
    GameInfo& info = *_gameInfo;
    if (info.IsScreensaver() || info.GetUserFolder().empty())
        return true;
    // A hidden-object level settled but not yet left: its screen keeps the reward in the profile.
    Core::GUIManager& manager = Core::GetGUIManager();
    Layer* hiddenObject = manager.isLayerLoaded("ISpyLayer") ? manager.getLayer("ISpyLayer") : nullptr;
    if (GUI::Widget* screen = hiddenObject ? hiddenObject->getWidget("ISpyWidget") : nullptr)
        screen->AcceptMessage(Message("SaveISpyInfo"));
    info.SaveTankInfo();
    const bool saved = info.Save();
    if (saved)
        WriteMessage("Game saved to " + info.GetSavePath());
    return saved;
}
