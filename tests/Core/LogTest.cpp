/*
 * Covers the HTML log sink and the global log entry points that hand lines to registered sinks. A
 * sink writes the document start when it opens, styled and escaped lines as they come, and the
 * closing tags when it is destroyed, which is why tests put it in an inner scope before reading
 * the file. The later tests cover what keeps a log small, by counting repeats and rotating files,
 * and the fallback to standard error when the file cannot be used.
 */
#include "Core/Log.h"
#include "support/HostileFiles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <regex>

namespace
{
// Compared byte for byte, so any change to the document start in the sink must be repeated here.
const std::string HEADER = "<title>Log File</title><html><body bgcolor='cornsilk'><b><font face='Verdana' size='3' "
                           "color='DarkBlue'>Log file</font></b><br/>";
// A regular expression, not literal text: the stamp's angle brackets appear in the file as
// entities, and the digits vary from run to run.
const std::string STAMP = "&lt;\\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d:\\d\\d&gt; ";
} // namespace

TEST(LogTest, HeaderIsExactlyTheDocumentStart)
{
    EXPECT_EQ(128u, HEADER.size());
    TestSupport::TempDir dir;
    {
        Log::HtmlFileLogSink sink(dir.File("log.htm"), true);
    }
    EXPECT_EQ(HEADER + "</body></html>", dir.Read("log.htm"));
}

