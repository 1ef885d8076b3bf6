#include "Screensaver.h"

#include "Core/Log.h"
#include "GameProgram.h"
#include "ScreensaverCommand.h"
#include "platform/Registry.h"

#include <filesystem>
#include <system_error>

namespace
{
// The "InstallPath" value without one trailing separator; false, with the reason, when it is
// missing; an empty folder, with the reason, when it is empty.
bool InstallPathFolder(std::string& value, std::string& reason, std::string& registryFile)
{
    Platform::RegistryKey key(GAME_REGISTRY_KEY);
    registryFile = key.FilePath();
    value.clear();
    if (!key.QueryString(GAME_INSTALL_PATH_VALUE, value))
    {
        reason = key.LastError() + " (" + key.FilePath() + ")";
        return false;
    }
    value = value.substr(0, value.find('\0'));
    if (!value.empty() && (value.back() == '/' || value.back() == '\\'))
    {
        value.pop_back();
    }
    if (value.empty())
    {
        reason = std::string("the value \"") + GAME_INSTALL_PATH_VALUE + "\" in \"" + key.FilePath() + "\" is empty";
    }
    return true;
}

// Everything before the last "/" of the program path; empty, with the reason, when it names no
// folder.
std::string ProgramFolder(const std::string& programPath, std::string& reason)
{
    const size_t slash = programPath.rfind('/');
    if (programPath.empty() || programPath[0] == '"' || slash == std::string::npos)
    {
        reason = "the program path \"" + programPath + "\" names no folder";
        return std::string();
    }
    return slash == 0 ? std::string("/") : programPath.substr(0, slash);
}

std::string Absolute(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    std::string text = (error ? std::filesystem::path(folder) : path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
    {
        text.pop_back();
    }
    return text;
}

std::string GameProgramIn(const std::string& folder)
{
    return MakeGameCommand(folder).program;
}
} // namespace

std::string GetGameFolder(const std::string& programPath, std::string& reason)
{
    std::string registryFile;
    std::string registryReason;
    std::string installed;
    if (InstallPathFolder(installed, registryReason, registryFile))
    {
        reason = registryReason;
        return installed;
    }
    std::string programReason;
    const std::string folder = ProgramFolder(programPath, programReason);
    if (folder.empty())
    {
        reason = registryReason + ", and " + programReason;
    }
    return folder;
}

GameCommand MakeGameCommand(const std::string& folder)
{
    GameCommand command;
    command.program = folder == "/" ? folder + GAME_PROGRAM_NAME : folder + "/" + GAME_PROGRAM_NAME;
    command.arguments.push_back(GAME_SCREENSAVER_SWITCH);
    command.folder = folder;
    return command;
}

std::vector<GameLocation> GetGameLocations(const std::string& programPath, ScreensaverHost& host, std::string& reason)
{
    std::vector<GameLocation> locations;
    auto add = [&locations](const std::string& folder, const std::string& source)
    {
        const std::string absolute = Absolute(folder);
        for (const GameLocation& location : locations)
        {
            if (location.folder == absolute)
            {
                return;
            }
        }
        locations.push_back(GameLocation{absolute, source});
    };
    std::string registryFile;
    std::string registryReason;
    std::string installed;
    InstallPathFolder(installed, registryReason, registryFile);
    if (!installed.empty())
    {
        add(installed, std::string("the \"") + GAME_INSTALL_PATH_VALUE + "\" value in \"" + registryFile + "\"");
    }
    std::string programReason;
    std::string folder = ProgramFolder(programPath, programReason);
    if (folder.empty() && !programPath.empty() && programPath.find('/') == std::string::npos)
    {
        const std::string found = host.FindInSearchPath(programPath);
        folder = ProgramFolder(found, programReason);
        if (folder.empty())
        {
            programReason = "the program \"" + programPath + "\" is not found in the search path";
        }
    }
    if (!folder.empty())
    {
        add(folder, "beside the screensaver program");
        add(folder + "/../src", "the build tree beside the screensaver program");
    }
    if (locations.empty())
    {
        reason = registryReason + ", and " + programReason;
    }
    else if (installed.empty())
    {
        reason = registryReason;
    }
    return locations;
}

bool RunGameAsScreensaver(const std::string& programPath, ScreensaverHost& host)
{
    std::string reason;
    const std::vector<GameLocation> locations = GetGameLocations(programPath, host, reason);
    if (locations.empty())
    {
        WriteError(std::string(SCREENSAVER_CAPTION) + ": the game's install path is unknown: " + reason);
        return false;
    }
    const GameLocation* chosen = &locations.front();
    std::string tried;
    for (const GameLocation& location : locations)
    {
        tried += (tried.empty() ? "\"" : ", \"") + GameProgramIn(location.folder) + "\" (" + location.source + ")";
    }
    for (const GameLocation& location : locations)
    {
        if (host.IsProgram(GameProgramIn(location.folder)))
        {
            chosen = &location;
            break;
        }
    }
    const GameCommand command = MakeGameCommand(chosen->folder);
    WriteMessage(std::string(SCREENSAVER_CAPTION) + ": starting \"" + command.program + "\" " +
                 GAME_SCREENSAVER_SWITCH + " in \"" + command.folder + "\" (" + chosen->source + ")");
    std::string error;
    if (!host.RunAndWait(command, error))
    {
        WriteError(std::string(SCREENSAVER_CAPTION) + ": cannot start \"" + command.program + "\": " + error +
                   "; looked for the game at " + tried + (reason.empty() ? std::string() : "; " + reason));
        return false;
    }
    return true;
}

int RunScreensaver(const std::string& commandText, const std::string& programPath, ScreensaverHost& host)
{
    const ScreensaverCommand command = ParseScreensaverCommand(commandText);
    switch (command.action)
    {
    case ScreensaverAction::Configure:
        host.ShowMessage(SCREENSAVER_NO_OPTIONS_TEXT, SCREENSAVER_CAPTION);
        return 0;
    case ScreensaverAction::Show:
        return RunGameAsScreensaver(programPath, host) ? 0 : 1;
    case ScreensaverAction::Preview:
        return host.ShowPreview(command.window);
    case ScreensaverAction::Password:
    case ScreensaverAction::Nothing:
        break;
    }
    return 0;
}
