/*
 * Shortens text to fit a box and passes messages to the one registered sink. The two jobs are
 * separate: ShowMessageBox forwards its text uncut, and a sink that needs less calls
 * FitMessageBoxText itself.
 */
#include "platform/MessageBox.h"

#include <vector>

namespace Platform
{
namespace
{
MessageBoxSink* g_sink = nullptr;

std::string FitLine(const std::string& line, size_t maxColumns)
{
    if (line.size() <= maxColumns || maxColumns < 4)
    {
        return line.size() <= maxColumns ? line : line.substr(0, maxColumns);
    }
    // Three bytes are kept for the dots. Bytes of the form 10xxxxxx continue a UTF-8 character, so
    // the cut moves back to that character's first byte and drops it whole.
    size_t end = maxColumns - 3;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
    {
        --end;
    }
    return line.substr(0, end) + "...";
}
} // namespace

std::string FitMessageBoxText(const std::string& text, size_t maxLines, size_t maxColumns)
{
    std::vector<std::string> lines;
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        // Empty lines count too: a text ending in a newline yields a last empty line.
        lines.push_back(
            FitLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxColumns));
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 1;
    }
    if (maxLines >= 3 && lines.size() > maxLines)
    {
        // One line goes to the notice. With 50 lines and a limit of 30, head is 14, tail 15 and
        // omitted 21.
        const size_t head = (maxLines - 1) / 2;
        const size_t tail = maxLines - 1 - head;
        const size_t omitted = lines.size() - head - tail;
        std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head));
        kept.push_back("... (" + std::to_string(omitted) + " lines left out; the log has them all) ...");
        kept.insert(kept.end(), lines.end() - static_cast<std::ptrdiff_t>(tail), lines.end());
        lines.swap(kept);
    }
    std::string fitted;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        fitted += (i ? "\n" : "") + lines[i];
    }
    return fitted;
}

void SetMessageBoxSink(MessageBoxSink* sink)
{
    g_sink = sink;
}

void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind)
{
    if (g_sink)
    {
        g_sink->Show(title, text, kind);
    }
}
} // namespace Platform
