/*
 * Collects log lines for a test through a sink that is added to the log on construction and
 * removed on destruction. Count, Contains and All each work on a copy taken by Lines.
 */
#include "support/LogCapture.h"

#include <boost/make_shared.hpp>

namespace TestSupport
{
class LogCapture::Sink final : public Log::LogSink
{
public:
    void Write(int level, const std::string& text) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        lines.emplace_back(level, text);
    }

    mutable std::mutex mutex;
    std::vector<std::pair<int, std::string>> lines;
};

LogCapture::LogCapture() : _sink(boost::make_shared<Sink>())
{
    Log::Get().AddSink(_sink);
}

LogCapture::~LogCapture()
{
    Log::Get().RemoveSink(_sink);
}

std::vector<std::pair<int, std::string>> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> guard(_sink->mutex);
    // The copy is finished before the guard lets go, so callers can walk it while other threads
    // write.
    return _sink->lines;
}

size_t LogCapture::Count(const std::string& text, int level) const
{
    size_t count = 0;
    for (const auto& line : Lines())
    {
        // A negative level matches lines of every level.
        if ((level < 0 || line.first == level) && line.second.find(text) != std::string::npos)
        {
            ++count;
        }
    }
    return count;
}

bool LogCapture::Contains(const std::string& text, int level) const
{
    return Count(text, level) > 0;
}

std::string LogCapture::All() const
{
    std::string all;
    for (const auto& line : Lines())
    {
        all += line.second + "\n";
    }
    return all;
}
} // namespace TestSupport
