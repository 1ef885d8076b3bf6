/*
 * Inserts a separator between groups of three digits in text. GroupDigitsInText gets the number
 * ranges from FindDigitRuns and copies everything else unchanged, both following the shared
 * settings.
 */
#include "resources/DigitGrouping.h"

namespace
{
// Both separators are empty at start and nothing in the game sets them, so grouping stays off;
// the operations are complete for a build that sets them.
struct Settings
{
    bool isOn = false;
    std::string thousands;
    std::string decimal;
};

Settings& Current()
{
    static Settings settings;
    return settings;
}

// Only the first byte of the separator counts; zero means that none is set.
char DecimalByte()
{
    return Current().decimal.empty() ? '\0' : Current().decimal[0];
}

bool IsRunByte(char c)
{
    // The zero test keeps a NUL byte in the text from matching an unset separator.
    return (c >= '0' && c <= '9') || (c != '\0' && c == DecimalByte());
}
} // namespace

bool IsDigitGrouping()
{
    return Current().isOn;
}

void SetDigitGrouping(bool isOn)
{
    Current().isOn = isOn;
}

std::string GetThousandsSeparator()
{
    return Current().thousands;
}

void SetThousandsSeparator(const std::string& separator)
{
    Current().thousands = separator;
}

std::string GetDecimalSeparator()
{
    return Current().decimal;
}

void SetDecimalSeparator(const std::string& separator)
{
    Current().decimal = separator;
}

// With "." as separator, "-12.5 and 7" gives [1, 5) and [10, 11). A separator standing alone is a
// run too.
std::vector<std::pair<size_t, size_t>> FindDigitRuns(const std::string& text, bool)
{
    std::vector<std::pair<size_t, size_t>> runs;
    size_t i = 0;
    while (i < text.size())
    {
        if (!IsRunByte(text[i]))
        {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && IsRunByte(text[i]))
            ++i;
        runs.emplace_back(start, i);
    }
    return runs;
}

std::string GroupDigitsInText(const std::string& text)
{
    if (!IsDigitGrouping())
        return text;
    std::string out;
    size_t copied = 0;
    for (const auto& run : FindDigitRuns(text, false))
    {
        // Digits after the run's first decimal separator are copied ungrouped.
        size_t integerEnd = run.first;
        while (integerEnd < run.second && text[integerEnd] != DecimalByte())
            ++integerEnd;
        out.append(text, copied, run.first - copied);
        const size_t digits = integerEnd - run.first;
        for (size_t k = 0; k < digits; ++k)
        {
            // Counts the digits still to come: 1234567 is split before k = 1 and k = 4, giving 1,
            // 234 and 567. The k > 0 test prevents a leading separator.
            if (k > 0 && (digits - k) % 3 == 0)
                out += Current().thousands;
            out += text[run.first + k];
        }
        out.append(text, integerEnd, run.second - integerEnd);
        copied = run.second;
    }
    out.append(text, copied, std::string::npos);
    return out;
}
