/*
 * Covers the typed value store, its XML form and the game variables built on it. Values are
 * written by name with a kind, saved as DataElem elements and loaded back; reads convert from the
 * stored kind and use the caller's default when the name is missing or the kind has no number. The
 * last test goes one level up, where a key's prefix picks the store and a listener hears the
 * writes. Defaults passed to the getters are mostly chosen to differ from the expected result, so
 * that a fallback can't pass for a real read.
 */
#include "Core/DataStore.h"

#include "Core/IGameInfo.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <cmath>
#include <vector>

namespace
{
TiXmlElement Parse(const char* text)
{
    TiXmlDocument document;
    document.Parse(text);
    EXPECT_FALSE(document.Error()) << text;
    // Returns a deep copy, because the document owns its root and is destroyed when this function
    // ends.
    return *document.RootElement();
}

std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    // Stream printing leaves out indents and line breaks, so the result can be compared with one
    // joined string.
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}
} // namespace

TEST(DataStoreTest, EveryKindRoundTripsThroughDataElem)
{
    DataStore store;
    store.setInt("coins", 120);
    store.setFloat("speed", 1.25f);
    store.GetValue("precise").SetDouble(0.1);
    store.setString("name", "Ann & <Bob>");
    store.setBool("sound", true);
    store.GetValue("spot").SetPoint(IPoint(-3, 4));
    store.GetValue("area").SetRect(IRect(1, 2, 3, 4));
    DataStore::Value& list = store.GetValue("list");
    list.SetArray();
    list.AppendArrayElement().SetInt(7);
    list.AppendArrayElement().SetString("x");
    DataStore::Value& inner = list.AppendArrayElement();
    inner.SetArray();
    inner.AppendArrayElement().SetBool(false);
    // GetValue alone creates the name, with no kind set; it is saved with type "none".
    store.GetValue("nothing");

    TiXmlElement saved("Player");
    DataElemSave(store, saved);
    // Elements come out sorted by name, not in the order they were set. Array elements carry no
    // name and keep their order, and markup characters in text are escaped.
    EXPECT_EQ("<Player>"
              "<DataElem name=\"area\" type=\"rect\" x=\"1\" y=\"2\" w=\"3\" h=\"4\" />"
              "<DataElem name=\"coins\" type=\"int\" value=\"120\" />"
              "<DataElem name=\"list\" type=\"array\"><DataElem type=\"int\" value=\"7\" />"
              "<DataElem type=\"string\" value=\"x\" />"
              "<DataElem type=\"array\"><DataElem type=\"bool\" value=\"0\" /></DataElem></DataElem>"
              "<DataElem name=\"name\" type=\"string\" value=\"Ann &amp; &lt;Bob&gt;\" />"
              "<DataElem name=\"nothing\" type=\"none\" />"
              "<DataElem name=\"precise\" type=\"double\" value=\"0.1\" />"
              "<DataElem name=\"sound\" type=\"bool\" value=\"1\" />"
              "<DataElem name=\"speed\" type=\"float\" value=\"1.25\" />"
              "<DataElem name=\"spot\" type=\"point\" x=\"-3\" y=\"4\" />"
              "</Player>",
              Print(saved));

    DataStore loaded;
    // Load replaces the whole content, so a name that is not in the XML must be gone afterwards.
    loaded.setInt("stale", 1);
    loaded.Load(saved);
    EXPECT_FALSE(loaded.Has("stale"));
    EXPECT_EQ(120, loaded.getInt("coins", 0));
    EXPECT_FLOAT_EQ(1.25f, loaded.getFloat("speed", 0));
    EXPECT_DOUBLE_EQ(0.1, loaded.FindValue("precise")->GetDouble());
    EXPECT_EQ("Ann & <Bob>", loaded.getString("name", ""));
    EXPECT_TRUE(loaded.getBool("sound", false));
    EXPECT_EQ(IPoint(-3, 4), loaded.FindValue("spot")->GetPoint());
    EXPECT_EQ(IRect(1, 2, 3, 4), loaded.FindValue("area")->GetRect());
    EXPECT_EQ(DataStore::Value::KIND_NONE, loaded.FindValue("nothing")->GetKind());
    const DataStore::Value* array = loaded.FindValue("list");
    ASSERT_EQ(DataStore::Value::KIND_ARRAY, array->GetKind());
    ASSERT_EQ(3u, array->GetElements().size());
    EXPECT_EQ(7, array->GetElements()[0].GetInt());
    EXPECT_EQ("x", array->GetElements()[1].GetText());
    ASSERT_EQ(1u, array->GetElements()[2].GetElements().size());
    EXPECT_EQ(DataStore::Value::KIND_BOOL, array->GetElements()[2].GetElements()[0].GetKind());

    // Saving the loaded store must give the same text, which also catches a kind or value the
    // single checks above would miss.
    TiXmlElement again("Player");
    DataElemSave(loaded, again);
    EXPECT_EQ(Print(saved), Print(again));
}

