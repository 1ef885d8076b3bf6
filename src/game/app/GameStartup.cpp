/*
 * Takes the game from process start to its exit code. RunGame takes the single-instance lock,
 * reads the command line and settings, opens the log in the user folder, fills the shared
 * GameInfo, then sets up the window system and engine services and runs the application. The order
 * matters: the data folder must be current before the settings are read by relative name, and the
 * log and crash report folders are derived from those settings.
 */
#include "game/app/GameStartup.h"

#include "Core/DiskAccess.h"
#include "Core/GraphicsCheck.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/Window.h"
#include "frame/EngineServices.h"
#include "frame/LoggingMessageBoxSink.h"
#include "game/app/GameSettings.h"
#include "game/app/MyApplication.h"
#include "game/data/GameGlobals.h"
#include "platform/CrashHandler.h"
#include "platform/GlCapabilityProbe.h"
#include "platform/Locale.h"
#include "platform/SingleInstanceLock.h"
#include "platform/UserFolders.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace
{
const char* const COMPANY_FOLDER = "Quorvel Entertainment";

// The lock that keeps a second instance from running on the same user data: named by the data
// home, so runs with their own data home (tests) do not meet. In $XDG_RUNTIME_DIR, else the temp
// folder: nothing is created in the user's folders before the settings are read.
std::string InstanceLockName()
{
    // The user id keeps apart users who share the temp folder, and the hash reduces a path with
    // slashes to plain digits.
    return "Brinemoor-" + std::to_string(::getuid()) + "-" +
           std::to_string(std::hash<std::string>()(Platform::GetDataHome()));
}

std::string TempFolder()
{
    const char* temp = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is accepted, because a relative one would change its meaning when
    // the current directory changes; unset, empty and relative values give /tmp.
    return temp && *temp == '/' ? temp : "/tmp";
}

void StoreGlobals(GameInfo& info, const GameSettings& s, bool loadAtlas)
{
    info.setGlobalBool("devMode", s.devmode);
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
    // The logo is looked up relative to the current directory, so the result depends on RunGame
    // having already changed to the settings' path.
    info.setGlobalBool("LogoFreemium", s.publisher == "orbitcade" && FileExists("../fsdata/logo.png"));
}

// Unset and non-numeric values both give 0, since atoi returns 0 when it finds no digits.
int EnvironmentInt(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}
} // namespace

EditionNames ChooseEdition(bool collectorsEdition, const std::string& publisher, const std::string& appName)
{
    EditionNames names;
    // For the publisher "vexno" a collector's edition gets the plain registry key and title, while
    // folderName below follows collectorsEdition alone.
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
    // Publisher and application name can stay empty because folderName does not depend on them.
    // The prefix is joined to the folder name without a separator, and the closing slash lets
    // callers append file names directly.
    return base + "/" + COMPANY_FOLDER + "/" + ChooseEdition(collectorsEdition, "", "").folderName + iSpyPrefix + "/";
}

// The first word without a leading dash becomes the data folder and is left out of commandLine;
// later ones stay in it. For "-a data b" the folder is "data" and the command line is "-a b". The
// "-screensaver" word sets its flag and is kept in the command line too.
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

