/*
 * Stores named values in a map of variants behind a pointer that stays null until the first setter
 * call. Setters go through Values, which creates the map; getters and queries look at the pointer
 * themselves, so reading never allocates. The variant's index doubles as the public Kind number,
 * which ties together the enum, the list of alternatives and the table of names. The typed getters
 * share Impl::Get, and the text output of ValueText and Dump shares the TextOf visitor.
 */
#include "Core/VariableSet.h"

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/WidgetName.h"
#include "Core/math/Vector3.h"

#include <locale>
#include <map>
#include <sstream>
#include <type_traits>
#include <variant>

namespace
{
// Alternatives in kind order, so the index is the kind.
typedef std::variant<bool, int, float, std::string, Color, IPoint, FPoint, math::Vector3, GUI::Widget*> Value;

// Indexed by kind for the text of WrongKindError, so a new kind needs its name at the same
// position.
const char* const KIND_NAMES[] = {"bool",   "int",    "float",   "string",      "Color",
                                  "IPoint", "FPoint", "Vector3", "GUI::Widget*"};

// Three positions are checked at compile time. Inserting or removing an alternative ahead of one
// of them stops the build, but swapping two unchecked neighbours, such as int and float, does not.
static_assert(std::is_same_v<std::variant_alternative_t<VariableSet::KIND_COLOR, Value>, Color>, "kind order");
static_assert(std::is_same_v<std::variant_alternative_t<VariableSet::KIND_VECTOR3, Value>, math::Vector3>,
              "kind order");
static_assert(std::is_same_v<std::variant_alternative_t<VariableSet::KIND_WIDGET, Value>, GUI::Widget*>, "kind order");

int KindOf(const Value& value)
{
    return static_cast<int>(value.index());
}

// The classic locale keeps '.' as the decimal point and adds no digit grouping. Floats get the
// stream's default six significant digits: 0.5f gives "0.5", 1234567.0f gives "1.23457e+06".
template <class T> std::string StreamText(const T& value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// Visitor with one overload for each alternative of Value; std::visit calls the one that matches
// the stored type.
struct TextOf
{
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(int value) const { return StreamText(value); }
    std::string operator()(float value) const { return StreamText(value); }
    std::string operator()(const std::string& value) const { return value; }
    std::string operator()(const Color& value) const
    {
        return "Color(" + std::to_string(value.red) + "," + std::to_string(value.green) + "," +
               std::to_string(value.blue) + ")";
    }
    std::string operator()(const IPoint& value) const
    {
        return "IPoint(" + StreamText(value.x) + "," + StreamText(value.y) + ")";
    }
    std::string operator()(const FPoint& value) const
    {
        return "FPoint(" + StreamText(value.x) + "," + StreamText(value.y) + ")";
    }
    // The components are not printed; every vector gives the same text.
    std::string operator()(const math::Vector3&) const { return "?"; }
    std::string operator()(GUI::Widget* widget) const
    {
        std::string text = "GUI::Widget*(";
        if (widget)
        {
            // The name is looked up through the pointer, so a stored widget must still exist when
            // ValueText or Dump is called. No separator stands between the address and "name=".
            text += StreamText(static_cast<const void*>(widget)) +
                    "name=" + Core::GetWidgetNameSource().GetWidgetName(*widget);
        }
        else
        {
            text += "NULL";
        }
        return text + ")";
    }
};
} // namespace

struct VariableSet::Impl
{
    std::map<std::string, Value> values;

