#include "app/GameStartup.h"

#include "Core/DiskAccess.h"
#include "Core/GraphicsCheck.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/Window.h"
#include "frame/EngineServices.h"
#include "frame/LoggingMessageBoxSink.h"
#include "app/MyApplication.h"
#include "game/data/ActionTrouble.h"
#include "game/data/GameGlobals.h"
#include "game/services/GameSettings.h"
#include "game/services/InstallLocation.h"
#include "game/services/SaveNotice.h"
#include "ispy/ISpyWidget.h"
#include "platform/CrashHandler.h"
#include "platform/Deterministic.h"
#include "platform/FileSystemPosix.h"
#include "platform/GlCapabilityProbe.h"
#include "platform/Locale.h"
#include "platform/ProgramPath.h"
#include "platform/SingleInstanceLock.h"
#include "platform/UserFolders.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "render/RenderDeviceImpl.h"

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

namespace
{
const char* const COMPANY_FOLDER = "Quorvel Entertainment";

// Only when the user folder could not be made: a lock named by the folder's spelling, made
// plain ("//", "/./", a trailing "/"), in $XDG_RUNTIME_DIR or the temp folder.
std::string InstanceLockName(const std::string& userFolder)
{
    return "Brinemoor-" + std::to_string(::getuid()) + "-" +
           std::to_string(std::hash<std::string>()(
               boost::filesystem::path(userFolder).lexically_normal().remove_trailing_separator().string()));
}

std::string TempFolder()
{
    const char* temp = std::getenv("TMPDIR");
    return temp && *temp == '/' ? temp : "/tmp";
}

void StoreGlobals(GameInfo& info, const GameSettings& s, bool loadAtlas)
{
    info.setGlobalBool("devMode", s.devmode);
    // The level editor's switch, kept in the save, never outlives the developer setting.
    if (!s.devmode)
        info.setGlobalBool("DevMode", false);
    info.setGlobalBool("load_atlas", loadAtlas);
    info.setGlobalBool("speedUpLoading", false);
    info.setGlobalString("SitePath", s.sitePath);
    info.setGlobalBool("match3_editor", s.match3Editor);
    info.setGlobalBool("show_end_mult", s.showEndMult);
    // The tank's panels show "extras" instead of "trophies" with it.
    info.setGlobalBool("extras_button", s.extrasButton);
    info.setGlobalBool("need_vorsk", s.needVorsk);
    info.setGlobalBool("need_banner", s.needBanner);
    info.setGlobalBool("need_free_coin", s.needFreeCoin);
    info.setGlobalBool("need_free_item", s.needFreeItem);
    info.setGlobalBool("vorsk_links_on", s.vorskLinksOn);
    info.setGlobalString("vorsk_type", s.vorskType);
    info.setGlobalString("publisher", s.publisher);
    info.setGlobalString("thousand_separator", s.thousandSeparator);
    info.setGlobalInt("logoX", s.logoX);
    info.setGlobalInt("logoY", s.logoY);
    info.setGlobalBool("LogoFreemium", s.publisher == "orbitcade" && FileExists("../fsdata/logo.png"));
}

// Tests that run the program on a display set BRINEMOOR_MESSAGE_BOXES=log: boxes become log
// lines and never wait for a click.
bool AreMessageBoxesLogged()
{
    const char* value = std::getenv("BRINEMOOR_MESSAGE_BOXES");
    return value && std::string(value) == "log";
}

// Before the game's window system starts: a box on the display when there is one, else a line on
// standard error (headless runs), where nothing else of this start is written.
void TellBeforeWindow(const std::string& title, const std::string& text)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!AreMessageBoxesLogged() && ((display && *display) || (wayland && *wayland)))
    {
        // The box needs SDL's video; the window system starts it and ends it again.
        const bool shown =
            Platform::ShowMessageBoxBeforeWindow(title, text, Platform::MessageBoxKind::Warning);
        if (shown)
            return;
    }
    Log::DebugOutputLogSink().Write(Log::LEVEL_WARN, "Message box \"" + title + "\": " + text);
}

// Tells the player in one window what the game has to say about the saved game.
void ShowPlayerNotices(const std::vector<std::string>& notices)
{
    if (notices.empty())
        return;
    std::string text;
    for (const std::string& notice : notices)
        text += (text.empty() ? "" : "\n\n") + notice;
    Platform::ShowMessageBox("Brinemoor: saved game", text, Platform::MessageBoxKind::Warning);
}

