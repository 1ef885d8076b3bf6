#include "platform/Deterministic.h"

#include "platform/Random.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <time.h>

namespace Platform
{
namespace
{
DeterministicMode g_mode;
std::atomic<int64_t> g_wallClock{0};

bool ParseStep(const std::string& text, float& step)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(value > 0.0) || value > 0.1)
        return false;
    step = static_cast<float>(value);
    return true;
}

bool ParseSeed(const std::string& text, unsigned int& seed)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull)
        return false;
    seed = static_cast<unsigned int>(value);
    return true;
}

bool ParseClock(const std::string& text, int64_t& clock)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0)
        return false;
    clock = static_cast<int64_t>(value);
    return true;
}

bool StartsWith(const std::string& word, const char* prefix, std::string& rest)
{
    const std::string p(prefix);
    if (word.compare(0, p.size(), p) != 0)
        return false;
    rest = word.substr(p.size());
    return true;
}
} // namespace

void SetDeterministicMode(const DeterministicMode& mode)
{
    g_mode = mode;
    g_wallClock.store(mode.wallClockStart);
    SetRandomStartState(mode.enabled ? mode.seed : 1u);
    if (mode.enabled)
    {
        SeedRandom(mode.seed);
        std::srand(mode.seed);
    }
}

const DeterministicMode& GetDeterministicMode()
{
    return g_mode;
}

bool IsDeterministic()
{
    return g_mode.enabled;
}

int64_t WallClockNow()
{
    if (g_mode.enabled)
        return g_wallClock.load();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

void SetWallClock(int64_t secondsSinceEpoch)
{
    if (g_mode.enabled)
        g_wallClock.store(secondsSinceEpoch);
}

void AdvanceWallClock(int64_t seconds)
{
    if (g_mode.enabled)
        g_wallClock.fetch_add(seconds);
}

std::tm ToCalendar(int64_t secondsSinceEpoch)
{
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm fields{};
    if (g_mode.enabled)
        gmtime_r(&when, &fields);
    else
        localtime_r(&when, &fields);
    return fields;
}

std::tm WallClockCalendar()
{
    return ToCalendar(WallClockNow());
}

float FrameSeconds(float measured)
{
    return g_mode.enabled ? g_mode.step : measured;
}

bool IsDeterministicOption(const std::string& word)
{
    std::string rest;
    return word == "-deterministic" || StartsWith(word, "-step=", rest) || StartsWith(word, "-seed=", rest) ||
           StartsWith(word, "-clock=", rest);
}

DeterministicMode ReadDeterministicMode(const std::vector<std::string>& words, const EnvironmentLookup& environment,
                                        std::vector<std::string>* problems)
{
    DeterministicMode mode;
    auto report = [problems](const std::string& name, const std::string& value) {
        if (problems)
            problems->push_back(name + ": \"" + value + "\" is not usable, the default is kept");
    };
    auto env = [&environment](const char* name) -> const char* {
        return environment ? environment(name) : nullptr;
    };

    // The environment first; the command line then overrides it.
    if (const char* value = env("BRINEMOOR_DETERMINISTIC"))
        mode.enabled = std::string(value) == "1";
    if (const char* value = env("BRINEMOOR_STEP"))
    {
        if (!ParseStep(value, mode.step))
            report("BRINEMOOR_STEP", value);
    }
    if (const char* value = env("BRINEMOOR_SEED"))
    {
        if (!ParseSeed(value, mode.seed))
            report("BRINEMOOR_SEED", value);
    }
    if (const char* value = env("BRINEMOOR_CLOCK"))
    {
        if (!ParseClock(value, mode.wallClockStart))
            report("BRINEMOOR_CLOCK", value);
    }

    for (const std::string& word : words)
    {
        std::string rest;
        if (word == "-deterministic")
            mode.enabled = true;
        else if (StartsWith(word, "-step=", rest))
        {
            if (!ParseStep(rest, mode.step))
                report("-step", rest);
        }
        else if (StartsWith(word, "-seed=", rest))
        {
            if (!ParseSeed(rest, mode.seed))
                report("-seed", rest);
        }
        else if (StartsWith(word, "-clock=", rest))
        {
            if (!ParseClock(rest, mode.wallClockStart))
                report("-clock", rest);
        }
    }
    return mode;
}
} // namespace Platform
