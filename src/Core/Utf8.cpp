/*
 * Walks UTF-8 strings by code point and converts them to and from other forms. Next is the one
 * decoder: length, offsets and lower-casing all step through the text with it, so they agree on
 * where a code point ends, malformed bytes included. The editing functions turn code point indexes
 * into byte offsets first and then use plain string operations. The UTF-16 conversions do not use
 * Next; they repair their input and leave the rest to the utf8 library.
 */
#include "Core/Utf8.h"

#include <utf8.h>

#include <iterator>

namespace Utf8
{
namespace
{
// Byte offset of code point index, or s.size() when s has fewer code points.
size_t OffsetOf(const std::string& s, uint32_t index)
{
    uint32_t position = 0;
    for (uint32_t i = 0; i < index && position < s.size(); ++i)
        Next(s, position);
    return position < s.size() ? position : s.size();
}

// Byte offset count code points after start, stopping at the end of s. The result is not below
// start as long as start is within s, so callers can subtract the two to get a byte length.
size_t OffsetAfter(const std::string& s, size_t start, int32_t count)
{
    if (count < 0)
        return s.size();
    uint32_t position = static_cast<uint32_t>(start);
    for (int32_t i = 0; i < count && position < s.size(); ++i)
        Next(s, position);
    return position;
}

void AddPair(std::map<std::string, std::string>& table, int32_t capital, int32_t small)
{
    table.emplace(Encode(capital), Encode(small));
}

const std::map<std::string, std::string>& LowerCaseTable()
{
    // A function static is initialised once even when threads race for it, and the table is
    // constant afterwards, so ToLower calls can share it.
    static const std::map<std::string, std::string> table = BuildLowerCaseTable();
    return table;
}
} // namespace

int32_t Next(const std::string& s, uint32_t& position)
{
    // A result of 0 is ambiguous: it stands for the end of s, a malformed sequence or a real NUL
    // byte. Loops therefore test position, not the result.
    if (position >= s.size())
        return 0;
    // The position moves before the byte is examined, so each call inside s makes progress and the
    // loops built on it end.
    const uint8_t lead = static_cast<uint8_t>(s[position++]);
    int following;
    uint32_t codePoint;
    if (lead < 0x80)
        return lead;
    // The high bits of the lead byte give the number of following bytes, the low bits the top of
    // the code point. For D0 90 the lead leaves 0x10, and (0x10 << 6) | 0x10 is U+0410.
    if ((lead & 0xE0) == 0xC0)
    {
        following = 1;
        codePoint = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        following = 2;
        codePoint = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        following = 3;
        codePoint = lead & 0x07;
    }
    else
    {
        // A continuation byte without a lead, or a byte from 0xF8 up.
        return 0;
    }
    // The position is at most s.size() here, so the unsigned subtraction cannot wrap.
    if (s.size() - position < static_cast<size_t>(following))
        return 0;
    for (int i = 0; i < following; ++i)
        codePoint = (codePoint << 6) | (static_cast<uint8_t>(s[position++]) & 0x3F);
    return static_cast<int32_t>(codePoint);
}

int32_t Length(const std::string& s)
{
    int32_t length = 0;
    for (uint32_t position = 0; position < s.size(); ++length)
        Next(s, position);
    return length;
}

std::string Encode(int32_t codePoint)
{
    if (codePoint < 0)
        return std::string();
    uint32_t value = static_cast<uint32_t>(codePoint);
    if (value < 0x80)
        return std::string(1, static_cast<char>(value));
    // Continuation bytes from the right until the rest fits the lead byte's payload, which
    // shrinks by one bit for every continuation byte: 5 bits with one, 1 bit with five.
    char tail[5];
    int following = 0;
    // U+20AC leaves AC, then 82, in tail; the remaining 2 is below 1 << 4, so the loop ends with
    // following at 2. The lead mark is then E0 and the result E2 82 AC.
    do
    {
        tail[following++] = static_cast<char>(0x80 | (value & 0x3F));
        value >>= 6;
    } while (value >= (1u << (6 - following)));
    const uint32_t leadMark = (0xFF00u >> (following + 1)) & 0xFF;
    std::string result(1, static_cast<char>(leadMark | value));
    // The tail was filled from the last byte to the first, so it is appended backwards.
    for (int i = following; i-- > 0;)
        result += tail[i];
    return result;
}

std::string Substring(const std::string& s, uint32_t index, int32_t count)
{
    // An index past the end gives s.size(), which substr accepts and answers with an empty string.
    const size_t start = OffsetOf(s, index);
    return s.substr(start, OffsetAfter(s, start, count) - start);
}

std::string Erase(const std::string& s, uint32_t index, int32_t count)
{
    const size_t start = OffsetOf(s, index);
    std::string result = s;
    result.erase(start, OffsetAfter(s, start, count) - start);
    return result;
}

std::string Insert(const std::string& s, int32_t index, const std::string& text)
{
    std::string result = s;
    result.insert(OffsetOf(s, index < 0 ? 0u : static_cast<uint32_t>(index)), text);
    return result;
}

std::string ToLower(const std::string& s)
{
    const std::map<std::string, std::string>& table = LowerCaseTable();
    std::string result;
    // No small letter in the table takes more bytes than its capital, so the result never outgrows
    // this; U+1E9E even shrinks from three bytes to two.
    result.reserve(s.size());
    for (uint32_t position = 0; position < s.size();)
    {
        const char c = s[position];
        if (c >= 'A' && c <= 'Z')
        {
            result += static_cast<char>(c - 'A' + 'a');
            ++position;
            continue;
        }
        const uint32_t start = position;
        Next(s, position);
        const std::string bytes = s.substr(start, position - start);
        // ASCII capitals were handled above, so a single byte here has no small form and skips the
        // look-up. The pair D0 AF (U+042F) is found and becomes D1 8F (U+044F).
        const auto found = bytes.size() > 1 ? table.find(bytes) : table.end();
        result += found != table.end() ? found->second : bytes;
    }
    return result;
}

std::map<std::string, std::string> BuildLowerCaseTable()
{
    std::map<std::string, std::string> table;
    for (int32_t c = 'A'; c <= 'Z'; ++c)
        AddPair(table, c, c + 0x20);

    for (int32_t c = 0x0410; c <= 0x042F; ++c)
        AddPair(table, c, c + 0x20);
    // These capitals lie 0x50 below their small letters, as U+0401 and U+0451 do. Code points
    // missing from the list, such as U+0403, stay as they are in ToLower.
    for (int32_t c : {0x0401, 0x0402, 0x0404, 0x0406, 0x0407, 0x0408, 0x0409, 0x040A, 0x040B, 0x040F})
        AddPair(table, c, c + 0x50);
    AddPair(table, 0x0490, 0x0491);

    // Latin-1 capitals except N with tilde, which keeps its capital; U+00D7 is the times sign.
    for (int32_t c = 0x00C0; c <= 0x00DE; ++c)
    {
        if (c != 0x00D1 && c != 0x00D7)
            AddPair(table, c, c + 0x20);
    }
    // The small forms of these two lie back in Latin-1, so no common offset fits.
    AddPair(table, 0x0178, 0x00FF);
    AddPair(table, 0x1E9E, 0x00DF);

    // Each to the next code point, so capital I with dot (U+0130) becomes the dotless small i.
    for (int32_t c : {0x0100, 0x0102, 0x0104, 0x0106, 0x010C, 0x010E, 0x0110, 0x0112, 0x0116, 0x0118, 0x011A,
                      0x011E, 0x0122, 0x012A, 0x012E, 0x0130, 0x0136, 0x0139, 0x013B, 0x013D, 0x0141, 0x0143,
                      0x0145, 0x0147, 0x014C, 0x0150, 0x0152, 0x0154, 0x0156, 0x0158, 0x015A, 0x015E, 0x0160,
                      0x0162, 0x0164, 0x016A, 0x016E, 0x0170, 0x0172, 0x0179, 0x017B, 0x017D})
        AddPair(table, c, c + 1);
    return table;
}

std::u16string ToUtf16(const std::string& s)
{
    std::string valid;
    // utf8to16 throws on invalid input, so it gets a repaired copy.
    utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(valid), 0xFFFD);
    std::u16string result;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
    return result;
}

std::string FromUtf16(const std::u16string& s)
{
    std::u16string paired;
    paired.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char16_t unit = s[i];
        const bool isLead = unit >= 0xD800 && unit <= 0xDBFF;
        const bool isTrail = unit >= 0xDC00 && unit <= 0xDFFF;
        // A valid pair is copied whole, and the extra step of i keeps its trail from being taken
        // for an unpaired one. D83D DE00 stays; D83D 0041 becomes FFFD 0041.
        if (isLead && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
        {
            paired += unit;
            paired += s[++i];
        }
        else if (isLead || isTrail)
        {
            paired += static_cast<char16_t>(0xFFFD);
        }
        else
        {
            paired += unit;
        }
    }
    std::string result;
    utf8::utf16to8(paired.begin(), paired.end(), std::back_inserter(result));
    return result;
}
} // namespace Utf8
