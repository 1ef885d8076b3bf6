#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Script.h"
#include "Core/Window.h"
#include "frame/Application.h"
#include "frame/EngineGlobals.h"
#include "frame/EngineServices.h"
#include "frame/LoggingMessageBoxSink.h"
#include "game/data/GameGlobals.h"
#include "game/widgets/GameWidgetRegistration.h"
#include "platform/Locale.h"
#include "platform/UserFolders.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// Built before main and destroyed after it, in the engine's fixed order.
// The game state and statistics come before the engine's rows and go after them.
GameGlobals g_gameGlobals;
Core::EngineGlobals g_engineGlobals;

// Test aid: BRINEMOOR_TEST_CLOSE_AFTER_FRAMES=N closes the window after N frames, as a user would,
// so the end-to-end test can run the real program unattended.
class BrinemoorApplication final : public Core::Application
{
  public:
    BrinemoorApplication(Platform::WindowSystem& system, int closeAfterFrames)
        : Core::Application(nullptr, 1, false, nullptr), _system(system), _closeAfterFrames(closeAfterFrames)
    {
    }

    // The data folder's scripts: "preload.lua" before the start, then "start.lua", each to its end.
    void Preload() override { RunScriptIfPresent("preload.lua"); }
    void LoadResources() override { RunScriptIfPresent("start.lua"); }
    // The game's widget classes come after the engine's.
    void RegisterTypes() override
    {
        Core::Application::RegisterTypes();
        RegisterGameWidgets();
    }

    void Update(float) override
    {
        if (_closeAfterFrames > 0 && ++_frames == _closeAfterFrames)
        {
            const IRect client = GetWindow() ? GetWindow()->GetClientRect() : IRect();
            WriteDebugMessage("Test close after " + std::to_string(_frames) + " frames; client area " +
                              std::to_string(client.width) + " x " + std::to_string(client.height));
            _system.PostMessage(Platform::WindowMessage{Platform::WM_CLOSE, 0, 0});
        }
    }

  private:
    static void RunScriptIfPresent(const std::string& path)
    {
        if (FileExists(path))
        {
            RunLuaFileToEnd(path);
        }
    }

    Platform::WindowSystem& _system;
    int _closeAfterFrames = 0;
    int _frames = 0;
};

int EnvironmentInt(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

// The words of the command line: "--mode=NAME" names the run's mode, other words beginning with
// '-' (such as "-screensaver") are switches of the game, the first other word is the data folder.
struct CommandLine
{
    std::string mode;
    std::string dataFolder;
};

CommandLine ReadCommandLine(int argc, char** argv)
{
    static const std::string MODE_SWITCH = "--mode=";
    CommandLine line;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        if (word.compare(0, MODE_SWITCH.size(), MODE_SWITCH) == 0)
        {
            line.mode = word.substr(MODE_SWITCH.size());
        }
        else if (!word.empty() && word[0] != '-' && line.dataFolder.empty())
        {
            line.dataFolder = word;
        }
    }
    return line;
}
} // namespace

// Usage: Brinemoor [--mode=NAME] [data folder]. The data folder becomes the current folder. In the
// "particles" mode the program writes the particle textures of each group to "ParticleGroups.xml"
// in the data folder at exit.
int main(int argc, char** argv)
{
    Platform::ForceNumericLocale();
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    if (!commandLine.dataFolder.empty() && chdir(commandLine.dataFolder.c_str()) != 0)
    {
        return 1;
    }

    const std::string userFolder = Platform::PrepareUserFolder("Brinemoor");
    if (!userFolder.empty())
    {
        Log::Get().AddSink(boost::make_shared<Log::HtmlFileLogSink>(userFolder + "/log.htm", true));
    }

    GameGlobals::StartupOptions startup;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        startup.screensaver = startup.screensaver || word == "-screensaver";
        startup.commandLine += (i > 1 ? " " : "") + word;
    }
    g_gameGlobals.Start(userFolder, startup);

    Platform::SdlWindowSystem windowSystem;
    Platform::SdlMessageBoxSink screenBoxes;
    Core::LoggingMessageBoxSink loggedBoxes;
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

    int exitCode = 0;
    {
        BrinemoorApplication application(windowSystem, EnvironmentInt("BRINEMOOR_TEST_CLOSE_AFTER_FRAMES"));
        application.SetRegistryKey("Software\\Brinemoor");
        application.SetWindowTitle("Brinemoor");
        application.SetWindowClassName("BrinemoorWindowClass");
        application.SetDesignSize(1024, 768);
        application.SetSaveGfxFileInfo(commandLine.mode == "particles");
        application.Start();
        application.SetOverlay(true);
        application.SetMaxFps(1000);
        application.Run();
        g_gameGlobals.SaveAtExit();
        application.Shutdown();
    }
    Platform::SetWindowSystem(nullptr);
    Platform::SetMessageBoxSink(nullptr);
    return exitCode;
}
