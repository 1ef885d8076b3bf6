/*
 * Checks the way between the C++ state queries and the Lua scenarios that call them. Answers go
 * out through a throwaway Lua state, which writes them back as text to compare. Arguments come in
 * through a sample query, whose readings land in a struct on the caller's stack. Then the table of
 * queries itself is checked: no name twice, each with an answer and a function, and the README in
 * step with it. At the end one query, saved_game, is asked for real against a save file that
 * changes between the questions.
 */
#include "harness/ScenarioQueries.h"

#include "SourcePaths.h"
#include "game/data/GameDataTestKit.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <iterator>
#include <set>

namespace
{
// Each Lua value as text, tables with their keys sorted, every result of the call in turn:
// "3: 1, 2, true".
const char* const DESCRIBE = R"(
local function describe(v)
    if type(v) == 'table' then
        local keys = {}
        for k in pairs(v) do keys[#keys + 1] = k end
        table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
        local parts = {}
        for _, k in ipairs(keys) do
            parts[#parts + 1] = (type(k) == 'number' and '' or k .. '=') .. describe(v[k])
        end
        return '{' .. table.concat(parts, ', ') .. '}'
    elseif type(v) == 'string' then
        return string.format('%q', v)
    end
    return tostring(v)
end
local results = table.pack(answer())
local parts = {}
for i = 1, results.n do parts[i] = describe(results[i]) end
return results.n .. ': ' .. table.concat(parts, ', ')
)";

// The closure holds only the value's address, so the value has to outlive the Lua state. What
// PushScenarioValue returns becomes the number of results of the call, which is how a nil value
// can reach Lua as no result at all.
int PushFromUpvalue(lua_State* L)
{
    return PushScenarioValue(L, *static_cast<const ScenarioValue*>(lua_touserdata(L, lua_upvalueindex(1))));
}

// What a scenario's call of a query answering the value reads.
std::string AsLuaReadsIt(const ScenarioValue& value)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_pushlightuserdata(L, const_cast<ScenarioValue*>(&value));
    lua_pushcclosure(L, PushFromUpvalue, 1);
    lua_setglobal(L, "answer");
    std::string text;
    if (luaL_dostring(L, DESCRIBE) == LUA_OK)
        text = lua_tostring(L, -1);
    else
        text = std::string("error: ") + lua_tostring(L, -1);
    // The text has to be copied before this point, since lua_tostring points into memory of the
    // state. A zero byte in an answer does not cut the copy short, as %q has written it as an
    // escape.
    lua_close(L);
    return text;
}

struct ShapeCase
{
    const char* what;
    ScenarioValue value;
    const char* lua;
};

void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.what;
}

ScenarioValue Item(const char* id, bool found)
{
    ScenarioValue item = ScenarioValue::Record();
    item.Set("id", ScenarioValue::Text(id)).Set("found", ScenarioValue::Bool(found));
    return item;
}