TEST(DataStoreTest, LenientReading)
{
    const TiXmlElement parent =
        Parse("<P>"
              "<DataElem name=\"a\" type=\"int\" value=\"12\"/>"
              "<DataElem name=\"t\" type=\"bool\" value=\"true\"/>"
              "<DataElem name=\"T\" type=\"bool\" value=\"True\"/>"
              "<DataElem name=\"notype\" value=\"5\"/>"
              "<DataElem name=\"odd\" type=\"Int\" value=\"5\"/>"
              "<DataElem name=\"junk\" type=\"int\" value=\"abc\"/>"
              "<DataElem name=\"novalue\" type=\"float\"/>"
              "<DataElem name=\"p\" type=\"point\" x=\"9\"/>"
              "<DataElem name=\"arr\" type=\"array\"><DataElem type=\"int\" value=\"1\"/>"
              "<Other/></DataElem>"
              "<DataElem name=\"arr\" type=\"array\"><DataElem type=\"int\" value=\"2\"/></DataElem>"
              "<DataElem name=\"a\" type=\"int\" value=\"13\"/>"
              "<DataElem type=\"int\" value=\"1\"/>"
              "</P>");
    TestSupport::LogCapture log;
    DataStore store;
    // Bad input never stops the read: an element without a name is skipped with a warning, and odd
    // types or values still leave an entry.
    store.ReadElements(parent);
    EXPECT_EQ(1u, log.Count("DataElem without a name skipped", Log::LEVEL_WARN));
    // "a" occurs twice, with 12 and then 13; for a plain value the later one wins.
    EXPECT_EQ("13", store.getString("a", ""));
    EXPECT_EQ(13, store.getInt("a", 0));
    EXPECT_TRUE(store.getBool("t", false));
    // Only the spelling "true" is matched here, not "True". The default of true shows that the
    // false comes from the stored value.
    EXPECT_FALSE(store.getBool("T", true));
    EXPECT_EQ(DataStore::Value::KIND_NONE, store.FindValue("notype")->GetKind());
    // Type names are case-sensitive, so "Int" is treated like a missing type.
    EXPECT_EQ(DataStore::Value::KIND_NONE, store.FindValue("odd")->GetKind());
    // Text that is not a number is stored as 0. The default 7 is not used, because the name exists
    // and has a numeric kind.
    EXPECT_EQ(0, store.getInt("junk", 7));
    EXPECT_EQ(0.0f, store.getFloat("novalue", 7));
    // The missing y is read as 0.
    EXPECT_EQ(IPoint(9, 0), store.FindValue("p")->GetPoint());
    // A repeated array adds to the first one: one element from each gives 2, and the Other element
    // inside is not counted.
    EXPECT_EQ(2u, store.FindValue("arr")->GetElements().size());
    EXPECT_FALSE(store.Has(""));
    EXPECT_FALSE(store.Has("missing"));
    EXPECT_EQ(5, store.getInt("missing", 5));
    EXPECT_FALSE(store.Has("missing")) << "reading never creates a name";
}

