#include "game/data/GameGlobals.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/SaveFiles.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

#include <stdexcept>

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
    if (!FileExists(path))
        return 0;
    Xml::TiXmlDocument document;
    const TiXmlElement* root = document.LoadFromFileSystem(path.c_str()) ? document.RootElement() : nullptr;
    return Xml::ElemIntAttrOr(root ? root->FirstChildElement("GameInfo") : nullptr, "version_ispy", 0);
}

bool GameGlobals::IsReadableSave(const std::string& path)
{
    Xml::TiXmlDocument document;
    const TiXmlElement* root = document.LoadFromFileSystem(path.c_str()) ? document.RootElement() : nullptr;
    return root && root->FirstChildElement("GameInfo");
}

void GameGlobals::PrepareUserSave(const std::string& installedPath, const std::string& userFolder, std::string* notice,
                                  bool* copied)
{
    const std::string folder = WithSeparator(userFolder);
    const std::string userPath = folder + "GameInfo.xml";
    if (copied)
        *copied = false;
    if (!FileExists(installedPath))
        return;
    if (!DirectoryOrFileExists(userPath))
    {
        if (!CopyWhole(installedPath, userPath))
            WriteError("Cannot copy " + installedPath + " to " + userPath);
        else if (copied)
            *copied = true;
        return;
    }
    if (!IsReadableSave(userPath))
    {
        // Never overwritten unseen: the damaged file stays beside, the newest of the game's own
        // backups that reads (else the installed one) replaces it.
        const std::string kept = KeepBackupCopy(userPath, ".damaged");
        if (kept.empty())
        {
            WriteError("The saved game " + userPath + " is damaged and no backup could be made; it stays");
            return;
        }
        for (const char* suffix : {".bak1", ".bak2"})
        {
            const std::string backup = userPath + suffix;
            if (!DirectoryOrFileExists(backup))
                continue;
            if (!IsWholeSavedGame(backup))
            {
                // Kept beside under a name of its own, so that no later save moves it over the
                // older backup.
                const std::string aside = KeepBackupCopy(backup, ".damaged");
                if (!aside.empty() && RemoveFile(backup))
                    WriteError("The backup " + backup + " is damaged too; it is kept as " + aside);
                continue;
            }
            if (!CopyWhole(backup, userPath))
            {
                WriteError("Cannot restore " + userPath + " from " + backup);
                continue;
            }
            WriteError("The saved game " + userPath + " is damaged; the game starts from its backup " + backup +
                       ", the damaged file is kept as " + kept);
            if (notice)
                *notice = "Your saved game could not be read; the game was restored from its last backup.\n"
                          "The damaged file is kept as\n" +
                          kept + ".";
            if (copied)
                *copied = true;
            return;
        }
        WriteError("The saved game " + userPath +
                   " is damaged; starting with a default player, the damaged file is kept as " + kept);
        if (notice)
            *notice = "Your saved game could not be read; the game starts with a new player.\nThe file is kept as\n" +
                      kept + ".";
        if (!CopyWhole(installedPath, userPath))
            WriteError("Cannot replace " + userPath + " by " + installedPath);
        else if (copied)
            *copied = true;
        return;
    }
    const int installed = ReadSaveVersion(installedPath);
    const int user = ReadSaveVersion(userPath);
    if (installed == user)
        return;
    const std::string backup = KeepBackupCopy(userPath, ".v" + std::to_string(user) + ".bak");
    if (backup.empty())
    {
        WriteError("The saved game " + userPath + " has version " + std::to_string(user) + ", the game " +
                   std::to_string(installed) + "; no backup could be made, so the old save stays");
        return;
    }
    WriteMessage("The saved game " + userPath + " has version " + std::to_string(user) + ", the game " +
                 std::to_string(installed) + "; the old save is kept as " + backup);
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
    PrepareUserSave(options.dataFolder + "GameInfo.xml", folder, &notice, &copied);
    if (!notice.empty())
        info.TellPlayer(notice);
    // A copy (the installed one or a backup) is no game of its own: the first save does not
    // push a backup out for it.
    info.SetSaveOnDiskIsCopy(copied);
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
