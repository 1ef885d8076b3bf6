/*
 * String helpers for cleaning up paths, matching, trimming and splitting, and for turning numbers
 * into text and back. The path functions work on the characters alone and do not look at the disk.
 * The parsers signal no errors: text they cannot use gives 0 or whatever the arithmetic yields.
 * StringToInt, ParseOctal and HexToInt compute in unsigned 32 bits, where overflow wraps by
 * definition, and convert to signed at the end.
 */
#include "Core/StringUtils.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>

namespace
{
std::string ReplaceAndCollapse(const std::string& path, char from, char to)
{
    std::string result;
    result.reserve(path.size());
    for (char c : path)
    {
        if (c == from)
            c = to;
        // Tested after the replacement, so mixed runs merge too: a\/b becomes a/b when turning
        // backslashes into slashes.
        if (c == to && !result.empty() && result.back() == to)
            continue;
        result += c;
    }
    return result;
}

void ResolveParent(std::string& path, char separator)
{
    const char pattern[] = {separator, '.', '.', '\0'};
    for (size_t a = path.find(pattern); a != std::string::npos; a = path.find(pattern))
    {
        // A ".." with no separator before its segment drops everything up to it, so the
        // pass always shortens the path and ends.
        size_t b = a == 0 ? std::string::npos : path.rfind(separator, a - 1);
        if (b == std::string::npos)
            b = 0;
        // Removes the parent segment together with the dots: in a/b/../c the match is at 3 and the
        // separator before it at 1, so five characters go and a/c is left.
        path.erase(b, a - b + 3);
    }
}

void DropCurrent(std::string& path, char separator)
{
    const char pattern[] = {separator, '.', '\0'};
    for (size_t i = path.find(pattern); i != std::string::npos; i = path.find(pattern))
        path.erase(i, 2);
}

// Does not check for a digit: the distance from '0' is returned as it is, and a negative one
// wraps.
uint32_t Digit(char c)
{
    return static_cast<uint32_t>(static_cast<int>(c) - '0');
}
} // namespace

bool StripPrefix(std::string& s, const char* prefix)
{
    if (!prefix)
        return false;
    // An empty prefix matches any string and removes nothing.
    const size_t length = std::strlen(prefix);
    if (s.size() < length || s.compare(0, length, prefix) != 0)
        return false;
    s.erase(0, length);
    return true;
}

std::string NormalizeSlashes(const std::string& path)
{
    return ReplaceAndCollapse(path, '\\', '/');
}

std::string ToBackslashes(const std::string& path)
{
    return ReplaceAndCollapse(path, '/', '\\');
}

std::string RemoveExtension(const std::string& path)
{
    // The index is tested before it is decremented, so the unsigned counter still visits 0 and an
    // empty path skips the loop.
    for (size_t i = path.size(); i-- > 0;)
    {
        const char c = path[i];
        if (c == '.')
            return path.substr(0, i);
        // A separator met before a dot ends the search, so the dot in dir.d/file is not taken for
        // an extension.
        if (c == '/' || c == '\\')
            break;
    }
    return path;
}

std::string CollapseDotDot(const std::string& path)
{
    std::string result = path;
    // Parents have to go first: DropCurrent's pattern also matches the start of a ".." segment and
    // would turn a/../b into a./b.
    ResolveParent(result, '\\');
    ResolveParent(result, '/');
    DropCurrent(result, '\\');
    DropCurrent(result, '/');
    return result;
}

bool WildcardMatch(const std::string& pattern, const std::string& text)
{
    size_t p = 0;
    size_t t = 0;
    for (;;)
    {
        if (p == pattern.size())
            return t == text.size();
        // Pattern left over after the text ends is a mismatch even if it is just a star, so a*
        // does not match a.
        if (t == text.size())
            return false;
        const char c = pattern[p];
        if (c == '?')
        {
            ++p;
            ++t;
        }
        else if (c == '*')
        {
            if (p + 1 == pattern.size())
                return true;
            const size_t literalEnd = pattern.find_first_of("?*", p + 1);
            const std::string literal =
                pattern.substr(p + 1, literalEnd == std::string::npos ? std::string::npos : literalEnd - p - 1);
            // Starting at t + 1 makes the star take at least one character. For a*c against abbc
            // the c is found at 3 and then compared by the next round of the loop; against ac the
            // search fails.
            const size_t found = text.find(literal, t + 1);
            if (found == std::string::npos)
                return false;
            t = found;
            ++p;
        }
        else
        {
            if (c != text[t])
                return false;
            ++p;
            ++t;
        }
    }
}

