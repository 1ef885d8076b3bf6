/*
 * Forwards each call of the ScreensaverHost interface to the free function that does the system
 * work, and holds no state of its own.
 */
#include "SystemScreensaverHost.h"

void SystemScreensaverHost::ShowMessage(const std::string& text, const std::string& caption)
{
    ShowMessageBox(text, caption);
}

bool SystemScreensaverHost::RunAndWait(const GameCommand& command, std::string& error)
{
    return RunProgramAndWait(command, error);
}

int SystemScreensaverHost::ShowPreview(uint64_t window)
{
    // Default options leave stopAfterFirstPaint false, so a preview that starts blocks here.
    return ShowPreviewWindow(window, PreviewOptions());
}

bool SystemScreensaverHost::IsProgram(const std::string& path)
{
    return IsExecutableFile(path);
}

std::string SystemScreensaverHost::FindInSearchPath(const std::string& name)
{
    return FindInPath(name);
}
