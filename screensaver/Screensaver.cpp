#include "Screensaver.h"

#include "Core/Log.h"
#include "GameProgram.h"
#include "ScreensaverCommand.h"
#include "platform/Registry.h"

#include <filesystem>
#include <system_error>

namespace
{
enum class InstallPathRead
{
    Value,      // the value is there (possibly empty)
    NoValue,    // missing, or of another type: the program's own folder names the game's
    Unreadable  // the registry itself cannot be read
};

// The "InstallPath" value without one trailing separator, with the reason when it is not there or
// is empty.
InstallPathRead ReadInstallPath(std::string& value, std::string& reason)
{
    Platform::RegistryKey key(GAME_REGISTRY_KEY);
    value.clear();
    if (!key.QueryString(GAME_INSTALL_PATH_VALUE, value))
    {
        reason = key.LastError() + " (" + key.FilePath() + ")";
        const bool keyRead = key.LastQueryStatus() == Platform::RegistryKey::QueryStatus::NoValue;
        return keyRead ? InstallPathRead::NoValue : InstallPathRead::Unreadable;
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
    else
    {
        reason = std::string("the \"") + GAME_INSTALL_PATH_VALUE + "\" value in \"" + key.FilePath() + "\"";
    }
    return InstallPathRead::Value;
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

GameFolder GetGameFolder(const std::string& programPath, ScreensaverHost& host)
{
    GameFolder found;
    std::string installed;
    std::string registryReason;
    switch (ReadInstallPath(installed, registryReason))
    {
    case InstallPathRead::Value:
        found.folder = installed;
        found.emptyValue = installed.empty();
        if (found.emptyValue)
        {
            found.reason = registryReason;
        }
        else
        {
            found.source = registryReason;
            found.looked = "\"" + GameProgramIn(installed) + "\" (" + registryReason + ")";
        }
        return found;
    case InstallPathRead::Unreadable:
        found.reason = registryReason;
        return found;
    case InstallPathRead::NoValue:
        break;
    }
    // Without the value the game is looked for beside the screensaver program. A desktop starts
    // its screensavers by their bare names from the search path.
    std::string programReason;
    std::string folder = ProgramFolder(programPath, programReason);
    if (folder.empty() && !programPath.empty() && programPath.find('/') == std::string::npos)
    {
        folder = ProgramFolder(host.FindInSearchPath(programPath), programReason);
        if (folder.empty())
        {
            programReason = "the program \"" + programPath + "\" is not found in the search path";
        }
    }
    if (folder.empty())
    {
        found.reason = registryReason + ", and " + programReason;
        return found;
    }
    // In the build tree the game program is built in "src" beside the screensaver's folder.
    const std::string beside = Absolute(folder);
    const std::string buildTree = Absolute(folder + "/../src");
    found.looked = "\"" + GameProgramIn(beside) + "\" (beside the screensaver program), \"" + GameProgramIn(buildTree) +
                   "\" (the build tree beside the screensaver program)";
    found.reason = registryReason;
    const bool inBuildTree = !host.IsProgram(GameProgramIn(beside)) && host.IsProgram(GameProgramIn(buildTree));
    found.folder = inBuildTree ? buildTree : beside;
    found.source = inBuildTree ? "the build tree beside the screensaver program" : "beside the screensaver program";
    return found;
}

GameCommand MakeGameCommand(const std::string& folder)
{
    GameCommand command;
    command.program = folder == "/" ? folder + GAME_PROGRAM_NAME : folder + "/" + GAME_PROGRAM_NAME;
    command.arguments.push_back(GAME_SCREENSAVER_SWITCH);
    command.folder = folder;
    return command;
}

ScreensaverRun RunGameAsScreensaver(const std::string& programPath, ScreensaverHost& host)
{
    const GameFolder found = GetGameFolder(programPath, host);
    if (found.emptyValue)
    {
        WriteMessage(std::string(SCREENSAVER_CAPTION) + ": no game to start: " + found.reason);
        return ScreensaverRun::NothingToStart;
    }
    if (found.folder.empty())
    {
        WriteError(std::string(SCREENSAVER_CAPTION) + ": the game's install path is unknown: " + found.reason);
        return ScreensaverRun::Failed;
    }
    const GameCommand command = MakeGameCommand(found.folder);
    WriteMessage(std::string(SCREENSAVER_CAPTION) + ": starting \"" + command.program + "\" " +
                 GAME_SCREENSAVER_SWITCH + " in \"" + command.folder + "\" (" + found.source + ")");
    std::string error;
    if (!host.RunAndWait(command, error))
    {
        WriteError(std::string(SCREENSAVER_CAPTION) + ": cannot start \"" + command.program + "\": " + error +
                   "; looked for the game at " + found.looked +
                   (found.reason.empty() ? std::string() : "; " + found.reason));
        return ScreensaverRun::Failed;
    }
    return ScreensaverRun::Ran;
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
        // A game that was to run and did not is a failure for the caller to see; an empty
        // "InstallPath" says there is no game, and nothing is started.
        return RunGameAsScreensaver(programPath, host) == ScreensaverRun::Failed ? 1 : 0;
    case ScreensaverAction::Preview:
        return host.ShowPreview(command.window);
    case ScreensaverAction::Password:
    case ScreensaverAction::Nothing:
        break;
    }
    return 0;
}
