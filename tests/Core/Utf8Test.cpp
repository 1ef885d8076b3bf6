/*
 * Pins down how the UTF-8 helpers encode, decode, edit, lower-case and convert text, including
 * malformed input. Most tests are tables of cases, and expected and actual strings are often
 * compared as hex so that a failure shows the bytes. Decoding is lenient: an undecodable byte
 * yields 0 and a step of one byte, and the later tests show how lower-casing and the UTF-16
 * conversion treat such bytes.
 */
#include "Core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes bytes as upper-case hex pairs with single spaces between them, so 0xC3 0xA9 becomes "C3
// A9" and an empty string stays empty.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The unsigned type matters: where char is signed, a byte such as 0xC3 would be negative and
    // the shift below would index before the digits.
    for (unsigned char b : bytes)
    {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}
} // namespace

TEST(Utf8Test, EncodeOneToSixBytes)
{
    struct Case
    {
        int32_t codePoint;
        std::string bytes;
    };
    // The values sit at the edges where the length changes: 0x7FF fills the 11 payload bits of two
    // bytes (DF BF), and 0x800 is the first to need three. The encoder goes beyond Unicode's
    // limit, up to six bytes for 0x7FFFFFFF, and also encodes the surrogate 0xD800. A negative
    // value gives an empty string.
    const Case cases[] = {
        {0x41, "41"},
        {0x7F, "7F"},
        {0x80, "C2 80"},
        {0xE9, "C3 A9"},
        {0x7FF, "DF BF"},
        {0x800, "E0 A0 80"},
        {0x20AC, "E2 82 AC"},
        {0xD800, "ED A0 80"},
        {0xFFFF, "EF BF BF"},
        {0x10000, "F0 90 80 80"},
        {0x10FFFF, "F4 8F BF BF"},
        {0x200000, "F8 88 80 80 80"},
        {0x4000000, "FC 84 80 80 80 80"},
        {0x7FFFFFFF, "FD BF BF BF BF BF"},
        {-1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.codePoint);
        EXPECT_EQ(c.bytes, Hex(Utf8::Encode(c.codePoint)));
    }
}

TEST(Utf8Test, NextDecodesAndAdvances)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<int32_t> codePoints;
        // Byte offset after each decoded code point, not an index of code points.
        std::vector<uint32_t> positions;
    };
    // An undecodable byte gives 0 and moves on by one, so "\xE2\x82" at the end yields two zeros
    // at positions 2 and 3. Continuation bytes are masked without a check: in "\xC3" "A" the lead
    // gives 3, 'A' (0x41) gives its low six bits, 1, and the result is 3 * 64 + 1 = 193.
    const Case cases[] = {
        {"ascii", "ab", {'a', 'b'}, {1, 2}},
        {"two bytes", "\xC3\xA9", {0xE9}, {2}},
        {"three and four bytes", "\xE2\x82\xAC\xF0\x90\x80\x80", {0x20AC, 0x10000}, {3, 7}},
        {"stray continuation byte",
         "\x80"
         "a",
         {0, 'a'},
         {1, 2}},
        {"five-byte lead is not decoded", "\xF8\x88", {0, 0}, {1, 2}},
        {"continuation not checked",
         "\xC3"
         "A",
         {(3 << 6) | 1},
         {2}},
        {"cut short by the end", "a\xE2\x82", {'a', 0, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> codePoints;
        std::vector<uint32_t> positions;
        // The loop has no step of its own: Next advances position through the reference, and it
        // must move at least one byte even on bad input or the loop would not end.
        for (uint32_t position = 0; position < c.text.size();)
        {
            codePoints.push_back(Utf8::Next(c.text, position));
            positions.push_back(position);
        }
        EXPECT_EQ(c.codePoints, codePoints);
        EXPECT_EQ(c.positions, positions);
        // Length has to agree with the number of Next calls, so each undecodable byte counts as
        // one.
        EXPECT_EQ(static_cast<int32_t>(c.codePoints.size()), Utf8::Length(c.text));
    }
    EXPECT_EQ(0, Utf8::Length(""));
}

TEST(Utf8Test, EditingByCodePoint)
{
    // Four code points in 1 + 2 + 3 + 1 = 7 bytes. The literal is split before "b" because b is a
    // hex digit and would otherwise be read as part of the \xAC escape.
    const std::string s = "a\xC3\xA9\xE2\x82\xAC"
                          "b"; // a é € b
    struct Case
    {
        const char* name;
        std::string result;
        std::string expected;
    };
    // Positions and counts are in code points, so Substring(s, 1, 2) returns five bytes.
    // Out-of-range arguments are clamped instead of failing: a count past the end stops there, a
    // start past the end selects nothing, and Insert appends or prepends.
    const Case cases[] = {
        {"substring middle", Utf8::Substring(s, 1, 2), "\xC3\xA9\xE2\x82\xAC"},
        {"substring zero count", Utf8::Substring(s, 1, 0), ""},
        {"substring past the end stops", Utf8::Substring(s, 2, 10),
         "\xE2\x82\xAC"
         "b"},
        {"substring negative count to the end", Utf8::Substring(s, 3, -1), "b"},
        {"substring start past the end", Utf8::Substring(s, 9, 1), ""},
        {"erase middle", Utf8::Erase(s, 1, 1),
         "a\xE2\x82\xAC"
         "b"},
        {"erase zero count", Utf8::Erase(s, 1, 0), s},
        {"erase past the end", Utf8::Erase(s, 2, 10), "a\xC3\xA9"},
        {"erase start past the end", Utf8::Erase(s, 9, 1), s},
        {"insert before code point", Utf8::Insert(s, 2, "X"),
         "a\xC3\xA9X\xE2\x82\xAC"
         "b"},
        {"insert at start", Utf8::Insert(s, 0, "X"),
         "Xa\xC3\xA9\xE2\x82\xAC"
         "b"},
        {"insert at end appends", Utf8::Insert(s, 4, "X"), s + "X"},
        {"insert past end appends", Utf8::Insert(s, 40, "X"), s + "X"},
        {"insert negative at start", Utf8::Insert(s, -3, "X"), "X" + s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.expected), Hex(c.result));
    }
}

