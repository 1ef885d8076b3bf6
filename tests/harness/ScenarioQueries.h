#pragma once

#include <string>
#include <utility>
#include <vector>

struct lua_State;
class ScenarioLogLines;

// One answer of a scenario's state query, in the shapes a Lua scenario reads: nil, a boolean, an
// integer, a number, a string, a list (an array), a record (a table of named fields) or several
// results (Lua's multiple returns).
class ScenarioValue
{
  public:
    enum class Kind
    {
        Nil,
        Boolean,
        Integer,
        Number,
        String,
        List,
        Record,
        Results,
    };

    ScenarioValue() = default;
    static ScenarioValue Bool(bool value);
    static ScenarioValue Int(long long value);
    static ScenarioValue Num(double value);
    static ScenarioValue Text(const std::string& value);
    static ScenarioValue List();
    static ScenarioValue Record();
    static ScenarioValue Results(std::vector<ScenarioValue> values);

    // The next item of a list (or result of several).
    ScenarioValue& Add(ScenarioValue item);
    // A record's field, replacing one of that name; a nil value leaves the field out, as a Lua
    // table holds no nil.
    ScenarioValue& Set(const std::string& name, ScenarioValue value);
    // The record's field, or null.
    const ScenarioValue* Field(const std::string& name) const;

    Kind GetKind() const { return _kind; }
    bool IsNil() const { return _kind == Kind::Nil; }
    bool GetBool() const { return _boolean; }
    long long GetInt() const { return _integer; }
    double GetNum() const { return _number; }
    const std::string& GetText() const { return _text; }
    // A list's items, or the results.
    const std::vector<ScenarioValue>& GetItems() const { return _items; }
    const std::vector<std::pair<std::string, ScenarioValue>>& GetFields() const { return _fields; }

  private:
    Kind _kind = Kind::Nil;
    bool _boolean = false;
    long long _integer = 0;
    double _number = 0.0;
    std::string _text;
    std::vector<ScenarioValue> _items;
    std::vector<std::pair<std::string, ScenarioValue>> _fields;
};

struct ScenarioQuery;

// The arguments a scenario passed to a query, as the runner read them from Lua. A reader of a
// wrong type keeps the first error (naming the query and the argument) and answers a default;
// the runner raises that error in place of the answer.
class ScenarioArguments
{
  public:
    struct Given
    {
        // Lua's type name ("string", "number", "nil", "table"...); "no value" past the last.
        std::string type = "no value";
        bool isNumber = false;
        double number = 0.0;
        bool isText = false;
        std::string text;
        bool truth = false;
    };

    ScenarioArguments(const ScenarioQuery& query, std::vector<Given> given, const ScenarioLogLines* log = nullptr);

    // The argument (from 0) as a string; a number is taken as its text, as Lua's own functions do.
    std::string Text(size_t index) const;
    std::string Text(size_t index, const std::string& fallback) const;
    // As an integer; a numeric string is taken as its number.
    long long Integer(size_t index) const;
    long long Integer(size_t index, long long fallback) const;
    // Any value, as a condition reads it (nil, false or none: false).
    bool Flag(size_t index) const;

    // Refuses the call with the message (an argument out of its range), unless an error came first.
    void Refuse(const std::string& message) const;

    // The first argument of a wrong type, told as "query(arguments): ..."; empty when none was.
    const std::string& GetError() const { return _error; }
    // The lines the run has logged (null outside a run).
    const ScenarioLogLines* GetLog() const { return _log; }

  private:
    bool Absent(size_t index) const;
    void Wrong(size_t index, const char* wanted) const;

    const ScenarioQuery& _query;
    std::vector<Given> _given;
    const ScenarioLogLines* _log;
    mutable std::string _error;
};

// A question a scenario asks the running game: its Lua name, its arguments as a scenario writes
// them ("layer, name, query[, data]"), its answer in a line, and the function that asks the game.
// Main thread.
struct ScenarioQuery
{
    const char* name;
    const char* arguments;
    const char* answer;
    ScenarioValue (*ask)(const ScenarioArguments& arguments);
};

// The queries in groups, each group as a scenario's reader finds them together.
struct ScenarioQueryGroup
{
    const char* title;
    std::vector<ScenarioQuery> queries;
};
const std::vector<ScenarioQueryGroup>& ScenarioQueryGroups();

// The queries' list in markdown: for each group its title and a table of its queries, their
// arguments and answers (the scenario kit's README holds it).
std::string ScenarioQueriesMarkdown();

// The value as Lua results on the stack: nil as none, several results as as many, any other as
// one (a record as a table of its fields, a list as an array). Returns how many were pushed.
int PushScenarioValue(lua_State* L, const ScenarioValue& value);
// The arguments of the running C function, read for the query.
ScenarioArguments ReadScenarioArguments(lua_State* L, const ScenarioQuery& query, const ScenarioLogLines* log);