// Makes the user folder with its parents; the reason when it is not a folder afterwards.
bool PrepareUserFolder(const std::string& userFolder, std::string& reason)
{
    const std::string folder = userFolder.substr(0, userFolder.size() - 1);
    CreateDirectoryPath(folder);
    boost::system::error_code error;
    if (boost::filesystem::is_directory(folder, error))
        return true;
    reason = boost::filesystem::exists(folder, error) ? "it is not a folder" : "it cannot be created";
    return false;
}
} // namespace

EditionNames ChooseEdition(bool collectorsEdition, const std::string& publisher, const std::string& appName)
{
    EditionNames names;
    const bool editionNamed = collectorsEdition && publisher != "vexno";
    names.registryKey = editionNamed ? "Software\\Quorvel Entertainment\\Brinemoor Collector's Edition"
                                     : "Software\\Quorvel Entertainment\\Brinemoor";
    names.title = editionNamed ? "Brinemoor Collector's Edition" : "Brinemoor";
    if (!appName.empty())
        names.title = appName;
    names.folderName = collectorsEdition ? "Brinemoor Collector's Edition" : "Brinemoor";
    return names;
}

std::string GetUserDataFolder(bool perUser, bool collectorsEdition, const std::string& iSpyPrefix)
{
    const std::string base = perUser ? Platform::GetConfigHome() : Platform::GetDataHome();
    return base + "/" + COMPANY_FOLDER + "/" + ChooseEdition(collectorsEdition, "", "").folderName + iSpyPrefix + "/";
}

GameCommandLine ReadGameCommandLine(const std::vector<std::string>& words)
{
    GameCommandLine line;
    for (const std::string& word : words)
    {
        if (word == "-screensaver")
            line.screensaver = true;
        // "-speedUpLoading", "-usualLoading", "-ISpyMode", "-Match3Mode" and others: no effect.
        if (!word.empty() && word[0] != '-' && line.dataFolder.empty())
        {
            line.dataFolder = word;
            continue;
        }
        line.commandLine += (line.commandLine.empty() ? "" : " ") + word;
    }
    return line;
}

int InitialFrameCap(int displayRefreshRate)
{
    if (displayRefreshRate <= 0)
        return 60;
    return std::min(displayRefreshRate, 1000);
}

namespace
{
int RunGameWith(int argc, char** argv, GameGlobals& globals, GameRunHooks* hooks);
} // namespace

int RunGame(int argc, char** argv, GameGlobals& globals, GameRunHooks* hooks)
{
    int code = 0;
    if (hooks && !hooks->BeforeStart(argc, argv, code))
        return code;
    code = RunGameWith(argc, argv, globals, hooks);
    return hooks ? hooks->ExitCode(code) : code;
}

