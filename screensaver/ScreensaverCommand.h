#pragma once

#include <cstdint>
#include <string>

// The screensaver's command line, tested as the system hands it over: the argument text after the
// program path ("/p 1234", "-S", "/c:5678"). Switch letters follow "/" or "-", in either case.

// Reads the window handle after the third character: decimal digits only, no leading zero before
// further digits, at most nine digits.
bool ParseWindowHandle(const std::string& text, uint64_t& handle);

bool IsConfigureCommand(const std::string& text);
bool IsShowCommand(const std::string& text);
bool IsPreviewCommand(const std::string& text, uint64_t& handle);
bool IsPasswordCommand(const std::string& text, uint64_t& handle);

enum class ScreensaverAction
{
    Configure,
    Show,
    Preview,
    Password,
    Nothing
};

struct ScreensaverCommand
{
    ScreensaverAction action = ScreensaverAction::Nothing;
    uint64_t window = 0; // Preview and Password
};

// The forms in their fixed order; the first that matches decides.
ScreensaverCommand ParseScreensaverCommand(const std::string& text);

// The argument text of a run: the arguments after the program path joined by single blanks.
std::string CommandLineText(int argc, const char* const* argv);
