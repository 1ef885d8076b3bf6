/*
 * Carries log lines from the free functions at the end through the single Log object to its
 * registered sinks, one for standard error and one for an HTML file. Log::Write holds one lock
 * around the sinks, which keep no lock of their own. The HTML sink filters repeats in Write,
 * formats and flushes in WriteLine, and starts a new file in Rotate. Its repeat counts are told
 * late, by the next different line or by the destructor, so the sink must be destroyed for its
 * last totals to appear.
 */
#include "Core/Log.h"

#include "platform/FileSystemPosix.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace
{
const char* const HTML_HEADER = "<title>Log File</title><html><body bgcolor='cornsilk'><b><font face='Verdana' "
                                "size='3' color='DarkBlue'>Log file</font></b><br/>";

const char* const LEVEL_STYLES[] = {
    "face='Verdana' size='1' color='DarkGrey'",
    "face='Verdana' size='1' color='Green'",
    "face='Verdana' size='1' color='Salmon'",
    "face='Verdana' size='1' color='Red'",
    "face='Verdana' size='1' color='Yellow' style='background-color:Red'",
};

const char* const LEVEL_PREFIXES[] = {"[DEBUG] ", "[INFO] ", "[WARN] ", "[ERROR] ", "[FATAL] "};

// Keeps the index inside the two five-entry tables above: 7 becomes 4, -1 becomes 0.
int ClampLevel(int level)
{
    return std::clamp(level, 0, 4);
}

std::string LocalTime(const char* pattern)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // strftime returns 0 when the result does not fit the buffer, which gives an empty string
    // here.
    const size_t length = std::strftime(buffer, sizeof(buffer), pattern, &local);
    return std::string(buffer, length);
}
} // namespace

// Works in one pass over the input, so the ampersand that an entity brings in is not escaped
// again.
std::string HtmlEscape(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '\n':
            result += "<br/>";
            break;
        case '"':
            result += "&quot;";
            break;
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

void Log::DebugOutputLogSink::Write(int level, const std::string& text)
{
    std::fputs(LocalTime("[%H:%M:%S]").c_str(), stderr);
    std::fputs(LEVEL_PREFIXES[ClampLevel(level)], stderr);
    std::fputs(text.c_str(), stderr);
    std::fputs("\n", stderr);
}

Log::HtmlFileLogSink::HtmlFileLogSink(const std::string& path, bool fresh, long sizeLimit)
    : _path(path), _sizeLimit(sizeLimit)
{
    if (fresh)
    {
        std::remove(path.c_str());
    }
    // The file layer's open: a FIFO or a device in the log's place is refused, not written into.
    _file = Platform::OpenFile(path, "a+");
    if (!_file)
    {
        std::fprintf(stderr, "%s[WARN] Cannot open the log file %s; the log goes to standard error\n",
                     LocalTime("[%H:%M:%S]").c_str(), path.c_str());
        return;
    }
    // A stream just opened for appending need not stand at its end yet, so seek before ftell
    // measures what earlier runs left in the file.
    std::fseek(_file, 0, SEEK_END);
    _size = std::ftell(_file);
    if (_size > _sizeLimit)
    {
        Rotate();
        if (!_file)
            return;
    }
    std::fputs(HTML_HEADER, _file);
    std::fflush(_file);
    _size += static_cast<long>(std::strlen(HTML_HEADER));
}

Log::HtmlFileLogSink::~HtmlFileLogSink()
{
    // Both totals must go out before the closing tags. They pass through WriteLine, so they may
    // still rotate the file, or reach standard error when there is none.
    TellRepeats();
    TellSuppressed();
    if (_file)
    {
        std::fputs("</body></html>", _file);
        std::fclose(_file);
    }
}

void Log::HtmlFileLogSink::Write(int level, const std::string& text)
{
    if (level == _lastLevel && text == _lastText)
    {
        if (_isLastSuppressed)
        {
            // The entry exists: the flag is set only after the text was found in _seen, and
            // entries are not erased.
            ++_seen[text].suppressed;
        }
        else if (++_repeats < REPEATS_WRITTEN)
        {
            // The first arrival is written at the end of this method and repeats 1 and 2 here,
            // which makes three; from repeat 3 on they only count.
            WriteLine(level, text);
        }
        return;
    }
    TellRepeats();
    _lastLevel = level;
    _lastText = text;
    _repeats = 0;
    _isLastSuppressed = false;
    // Warnings and errors that keep coming back are counted; information and debug lines are
    // always written, since tools and tests follow the game by them.
    if (level >= Log::LEVEL_WARN)
    {
        // The key is the text alone, so the level kept is the one it first came with. "written"
        // grows once per run of equal lines, since direct repeats return above. Once MAX_SEEN
        // texts are held, a new one is written without being counted.
        auto it = _seen.find(text);
        if (it == _seen.end() && _seen.size() < MAX_SEEN)
        {
            it = _seen.emplace(text, Seen()).first;
            it->second.level = level;
        }
        if (it != _seen.end() && it->second.written >= REPEATS_WRITTEN)
        {
            ++it->second.suppressed;
            _isLastSuppressed = true;
            return;
        }
        if (it != _seen.end())
        {
            ++it->second.written;
        }
    }
    WriteLine(level, text);
}

void Log::HtmlFileLogSink::TellSuppressed()
{
    for (auto& entry : _seen)
    {
        if (entry.second.suppressed > 0)
        {
            WriteLine(entry.second.level,
                      "\"" + entry.first + "\" \xE2\x80\xA6 repeated " + std::to_string(entry.second.suppressed) +
                          " times");
            entry.second.suppressed = 0;
        }
    }
}

void Log::HtmlFileLogSink::TellRepeats()
{
    // Five equal lines in a row leave _repeats at 4: three were written, so 4 - 2 = 2 are told. A
    // line that came once gives -2 and nothing is told.
    const int unwritten = _repeats - (REPEATS_WRITTEN - 1);
    _repeats = 0;
    if (unwritten > 0)
    {
        WriteLine(_lastLevel, "\xE2\x80\xA6 repeated " + std::to_string(unwritten) + " times");
    }
}

void Log::HtmlFileLogSink::WriteLine(int level, const std::string& text)
{
    if (!_file)
    {
        DebugOutputLogSink().Write(level, text);
        return;
    }
    // The time pattern carries its own entities because only the text goes through HtmlEscape.
    const std::string line = std::string("<font ") + LEVEL_STYLES[ClampLevel(level)] + ">" +
                             LocalTime("&lt;%d.%m.%Y - %H:%M:%S&gt; ") + HtmlEscape(text) + "</font><br/>";
    // Flushing each line makes a write failure show up here, while the text is still at hand for
    // standard error.
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() || std::fflush(_file) != 0)
    {
        // A full disk: the line is not lost, and the file does not take what the save needs.
        std::clearerr(_file);
        DebugOutputLogSink().Write(level, text);
        return;
    }
    _size += static_cast<long>(line.size());
    // Tested after the write, so the line that crosses the limit stays in the old file.
    if (_size > _sizeLimit)
    {
        Rotate();
        if (_file)
        {
            std::fputs(HTML_HEADER, _file);
            std::fflush(_file);
            _size = static_cast<long>(std::strlen(HTML_HEADER));
        }
    }
}

