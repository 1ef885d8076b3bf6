/*
 * Stores values of nine kinds under names and checks reading, replacing, erasing, copying and
 * dumping them. A table with one row per kind drives the tests that must hold for every kind,
 * including each pairing of stored and requested kind. A missing name reads as a default, while a
 * name that holds another kind throws. Widget names in the dump come from a source installed
 * globally, which the last test sets and removes again.
 */
#include "Core/VariableSet.h"

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/WidgetName.h"
#include "Core/math/Vector3.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace
{
// Widgets live above this library; tests name stand-in addresses instead.
class MapWidgetNames final : public Core::WidgetNameInterface
{
  public:
    std::string GetWidgetName(const GUI::Widget& widget) const override
    {
        auto found = names.find(&widget);
        return found == names.end() ? std::string() : found->second;
    }
    std::map<const GUI::Widget*, std::string> names;
};

// The result is an address to compare and print; it must not be dereferenced, because an int lives
// there. The same storage gives the same pointer each time, and it has to outlive the use.
GUI::Widget* FakeWidget(int& storage)
{
    return reinterpret_cast<GUI::Widget*>(&storage);
}

// One kind's setter, getter and default check, all working on the name "x", so that a test can
// combine the rows freely.
struct KindCase
{
    const char* kind;
    std::function<void(VariableSet&)> set;
    std::function<void(const VariableSet&)> get; // throws when the stored kind differs
    // Expects "x" to be missing, not set to a zero value.
    std::function<void(const VariableSet&)> expectDefault;
};

// Supplies the rows for the tests on defaults and on wrong kinds. A new kind needs a row here to
// be covered by both.
std::vector<KindCase> AllKinds()
{
    return {
        {"bool", [](VariableSet& v) { v.setBool("x", true); }, [](const VariableSet& v) { v.getBool("x"); },
         [](const VariableSet& v) { EXPECT_FALSE(v.getBool("x")); }},
        {"int", [](VariableSet& v) { v.setInt("x", 5); }, [](const VariableSet& v) { v.getInt("x"); },
         [](const VariableSet& v) { EXPECT_EQ(0, v.getInt("x")); }},
        {"float", [](VariableSet& v) { v.setFloat("x", 1.5f); }, [](const VariableSet& v) { v.getFloat("x"); },
         [](const VariableSet& v) { EXPECT_EQ(0.0f, v.getFloat("x")); }},
        {"string", [](VariableSet& v) { v.setString("x", "a"); }, [](const VariableSet& v) { v.getString("x"); },
         [](const VariableSet& v) { EXPECT_EQ("", v.getString("x")); }},
        {"Color", [](VariableSet& v) { v.setColor("x", Color(1, 2, 3, 4)); },
         [](const VariableSet& v) { v.getColor("x"); },
         [](const VariableSet& v) { EXPECT_EQ(Color(), v.getColor("x")); }},
        {"IPoint", [](VariableSet& v) { v.setPoint("x", IPoint(1, 2)); }, [](const VariableSet& v) { v.getPoint("x"); },
         [](const VariableSet& v)
         {
             EXPECT_EQ(0, v.getPoint("x").x);
             EXPECT_EQ(0, v.getPoint("x").y);
         }},
        {"FPoint", [](VariableSet& v) { v.setFPoint("x", FPoint(1, 2)); },
         [](const VariableSet& v) { v.getFPoint("x"); },
         [](const VariableSet& v)
         {
             EXPECT_EQ(0.0f, v.getFPoint("x").x);
             EXPECT_EQ(0.0f, v.getFPoint("x").y);
         }},
        {"Vector3", [](VariableSet& v) { v.setVector3("x", math::Vector3(1, 2, 3)); },
         [](const VariableSet& v) { v.getVector3("x"); },
         [](const VariableSet& v)
         {
             const math::Vector3 value = v.getVector3("x");
             EXPECT_EQ(0.0f, value.x + value.y + value.z);
         }},
        {"widget", [](VariableSet& v) { v.setWidget("x", nullptr); }, [](const VariableSet& v) { v.getWidget("x"); },
         [](const VariableSet& v) { EXPECT_EQ(nullptr, v.getWidget("x")); }},
    };
}
} // namespace

