/*
 * Turns the program's arguments into one screensaver action, with a window number where the switch
 * carries one. CommandLineText joins the arguments into a single text, and ParseScreensaverCommand
 * tries the command forms on it in turn; the first match wins, and a text that matches none keeps
 * the command's default action.
 */
#include "ScreensaverCommand.h"

namespace
{
// Looks at the first two characters only; what may follow them is up to the caller.
bool IsSwitch(const std::string& text, const char* letters)
{
    if (text.size() < 2 || (text[0] != '/' && text[0] != '-'))
    {
        return false;
    }
    for (const char* letter = letters; *letter; ++letter)
    {
        if (text[1] == *letter)
        {
            return true;
        }
    }
    return false;
}

// "/x 1234" or "/x:1234".
bool IsSwitchWithHandle(const std::string& text, const char* letters, uint64_t& handle)
{
    return text.size() >= 4 && IsSwitch(text, letters) && (text[2] == ' ' || text[2] == ':') &&
           ParseWindowHandle(text, handle);
}
} // namespace

// Digits start at index 3, after the switch and its separator. The handle is written only on
// success.
bool ParseWindowHandle(const std::string& text, uint64_t& handle)
{
    if (text.size() <= 3)
    {
        return false;
    }
    uint64_t value = 0;
    for (size_t i = 3; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
        {
            return false;
        }
        // Allows at most nine digits and no leading zero: "/p 0" gives 0, "/p 01" fails, and a
        // tenth digit fails because the value is already 100000000 or more.
        if (i > 3 && (value == 0 || value >= 100000000))
        {
            return false;
        }
        value = value * 10 + uint64_t(c - '0');
    }
    handle = value;
    return true;
}

bool IsConfigureCommand(const std::string& text)
{
    if (text.empty())
    {
        return true;
    }
    if (text.size() == 2)
    {
        return IsSwitch(text, "cC");
    }
    uint64_t ignored = 0;
    return IsSwitchWithHandle(text, "cC", ignored);
}

// Trailing text is accepted, so "/s 12" also shows.
bool IsShowCommand(const std::string& text)
{
    return IsSwitch(text, "sS");
}

bool IsPreviewCommand(const std::string& text, uint64_t& handle)
{
    return IsSwitchWithHandle(text, "pPlL", handle);
}

bool IsPasswordCommand(const std::string& text, uint64_t& handle)
{
    return IsSwitchWithHandle(text, "aA", handle);
}

ScreensaverCommand ParseScreensaverCommand(const std::string& text)
{
    ScreensaverCommand command;
    if (IsConfigureCommand(text))
    {
        command.action = ScreensaverAction::Configure;
    }
    else if (IsShowCommand(text))
    {
        command.action = ScreensaverAction::Show;
    }
    else if (IsPreviewCommand(text, command.window))
    {
        command.action = ScreensaverAction::Preview;
    }
    else if (IsPasswordCommand(text, command.window))
    {
        command.action = ScreensaverAction::Password;
    }
    return command;
}

std::string CommandLineText(int argc, const char* const* argv)
{
    std::string text;
    // Starts past the program path; "/p" and "1234" become "/p 1234", the spaced form the handle
    // parser expects.
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
        {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}