TEST(Utf8Test, LowerCaseTable)
{
    const std::map<std::string, std::string> table = Utf8::BuildLowerCaseTable();
    // The exact size catches an entry added or lost outside the samples below; a deliberate change
    // to the table has to update it.
    EXPECT_EQ(142u, table.size());
    struct Case
    {
        const char* name;
        int32_t capital;
        int32_t small; // -1: not in the table
    };
    // The distance from capital to small differs by block, which is why several are sampled:
    // 0x0410 to 0x0430 is 0x20, 0x0401 to 0x0451 is 0x50, and 0x0490 to 0x0491 is 1.
    const Case cases[] = {
        {"A", 'A', 'a'},
        {"Z", 'Z', 'z'},
        {"Cyrillic A", 0x0410, 0x0430},
        {"Cyrillic YA", 0x042F, 0x044F},
        {"Cyrillic IO", 0x0401, 0x0451},
        {"Cyrillic DZHE", 0x040F, 0x045F},
        {"Cyrillic GHE with upturn", 0x0490, 0x0491},
        {"Cyrillic IE is absent", 0x0403, -1},
        {"A grave", 0x00C0, 0x00E0},
        {"N tilde keeps its capital", 0x00D1, -1},
        {"times sign", 0x00D7, -1},
        {"O stroke", 0x00D8, 0x00F8},
        {"thorn", 0x00DE, 0x00FE},
        {"Y diaeresis", 0x0178, 0x00FF},
        {"capital sharp s", 0x1E9E, 0x00DF},
        {"A macron", 0x0100, 0x0101},
        {"I with dot to dotless i", 0x0130, 0x0131},
        {"L stroke", 0x0141, 0x0142},
        {"Z caron", 0x017D, 0x017E},
        {"C circumflex is absent", 0x0108, -1},
        {"small a is no key", 'a', -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Keys and values are UTF-8 strings, not numbers, so both sides of the lookup go through
        // Encode.
        const auto found = table.find(Utf8::Encode(c.capital));
        if (c.small < 0)
        {
            EXPECT_TRUE(found == table.end());
        }
        else
        {
            // ASSERT leaves the test at once, because the next line would dereference the end
            // iterator.
            ASSERT_TRUE(found != table.end());
            EXPECT_EQ(Utf8::Encode(c.small), found->second);
        }
    }
}

TEST(Utf8Test, ToLower)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Characters without a table entry pass through unchanged, as N tilde (C3 91) does beside A
    // grave (C3 80 to C3 A0). Bytes that do not decode are copied as they are, not replaced by the
    // 0 that Next reports for them.
    const Case cases[] = {
        {"ascii", "Textures\\FISH.PNG", "textures\\fish.png"},
        {"A grave lowered, N tilde kept", "\xC3\x80\xC3\x91", "\xC3\xA0\xC3\x91"},
        {"I with dot to dotless i", "\xC4\xB0", "\xC4\xB1"},
        {"Cyrillic word", "\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80"},
        {"undecodable bytes copied",
         "A\x80\xFF"
         "B",
         "a\x80\xFF"
         "b"},
        {"cut-short sequence copied", "A\xC3", "a\xC3"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.expected), Hex(Utf8::ToLower(c.text)));
    }
}

TEST(Utf8Test, Utf16Conversion)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F"; // a é € and a fish outside the BMP
    // The fish U+1F41F lies above 0xFFFF and takes two units, 0xD83D 0xDC1F, so this string has
    // five units for four characters.
    const std::u16string wide = u"a\u00E9\u20AC\U0001F41F";
    EXPECT_EQ(wide, Utf8::ToUtf16(text));
    EXPECT_EQ(text, Utf8::FromUtf16(wide));
    // Here a stray byte becomes the replacement character U+FFFD, unlike in ToLower, which keeps
    // it.
    EXPECT_EQ(u"a\uFFFDb", Utf8::ToUtf16("a\x80"
                                         "b"));
    const std::u16string unpaired = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    EXPECT_EQ("a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD",
              Utf8::FromUtf16(unpaired));
    EXPECT_EQ(u"", Utf8::ToUtf16(""));
}
