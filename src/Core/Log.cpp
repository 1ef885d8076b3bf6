#include "Core/Log.h"

#include <algorithm>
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
    const size_t length = std::strftime(buffer, sizeof(buffer), pattern, &local);
    return std::string(buffer, length);
}
} // namespace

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

Log::HtmlFileLogSink::HtmlFileLogSink(const std::string& path, bool fresh)
{
    if (fresh)
    {
        std::remove(path.c_str());
    }
    _file = std::fopen(path.c_str(), "a+");
    if (_file)
    {
        std::fputs(HTML_HEADER, _file);
        std::fflush(_file);
    }
}

Log::HtmlFileLogSink::~HtmlFileLogSink()
{
    if (_file)
    {
        std::fputs("</body></html>", _file);
        std::fclose(_file);
    }
}

void Log::HtmlFileLogSink::Write(int level, const std::string& text)
{
    if (!_file)
    {
        return;
    }
    const std::string line = std::string("<font ") + LEVEL_STYLES[ClampLevel(level)] + ">" +
                             LocalTime("&lt;%d.%m.%Y - %H:%M:%S&gt; ") + HtmlEscape(text) + "</font><br/>";
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fflush(_file);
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
