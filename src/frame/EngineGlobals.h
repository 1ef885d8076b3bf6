#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Core
{
// The engine's global objects, built in one fixed order before the program's entry point and
// destroyed in the reverse order after it: an object may use only those built before it. Rows
// whose library is not part of the program yet are named placeholders. One instance, a static
// object of the program.
//
// Every row has exactly one owner. The objects made here (frame timer, start-up constants,
// render device) belong to this object and die in its destructor; no other static holds them.
// The others are the function-local statics of their libraries' accessors: this object only
// makes them in the table's order, and the runtime destroys them after it, in reverse order.
class EngineGlobals
{
  public:
    EngineGlobals();
    ~EngineGlobals();
    EngineGlobals(const EngineGlobals&) = delete;
    EngineGlobals& operator=(const EngineGlobals&) = delete;

    // Names of the rows in construction order.
    static std::vector<std::string> RowNames();
    // Called with "+name" as each row is built and "-name" as it is destroyed; tests trace with it.
    static void SetTrace(std::function<void(const std::string&)> trace);

  private:
    struct Row;
    struct Owned;
    std::unique_ptr<Owned> _owned;
    std::vector<Row> _rows;
};
} // namespace Core