TEST(VariableSetTest, ValuesRoundTripByKind)
{
    int widgetStorage = 0;
    VariableSet variables;
    variables.setBool("b", true);
    variables.setInt("i", -7);
    variables.setFloat("f", 0.25f);
    variables.setString("s", "text");
    variables.setColor("c", Color(255, 128, 0, 10));
    variables.setPoint("p", IPoint(3, -4));
    variables.setFPoint("fp", FPoint(1.5f, 2.5f));
    variables.setVector3("v", math::Vector3(1, 2, 3));
    variables.setWidget("w", FakeWidget(widgetStorage));

    EXPECT_TRUE(variables.getBool("b"));
    EXPECT_EQ(-7, variables.getInt("i"));
    EXPECT_EQ(0.25f, variables.getFloat("f"));
    EXPECT_EQ("text", variables.getString("s"));
    EXPECT_EQ(Color(255, 128, 0, 10), variables.getColor("c"));
    EXPECT_EQ(3, variables.getPoint("p").x);
    EXPECT_EQ(-4, variables.getPoint("p").y);
    EXPECT_EQ(1.5f, variables.getFPoint("fp").x);
    EXPECT_EQ(2.5f, variables.getFPoint("fp").y);
    EXPECT_EQ(3.0f, variables.getVector3("v").z);
    EXPECT_EQ(FakeWidget(widgetStorage), variables.getWidget("w"));

    // In numeric order: the loop below checks that the constants run from 0 for bool to 8 for
    // widget, so reordering them fails. Both arrays must stay parallel and match the 9 in the
    // loop.
    const int kinds[] = {VariableSet::KIND_BOOL,   VariableSet::KIND_INT,     VariableSet::KIND_FLOAT,
                         VariableSet::KIND_STRING, VariableSet::KIND_COLOR,   VariableSet::KIND_IPOINT,
                         VariableSet::KIND_FPOINT, VariableSet::KIND_VECTOR3, VariableSet::KIND_WIDGET};
    const char* names[] = {"b", "i", "f", "s", "c", "p", "fp", "v", "w"};
    for (int k = 0; k < 9; ++k)
    {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(k, kinds[k]);
        EXPECT_EQ(k, variables.getKind(names[k]));
    }
    // -1 lies outside the range of kinds, so a missing name cannot be mistaken for a bool, which
    // is 0.
    EXPECT_EQ(-1, variables.getKind("missing"));
}

TEST(VariableSetTest, MissingNameGivesTheDefaultAndStoresNothing)
{
    for (const KindCase& c : AllKinds())
    {
        SCOPED_TRACE(c.kind);
        VariableSet variables;
        EXPECT_NO_THROW(c.expectDefault(variables));
        // The read must not insert an entry, as operator[] on a map would.
        EXPECT_FALSE(variables.findName("x"));
        EXPECT_TRUE(variables.empty());
        // A later read of another kind must not fail on a value the read left behind.
        variables.setInt("other", 1);
        EXPECT_NO_THROW(c.expectDefault(variables));
        EXPECT_EQ(1, variables.getInt("other"));
    }
}

TEST(VariableSetTest, ReadingAnotherKindThrowsAndChangesNothing)
{
    // Kept in one vector because the rows are told apart by address below; a second call to
    // AllKinds would make equal rows look different.
    const std::vector<KindCase> kinds = AllKinds();
    for (const KindCase& stored : kinds)
    {
        for (const KindCase& read : kinds)
        {
            SCOPED_TRACE(std::string(stored.kind) + " read as " + read.kind);
            VariableSet variables;
            stored.set(variables);
            // The dump serves as a snapshot: neither a successful read nor a throwing one may
            // alter it.
            const std::string before = variables.Dump();
            // The same row means the same kind. Of the 9 x 9 = 81 pairs, 9 must read and 72 must
            // throw; int and float are not converted into each other either.
            if (&stored == &read)
            {
                EXPECT_NO_THROW(read.get(variables));
            }
            else
            {
                EXPECT_THROW(read.get(variables), VariableSet::WrongKindError);
            }
            EXPECT_EQ(before, variables.Dump());
        }
    }
}

TEST(VariableSetTest, SetterReplacesWhateverKindTheNameHad)
{
    VariableSet variables;
    variables.setInt("x", 5);
    variables.setString("x", "a");
    // The string replaces the int completely: a name has one value at a time, not one for each
    // kind.
    EXPECT_EQ(VariableSet::KIND_STRING, variables.getKind("x"));
    EXPECT_EQ("a", variables.getString("x"));
    EXPECT_THROW(variables.getInt("x"), VariableSet::WrongKindError);
    try
    {
        variables.getInt("x");
    }
    catch (const VariableSet::WrongKindError& error)
    {
        // The message names the stored kind first and the requested one second.
        EXPECT_STREQ("VariableSet: \"x\" holds string, not int", error.what());
    }
}

