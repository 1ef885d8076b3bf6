/*
 * Checks XML documents from loading to saving, then the helpers that turn attributes into typed
 * values. The document tests work on real files in the fixture's folder. The attribute tests need
 * no files: the Elem helpers run on an element built in memory, the Node helpers on text parsed by
 * rapidxml. Both families share one rule: a default replaces a missing attribute, while one that
 * is present but unreadable gives zero or false.
 */
#include "Core/Xml.h"

#include "FileFixtures.h"
#include "support/LogCapture.h"

#include <rapidxml.hpp>

using FileFixtures::DataFolderTest;
using FileFixtures::TarBuilder;

class XmlDocumentTest : public DataFolderTest
{
};

// The request "Data\Level.xml" differs from the stored "data/level.xml" in case and slash, yet it
// finds the archive entry. Value() keeps the name as it was asked for, not a normalised form.
TEST_F(XmlDocumentTest, AnArchiveCopyWinsOverTheDiskCopy)
{
    _dir.Write("a.tar", TarBuilder().Add("data/level.xml", "<Level from=\"archive\"/>").Bytes());
    _dir.Write("data/level.xml", "<Level from=\"disk\"/>");
    Remount();
    Xml::TiXmlDocument document;
    ASSERT_TRUE(document.LoadFromFileSystem("Data\\Level.xml"));
    EXPECT_EQ("archive", Xml::ElemStringAttr(document.RootElement(), "from"));
    EXPECT_STREQ("Data\\Level.xml", document.Value());
}

TEST_F(XmlDocumentTest, LocalisedDiskCopyFirstThenPlainWithCrLfFolded)
{
    _dir.Write("a.xml", "<A lang=\"plain\"/>");
    _dir.Write("b.xml", "<B>\r\nline\r\n</B>\r\n");
    _dir.Write("de/a.xml", "<A lang=\"de\"/>");
    // The language is a folder prefix with its own slash, so a.xml resolves to de/a.xml. There is
    // no de/b.xml, so that load falls back to the plain file.
    Core::Localization::SetLanguage("de/");
    Xml::TiXmlDocument a("a.xml");
    ASSERT_TRUE(a.LoadFile());
    EXPECT_EQ("de", Xml::ElemStringAttr(a.RootElement(), "lang"));
    Xml::TiXmlDocument b;
    Xml::LoadDocument(b, "b.xml");
    ASSERT_FALSE(b.Error());
    // GetText() gives null for an element without text, and a std::string must not be built from
    // null, so the test has to stop here in that case.
    ASSERT_NE(nullptr, b.RootElement()->GetText());
    EXPECT_EQ(std::string::npos, std::string(b.RootElement()->GetText()).find('\r'));
}