class ScenarioValueShapes : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(ScenarioValueShapes, ReachLuaAsAScenarioReadsThem)
{
    EXPECT_EQ(GetParam().lua, AsLuaReadsIt(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScenarioValueShapes,
    ::testing::Values(
        // Nil is no result at all: `local x = money()` reads nil, `select('#', money())` 0.
        ShapeCase{"nil", ScenarioValue(), "0: "},
        ShapeCase{"a boolean", ScenarioValue::Bool(false), "1: false"},
        ShapeCase{"an integer", ScenarioValue::Int(-1), "1: -1"},
        ShapeCase{"a big integer", ScenarioValue::Int(1767052800), "1: 1767052800"},
        ShapeCase{"a number", ScenarioValue::Num(0.25), "1: 0.25"},
        ShapeCase{"a string", ScenarioValue::Text("Coralie"), "1: \"Coralie\""},
        ShapeCase{"an empty string", ScenarioValue::Text(""), "1: \"\""},
        ShapeCase{"a string with a zero byte", ScenarioValue::Text(std::string("a\0b", 3)), "1: \"a\\0b\""},
        ShapeCase{"an empty list", ScenarioValue::List(), "1: {}"},
        ShapeCase{"a list of strings",
                  ScenarioValue::List().Add(ScenarioValue::Text("Tank")).Add(ScenarioValue::Text("Popups")),
                  "1: {\"Tank\", \"Popups\"}"},
        ShapeCase{"a list of records", ScenarioValue::List().Add(Item("shell", true)).Add(Item("key", false)),
                  "1: {{found=true, id=\"shell\"}, {found=false, id=\"key\"}}"},
        // A nil field is left out, as a Lua table holds none; a field set twice holds the second.
        ShapeCase{"a record without its nil field",
                  ScenarioValue::Record()
                      .Set("water_clicks", ScenarioValue::Int(2))
                      .Set("carried", ScenarioValue())
                      .Set("x", ScenarioValue::Int(1))
                      .Set("x", ScenarioValue::Int(5)),
                  "1: {water_clicks=2, x=5}"},
        ShapeCase{"a field set to nil after a value",
                  ScenarioValue::Record().Set("text", ScenarioValue::Text("Key")).Set("text", ScenarioValue()),
                  "1: {}"},
        ShapeCase{"records in a record",
                  ScenarioValue::Record()
                      .Set("credits", ScenarioValue::Record().Set("page", ScenarioValue::Int(2)))
                      .Set("bonuses", ScenarioValue::Record().Set("moving", ScenarioValue::Bool(true))),
                  "1: {bonuses={moving=true}, credits={page=2}}"},
        ShapeCase{"several results",
                  ScenarioValue::Results({ScenarioValue::Int(512), ScenarioValue::Int(384), ScenarioValue::Bool(true)}),
                  "3: 512, 384, true"},
        ShapeCase{"several results with a nil among them",
                  ScenarioValue::Results({ScenarioValue::Text("Tank"), ScenarioValue(), ScenarioValue::Num(1.5)}),
                  "3: \"Tank\", nil, 1.5"},
        ShapeCase{"no results", ScenarioValue::Results({}), "0: "},
        // One nil result, where a query has always answered one (notice()).
        ShapeCase{"a single nil result", ScenarioValue::Results({ScenarioValue()}), "1: nil"},
        ShapeCase{"a list among results",
                  ScenarioValue::Results({ScenarioValue::List().Add(ScenarioValue::Int(7)), ScenarioValue::Int(1)}),
                  "2: {7}, 1"}));

// ---- arguments ----
// What a query reading (layer, count[, data]) read, or its error.
struct Read
{
    std::string layer;
    long long count = 0;
    std::string data;
    bool flag = false;
    // Either what the arguments complain of or, after "lua: ", an error that the chunk itself
    // raised.
    std::string error;
};

// The expected errors below repeat this name and argument list, so changing either changes them
// too. No function is needed, as ReadSample reads the arguments itself.
const ScenarioQuery SAMPLE = {"sample", "layer, count[, data]", "", nullptr};

// Runs as the Lua function sample. The readings go into the Read behind the upvalue, and nothing
// goes back to Lua. GetError is asked last, after every reading has had its chance to find an
// argument wrong.
int ReadSample(lua_State* L)
{
    Read& read = *static_cast<Read*>(lua_touserdata(L, lua_upvalueindex(1)));
    const ScenarioArguments arguments = ReadScenarioArguments(L, SAMPLE, nullptr);
    read.layer = arguments.Text(0);
    read.count = arguments.Integer(1);
    read.data = arguments.Text(2, "none");
    read.flag = arguments.Flag(2);
    read.error = arguments.GetError();
    return 0;
}

// Runs one line of Lua in a new state, so no call sees what another left. The state is closed
// before read is returned, and with it goes the closure that points to read.
Read CallSample(const std::string& call)
{
    Read read;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_pushlightuserdata(L, &read);
    lua_pushcclosure(L, ReadSample, 1);
    lua_setglobal(L, "sample");
    if (luaL_dostring(L, call.c_str()) != LUA_OK)
        read.error = std::string("lua: ") + lua_tostring(L, -1);
    lua_close(L);
    return read;
}

struct ArgumentCase
{
    const char* call;
    const char* layer;
    long long count;
    const char* data;
    const char* error;
};

void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << c.call;
}

class ScenarioQueryArguments : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P(ScenarioQueryArguments, AreReadAsLuaTakesThemOrNamedInTheError)
{
    const ArgumentCase& c = GetParam();
    const Read read = CallSample(c.call);
    EXPECT_EQ(c.error, read.error);
    // Once an error is expected the values are left alone, so what a row gives for them beside an
    // error counts for nothing.
    if (*c.error)
        return;
    EXPECT_EQ(c.layer, read.layer);
    EXPECT_EQ(c.count, read.count);
    EXPECT_EQ(c.data, read.data);
}

// A fraction loses the part after its point, 2.75 giving 2, but 1/0 is infinity and fits no
// integer, so it is refused under its type's name, number. Lua tells an argument that was not
// passed, "no value", from a nil that was. Leaving out the third argument or passing nil is no
// error, while false there is one.
INSTANTIATE_TEST_SUITE_P(
    Calls, ScenarioQueryArguments,
    ::testing::Values(
        ArgumentCase{"sample('Tank', 3)", "Tank", 3, "none", ""},
        ArgumentCase{"sample('Tank', 3, nil)", "Tank", 3, "none", ""},
        ArgumentCase{"sample('Tank', 3, 'x')", "Tank", 3, "x", ""},
        // As luaL_checkstring and luaL_checkinteger take them: a number as text, a numeric string.
        ArgumentCase{"sample(12, '7', 4)", "12", 7, "4", ""},
        ArgumentCase{"sample('Tank', 2.75)", "Tank", 2, "none", ""},
        ArgumentCase{"sample({}, 1)", "", 0, "",
                     "sample(layer, count[, data]): argument 1 (layer) wants a string, not table"},
        ArgumentCase{"sample(nil, 1)", "", 0, "",
                     "sample(layer, count[, data]): argument 1 (layer) wants a string, not nil"},
        ArgumentCase{"sample('Tank')", "", 0, "",
                     "sample(layer, count[, data]): argument 2 (count) wants an integer, not no value"},
        ArgumentCase{"sample('Tank', 'seven')", "", 0, "",
                     "sample(layer, count[, data]): argument 2 (count) wants an integer, not string"},
        ArgumentCase{"sample('Tank', 1/0)", "", 0, "",
                     "sample(layer, count[, data]): argument 2 (count) wants an integer, not number"},
        ArgumentCase{"sample('Tank', 1, false)", "", 0, "",
                     "sample(layer, count[, data]): argument 3 (data) wants a string, not boolean"},
        // The first wrong argument is the one told.
        ArgumentCase{"sample(true, {})", "", 0, "",
                     "sample(layer, count[, data]): argument 1 (layer) wants a string, not boolean"}));

TEST(ScenarioQueryArguments, AFlagIsAnyValueAsAConditionReadsIt)
{
    EXPECT_FALSE(CallSample("sample('a', 1)").flag);
    EXPECT_FALSE(CallSample("sample('a', 1, nil)").flag);
    EXPECT_TRUE(CallSample("sample('a', 1, 'x')").flag);
}

// ---- the table ----
const ScenarioQuery* FindQuery(const std::string& name)
{
    // Goes through all the groups, as a name is unique over the whole table. The pointer leads
    // into that table, so it is good only while the table stands.
    for (const ScenarioQueryGroup& group : ScenarioQueryGroups())
        for (const ScenarioQuery& query : group.queries)
            if (name == query.name)
                return &query;
    return nullptr;
}

TEST(ScenarioQueries, EachQueryIsDeclaredOnceWithItsAnswerAndFunction)
{
    std::set<std::string> names;
    for (const ScenarioQueryGroup& group : ScenarioQueryGroups())
    {
        EXPECT_FALSE(group.queries.empty()) << group.title;
        for (const ScenarioQuery& query : group.queries)
        {
            EXPECT_TRUE(names.insert(query.name).second) << query.name << " is declared twice";
            // SavedGameQuery::Ask calls this pointer without testing it.
            EXPECT_NE(nullptr, query.ask) << query.name;
            EXPECT_NE(std::string(), query.answer) << query.name;
            // The answer is one line of the README's table.
            EXPECT_EQ(std::string::npos, std::string(query.answer).find_first_of("|\n")) << query.name;
        }
    }
}

// The README's list of the state queries is the table's: between its two marker lines stands what
// `BrinemoorTest -scenario-queries` prints.
TEST(ScenarioQueries, ReadmeListsEveryQuery)
{
    const std::string path = std::string(BRINEMOOR_SOURCE_DIR) + "/tests/app/README.md";
    // Binary mode keeps the line ends as they lie in the file. If the file cannot be opened,
    // readme stays empty and the check for the first marker fails with the path.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Ends in a line break, unlike the end marker, so the text between the two starts on a line of
    // its own and keeps its last line break.
    const std::string begin = "<!-- state queries: from BrinemoorTest -scenario-queries -->\n";
    const std::string end = "<!-- end of state queries -->";
    const size_t from = readme.find(begin);
    const size_t to = readme.find(end);
    ASSERT_NE(std::string::npos, from) << path << " has no line " << begin;
    ASSERT_NE(std::string::npos, to) << path << " has no line " << end;
    // Keeps the length below from going under zero, which as a size_t would wrap to a huge number.
    ASSERT_LT(from, to);
    const std::string listed = readme.substr(from + begin.size(), to - from - begin.size());
    EXPECT_EQ(ScenarioQueriesMarkdown(), listed)
        << "the state queries of " << path << " differ from the table; between its marker lines belongs:\n"
        << ScenarioQueriesMarkdown();
}

// ---- saved_game() ----
class SavedGameQuery : public GameDataTest::GameStateTest
{
  protected:
    // The query is found by name in the real table and asked afresh at each call, so a test can
    // change the file between two. EXPECT_NE does not stop the function, hence the nil value for a
    // query that is not found.
    ScenarioValue Ask() const
    {
        const ScenarioQuery* query = FindQuery("saved_game");
        EXPECT_NE(nullptr, query);
        return query ? query->ask(ScenarioArguments(*query, {})) : ScenarioValue();
    }
};

// What lies on disk, as the game reads it back, not what the game holds in memory.
TEST_F(SavedGameQuery, AnswersTheSaveOnDiskAsTheGameReadsIt)
{
    info->Load();
    ASSERT_TRUE(info->AddNewPlayer("Ada"));
    info->setActivePlayer("Ada");
    PlayerInfo& ada = *info->CurrentPlayerInfo();
    ada.setInt("Money", 4321);
    ada.setInt("Rank", 3);
    ada.setInt("Experience", 250);
    ASSERT_TRUE(info->Save());
    // Changed only in memory, after the save: an answer of 1 below would mean that the query read
    // the running game instead of the file.
    ada.setInt("Money", 1);

    const ScenarioValue saved = Ask();
    ASSERT_EQ(ScenarioValue::Kind::Record, saved.GetKind());
    EXPECT_EQ("GameInfo.xml", saved.Field("file")->GetText());
    EXPECT_EQ(static_cast<long long>(boost::filesystem::file_size(info->GetSavePath())),
              saved.Field("size")->GetInt());
    ASSERT_NE(nullptr, saved.Field("player"));
    EXPECT_EQ("Ada", saved.Field("player")->GetText());
    EXPECT_EQ(4321, saved.Field("money")->GetInt());
    EXPECT_EQ(3, saved.Field("rank")->GetInt());
    EXPECT_EQ(250, saved.Field("experience")->GetInt());

    // Past the most money the game holds: read back as the game's reader mends it.
    std::string text = SavedText();
    // Has to match the save's text to the letter. Should that form change, the ASSERT stops the
    // test before replace is called with a position outside the text, which would throw.
    const std::string money = "name=\"Money\" type=\"int\" value=\"4321\"";
    ASSERT_NE(std::string::npos, text.find(money));
    text.replace(text.find(money), money.size(), "name=\"Money\" type=\"int\" value=\"99999999999\"");
    InstallSave(text);
    const ScenarioValue mended = Ask();
    ASSERT_NE(nullptr, mended.Field("money"));
    // Reads as at most MAX_MONEY. Only the upper bound is checked; the exact amount made of
    // 99999999999 is left to the reader.
    EXPECT_GE(GameInfo::MAX_MONEY, mended.Field("money")->GetInt());
}

// The two answers must stay apart: no file is nil, while a file that cannot be read is a record
// with the file's name and neither player nor money.
TEST_F(SavedGameQuery, IsNilWithoutASaveAndTellsOnlyTheFileOfADamagedOne)
{
    info->Load();
    boost::filesystem::remove(info->GetSavePath());
    EXPECT_TRUE(Ask().IsNil());

    InstallSave("<GameInfo><Players><Player name=");
    const ScenarioValue damaged = Ask();
    ASSERT_EQ(ScenarioValue::Kind::Record, damaged.GetKind());
    EXPECT_EQ("GameInfo.xml", damaged.Field("file")->GetText());
    EXPECT_EQ(nullptr, damaged.Field("player"));
    EXPECT_EQ(nullptr, damaged.Field("money"));
}
} // namespace