TEST(VariableSetTest, FindEraseResetAndCopies)
{
    VariableSet variables;
    variables.setInt("a", 1);
    variables.setInt("b", 2);
    // Taken before the erase, so it must keep "a" when the original loses it.
    VariableSet copy = variables;
    variables.eraseName("a");
    // Erasing an unknown name does nothing and does not throw.
    variables.eraseName("missing");
    EXPECT_FALSE(variables.findName("a"));
    EXPECT_TRUE(variables.findName("b"));
    EXPECT_TRUE(copy.findName("a"));

    VariableSet moved = std::move(copy);
    EXPECT_EQ(2, moved.getInt("b"));
    // Gives the moved-from set a new value before it is read again; nothing is assumed about what
    // the move left in it.
    copy = moved;
    // Emptying the source of the assignment must not reach copy, which still finds "a" afterwards.
    moved.reset();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ("VariableSet()", moved.Dump());
    EXPECT_EQ(1, copy.getInt("a"));

    VariableSet empty;
    // Assignment replaces the content and does not merge, so the old names go.
    copy = empty;
    EXPECT_TRUE(copy.empty());
    EXPECT_FALSE(copy.findName("a"));
}

TEST(VariableSetTest, DumpListsNamesInByteOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(VariableSet&)> fill;
        std::string text;
    };
    // Each entry is written as "name = value, ", so a filled set ends in ", )". Names are ordered
    // by byte value, which puts "B" (0x42) before "a" (0x61). Colours lose their alpha, and a
    // Vector3 prints as "?" whatever it holds, so two sets with equal dumps may still differ.
    const Case cases[] = {
        {"empty", [](VariableSet&) {}, "VariableSet()"},
        {"colour without alpha", [](VariableSet& v) { v.setColor("c", Color(255, 128, 0, 10)); },
         "VariableSet(c = Color(255,128,0), )"},
        {"bools",
         [](VariableSet& v)
         {
             v.setBool("t", true);
             v.setBool("f", false);
         },
         "VariableSet(f = false, t = true, )"},
        {"numbers",
         [](VariableSet& v)
         {
             // Floats keep six significant digits: 1234567 comes out as 1.23457e+06.
             v.setInt("i", -12);
             v.setFloat("f", 0.1f);
             v.setFloat("g", 1234567.0f);
         },
         "VariableSet(f = 0.1, g = 1.23457e+06, i = -12, )"},
        {"byte order",
         [](VariableSet& v)
         {
             v.setString("b", "x");
             v.setString("B", "y z");
             // An empty string leaves nothing between "= " and the comma.
             v.setString("a", "");
         },
         "VariableSet(B = y z, a = , b = x, )"},
        {"points and vector",
         [](VariableSet& v)
         {
             v.setPoint("p", IPoint(3, -4));
             v.setFPoint("q", FPoint(1.5f, -2));
             v.setVector3("v", math::Vector3(1, 2, 3));
         },
         "VariableSet(p = IPoint(3,-4), q = FPoint(1.5,-2), v = ?, )"},
        {"null widget", [](VariableSet& v) { v.setWidget("w", nullptr); }, "VariableSet(w = GUI::Widget*(NULL), )"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VariableSet variables;
        c.fill(variables);
        EXPECT_EQ(c.text, variables.Dump());
    }
}

TEST(VariableSetTest, DumpNamesAWidgetThroughTheInstalledSource)
{
    int storage = 0;
    GUI::Widget* widget = FakeWidget(storage);
    // The address differs from run to run and its format from library to library, so the expected
    // text is built here and not written out.
    std::ostringstream address;
    address << static_cast<const void*>(widget);

    VariableSet variables;
    variables.setWidget("w", widget);
    // With no source installed the name stays empty but "name=" remains, directly after the
    // address.
    EXPECT_EQ("GUI::Widget*(" + address.str() + "name=)", variables.ValueText("w"));

    MapWidgetNames names;
    names.names[widget] = "OkButton";
    // The source is global and not part of the set: the dump of the same, unchanged variable now
    // shows the name.
    Core::SetWidgetNameSource(&names);
    EXPECT_EQ("VariableSet(w = GUI::Widget*(" + address.str() + "name=OkButton), )", variables.Dump());
    // Must come before the end of the test, because names is a local object and the global pointer
    // would outlive it. The checks above are EXPECTs, so a failed one does not skip this line.
    Core::SetWidgetNameSource(nullptr);
    // A missing name gives empty text, not a default value.
    EXPECT_EQ("", variables.ValueText("missing"));
}
