/*
 * Builds one DeterministicMode from the environment and the command line's words. Each value goes
 * through a strict parser that writes its output only on success, so a refused value leaves the
 * setting as it was and is passed to the optional problem list. The environment is read first and
 * the words after it in order, so of two good "-seed=" words the later one stands.
 * IsDeterministicOption matches the same words by prefix alone, so it also takes one whose value
 * is then refused.
 */
#include "harness/DeterministicOptions.h"

#include <cerrno>
#include <cstdlib>

namespace Harness
{
namespace
{
bool ParseStep(const std::string& text, float& step)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod reports overflow through errno and does not clear it on success, so an old error
    // would otherwise refuse a good value.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Written as !(value > 0.0) so that "nan", which strtod takes, fails as well; "0.05s" fails
    // because the parse stops at the s.
    if (errno != 0 || *end != '\0' || !(value > 0.0) || value > 0.1)
        return false;
    step = static_cast<float>(value);
    return true;
}

bool ParseSeed(const std::string& text, unsigned int& seed)
{
    // strtoull takes a minus sign and negates in unsigned arithmetic: "-18446744073709551615"
    // would come out as 1.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // 4294967295 is the last seed taken; 4294967296 is refused here, where the cast below would
    // turn it into 0.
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
    // compare clips to the word's length, so a word shorter than the prefix is simply unequal.
    // "-step=" alone matches with an empty rest, which the parsers refuse.
    if (word.compare(0, p.size(), p) != 0)
        return false;
    rest = word.substr(p.size());
    return true;
}
} // namespace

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
    // Calling an empty std::function throws, so without a lookup every variable counts as unset.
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
} // namespace Harness