TEST_F(XmlDocumentTest, FailuresAreLoggedOnceAndLeaveTheDocumentEmpty)
{
    _dir.Write("broken.xml", "<Root><Child></Root>");
    _dir.Write("empty.xml", "");
    struct Case
    {
        const char* name;
        const char* message; // empty: nothing is logged
    };
    const Case cases[] = {
        {"missing.xml", "File not found: missing.xml"},
        {"broken.xml", "broken.xml: Error while parsing XML-file"},
        {"empty.xml", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the counts cover a single load: one matching error and one
        // line in total rule out a second report of the same failure. The empty file fails too,
        // but silently.
        TestSupport::LogCapture log;
        Xml::TiXmlDocument document;
        EXPECT_FALSE(document.LoadFromFileSystem(c.name));
        if (*c.message)
        {
            EXPECT_EQ(1u, log.Count(c.message, Log::LEVEL_ERROR)) << log.All();
            EXPECT_EQ(1u, log.Lines().size());
        }
        else
        {
            EXPECT_TRUE(log.Lines().empty()) << log.All();
        }
    }
}

TEST_F(XmlDocumentTest, SaveReplacesTheFileWhole)
{
    _dir.Write("save.xml", "<Old/>");
    Xml::TiXmlDocument document;
    // LinkEndChild takes ownership: the document deletes the element, so the test must not.
    document.LinkEndChild(new Xml::TiXmlElement("New"));
    Xml::ElemSetFloatAttr(document.RootElement(), "f", 0.5f);
    Xml::ElemSetBoolAttr(document.RootElement(), "b", true);
    Xml::ElemSetIntAttr(document.RootElement(), "i", -7);
    ASSERT_TRUE(document.SaveFile("save.xml"));
    // Floats are written with six decimals, so 0.5 becomes 0.500000. Comparing the whole text also
    // shows that nothing of the Old element is left.
    EXPECT_EQ("<New f=\"0.500000\" b=\"true\" i=\"-7\" />\n", _dir.Read("save.xml"));
    EXPECT_EQ(3u, FindFiles("*").size()) << "only save.xml beside . and ..";

    TestSupport::LogCapture log;
    EXPECT_FALSE(document.SaveFile("no/such/folder/save.xml"));
    EXPECT_EQ(1u, log.Count("no/such/folder/save.xml", Log::LEVEL_ERROR));
}

TEST(XmlAttributeTest, ElementReadersAndDefaults)
{
    Xml::TiXmlElement element("E");
    element.SetAttribute("seven", "7");
    element.SetAttribute("lead", "012");
    element.SetAttribute("yes", "yes");
    element.SetAttribute("one", "1");
    element.SetAttribute("half", "0.5");
    element.SetAttribute("empty", "");
    element.SetAttribute("junk", "abc");

    EXPECT_TRUE(Xml::ElemHasAttr(&element, "empty"));
    EXPECT_FALSE(Xml::ElemHasAttr(&element, "absent"));
    EXPECT_EQ(3, Xml::ElemIntAttrOr(&element, "absent", 3));
    EXPECT_EQ(7, Xml::ElemIntAttrOr(&element, "seven", 3));
    // "012" separates two kinds of reader: ElemIntAttr gives 0 for the leading zero, while
    // ElemReadIntAttr accepts it and gives 12. Swapping one for the other changes the result for
    // such data.
    EXPECT_EQ(0, Xml::ElemIntAttr(&element, "lead"));
    int32_t scanned = -1;
    EXPECT_TRUE(Xml::ElemReadIntAttr(&element, "lead", scanned));
    EXPECT_EQ(12, scanned);
    // A missing attribute leaves the output as it was, so a caller can preset its own default.
    EXPECT_FALSE(Xml::ElemReadIntAttr(&element, "absent", scanned));
    EXPECT_EQ(12, scanned);
    EXPECT_FALSE(Xml::ElemBoolAttrOr(&element, "yes", true));
    EXPECT_TRUE(Xml::ElemBoolAttr(&element, "one"));
    EXPECT_TRUE(Xml::ElemBoolAttrOr(&element, "absent", true));
    EXPECT_FLOAT_EQ(0.5f, Xml::ElemFloatAttr(&element, "half"));
    EXPECT_EQ(0.0f, Xml::ElemFloatAttrOr(&element, "junk", 2.0f));
    EXPECT_EQ("", Xml::ElemStringAttrOr(&element, "empty", "d"));
    EXPECT_EQ("d", Xml::ElemStringAttrOr(&element, "absent", "d"));
    // Required readers on a missing attribute or an empty value give the empty value.
    EXPECT_EQ(0, Xml::ElemIntAttr(&element, "absent"));
    EXPECT_EQ(0, Xml::ElemIntAttr(&element, "empty"));
    EXPECT_EQ("", Xml::ElemStringAttr(nullptr, "x"));
}

TEST(XmlAttributeTest, NodeReadersAndColours)
{
    // rapidxml parses in place: it writes terminators into the text and keeps pointers to it. The
    // text is therefore a writable array that lives as long as the document.
    char text[] =
        "<N seven=\"7\" lead=\"012\" half=\"0.5\" green=\"#00FF00\" parts=\"1;2;3;4\" empty=\"\" Case=\"c\"/>";
    rapidxml::xml_document<> document;
    document.parse<0>(text);
    const Xml::Node* node = document.first_node();
    EXPECT_TRUE(Xml::NodeHasAttr(node, "seven"));
    EXPECT_FALSE(Xml::NodeHasAttr(node, "case"));
    EXPECT_EQ(7, Xml::NodeIntAttr(node, "seven"));
    EXPECT_EQ(0, Xml::NodeIntAttr(node, "lead"));
    EXPECT_EQ(9, Xml::NodeIntAttrOr(node, "absent", 9));
    int32_t i = 0;
    EXPECT_TRUE(Xml::NodeReadIntAttr(node, "lead", i));
    EXPECT_EQ(12, i);
    float f = 0;
    EXPECT_TRUE(Xml::NodeReadFloatAttr(node, "half", f));
    EXPECT_FLOAT_EQ(0.5f, f);
    std::string s = "keep";
    EXPECT_FALSE(Xml::NodeReadStringAttr(node, "absent", s));
    EXPECT_EQ("keep", s);
    EXPECT_TRUE(Xml::NodeReadStringAttr(node, "empty", s));
    EXPECT_EQ("", s);
    const Color fallback(1, 2, 3, 4);
    EXPECT_EQ(fallback, Xml::NodeColorAttrOr(node, "absent", fallback));
    // The hex form has no alpha digits and comes out with alpha 255; "1;2;3;4" fills all four
    // components in order.
    EXPECT_EQ(Color(0, 255, 0, 255), Xml::NodeColorAttrOr(node, "green", fallback));
    EXPECT_EQ(Color(1, 2, 3, 4), Xml::NodeColorAttr(node, "parts"));
    EXPECT_EQ(Color(), Xml::NodeColorAttr(node, "absent"));
    EXPECT_FALSE(Xml::NodeBoolAttrOr(node, "seven", true));
    EXPECT_FLOAT_EQ(0.5f, Xml::NodeFloatAttrOr(node, "half", 1.0f));
}

TEST(XmlAttributeTest, TryBoolWritesOnlyWhenTheAttributeIsThere)
{
    char text[] = "<N yes=\"true\" one=\"1\" True=\"True\" trailing=\"true \" empty=\"\"/>";
    rapidxml::xml_document<> document;
    document.parse<0>(text);
    const Xml::Node* node = document.first_node();
    // Where the attribute exists, start is the opposite of the expected value, so that the write
    // shows: "True" starts as true and ends as false, because the comparison is exact in case and
    // in trailing spaces. "absent" runs from both values to prove that neither is touched.
    const struct
    {
        const char* name;
        bool start;
        bool found;
        bool value;
    } cases[] = {
        {"yes", false, true, true},       {"one", false, true, true},       {"True", true, true, false},
        {"trailing", true, true, false},  {"empty", true, true, false},     {"absent", true, false, true},
        {"absent", false, false, false},
    };
    for (const auto& c : cases)
    {
        bool value = c.start;
        EXPECT_EQ(c.found, Xml::NodeTryBoolAttr(node, c.name, value)) << c.name;
        EXPECT_EQ(c.value, value) << c.name << " from " << c.start;
    }
}