namespace
{
int RunGameWith(int argc, char** argv, GameGlobals& globals, GameRunHooks* hooks)
{
    Platform::ForceNumericLocale();
    // Until the settings name the report folder a crash reports to standard error only.
    Platform::InstallCrashHandler(Platform::CrashReportSettings());
    GameInfo& info = globals.GetGameInfo();
    info.SetScreensaver(false);
    GameCommandLine line = ReadGameCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Without a data folder on the command line an installed game works in its installed data.
    const std::string installedData = line.dataFolder.empty() ? FindInstalledData(Platform::GetProgramPath()) : "";
    if (!installedData.empty())
        line.dataFolder = installedData;
    info.SetScreensaver(line.screensaver);
    if (!line.dataFolder.empty() && !SetCurrentDir(line.dataFolder))
    {
        std::fprintf(stderr, "Brinemoor: no data folder %s\n", line.dataFolder.c_str());
        return 1;
    }
    info.SetCommandLine(line.commandLine);

    GameSettings settings;
    std::string settingsError;
    const SettingsReadResult read = ReadGameSettings("Settings.xml", "Settings_pers.xml", settings, settingsError);
    if (read == SettingsReadResult::NoSettingsFile)
    {
        std::fprintf(stderr, "Brinemoor: %s; without its settings the game does not start\n", settingsError.c_str());
        // Missing or empty, the settings end the start without a word; one that is there but
        // cannot be read (a folder, a FIFO, a device, no right to read) is told on the display too,
        // since a game started from a menu has no standard error to read.
        const bool silent = settingsError.find("\" not found") != std::string::npos ||
                            settingsError.find("\" is empty") != std::string::npos;
        if (!silent)
            TellBeforeWindow("Brinemoor: settings", "The game's settings cannot be read: " + settingsError +
                                                        ".\nWithout its settings the game does not start.");
        return 0;
    }
    const int splashLimit = info.IsScreensaver() ? 0 : settings.numOfSplashes;
    info.iSpyPrefix = settings.ispyPrefix;
    info.collectorsEdition = settings.isCollectorsEdition;
    info.SetQuality(settings.quality);

    if (!settings.path.empty() && !SetCurrentDir(settings.path))
        std::fprintf(stderr, "Brinemoor: the settings' path %s does not exist\n", settings.path.c_str());

    const std::string userFolder =
        GetUserDataFolder(settings.publisher == "dorvask", settings.isCollectorsEdition, settings.ispyPrefix);
    std::string folderProblem;
    const bool hasUserFolder = PrepareUserFolder(userFolder, folderProblem);
    // One game per save folder: the lock is on the folder itself, which every spelling of it
    // (a trailing slash, a symlink, another data-home variable) reaches.
    std::unique_ptr<Platform::SingleInstanceLock> instance =
        hasUserFolder ? std::make_unique<Platform::SingleInstanceLock>(userFolder)
                      : std::make_unique<Platform::SingleInstanceLock>(InstanceLockName(userFolder), TempFolder());
    if (instance->IsHeldElsewhere())
    {
        std::fprintf(stderr, "Brinemoor is running already\n");
        boost::system::error_code error;
        const boost::filesystem::path real = boost::filesystem::canonical(userFolder, error);
        TellBeforeWindow("Brinemoor is running already",
                         "Brinemoor is running already with the saved game in " +
                             (error ? userFolder : real.string()) +
                             ".\nOnly one game at a time can use it; this start ends.");
        return 0;
    }
    // Nothing else writes here now: what a killed writer left is stale.
    const int stale = hasUserFolder ? Platform::RemoveStaleTemporaryFiles(userFolder) +
                                          Platform::RemoveStaleTemporaryFiles(userFolder + "Stat")
                                    : 0;
    std::string writeProblem = folderProblem;
    if (hasUserFolder)
    {
        boost::system::error_code error;
        const std::string save = userFolder + "GameInfo.xml";
        // Only a regular file has a size to go by (file_size answers -1 for a FIFO); a save
        // is never near the cap.
        uintmax_t saveSize = boost::filesystem::is_regular_file(save, error) ? boost::filesystem::file_size(save, error) : 0;
        if (error || saveSize == static_cast<uintmax_t>(-1))
            saveSize = 0;
        const uintmax_t probeSize = std::min<uintmax_t>(std::max<uintmax_t>(saveSize, 64 * 1024) * 2, 64u << 20);
        Platform::CanWriteInFolder(userFolder, static_cast<size_t>(probeSize), writeProblem);
    }
    Log::Get().AddSink(boost::make_shared<Log::HtmlFileLogSink>(userFolder + "log.htm", settings.clearLog));
    if (Platform::IsDeterministic())
    {
        const Platform::DeterministicMode& mode = Platform::GetDeterministicMode();
        WriteMessage("Deterministic mode: step " + std::to_string(mode.step) + " s, seed " + std::to_string(mode.seed) +
                     ", clock " + std::to_string(mode.wallClockStart));
    }
    if (!instance->GetError().empty())
        LogWarning("Single instance guard unavailable: " + instance->GetError());
    if (stale > 0)
        WriteMessage("Removed " + std::to_string(stale) + " temporary file(s) that an ended run left in " + userFolder);
    std::vector<std::string> startNotices;
    if (!writeProblem.empty())
    {
        WriteError("The user folder " + userFolder + " cannot be written (" + writeProblem +
                   "): progress will not be saved");
        startNotices.push_back("Brinemoor cannot write to\n" + userFolder + "\n(" + writeProblem +
                               "): your progress will not be saved.");
    }
    if (read == SettingsReadResult::Malformed)
        WriteError("Settings: " + settingsError + "; the defaults apply");

    std::string dumpType = settings.minidumpType;
    if (!IsKnownMinidumpType(dumpType))
    {
        WriteError("INI-FILE ERROR: insufficient minidumpType");
        dumpType = "MiniDumpNone";
    }
    Platform::CrashReportSettings crash;
    crash.folder = userFolder + "CRASHDUMP";
    crash.writeReports = dumpType != "MiniDumpNone";
    Platform::InstallCrashHandler(crash);

    GameGlobals::StartupOptions startup;
    startup.screensaver = info.IsScreensaver();
    startup.commandLine = line.commandLine;
    startup.iSpyPrefix = settings.ispyPrefix;
    startup.collectorsEdition = settings.isCollectorsEdition;
    startup.quality = settings.quality;
    startup.textSpeed = settings.textSpeed;
    startup.needStat = settings.needStat;
    globals.Start(userFolder, startup);
    // A reward a level left due in the profile is kept even when that game never got to its exit.
    if (!info.IsScreensaver())
        ISpyKeepDueReward(info, "the game starts");

    bool loadAtlas = settings.loadAtlas;
    bool saveGfxFileInfo = settings.saveGfxFileInfo;
    if (info.GetMode() == "particles")
    {
        loadAtlas = false;
        saveGfxFileInfo = true;
    }
    StoreGlobals(info, settings, loadAtlas);

    Core::Localization::SetLanguageName(settings.locale);
    Core::Localization::SetLanguage(settings.locale + "/");
    Core::Localization::SetFlag(settings.ignoreSpaces);
    Core::Localization::SetOption(settings.codepage);
    WriteMessage("Text code page option: " + std::to_string(settings.codepage));
    info.SetTextSpeed(settings.textSpeed);

    const bool fullScreen = info.getGlobalBool("OptionsFullScreen", false) || info.IsScreensaver();
    SetGraphicsProbe(
        [](std::string& detail)
        {
            switch (Platform::ProbeOpenGl(detail))
            {
            case Platform::GlProbeResult::Supported:
                return GraphicsSupport::Supported;
            case Platform::GlProbeResult::Unsupported:
                return GraphicsSupport::Unsupported;
            default:
                return GraphicsSupport::Unknown;
            }
        });
    if (!CheckDirectXVersion())
        return 0;
    const EditionNames edition =
        ChooseEdition(settings.isCollectorsEdition, info.getGlobalString("publisher", ""), settings.appName);
    ConnectInstallPath(edition.registryKey, installedData.empty() ? std::string() : Platform::GetProgramPath());

    Platform::SdlWindowSystem windowSystem;
    Platform::SdlMessageBoxSink screenBoxes;
    Core::LoggingMessageBoxSink loggedBoxes;
    Platform::SetMessageBoxSink(windowSystem.IsAvailable() && !AreMessageBoxesLogged()
                                    ? static_cast<Platform::MessageBoxSink*>(&screenBoxes)
                                    : &loggedBoxes);
    if (!windowSystem.IsAvailable())
    {
        WriteError("No display: the game window cannot open");
        Platform::SetMessageBoxSink(nullptr);
        return 1;
    }
    for (const std::string& notice : info.TakePlayerNotices())
        startNotices.push_back(notice);
    ShowPlayerNotices(startNotices);
    Platform::SetWindowSystem(&windowSystem);
    Core::InstallEngineServices();
    {
        MyApplication application(fullScreen, edition.registryKey, splashLimit);
        application.SetWindowTitle(edition.title);
        if (!settings.revision.empty())
            WriteMessage(edition.title + " " + settings.revision);
        application.SetWindowClassName("Pelagor3WindowClass");
        application.SetDesignSize(1024, 768);
        application.SetSaveGfxFileInfo(saveGfxFileInfo);
        info.threeD.CalcScreenCenter3D();
        // A test program's hooks see every frame from the splashes on.
        if (hooks)
            hooks->ApplicationMade(application);
        application.Start();
        application.SetOverlay(true);
        {
            const Render::RenderDeviceImpl* device = dynamic_cast<const Render::RenderDeviceImpl*>(Render::device);
            application.SetMaxFps(InitialFrameCap(device ? device->GetDisplayRefreshRate() : 0));
        }
        // A save that fails while the game runs is told over the game at once; the one at exit
        // goes to the window below.
        info.SetSaveTroubleSink(&SaveNotice::Show);
        ActionTrouble::SetSink(&SaveNotice::ShowTrouble);
        application.Run();
        if (hooks)
            hooks->ApplicationEnded(application);
        info.SetSaveTroubleSink(nullptr);
        ActionTrouble::SetSink(nullptr);
        SaveNotice::Clear();
        application.SaveBeforeExit(globals);
    }
    // Saves that failed during play or at exit.
    ShowPlayerNotices(info.TakePlayerNotices());
    Platform::SetWindowSystem(nullptr);
    Platform::SetMessageBoxSink(nullptr);
    return 0;
}
} // namespace
