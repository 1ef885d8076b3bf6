#pragma once

#include "Core/Log.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{
// Collects every log line written while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<int, std::string>> Lines() const;
    // True when some line at the level (or any level when -1) contains the text.
    bool Contains(const std::string& text, int level = -1) const;
    size_t Count(const std::string& text, int level = -1) const;
    std::string All() const;

private:
    class Sink;
    boost::shared_ptr<Sink> _sink;
};
} // namespace TestSupport