TEST(DataStoreTest, NumericReadsFollowTheStoredKind)
{
    DataStore store;
    store.setString("money", "100");
    store.setInt("big", 256);
    store.setFloat("f", 2.75f);
    store.setBool("b", true);
    store.GetValue("p").SetPoint(IPoint(1, 1));
    struct Case
    {
        const char* name;
        int32_t asInt;
        float asFloat;
        bool asBool;
    };
    // The float 2.75 loses its fraction as an int and gives 2, but is true as a bool because it is
    // not zero.
    const Case cases[] = {
        {"money", 100, 100.0f, false}, // text is scanned; "100" is not a truth text
        {"big", 256, 256.0f, true},    // not just the low byte
        {"f", 2, 2.75f, true},
        {"b", 1, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.asInt, store.getInt(c.name, -1));
        EXPECT_FLOAT_EQ(c.asFloat, store.getFloat(c.name, -1));
        // The default is the opposite of the expected answer, so returning it would fail the row.
        EXPECT_EQ(c.asBool, store.getBool(c.name, !c.asBool));
    }
    TestSupport::LogCapture log;
    // A point has no single number, so numeric and bool reads return the caller's default.
    EXPECT_EQ(-1, store.getInt("p", -1));
    EXPECT_EQ(-1.0f, store.getFloat("p", -1));
    EXPECT_TRUE(store.getBool("p", true));
    EXPECT_EQ(-1.0, store.getDouble("p", -1));
    EXPECT_TRUE(log.All().empty()) << "number reads log nothing: " << log.All();
    // Text reads differ from number reads here: a point gives "0", not the default "d".
    EXPECT_EQ("0", store.getString("p", "d"));
}

TEST(DataStoreTest, IntReadsOfHugeOrNonFiniteNumbersSaturate)
{
    DataStore store;
    store.setFloat("huge", 1e30f);
    store.setFloat("low", -1e30f);
    store.setFloat("nan", std::nanf(""));
    store.setDouble("whole", 1798362413.0);
    store.setDouble("far", -1e300);
    // 1e30 is far outside the int range, so the read stops at the limit instead of converting,
    // which C++ leaves undefined for such values.
    EXPECT_EQ(INT32_MAX, store.getInt("huge", 0));
    EXPECT_EQ(INT32_MIN, store.getInt("low", 0));
    // NaN reads as 0, not as the default -1, since the name exists and its kind is numeric.
    EXPECT_EQ(0, store.getInt("nan", -1));
    EXPECT_EQ(INT32_MIN, store.getInt("far", 0));
    // This whole number needs more digits than a float holds, so an exact result shows that it was
    // kept as a double. Its text has no exponent or decimal point.
    EXPECT_EQ(1798362413.0, store.getDouble("whole", 0.0));
    EXPECT_EQ("1798362413", store.getString("whole", ""));
    EXPECT_EQ(7.0, store.getDouble("missing", 7.0));
}

TEST(DataStoreTest, IncreaseIntAddsToTheStoredNumberWithinTheIntRange)
{
    struct Row
    {
        const char* stored;
        int32_t delta;
        int32_t expected;
    };
    // A null text leaves the name absent, which counts as 0. "2.75" plus 2 gives 4, because the
    // fraction is dropped before adding. The last two rows would overflow and stay at the limit.
    const std::vector<Row> rows = {
        {nullptr, 1, 1},
        {"41", 1, 42},
        {"5", -7, -2},
        {"2.75", 2, 4},
        {"2147483647", 1, INT32_MAX},
        {"-2147483648", -1, INT32_MIN},
    };
    for (const Row& row : rows)
    {
        DataStore store;
        if (row.stored)
            store.setString("n", row.stored);
        store.IncreaseInt("n", row.delta);
        // The result is stored as an int, even where the name held text before or did not exist.
        EXPECT_EQ(DataStore::Value::KIND_INT, store.GetValue("n").GetKind()) << (row.stored ? row.stored : "absent");
        EXPECT_EQ(row.expected, store.getInt("n", -99)) << (row.stored ? row.stored : "absent");
    }
}