TEST(LogTest, LinesAreStyledStampedAndEscaped)
{
    struct Case
    {
        const char* name;
        int level;
        std::string text;
        std::string style;
        std::string escaped;
    };
    const Case cases[] = {
        {"debug", 0, "plain", "face='Verdana' size='1' color='DarkGrey'", "plain"},
        {"info with new line", 1, "a\nb", "face='Verdana' size='1' color='Green'", "a<br/>b"},
        {"warn with tags", 2, "<b>\"x\" & y</b>", "face='Verdana' size='1' color='Salmon'",
         "&lt;b&gt;&quot;x&quot; &amp; y&lt;/b&gt;"},
        {"error utf-8 passes", 3, "Fisch \xC3\xBC", "face='Verdana' size='1' color='Red'", "Fisch \xC3\xBC"},
        {"fatal empty", 4, "", "face='Verdana' size='1' color='Yellow' style='background-color:Red'", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        {
            Log::HtmlFileLogSink sink(dir.File("log.htm"), true);
            sink.Write(c.level, c.text);
            // Read while the sink is still open, so the line must have reached the file by the
            // time Write returns. The closing tags are not there yet, which lets the expression
            // match the whole rest of the file.
            const std::string body = dir.Read("log.htm").substr(HEADER.size());
            // The replacement puts a backslash before characters special to regular expressions,
            // so style and text are matched literally.
            const std::regex expected("<font " + std::regex_replace(c.style, std::regex("[()]"), "\\$&") + ">" + STAMP +
                                      std::regex_replace(c.escaped, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") +
                                      "</font><br/>");
            EXPECT_TRUE(std::regex_match(body, expected)) << body;
        }
    }
}

TEST(LogTest, TwoRunsWithoutFreshKeepBothDocuments)
{
    TestSupport::TempDir dir;
    for (int run = 0; run < 2; ++run)
    {
        // Without the fresh flag a run appends a complete second document after the first; with
        // it, as below, the old contents are discarded.
        Log::HtmlFileLogSink sink(dir.File("log.htm"), false);
    }
    EXPECT_EQ(HEADER + "</body></html>" + HEADER + "</body></html>", dir.Read("log.htm"));
    {
        Log::HtmlFileLogSink sink(dir.File("log.htm"), true);
    }
    EXPECT_EQ(HEADER + "</body></html>", dir.Read("log.htm"));
}

TEST(LogTest, UnopenableFileWritesNothingAndOtherSinksStillReceive)
{
    TestSupport::LogCapture capture;
    auto broken = boost::make_shared<Log::HtmlFileLogSink>("/nonexistent-folder/log.htm", true);
    Log::Get().AddSink(broken);
    WriteDebugMessage("still here");
    // The global log outlives the test, so the sink must be taken out again.
    Log::Get().RemoveSink(broken);
    EXPECT_TRUE(capture.Contains("still here", Log::LEVEL_DEBUG));
}

TEST(LogTest, EntryPointsUseTheirLevels)
{
    TestSupport::LogCapture capture;
    WriteDebugMessage("d");
    WriteMessage("i");
    LogWarning("w");
    WriteError("e");
    LogFatal("f");
    const std::vector<std::pair<int, std::string>> expected = {{0, "d"}, {1, "i"}, {2, "w"}, {3, "e"}, {4, "f"}};
    EXPECT_EQ(expected, capture.Lines());
}

TEST(LogTest, RepeatedLinesAreWrittenThreeTimesThenCounted)
{
    TestSupport::TempDir dir;
    {
        Log::HtmlFileLogSink sink(dir.File("log.htm"), true);
        // Three of the thousand lines are written and the other 1000 - 3 = 997 become a count. The
        // same warning after "Other" does not join that count.
        for (int i = 0; i < 1000; ++i)
            sink.Write(2, "Texture not found");
        sink.Write(2, "Other");
        sink.Write(2, "Texture not found");
        sink.Write(3, "Texture not found");
        // Consecutive repeats are counted at information level too: five lines make three written
        // and 5 - 3 = 2 counted.
        for (int i = 0; i < 5; ++i)
            sink.Write(1, "Tail");
    }
    const std::string log = dir.Read("log.htm");
    auto count = [&log](const std::string& text)
    {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(5u, count("Texture not found"));
    EXPECT_EQ(1u, count("\xE2\x80\xA6 repeated 997 times"));
    // A line repeated at the end of the run is told when the log closes.
    EXPECT_EQ(1u, count("\xE2\x80\xA6 repeated 2 times"));
    // A thousand copies of the 17-character text alone would take 17000 bytes.
    EXPECT_LT(log.size(), 2000u);
}

TEST(LogTest, PastItsLimitTheFileRotatesAndKeepsOneOlderFile)
{
    TestSupport::TempDir dir;
    {
        // Each line takes roughly 90 bytes with its markup, so 500 lines pass the 4096 limit many
        // times, and the older file is replaced repeatedly.
        Log::HtmlFileLogSink sink(dir.File("log.htm"), true, 4096);
        for (int i = 0; i < 500; ++i)
            sink.Write(1, "line " + std::to_string(i));
    }
    const std::string current = dir.Read("log.htm");
    const std::string older = dir.Read("log.htm.1");
    // The 200 bytes of slack allow for a line and the closing tags going past the limit.
    EXPECT_LE(current.size(), 4096u + 200u);
    EXPECT_LE(older.size(), 4096u + 200u);
    EXPECT_EQ(0u, current.find(HEADER));
    EXPECT_EQ(0u, older.find(HEADER));
    // The "<" starts the tag that closes the line, so the match ends exactly after the number.
    EXPECT_NE(std::string::npos, current.find("line 499<"));
    // Rotation has to finish the old document before moving it aside.
    EXPECT_NE(std::string::npos, older.find("</body></html>"));
}

TEST(LogTest, UnopenableFileSendsItsLinesToStandardError)
{
    // Capture starts before the sink exists, because a failed open can be reported from the
    // constructor.
    testing::internal::CaptureStderr();
    {
        Log::HtmlFileLogSink sink("/nonexistent-folder/log.htm", true);
        EXPECT_FALSE(sink.IsOpen());
        sink.Write(3, "Cannot save the game");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("Cannot open the log file /nonexistent-folder/log.htm")) << err;
    EXPECT_NE(std::string::npos, err.find("[ERROR] Cannot save the game")) << err;
}

// A FIFO or a link to a device in the log's place (kept, not cleared): the log goes to standard
// error instead; nothing blocks on a full pipe and nothing is written into the device.
TEST(LogTest, ALogFileThatIsNoRegularFileSendsItsLinesToStandardError)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        TestSupport::TempDir dir;
        const std::string path = dir.File("log.htm");
        TestSupport::MakeHostile(path, hostile.kind);
        testing::internal::CaptureStderr();
        {
            Log::HtmlFileLogSink sink(path, false);
            EXPECT_FALSE(sink.IsOpen());
            // At 71 characters a line this is about 142000 bytes, more than the 64 KiB a Linux
            // pipe holds by default, so a sink writing into the FIFO with no reader would get
            // stuck.
            for (int i = 0; i < 2000; ++i)
                sink.Write(3, "a line longer than a few words, two thousand times over a pipe's buffer");
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("Cannot open the log file " + path)) << err.substr(0, 400);
    }
}

TEST(LogTest, WarningsThatComeBackAmongOtherLinesAreCountedAndToldAtTheEnd)
{
    TestSupport::TempDir dir;
    {
        Log::HtmlFileLogSink sink(dir.File("log.htm"), true);
        // No line directly follows its own copy here, so the repeats of A and B are recognised
        // across other lines. Each warning is written three times, and the remaining 97 are told
        // on close in a line that quotes the text, which makes four occurrences.
        for (int round = 0; round < 100; ++round)
        {
            sink.Write(2, "Text resource 'A' is already loaded");
            sink.Write(2, "Text resource 'B' is already loaded");
            sink.Write(1, "Progress");
            sink.Write(0, "Items on level: 6");
        }
    }
    const std::string log = dir.Read("log.htm");
    auto count = [&log](const std::string& text)
    {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("Text resource 'A' is already loaded"), 4u) << "three lines and the count";
    EXPECT_EQ(count("&quot;Text resource 'B' is already loaded&quot; \xE2\x80\xA6 repeated 97 times"), 1u);
    EXPECT_EQ(count("Progress"), 100u) << "information lines are always written";
    EXPECT_EQ(count("Items on level: 6"), 100u) << "and so are debug lines";
}
