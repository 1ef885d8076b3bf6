#include "Screensaver.h"

#include "Core/Log.h"
#include "GameProgram.h"
#include "ScreensaverCommand.h"
#include "platform/Registry.h"

std::string GetGameFolder(const std::string& programPath, std::string& reason)
{
    Platform::RegistryKey key(GAME_REGISTRY_KEY);
    std::string value;
    if (key.QueryString(GAME_INSTALL_PATH_VALUE, value))
    {
        value = value.substr(0, value.find('\0'));
        if (!value.empty() && (value.back() == '/' || value.back() == '\\'))
        {
            value.pop_back();
        }
        if (value.empty())
        {
            reason =
                std::string("the value \"") + GAME_INSTALL_PATH_VALUE + "\" in \"" + key.FilePath() + "\" is empty";
        }
        return value;
    }
    const size_t slash = programPath.rfind('/');
    if (programPath.empty() || programPath[0] == '"' || slash == std::string::npos)
    {
        reason =
            key.LastError() + " (" + key.FilePath() + "), and the program path \"" + programPath + "\" names no folder";
        return std::string();
    }
    return slash == 0 ? std::string("/") : programPath.substr(0, slash);
}

GameCommand MakeGameCommand(const std::string& folder)
{
    GameCommand command;
    command.program = folder == "/" ? folder + GAME_PROGRAM_NAME : folder + "/" + GAME_PROGRAM_NAME;
    command.arguments.push_back(GAME_SCREENSAVER_SWITCH);
    command.folder = folder;
    return command;
}

bool RunGameAsScreensaver(const std::string& programPath, ScreensaverHost& host)
{
    std::string reason;
    const std::string folder = GetGameFolder(programPath, reason);
    if (folder.empty())
    {
        WriteError(std::string(SCREENSAVER_CAPTION) + ": the game's install path is unknown: " + reason);
        return false;
    }
    const GameCommand command = MakeGameCommand(folder);
    WriteMessage(std::string(SCREENSAVER_CAPTION) + ": starting \"" + command.program + "\" " +
                 GAME_SCREENSAVER_SWITCH + " in \"" + command.folder + "\"");
    std::string error;
    if (!host.RunAndWait(command, error))
    {
        WriteError(std::string(SCREENSAVER_CAPTION) + ": cannot start \"" + command.program + "\": " + error);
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