namespace
{
// Supplies the local strings the base class asks for, backed by a store the test can look into.
class TestGameInfo final : public IGameInfo
{
  public:
    std::string GetLocalString(const std::string& name, const std::string& fallback) override
    {
        return player.getString(name, fallback);
    }
    void SetLocalString(const std::string& name, const std::string& value) override { player.setString(name, value); }

    DataStore player;
};
} // namespace

TEST(GameInfoTest, PrefixesChooseTheStoreAndListenersHearEveryChange)
{
    TestGameInfo info;
    // Constructing the object is enough to make it the current instance.
    EXPECT_EQ(&info, IGameInfo::Instance());
    std::vector<std::pair<std::string, std::string>> heard;
    // The listener is shared by all instances and holds a reference to a local list, so it is
    // removed at the end of the test.
    IGameInfo::SetVariableListener([&](const std::string& key, const std::string& value)
                                   { heard.emplace_back(key, value); });
    // Written straight to the store, since SetVariable does not change constants; this gives
    // "const:version" a value to keep.
    info.GetConstantStore().setString("version", "3");
    struct Case
    {
        const char* key;
        const char* value;
        const char* readBack; // GetVariable of the key afterwards, default "d"
    };
    // Writes to "const:" are dropped: "x" stays absent and "version" stays "3". "player:" is not a
    // known prefix, so the whole key "player:x" goes to the temporary store.
    const Case cases[] = {
        {"global:money", "100", "100"},
        {"local:tank", "reef", "reef"},
        {"temp:mode", "store", "store"},
        {"const:x", "1", "d"},
        {"const:version", "9", "3"},
        {"player:x", "5", "5"},
        {"plain", "p", "p"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        info.SetVariable(c.key, c.value);
        EXPECT_EQ(c.readBack, info.GetVariable(c.key, "d"));
    }
    // One call per row, so the listener also hears the two constant writes that had no effect. It
    // gets the full key with its prefix.
    ASSERT_EQ(std::size(cases), heard.size());
    for (size_t i = 0; i < heard.size(); ++i)
    {
        EXPECT_EQ(cases[i].key, heard[i].first);
        EXPECT_EQ(cases[i].value, heard[i].second);
    }
    EXPECT_EQ("100", info.getGlobalString("money", ""));
    EXPECT_EQ(100, info.getGlobalInt("money", 0)) << "a value written as text still reads as its number";
    EXPECT_EQ("reef", info.player.getString("tank", ""));
    EXPECT_EQ("store", info.GetTemporaryStore().getString("mode", ""));
    EXPECT_EQ("5", info.GetTemporaryStore().getString("player:x", ""));
    EXPECT_FALSE(info.GetConstantStore().Has("x"));
    EXPECT_EQ("d", info.GetVariable("money", "d")) << "a key without a prefix reads the temporary store";

    heard.clear();
    info.setGlobalInt("coins", 5);
    // Setting a global through its typed setter does not reach the listener, unlike SetVariable.
    EXPECT_TRUE(heard.empty());
    // The int is converted to text on the way out.
    EXPECT_EQ("5", info.GetVariable("global:coins", ""));

    TiXmlElement saved("Globals");
    info.SaveGlobalVariables(saved);
    TestGameInfo other;
    other.LoadGlobalVariables(saved);
    EXPECT_EQ(5, other.getGlobalInt("coins", 0));
    EXPECT_EQ("100", other.getGlobalString("money", ""));
    IGameInfo::SetVariableListener(nullptr);
}
