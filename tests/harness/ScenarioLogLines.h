#pragma once

#include "Core/Log.h"

#include <boost/thread/mutex.hpp>

#include <string>
#include <utility>
#include <vector>

// Every line the game logs in the run, as written (any thread), for the scenario's logged().
class ScenarioLogLines final : public Log::LogSink
{
  public:
    // A run that logs more is cut off rather than left to fill the memory.
    static constexpr size_t MAX_LINES = 500000;

    void Write(int level, const std::string& text) override
    {
        boost::mutex::scoped_lock lock(_lock);
        if (_lines.size() < MAX_LINES)
        {
            _lines.push_back(text);
            _levels.push_back(level);
        }
    }
    // The number (from 1) of the first line past line `after` that holds the text, 0 for none, and
    // how many lines past `after` hold it; with a level, only the lines of that level and above.
    std::pair<size_t, size_t> Find(const std::string& text, size_t after, int level = Log::LEVEL_DEBUG) const
    {
        boost::mutex::scoped_lock lock(_lock);
        size_t first = 0, count = 0;
        for (size_t index = after; index < _lines.size(); ++index)
            if (_levels[index] >= level && _lines[index].find(text) != std::string::npos)
            {
                if (count++ == 0)
                    first = index + 1;
            }
        return {first, count};
    }
    // The text of line `number` (from 1), or false past the last.
    bool Line(size_t number, std::string& text) const
    {
        boost::mutex::scoped_lock lock(_lock);
        if (number == 0 || number > _lines.size())
            return false;
        text = _lines[number - 1];
        return true;
    }
    // How many lines past line `after` were logged as errors (or worse), and the first one's text.
    size_t FindErrors(size_t after, std::string& firstText) const
    {
        boost::mutex::scoped_lock lock(_lock);
        size_t count = 0;
        for (size_t index = after; index < _levels.size(); ++index)
            if (_levels[index] >= Log::LEVEL_ERROR && count++ == 0)
                firstText = _lines[index];
        return count;
    }

    // The texts of the lines logged as errors (or worse), oldest first.
    std::vector<std::string> ErrorLines() const
    {
        boost::mutex::scoped_lock lock(_lock);
        std::vector<std::string> found;
        for (size_t index = 0; index < _levels.size(); ++index)
            if (_levels[index] >= Log::LEVEL_ERROR)
                found.push_back(_lines[index]);
        return found;
    }

  private:
    mutable boost::mutex _lock;
    std::vector<std::string> _lines;
    std::vector<int> _levels;
};
