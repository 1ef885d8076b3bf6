/*
 * Checks how the screensaver's command line is read. Text goes into ParseScreensaverCommand, which
 * answers with an action and a window number; ParseWindowHandle is tested alone for the digits it
 * accepts, and CommandLineText builds such text from argc and argv. The first two tests walk
 * tables and trace the text of each row, so a failure names its case. The last one feeds joined
 * arguments back into the parser.
 */
#include "ScreensaverCommand.h"

#include <gtest/gtest.h>

namespace
{
struct CommandCase
{
    const char* text;
    ScreensaverAction action;
    // Compared only for Preview and Password; in the other rows the 0 is a filler.
    uint64_t window;
};

// Turns an action into a word so that a mismatch is readable in the test output. A value outside
// the enum would also come out as "Nothing".
const char* Name(ScreensaverAction action)
{
    switch (action)
    {
    case ScreensaverAction::Configure:
        return "Configure";
    case ScreensaverAction::Show:
        return "Show";
    case ScreensaverAction::Preview:
        return "Preview";
    case ScreensaverAction::Password:
        return "Password";
    case ScreensaverAction::Nothing:
        break;
    }
    return "Nothing";
}
} // namespace

TEST(ScreensaverCommandTest, SwitchTable)
{
    // After /c comes nothing or a whole number, so "/c:" and "/c 12x" give Nothing, while /s
    // ignores what follows it and "/sx" still shows. A window number has at most nine digits and
    // no leading zero: "/p 123456789" passes, "/p 1234567890" and "/p 0123" do not.
    const CommandCase cases[] = {
        {"", ScreensaverAction::Configure, 0},
        {"/c", ScreensaverAction::Configure, 0},
        {"-C", ScreensaverAction::Configure, 0},
        {"/c:1234", ScreensaverAction::Configure, 0},
        {"-c 0", ScreensaverAction::Configure, 0},
        {"/c:", ScreensaverAction::Nothing, 0},
        {"/c ", ScreensaverAction::Nothing, 0},
        {"/c 12x", ScreensaverAction::Nothing, 0},
        {"/cx", ScreensaverAction::Nothing, 0},
        {"/S", ScreensaverAction::Show, 0},
        {"-s", ScreensaverAction::Show, 0},
        {"/s and more text", ScreensaverAction::Show, 0},
        {"/sx", ScreensaverAction::Show, 0},
        {"/p 123456789", ScreensaverAction::Preview, 123456789},
        {"-P:77", ScreensaverAction::Preview, 77},
        {"/l:42", ScreensaverAction::Preview, 42},
        {"-L 5", ScreensaverAction::Preview, 5},
        {"/p 0", ScreensaverAction::Preview, 0},
        {"/p 1234567890", ScreensaverAction::Nothing, 0},
        {"/p 0123", ScreensaverAction::Nothing, 0},
        {"/p  12", ScreensaverAction::Nothing, 0},
        {"/p 12 ", ScreensaverAction::Nothing, 0},
        {"/p -1", ScreensaverAction::Nothing, 0},
        {"/p", ScreensaverAction::Nothing, 0},
        {"/p ", ScreensaverAction::Nothing, 0},
        {"/a 99", ScreensaverAction::Password, 99},
        {"-A:1", ScreensaverAction::Password, 1},
        {"/a", ScreensaverAction::Nothing, 0},
        {"c", ScreensaverAction::Nothing, 0},
        {"s", ScreensaverAction::Nothing, 0},
        {"\\s", ScreensaverAction::Nothing, 0},
        {"/x 1", ScreensaverAction::Nothing, 0},
    };
    for (const CommandCase& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const ScreensaverCommand command = ParseScreensaverCommand(c.text);
        EXPECT_STREQ(Name(c.action), Name(command.action));
        if (c.action == ScreensaverAction::Preview || c.action == ScreensaverAction::Password)
        {
            EXPECT_EQ(c.window, command.window);
        }
    }
}

TEST(ScreensaverCommandTest, WindowHandleParsing)
{
    struct Case
    {
        const char* text;
        bool accepted;
        uint64_t handle;
    };
    const Case cases[] = {
        {"/p 0", true, 0},
        {"/p 7", true, 7},
        {"/p 999999999", true, 999999999},
        {"/p 100000000", true, 100000000},
        {"/p 1000000000", false, 0},
        {"/p 00", false, 0},
        {"/p 01", false, 0},
        {"/p ", false, 0},
        {"/p 4x", false, 0},
        {"/p 4 ", false, 0},
        {"/p +4", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No row expects this start value, so it shows that a rejected text leaves the handle
        // untouched: after "/p 01" it must still be 12345.
        uint64_t handle = 12345;
        EXPECT_EQ(c.accepted, ParseWindowHandle(c.text, handle));
        EXPECT_EQ(c.accepted ? c.handle : 12345u, handle);
    }
}

TEST(ScreensaverCommandTest, ArgumentsAreJoinedWithSingleBlanks)
{
    // The first argument is the program itself and is left out of the text, so the program name
    // alone gives an empty text.
    const char* none[] = {"saver"};
    const char* split[] = {"saver", "/p", "1234"};
    const char* joined[] = {"saver", "/p:1234"};
    EXPECT_EQ("", CommandLineText(1, none));
    EXPECT_EQ("/p 1234", CommandLineText(3, split));
    EXPECT_EQ("/p:1234", CommandLineText(2, joined));
    EXPECT_EQ(ScreensaverAction::Preview, ParseScreensaverCommand(CommandLineText(3, split)).action);
}
