/*
 * Builds small OpenDocument and Excel text tables on disk, loads them through the shared resource
 * registry and checks the texts, attributes and log lines that result. The header row names the
 * language columns, so the language set in Core::Localization decides which column supplies the
 * text. It has to be set before the load. The registry and the language outlive a single test, so
 * the fixture resets both.
 */
#include "Core/Localization.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

using TestSupport::LogCapture;

namespace
{
// A failed ASSERT returns from this helper but does not stop the test that called it.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Zero creates the archive anew, so writing to the same path again replaces the earlier table.
    zipFile zip = zipOpen64(path.c_str(), 0);
    ASSERT_NE(nullptr, zip);
    for (const auto& entry : entries)
    {
        zip_fileinfo info = {};
        ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                              Z_DEFLATED, Z_DEFAULT_COMPRESSION));
        ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())));
        ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
    }
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
}

// Both strings go in unescaped, which lets callers nest markup; attributes must bring its own
// leading space.
std::string Cell(const std::string& inner, const std::string& attributes = "")
{
    return "<table:table-cell" + attributes + ">" + inner + "</table:table-cell>";
}

std::string P(const std::string& text)
{
    return "<text:p>" + text + "</text:p>";
}

// Header: a repeated empty title cell, then "English" and "Deutsch".
std::string OdsContent(const std::string& hello)
{
    // The doubled id cell fills columns 0 and 1, which puts English at 2 and Deutsch at 3. Data
    // rows hold the id at 0 and the attributes at 1, so a reader that ignored the repeat count
    // would take the attributes for the English text. The "orphan" row has text but no id, and the
    // last row is one long run of empty cells.
    return "<office:document-content><office:body><office:spreadsheet><table:table>"
           "<table:table-row>" +
           Cell(P("id"), " table:number-columns-repeated=\"2\"") + Cell(P("English")) + Cell(P("Deutsch")) +
           "</table:table-row>"
           "<table:table-row>" +
           Cell(P("hello")) + Cell(P("big<text:span>Bold</text:span>")) + Cell(P(hello) + P("second line")) +
           Cell(P("Hallo")) +
           "</table:table-row>"
           "<table:table-row>" +
           Cell(P("gap")) + Cell("", " table:number-columns-repeated=\"1\"") +
           Cell(P("one<text:s text:c=\"3\"/>two<text:s/>three")) +
           "</table:table-row>"
           "<table:table-row>" +
           Cell(P("blank")) + Cell("") + Cell("<text:p/>" + P("later")) +
           "</table:table-row>"
           "<table:table-row>" +
           Cell("") + Cell("") + Cell(P("orphan")) +
           "</table:table-row>"
           "<table:table-row>" +
           Cell("", " table:number-columns-repeated=\"1024\"") +
           "</table:table-row>"
           "</table:table></office:spreadsheet></office:body></office:document-content>";
}

// ss:Index counts from 1 and the cells after it continue from there: the header has id at 1,
// Deutsch at 3 and English at 4. Row "ok" therefore has its attributes at 2 and English text at 4,
// while "nolang" has no English cell.
const char* const EXCEL = R"(<?xml version="1.0"?>
<Workbook><ss:Worksheet><Table>
  <Row><Cell><Data>id</Data></Cell><Cell ss:Index="3"><Data>Deutsch</Data></Cell><Cell><Data>English</Data></Cell></Row>
  <Row><Cell><Data>ok</Data></Cell><Cell><Data>plain</Data></Cell><Cell ss:Index="4"><Data>Fine</Data></Cell></Row>
  <Row><Cell><Data>nolang</Data></Cell><Cell ss:Index="3"><Data>Nur Deutsch</Data></Cell></Row>
</Table></ss:Worksheet></Workbook>)";

class TextTableTest : public ::testing::Test
{
  protected:
    void SetUp() override { Registry().Clear(); }
    void TearDown() override
    {
        Registry().Clear();
        // Otherwise a language such as "Klingon" would carry over into later tests.
        Core::Localization::Reset();
    }
    static Core::ResourceRegistry& Registry() { return Core::ResourceRegistry::Instance(); }
    static std::string Text(const std::string& id) { return Registry().GetText(id).GetSourceText(); }

    TestSupport::TempDir dir;
};
} // namespace

