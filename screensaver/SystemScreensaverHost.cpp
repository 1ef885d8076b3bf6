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
    return ShowPreviewWindow(window, PreviewOptions());
}
