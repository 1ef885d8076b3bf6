#include "Core/VariableSet.h"

#include "Core/WidgetName.h"

#include <locale>
#include <map>
#include <sstream>
#include <variant>

namespace
{
typedef std::variant<bool, int, float, std::string, GUI::Widget*> Value;

const char* const KIND_NAMES[] = {"bool",   "int",    "float",   "string",      "Color",
                                  "IPoint", "FPoint", "Vector3", "GUI::Widget*"};

int KindOf(const Value& value)
{
    switch (value.index())
    {
    case 0:
        return VariableSet::KIND_BOOL;
    case 1:
        return VariableSet::KIND_INT;
    case 2:
        return VariableSet::KIND_FLOAT;
    case 3:
        return VariableSet::KIND_STRING;
    default:
        return VariableSet::KIND_WIDGET;
    }
}

template <class T> std::string StreamText(const T& value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

struct TextOf
{
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(int value) const { return StreamText(value); }
    std::string operator()(float value) const { return StreamText(value); }
    std::string operator()(const std::string& value) const { return value; }
    std::string operator()(GUI::Widget* widget) const
    {
        std::string text = "GUI::Widget*(";
        if (widget)
        {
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

    template <class T> T Get(const std::string& name, int kind) const
    {
        auto found = values.find(name);
        if (found == values.end())
        {
            return T();
        }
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
VariableSet::~VariableSet() = default;

VariableSet::VariableSet(const VariableSet& other)
    : _impl(other.empty() ? nullptr : std::make_unique<Impl>(*other._impl))
{
}

VariableSet::VariableSet(VariableSet&& other) noexcept = default;

VariableSet& VariableSet::operator=(const VariableSet& other)
{
    if (this != &other)
    {
        _impl = other.empty() ? nullptr : std::make_unique<Impl>(*other._impl);
    }
    return *this;
}

VariableSet& VariableSet::operator=(VariableSet&& other) noexcept = default;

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

GUI::Widget* VariableSet::getWidget(const std::string& name) const
{
    return _impl ? _impl->Get<GUI::Widget*>(name, KIND_WIDGET) : nullptr;
}

void VariableSet::setBool(const std::string& name, bool value)
{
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
    return found == _impl->values.end() ? std::string() : std::visit(TextOf(), found->second);
}

std::string VariableSet::Dump() const
{
    std::string text = "VariableSet(";
    if (_impl)
    {
        for (const auto& entry : _impl->values)
        {
            text += entry.first + " = " + std::visit(TextOf(), entry.second) + ", ";
        }
    }
    return text + ")";
}
