/*
 * Checks the string helpers against exact expected results, odd ones included. Most tests loop
 * over a local case table and put the case's name or text in a SCOPED_TRACE, so that a failing row
 * can be told from the others. Where several helpers share a signature, the row also holds a
 * pointer to the function to call.
 */
#include "Core/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

TEST(StringUtilsTest, StripPrefix)
{
    // The string is edited in place, and only on a match; a miss, a null prefix or a text shorter
    // than the prefix leaves it as it was. The empty prefix counts as a match.
    std::string s = "global:money";
    EXPECT_TRUE(StripPrefix(s, "global:"));
    EXPECT_EQ("money", s);
    s = "global:money";
    EXPECT_FALSE(StripPrefix(s, "local:"));
    EXPECT_EQ("global:money", s);
    EXPECT_FALSE(StripPrefix(s, nullptr));
    EXPECT_EQ("global:money", s);
    std::string shorter = "glo";
    EXPECT_FALSE(StripPrefix(shorter, "global:"));
    EXPECT_EQ("glo", shorter);
    EXPECT_TRUE(StripPrefix(shorter, ""));
}

TEST(StringUtilsTest, PathText)
{
    struct Case
    {
        const char* name;
        std::string (*function)(const std::string&);
        std::string input;
        std::string expected;
    };
    // RemoveExtension cuts at the last dot, but only when no slash of either kind follows it.
    // CollapseDotDot works with one separator kind at a time: in "a/b\..\c" the parent step looks
    // back for another backslash, finds none and drops all of "a/b", which leaves "\c". A single
    // dot goes together with the separator before it, whatever follows, so "a\.hidden" becomes
    // "ahidden".
    const Case cases[] = {
        {"normalize mixed", NormalizeSlashes, "a\\\\b//c\\d", "a/b/c/d"},
        {"normalize long run", NormalizeSlashes, "a/\\/\\/b", "a/b"},
        {"normalize empty", NormalizeSlashes, "", ""},
        {"backslashes", ToBackslashes, "a//b/c", "a\\b\\c"},
        {"backslashes long run", ToBackslashes, "a\\/\\\\/b", "a\\b"},
        {"extension", RemoveExtension, "file.png", "file"},
        {"dot in folder", RemoveExtension, "data.v2/file", "data.v2/file"},
        {"dot in backslash folder", RemoveExtension, "data.v2\\file", "data.v2\\file"},
        {"double extension", RemoveExtension, "a.tar.gz", "a.tar"},
        {"leading only dot", RemoveExtension, ".png", ""},
        {"no extension", RemoveExtension, "file", "file"},
        {"empty", RemoveExtension, "", ""},
        {"parent backslash", CollapseDotDot, "textures\\fish\\..\\a.png", "textures\\a.png"},
        {"parent short", CollapseDotDot, "a\\b\\..\\c", "a\\c"},
        {"two parents", CollapseDotDot, "a\\b\\c\\..\\..\\d", "a\\d"},
        {"parent slash", CollapseDotDot, "a/b/../c", "a/c"},
        {"current backslash", CollapseDotDot, "a\\.\\b", "a\\b"},
        {"current slash", CollapseDotDot, "a/./b", "a/b"},
        {"segment starting with dot loses the dot", CollapseDotDot, "a\\.hidden", "ahidden"},
        {"first segment parent", CollapseDotDot, "a\\..\\b", "\\b"},
        {"leading parent", CollapseDotDot, "\\..\\b", "\\b"},
        {"other separator kind does not end the segment", CollapseDotDot, "a/b\\..\\c", "\\c"},
        {"nothing to do", CollapseDotDot, "a\\b.png", "a\\b.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.function(c.input));
    }
}

TEST(StringUtilsTest, WildcardMatch)
{
    struct Case
    {
        std::string pattern;
        std::string text;
        bool matches;
    };
    // Matching goes left to right without a second try: in "a.png.png" the star ends at the first
    // ".png", the pattern is used up and ".png" is left over. In "*b?d" against "abxd" the star
    // takes "a" and the "?" takes "x".
    const Case cases[] = {
        {"*.png", "a.png", true},
        {"*.png", ".png", false}, // "*" stands for at least one character
        {"*.png", "a.jpg", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"abc*", "abc", false}, // a trailing "*" does not match the empty rest
        {"abc*", "abcd", true},
        {"*_1*", "x_1y", true},
        {"*", "", false},
        {"*", "x", true},
        {"", "", true},
        {"", "a", false},
        {"abc", "ABC", false},
        {"abc", "abc", true},
        {"*.png", "a.png.png", false}, // no backtracking past the first ".png"
        {"*b?d", "abxd", true},
        {"*?", "ab", true},
        {"**", "ab", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern + " / " + c.text);
        EXPECT_EQ(c.matches, WildcardMatch(c.pattern, c.text));
    }
}

TEST(StringUtilsTest, TrimAndSplit)
{
    EXPECT_EQ("a b", Trim("  a b   ", ' '));
    EXPECT_EQ("x", Trim("--x-", '-'));
    EXPECT_EQ("", Trim("", ' '));
    EXPECT_EQ("", Trim("    ", ' '));

    struct Case
    {
        const char* name;
        std::string text;
        bool trim;
        std::vector<std::string> expected;
    };
    // A separator closes a piece, and what follows the last one is a further piece only if it is
    // not empty: ";;;" gives three pieces, not four. A piece that trimming empties stays in the
    // list.
    const Case cases[] = {
        {"empty inner piece remains", "a;;b", false, {"a", "", "b"}},
        {"trailing separator adds nothing", "a;b;", false, {"a", "b"}},
        {"empty text gives nothing", "", false, {}},
        {"lone separator", ";", false, {""}},
        {"leading separator", ";a", false, {"", "a"}},
        {"no separator", "abc", false, {"abc"}},
        {"three separators", ";;;", false, {"", "", ""}},
        {"untrimmed keeps blanks", " a ; b", false, {" a ", " b"}},
        {"trimmed", " a ; b ;   ;c", true, {"a", "b", "", "c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, SplitString(c.text, ';', c.trim));
    }
}

TEST(StringUtilsTest, PrefixLines)
{
    // The last argument, when true, leaves the first line without a prefix. A newline at the very
    // end starts no new line, so two lines that both end in a newline get two prefixes, not three;
    // yet an empty text still counts as one line.
    EXPECT_EQ("> a\n> b\n", PrefixLines("a\nb\n", "> ", false));
    EXPECT_EQ("a\n> b", PrefixLines("a\nb", "> ", true));
    EXPECT_EQ("> ", PrefixLines("", "> ", false));
    EXPECT_EQ("\n> \n", PrefixLines("\n\n", "> ", true));
}

TEST(StringUtilsTest, IntegerParsers)
{
    struct Case
    {
        const char* name;
        int32_t (*function)(const std::string&);
        std::string input;
        int32_t expected;
    };
    // StringToInt takes a character as its code minus that of '0', unchecked: "1a" is 1 * 10 + 49
    // = 59, and " 1" is -16 * 10 + 1 = -159. A leading zero makes the result 0, and one past the
    // largest value wraps to INT32_MIN. In ParseOctal a trailing blank counts as a digit 0, so
    // "1750 " is 1000 * 8 = 8000, while leading blanks change nothing.
    const Case cases[] = {
        {"int plain", StringToInt, "42", 42},
        {"int negative", StringToInt, "-42", -42},
        {"int leading zero is zero", StringToInt, "042", 0},
        {"int zero", StringToInt, "0", 0},
        {"int letters enter with their codes", StringToInt, "1a", 59},
        {"int blank enters with its code", StringToInt, " 1", -159},
        {"int largest", StringToInt, "2147483647", INT32_MAX},
        {"int most negative", StringToInt, "-2147483648", INT32_MIN},
        {"int wraps", StringToInt, "2147483648", INT32_MIN},
        {"int empty", StringToInt, "", 0},
        {"int lone minus", StringToInt, "-", 0},
        {"octal tar size", ParseOctal, "00000001750", 1000},
        {"octal trailing blank is a digit", ParseOctal, "1750 ", 8000},
        {"octal leading blanks", ParseOctal, "   17", 15},
        {"octal negative", ParseOctal, "-17", -15},
        {"octal empty", ParseOctal, "", 0},
        {"hex pair", HexToInt, "ff", 255},
        {"hex upper", HexToInt, "A0", 160},
        {"hex bad digit is zero", HexToInt, "G1", 1},
        {"hex long", HexToInt, "7fffffff", INT32_MAX},
        {"hex empty", HexToInt, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.function(c.input));
    }
}

TEST(StringUtilsTest, ScansFollowTheCRules)
{
    struct IntCase
    {
        const char* text;
        int32_t expected;
    };
    // ScanInt skips leading blanks, takes either sign, reads "012" as decimal 12 where StringToInt
    // makes "042" zero, and stops at the first character that is no digit. Without digits, or for
    // a null pointer, the result is 0.
    const IntCase ints[] = {
        {"12", 12}, {"  -7", -7}, {"012", 12}, {"+5", 5}, {"12abc", 12}, {"abc", 0}, {"", 0}, {nullptr, 0},
    };
    for (const IntCase& c : ints)
    {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(c.expected, ScanInt(c.text));
    }
    struct FloatCase
    {
        const char* text;
        float expected;
    };
    const FloatCase floats[] = {
        {"1.5", 1.5f}, {" -0.25", -0.25f}, {"3", 3.0f}, {"1e2", 100.0f}, {"2.5,7", 2.5f}, {"x", 0.0f}, {nullptr, 0.0f},
    };
    for (const FloatCase& c : floats)
    {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(c.expected, ScanFloat(c.text));
    }
}

TEST(StringUtilsTest, TruthValues)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    // Just the exact texts "true" and "1" are true; case is not folded and blanks are not trimmed.
    const Case cases[] = {
        {"true", true}, {"1", true},      {"True", false}, {"TRUE", false}, {"yes", false},
        {"0", false},   {"false", false}, {"1 ", false},   {"", false},     {nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(c.expected, StringToBool(c.text));
    }
    EXPECT_EQ("true", BoolToString(true));
    EXPECT_EQ("false", BoolToString(false));
    EXPECT_EQ("1", BoolToDigit(true));
    EXPECT_EQ("0", BoolToDigit(false));
}

TEST(StringUtilsTest, NumberFormattingInTheCLocale)
{
    EXPECT_EQ("0", IntToString(0));
    EXPECT_EQ("-17", IntToString(-17));
    EXPECT_EQ("2147483647", IntToString(INT32_MAX));
    EXPECT_EQ("-2147483648", IntToString(INT32_MIN));

    struct FloatCase
    {
        float value;
        std::string expected;
    };
    // Six decimals, rounded: 0.0000004 falls to zero and 0.0000006 rises to 0.000001. 1e20f prints
    // the nearest value a float can hold, not a row of zeros. The largest float has 39 digits
    // before the point, so its text takes 39 + 1 + 6 = 46 characters.
    const FloatCase floats[] = {
        {0.0f, "0.000000"},
        {1.5f, "1.500000"},
        {-0.25f, "-0.250000"},
        {0.1f, "0.100000"},
        {1234567.0f, "1234567.000000"},
        {0.0000004f, "0.000000"},
        {0.0000006f, "0.000001"},
        {1e20f, "100000002004087734272.000000"},
    };
    for (const FloatCase& c : floats)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, FloatToString(c.value));
    }
    // The largest float still fits the formatter's buffer.
    EXPECT_EQ(46u, FloatToString(3.4028235e38f).size());

    struct DoubleCase
    {
        double value;
        std::string expected;
    };
    // Up to 16 significant digits with trailing zeros dropped, as printf's %.16g gives: 1e16 would
    // need 17 digits before the point and so turns to the exponent form, as does 0.00001, while
    // 0.0001 is still written out.
    const DoubleCase doubles[] = {
        {0.0, "0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-2.5, "-2.5"},
        {123456789012.0, "123456789012"},
        {1e16, "1e+16"},
        {1234567890123456789.0, "1.234567890123457e+18"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
    };
    for (const DoubleCase& c : doubles)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, DoubleToString(c.value));
    }
}
