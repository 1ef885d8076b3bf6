/*
 * Checks how FitMessageBoxText squeezes text into a given number of lines and columns. Excess
 * lines are dropped from the middle in favour of a note, and an overlong line is cut and ends in
 * three dots.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

TEST(MessageBoxTest, ALongStackTraceKeepsItsFirstAndLastLinesWithinTheBox)
{
    std::string trace = "Lua error\nattempt to call a nil value";
    // With the two lines above and the one below, this makes 403 lines.
    for (int i = 0; i < 400; ++i)
        trace += "\nScripts\\Deep.lua:" + std::to_string(i) + ": in function <" + std::string(150, 'x') + ">";
    trace += "\n[C]: in main chunk";
    const std::string shown =
        Platform::FitMessageBoxText(trace, Platform::MESSAGE_BOX_LINES, Platform::MESSAGE_BOX_COLUMNS);
    const std::vector<std::string> lines = Lines(shown);
    // Stops the test here on a wrong count, before front(), back() and lines[1] are used.
    ASSERT_EQ(lines.size(), Platform::MESSAGE_BOX_LINES);
    EXPECT_EQ(lines.front(), "Lua error");
    EXPECT_EQ(lines[1], "attempt to call a nil value");
    EXPECT_EQ(lines.back(), "[C]: in main chunk");
    EXPECT_NE(shown.find("lines left out"), std::string::npos);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), Platform::MESSAGE_BOX_COLUMNS) << line;
}

TEST(MessageBoxTest, ShortTextIsShownAsItIsAndLongLinesAreCutOutsideUtf8Sequences)
{
    struct Case
    {
        std::string text;
        size_t lines, columns;
        std::string fitted;
    };
    // Five lines into three: the note takes one, so a and e stay and 3 are left out. Eight columns
    // leave 5 bytes before the dots; in the accented case byte 5 is half of a character, so only
    // abcd stays. The literal is split because f would otherwise be read as a hex digit of the
    // escape.
    const Case cases[] = {
        {"a\nb\nc", 3, 10, "a\nb\nc"},
        {"a\nb\nc\nd\ne", 3, 10, "a\n... (3 lines left out; the log has them all) ...\ne"},
        {"abcdefghijkl", 5, 8, "abcde..."},
        {"abcd\xC3\xA9" "fghij", 5, 8, "abcd..."},
        {"", 3, 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::FitMessageBoxText(c.text, c.lines, c.columns), c.fitted) << c.text;
}
