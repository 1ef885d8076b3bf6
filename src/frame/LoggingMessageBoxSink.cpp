/*
 * Turns a message box into one log entry holding its title and text; errors and warnings keep
 * their level, and other kinds become plain messages.
 */
#include "frame/LoggingMessageBoxSink.h"

#include "Core/Log.h"

namespace Core
{
void LoggingMessageBoxSink::Show(const std::string& title, const std::string& text, Platform::MessageBoxKind kind)
{
    const std::string line = "Message box \"" + title + "\": " + text;
    if (kind == Platform::MessageBoxKind::Error)
    {
        WriteError(line);
    }
    else if (kind == Platform::MessageBoxKind::Warning)
    {
        LogWarning(line);
    }
    else
    {
        WriteMessage(line);
    }
}
} // namespace Core