TEST_F(TextTableTest, OdsArchiveGivesParagraphsSpacesAndRepeatedHeaderColumns)
{
    WriteZip(dir.File("texts.ods"),
             {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", OdsContent("Hello")}});
    // Only texts.ods was written, so a request for the .xml name has to find the archive beside
    // it.
    ASSERT_TRUE(Registry().LoadTextTableOds(dir.File("texts.xml"), false));
    EXPECT_EQ("Hello\nsecond line", Text("hello"));
    EXPECT_EQ("bigBold", Registry().GetText("hello").GetAttributes());
    EXPECT_EQ("one   two three", Text("gap"));
    EXPECT_EQ("", Text("blank")) << "an empty first paragraph empties the whole cell";
    // An empty text still makes an entry, whereas a row with an empty id makes none.
    EXPECT_TRUE(Registry().IsTextExists("blank"));
    EXPECT_FALSE(Registry().IsTextExists(""));
    EXPECT_EQ(1, Registry().GetLoadScreenTicks());

    Core::Localization::SetLanguageName("Deutsch");
    // Emptied first, so that the second load does not meet entries that are already there.
    Registry().ClearTexts();
    ASSERT_TRUE(Registry().LoadTextTableOds(dir.File("texts.ods"), false));
    EXPECT_EQ("Hallo", Text("hello"));
}

TEST_F(TextTableTest, ReloadUpdatesTheSameTextObjectsAndLoadingAgainWarns)
{
    WriteZip(dir.File("texts.ods"), {{"content.xml", OdsContent("Hello")}});
    ASSERT_TRUE(Registry().LoadTextTableOds(dir.File("texts.ods"), false));
    TTextPtr held = Registry().GetTextPtr("hello");
    ASSERT_TRUE(held);

    {
        LogCapture log;
        ASSERT_TRUE(Registry().LoadTextTableOds(dir.File("texts.ods"), false));
        EXPECT_EQ(1u, log.Count("Text resource 'hello' is already loaded", Log::LEVEL_WARN));
        // The ids hello, gap and blank warn once each; the row without an id has nothing to
        // repeat.
        EXPECT_EQ(3u, log.Count("' is already loaded"));
    }

    WriteZip(dir.File("texts.ods"), {{"content.xml", OdsContent("Howdy")}});
    ASSERT_TRUE(Registry().LoadTextTableOds(dir.File("texts.ods"), true));
    // A reload changes the text inside the existing object, so pointers handed out earlier stay
    // valid and show the new text.
    EXPECT_EQ(held, Registry().GetTextPtr("hello"));
    EXPECT_EQ("Howdy\nsecond line", held->GetSourceText());
}

TEST_F(TextTableTest, ExcelTableFollowsSsIndexInBothLanguages)
{
    const std::string path = dir.Write("texts.xml", EXCEL);
    EXPECT_FALSE(Registry().LoadTextTableOds(path, false)) << "not OpenDocument content";
    ASSERT_TRUE(Registry().LoadTextTableXml(path, false));
    EXPECT_EQ("Fine", Text("ok"));
    EXPECT_EQ("plain", Registry().GetText("ok").GetAttributes());
    // A missing cell in the chosen language gives an empty entry rather than no entry.
    EXPECT_TRUE(Registry().IsTextExists("nolang"));
    EXPECT_EQ("", Text("nolang"));

    Registry().ClearTexts();
    Core::Localization::SetLanguageName("Deutsch");
    ASSERT_TRUE(Registry().LoadTextTableXml(path, false));
    EXPECT_EQ("Nur Deutsch", Text("nolang"));
}

TEST_F(TextTableTest, UnknownLanguageAndBrokenTablesLoadNothing)
{
    Core::Localization::SetLanguageName("Klingon");
    WriteZip(dir.File("texts.ods"), {{"content.xml", OdsContent("Hello")}});
    const std::string excel = dir.Write("excel.xml", EXCEL);
    LogCapture log;
    EXPECT_FALSE(Registry().LoadTextTableOds(dir.File("texts.ods"), false));
    EXPECT_FALSE(Registry().LoadTextTableXml(excel, false));
    EXPECT_EQ(2u, log.Count("Unknown language Klingon", Log::LEVEL_ERROR));

    EXPECT_FALSE(Registry().LoadTextTableOds(dir.Write("junk.ods", std::string(100, 'x')), false));
    EXPECT_FALSE(Registry().LoadTextTableOds(dir.File("none.xml"), false));
    EXPECT_FALSE(Registry().LoadTextTableXml(dir.Write("cut.xml", "<Workbook><Table>"), false));
    // Failed loads must not advance the loading screen; the successful load in the first test
    // counts as 1.
    EXPECT_EQ(0, Registry().GetLoadScreenTicks());
    EXPECT_FALSE(Registry().IsTextExists("hello"));
}