int RunGame(int argc, char** argv, GameGlobals& globals)
{
    Platform::ForceNumericLocale();
    // Until the settings name the report folder a crash reports to standard error only.
    Platform::InstallCrashHandler(Platform::CrashReportSettings());

    // This local lives until RunGame returns, so the lock covers the whole run, including the save
    // at the end.
    Platform::SingleInstanceLock instance(InstanceLockName(), TempFolder());
    if (instance.IsHeldElsewhere())
    {
        std::fprintf(stderr, "Brinemoor is running already\n");
        return 0;
    }

    GameInfo& info = globals.GetGameInfo();
    info.SetScreensaver(false);
    const GameCommandLine line = ReadGameCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    info.SetScreensaver(line.screensaver);
    // Settings.xml and the other relative names below resolve against this folder, so a failed
    // change ends the run; without a folder word the current directory stays as it is.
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
        return 0;
    const int splashLimit = info.IsScreensaver() ? 0 : settings.numOfSplashes;
    info.iSpyPrefix = settings.ispyPrefix;
    info.collectorsEdition = settings.isCollectorsEdition;
    info.SetQuality(settings.quality);

    // Unlike the data folder above, a missing path is only reported and the run goes on in the
    // current directory. It goes to standard error because the log file is not attached yet.
    if (!settings.path.empty() && !SetCurrentDir(settings.path))
        std::fprintf(stderr, "Brinemoor: the settings' path %s does not exist\n", settings.path.c_str());

    const std::string userFolder =
        GetUserDataFolder(settings.publisher == "dorvask", settings.isCollectorsEdition, settings.ispyPrefix);
    // The folder has to exist before the log sink opens its file there; substr drops the closing
    // slash.
    CreateDirectoryPath(userFolder.substr(0, userFolder.size() - 1));
    Log::Get().AddSink(boost::make_shared<Log::HtmlFileLogSink>(userFolder + "log.htm", settings.clearLog));
    // Reported only now, because the log file sink was added just above and an earlier entry would
    // not have reached it.
    if (read == SettingsReadResult::Malformed)
        WriteError("Settings: " + settingsError + "; the defaults apply");

    std::string dumpType = settings.minidumpType;
    // An unknown type is logged and treated as "MiniDumpNone", which turns report writing off
    // below; every other known type turns it on.
    if (!IsKnownMinidumpType(dumpType))
    {
        WriteError("INI-FILE ERROR: insufficient minidumpType");
        dumpType = "MiniDumpNone";
    }
    Platform::CrashReportSettings crash;
    crash.folder = userFolder + "CRASHDUMP";
    crash.writeReports = dumpType != "MiniDumpNone";
    // The second installation, now that the settings have given a folder for the reports.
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

    bool loadAtlas = settings.loadAtlas;
    bool saveGfxFileInfo = settings.saveGfxFileInfo;
    // This mode overrides two settings: the atlas is off and the graphics file information is
    // saved, whatever the files say.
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

    // A screensaver runs full screen regardless of the stored option, which counts as false when
    // absent.
    const bool fullScreen = info.getGlobalBool("OptionsFullScreen", false) || info.IsScreensaver();
    // Translates the platform's probe result into the core's own enum; results other than the two
    // named ones become Unknown.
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

    // These three objects are declared outside the application's block so that they outlive it.
    // The platform is given their addresses, so the exits below reset those registrations to null
    // before the objects go out of scope.
    Platform::SdlWindowSystem windowSystem;
    Platform::SdlMessageBoxSink screenBoxes;
    Core::LoggingMessageBoxSink loggedBoxes;
    // The cast gives both branches of the conditional a common pointer type, which two unrelated
    // derived classes lack.
    Platform::SetMessageBoxSink(windowSystem.IsAvailable() ? static_cast<Platform::MessageBoxSink*>(&screenBoxes)
                                                           : &loggedBoxes);
    if (!windowSystem.IsAvailable())
    {
        WriteError("No display: the game window cannot open");
        Platform::SetMessageBoxSink(nullptr);
        return 1;
    }
    Platform::SetWindowSystem(&windowSystem);
    Core::InstallEngineServices();
    {
        // The inner block destroys the application while the window system and message box sink
        // are still registered, so its destructor can still use them.
        MyApplication application(fullScreen, edition.registryKey, splashLimit);
        application.SetCloseAfterFrames(EnvironmentInt("BRINEMOOR_TEST_CLOSE_AFTER_FRAMES"));
        application.SetWindowTitle(edition.title);
        if (!settings.revision.empty())
            WriteMessage(edition.title + " " + settings.revision);
        application.SetWindowClassName("Pelagor3WindowClass");
        application.SetDesignSize(1024, 768);
        application.SetSaveGfxFileInfo(saveGfxFileInfo);
        info.threeD.CalcScreenCenter3D();
        application.Start();
        application.SetOverlay(true);
        application.SetMaxFps(1000);
        application.Run();
        application.SaveBeforeExit(globals);
    }
    Platform::SetWindowSystem(nullptr);
    Platform::SetMessageBoxSink(nullptr);
    return 0;
}