std::string Trim(const std::string& s, char c)
{
    const size_t first = s.find_first_not_of(c);
    // Covers both an empty string and one made only of c; past this point the search from the end
    // must succeed.
    if (first == std::string::npos)
        return std::string();
    const size_t last = s.find_last_not_of(c);
    return s.substr(first, last - first + 1);
}

std::vector<std::string> SplitString(const std::string& s, char separator, bool trim)
{
    std::vector<std::string> pieces;
    if (s.empty())
        return pieces;
    size_t start = 0;
    for (;;)
    {
        const size_t end = s.find(separator, start);
        std::string piece = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        pieces.push_back(trim ? Trim(piece, ' ') : piece);
        // A separator at the very end closes the last piece without opening an empty one: a;b;
        // gives a and b, while a;;b keeps its empty middle piece.
        if (end == std::string::npos || end + 1 == s.size())
            break;
        start = end + 1;
    }
    return pieces;
}

std::string PrefixLines(const std::string& text, const std::string& prefix, bool skipFirst)
{
    std::string result = skipFirst ? std::string() : prefix;
    for (size_t i = 0; i < text.size(); ++i)
    {
        result += text[i];
        // A line break that ends the text gets no prefix after it, so no stray prefix trails the
        // result.
        if (text[i] == '\n' && i + 1 < text.size())
            result += prefix;
    }
    return result;
}

int32_t StringToInt(const std::string& s)
{
    if (s.empty())
        return 0;
    uint32_t value;
    if (s[0] == '-')
    {
        if (s.size() < 2)
            return 0;
        // Negative numbers are built downwards: -12 goes from -1 to -1 * 10 - 2, which reaches the
        // lowest int32 without negating a positive value.
        value = 0u - Digit(s[1]);
        for (size_t i = 2; i < s.size(); ++i)
            value = value * 10u - Digit(s[i]);
    }
    else if (s[0] == '0')
    {
        // A leading zero ends the parse, so 012 gives 0 just as 0 does.
        return 0;
    }
    else
    {
        value = Digit(s[0]);
        for (size_t i = 1; i < s.size(); ++i)
            value = value * 10u + Digit(s[i]);
    }
    return static_cast<int32_t>(value);
}

int32_t ParseOctal(const std::string& s)
{
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        i = 1;
    uint32_t value = 0;
    // A space counts as the digit 0, so a number padded on the left reads correctly: two spaces
    // and 17 give 1 * 8 + 7 = 15.
    for (; i < s.size(); ++i)
        value = value * 8u + (s[i] == ' ' ? 0u : Digit(s[i]));
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t HexToInt(const std::string& s)
{
    uint32_t value = 0;
    for (char c : s)
    {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        // An unknown character shifts in a zero, so 0x1F still gives 31. Beyond eight digits the
        // highest ones fall out, and FFFFFFFF becomes -1.
        value = (value << 4) | digit;
    }
    return static_cast<int32_t>(value);
}

std::string IntToString(int32_t value)
{
    return std::to_string(value);
}

int32_t ScanInt(const char* text)
{
    int value = 0;
    // sscanf leaves value at 0 when no number starts the text, and stops at the first character
    // that does not fit: 12abc gives 12.
    if (text)
        std::sscanf(text, "%d", &value);
    return value;
}

float ScanFloat(const char* text)
{
    float value = 0.0f;
    if (text)
        std::sscanf(text, "%f", &value);
    return value;
}

bool StringToBool(const char* text)
{
    // The match is exact, so "True" and "yes" are false, as is null.
    return text && (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0);
}

std::string BoolToString(bool value)
{
    return value ? "true" : "false";
}

std::string BoolToDigit(bool value)
{
    return value ? "1" : "0";
}

std::string FloatToString(float value)
{
    // Same text as printf "%f" into a 256-byte buffer, but never a locale's decimal comma.
    char buffer[256];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return std::string();
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string DoubleToString(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // In the default format this counts significant digits, not decimals: 0.5 stays 0.5 and 1e20
    // prints as 1e+20.
    stream.precision(16);
    stream << value;
    return stream.str();
}