// Needs an open file. It can leave _file null, so both callers test it before they write the
// header.
void Log::HtmlFileLogSink::Rotate()
{
    std::fputs("</body></html>", _file);
    std::fclose(_file);
    const std::string older = _path + ".1";
    std::rename(_path.c_str(), older.c_str());
    _file = Platform::OpenFile(_path, "w");
    _size = 0;
    if (!_file)
    {
        std::fprintf(stderr, "%s[WARN] Cannot open the log file %s; the log goes to standard error\n",
                     LocalTime("[%H:%M:%S]").c_str(), _path.c_str());
    }
}

Log& Log::Get()
{
    static Log instance;
    return instance;
}

void Log::AddSink(const LogSinkPtr& sink)
{
    boost::recursive_mutex::scoped_lock lock(_lock);
    _sinks.push_back(sink);
}

void Log::RemoveSink(const LogSinkPtr& sink)
{
    boost::recursive_mutex::scoped_lock lock(_lock);
    _sinks.erase(std::remove(_sinks.begin(), _sinks.end(), sink), _sinks.end());
}

void Log::Write(int level, const std::string& text)
{
    boost::recursive_mutex::scoped_lock lock(_lock);
    if (level < _minimumLevel)
    {
        return;
    }
    // The loop walks the vector itself, so a sink may log from its Write but must not add or
    // remove sinks there.
    for (const LogSinkPtr& sink : _sinks)
    {
        sink->Write(level, text);
    }
}

void WriteDebugMessage(const std::string& text)
{
    Log::Get().Write(Log::LEVEL_DEBUG, text);
}

void WriteMessage(const std::string& text)
{
    Log::Get().Write(Log::LEVEL_INFO, text);
}

void LogWarning(const std::string& text)
{
    Log::Get().Write(Log::LEVEL_WARN, text);
}

void WriteError(const std::string& text)
{
    Log::Get().Write(Log::LEVEL_ERROR, text);
}

void LogFatal(const std::string& text)
{
    Log::Get().Write(Log::LEVEL_FATAL, text);
}
