#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The engine log: one global object every thread writes to; it hands each line to its sinks in
// the order they were added. Levels: 0 DEBUG, 1 INFO, 2 WARN, 3 ERROR, 4 FATAL.
class Log
{
public:
    enum Level
    {
        LEVEL_DEBUG = 0,
        LEVEL_INFO = 1,
        LEVEL_WARN = 2,
        LEVEL_ERROR = 3,
        LEVEL_FATAL = 4
    };

    class LogSink
    {
    public:
        virtual ~LogSink() = default;
        virtual void Write(int level, const std::string& text) = 0;
    };
    typedef boost::shared_ptr<LogSink> LogSinkPtr;

    // Writes each line to standard error with a time stamp and the level prefix.
    class DebugOutputLogSink final : public LogSink
    {
    public:
        void Write(int level, const std::string& text) override;
    };

    // "log.htm": one coloured, time-stamped, escaped font element per line, flushed at once.
    // Bounded: a line that comes again and again is written REPEATS_WRITTEN times, then counted
    // and told once ("... repeated N times") when another line comes; a warning, error or debug
    // line written REPEATS_WRITTEN times in the run is counted from then on and told when the
    // log closes (information lines, which tell progress, are always written). Past the size
    // limit the file becomes "<name>.1" (replacing the older one) and a fresh file starts. When
    // the file cannot be opened the lines go to standard error, never nowhere.
    class HtmlFileLogSink final : public LogSink
    {
    public:
        static constexpr int REPEATS_WRITTEN = 3;
        static constexpr long DEFAULT_SIZE_LIMIT = 1024 * 1024;

        HtmlFileLogSink(const std::string& path, bool fresh, long sizeLimit = DEFAULT_SIZE_LIMIT);
        ~HtmlFileLogSink() override;
        HtmlFileLogSink(const HtmlFileLogSink&) = delete;
        HtmlFileLogSink& operator=(const HtmlFileLogSink&) = delete;
        void Write(int level, const std::string& text) override;
        // False when the lines go to standard error.
        bool IsOpen() const { return _file != nullptr; }

    private:
        void WriteLine(int level, const std::string& text);
        void TellRepeats();
        void Rotate();
        void TellSuppressed();

        struct Seen
        {
            int level = 0;
            int written = 0;
            int suppressed = 0;
        };
        static constexpr size_t MAX_SEEN = 4096;

        std::string _path;
        long _sizeLimit;
        std::FILE* _file = nullptr;
        long _size = 0;
        int _lastLevel = -1;
        std::string _lastText;
        int _repeats = 0; // times the last line came again after it was written
        bool _isLastSuppressed = false;
        std::map<std::string, Seen> _seen;
    };

    static Log& Get();

    void AddSink(const LogSinkPtr& sink);
    // Tests and a scenario detach the sinks they added when they end.
    void RemoveSink(const LogSinkPtr& sink);
    void Write(int level, const std::string& text);

private:
    boost::recursive_mutex _lock; // held while every sink writes, so a sink may log itself
    std::vector<LogSinkPtr> _sinks;
    int _minimumLevel = LEVEL_DEBUG;
};

std::string HtmlEscape(const std::string& text);

void WriteDebugMessage(const std::string& text);
void WriteMessage(const std::string& text);
void LogWarning(const std::string& text);
void WriteError(const std::string& text);
void LogFatal(const std::string& text);
