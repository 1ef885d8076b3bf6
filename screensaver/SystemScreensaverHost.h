#pragma once

#include "Screensaver.h"

#include <cstddef>
#include <cstdint>

// The screensaver's real system side: X11 (through SDL) for the message box and the preview,
// POSIX processes for the game.

struct PreviewOptions
{
    // Tests paint once and return instead of waiting for the pane to go away.
    bool stopAfterFirstPaint = false;
};

// Stretches the preview picture over the X11 window with that id until the window is destroyed,
// the program is asked to quit, or painting fails. Without an X display, or when the window does
// not exist, it logs why and returns 0 at once.
int ShowPreviewWindow(uint64_t window, const PreviewOptions& options);

// An SDL message box when a display is there; otherwise (headless runs, tests) the text is logged.
void ShowMessageBox(const std::string& text, const std::string& caption);

// posix_spawn with the argument vector and the folder as working directory, then waits for it.
bool RunProgramAndWait(const GameCommand& command, std::string& error);

// A regular file at the path that this user may execute.
bool IsExecutableFile(const std::string& path);

// The first "<folder>/<name>" of $PATH that IsExecutableFile accepts (an empty folder is the
// working folder); empty without PATH or when none does.
std::string FindInPath(const std::string& name);

// The preview picture: a 24-bit BMP built into the program.
extern const unsigned char PREVIEW_PICTURE[];
extern const size_t PREVIEW_PICTURE_SIZE;

class SystemScreensaverHost final : public ScreensaverHost
{
  public:
    void ShowMessage(const std::string& text, const std::string& caption) override;
    bool RunAndWait(const GameCommand& command, std::string& error) override;
    int ShowPreview(uint64_t window) override;
    bool IsProgram(const std::string& path) override;
    std::string FindInSearchPath(const std::string& name) override;
};