    // kind serves only the error text; T decides what matches. It must be the Kind number of T, or
    // the message names the wrong type.
    template <class T> T Get(const std::string& name, int kind) const
    {
        auto found = values.find(name);
        if (found == values.end())
        {
            return T();
        }
        // The match is exact, without conversion: after setInt("hp", 5), getFloat("hp") throws
        // with the text: VariableSet: "hp" holds int, not float.
        if (const T* value = std::get_if<T>(&found->second))
        {
            return *value;
        }
        throw WrongKindError("VariableSet: \"" + name + "\" holds " + KIND_NAMES[KindOf(found->second)] + ", not " +
                             KIND_NAMES[kind]);
    }
};

VariableSet::WrongKindError::WrongKindError(const std::string& text) : std::runtime_error(text) {}

VariableSet::VariableSet() = default;
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
VariableSet::~VariableSet() = default;

// Copies the whole map, so the two sets are independent afterwards, except that widget pointers in
// both refer to the same widgets. A source whose map has been emptied gives a null pointer here.
VariableSet::VariableSet(const VariableSet& other)
    : _impl(other.empty() ? nullptr : std::make_unique<Impl>(*other._impl))
{
}

// Takes over the pointer and leaves the source null, which is a valid empty set that can be filled
// again.
VariableSet::VariableSet(VariableSet&& other) noexcept = default;

VariableSet& VariableSet::operator=(const VariableSet& other)
{
    if (this != &other)
    {
        // The copy is finished before the old values are released, so an exception while copying
        // leaves this set unchanged.
        _impl = other.empty() ? nullptr : std::make_unique<Impl>(*other._impl);
    }
    return *this;
}

VariableSet& VariableSet::operator=(VariableSet&& other) noexcept = default;

// Called by the setters only; a getter that used it would give up both its const and the rule that
// reading stores nothing.
VariableSet::Impl& VariableSet::Values()
{
    if (!_impl)
    {
        _impl = std::make_unique<Impl>();
    }
    return *_impl;
}

bool VariableSet::getBool(const std::string& name) const
{
    // Without a map the answer is the same default that Get returns for a missing name; the other
    // getters follow this pattern.
    return _impl ? _impl->Get<bool>(name, KIND_BOOL) : false;
}

int VariableSet::getInt(const std::string& name) const
{
    return _impl ? _impl->Get<int>(name, KIND_INT) : 0;
}

float VariableSet::getFloat(const std::string& name) const
{
    return _impl ? _impl->Get<float>(name, KIND_FLOAT) : 0.0f;
}

std::string VariableSet::getString(const std::string& name) const
{
    return _impl ? _impl->Get<std::string>(name, KIND_STRING) : std::string();
}

Color VariableSet::getColor(const std::string& name) const
{
    return _impl ? _impl->Get<Color>(name, KIND_COLOR) : Color();
}

IPoint VariableSet::getPoint(const std::string& name) const
{
    return _impl ? _impl->Get<IPoint>(name, KIND_IPOINT) : IPoint();
}

FPoint VariableSet::getFPoint(const std::string& name) const
{
    return _impl ? _impl->Get<FPoint>(name, KIND_FPOINT) : FPoint();
}

math::Vector3 VariableSet::getVector3(const std::string& name) const
{
    return _impl ? _impl->Get<math::Vector3>(name, KIND_VECTOR3) : math::Vector3();
}

GUI::Widget* VariableSet::getWidget(const std::string& name) const
{
    return _impl ? _impl->Get<GUI::Widget*>(name, KIND_WIDGET) : nullptr;
}

void VariableSet::setBool(const std::string& name, bool value)
{
    // The type is named outright, here and in the other setters, so the stored kind follows from
    // the setter and not from the variant's choice among conversions.
    Values().values[name] = Value(std::in_place_type<bool>, value);
}

void VariableSet::setInt(const std::string& name, int value)
{
    Values().values[name] = Value(std::in_place_type<int>, value);
}

void VariableSet::setFloat(const std::string& name, float value)
{
    Values().values[name] = Value(std::in_place_type<float>, value);
}

void VariableSet::setString(const std::string& name, const std::string& value)
{
    Values().values[name] = Value(std::in_place_type<std::string>, value);
}

void VariableSet::setColor(const std::string& name, const Color& value)
{
    Values().values[name] = Value(std::in_place_type<Color>, value);
}

void VariableSet::setPoint(const std::string& name, const IPoint& value)
{
    Values().values[name] = Value(std::in_place_type<IPoint>, value);
}

void VariableSet::setFPoint(const std::string& name, const FPoint& value)
{
    Values().values[name] = Value(std::in_place_type<FPoint>, value);
}

void VariableSet::setVector3(const std::string& name, const math::Vector3& value)
{
    Values().values[name] = Value(std::in_place_type<math::Vector3>, value);
}

// Only the address is kept; the set never deletes the widget. A null pointer is stored as a value
// too: findName then returns true and getKind returns KIND_WIDGET.
void VariableSet::setWidget(const std::string& name, GUI::Widget* value)
{
    Values().values[name] = Value(std::in_place_type<GUI::Widget*>, value);
}

bool VariableSet::findName(const std::string& name) const
{
    return _impl && _impl->values.count(name) != 0;
}

void VariableSet::eraseName(const std::string& name)
{
    if (_impl)
    {
        // Erasing the last name leaves an empty map allocated, which is why empty() tests the map
        // as well as the pointer; reset() frees it.
        _impl->values.erase(name);
    }
}

void VariableSet::reset()
{
    _impl.reset();
}

bool VariableSet::empty() const
{
    return !_impl || _impl->values.empty();
}

int VariableSet::getKind(const std::string& name) const
{
    if (!_impl)
    {
        return -1;
    }
    auto found = _impl->values.find(name);
    return found == _impl->values.end() ? -1 : KindOf(found->second);
}

std::string VariableSet::ValueText(const std::string& name) const
{
    if (!_impl)
    {
        return std::string();
    }
    auto found = _impl->values.find(name);
    // A missing name and a stored empty string both give empty text; findName tells them apart.
    return found == _impl->values.end() ? std::string() : std::visit(TextOf(), found->second);
}

std::string VariableSet::Dump() const
{
    std::string text = "VariableSet(";
    if (_impl)
    {
        for (const auto& entry : _impl->values)
        {
            // The separator follows the last entry too: a = 1 and b = true give "VariableSet(a =
            // 1, b = true, )". Strings appear without quotes or escaping, so the text cannot be
            // split back reliably.
            text += entry.first + " = " + std::visit(TextOf(), entry.second) + ", ";
        }
    }
    return text + ")";
}
