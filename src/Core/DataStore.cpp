/*
 * Keeps named values of several kinds, converts them when they are read and moves them to and from
 * DataElem elements in XML. A setter creates the entry or changes its kind, and the typed getters
 * look it up through FindValue and convert from whatever kind is stored. Load empties the store
 * and lets Value::Read parse each child, while DataElemSave lets Value::Write fill one element per
 * entry; both recurse for arrays. Reading and writing must agree on the type words and attribute
 * names.
 */
#include "Core/DataStore.h"

#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/math/MathUtils.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdio>
#include <locale>
#include <sstream>

namespace
{
// Indexed by kind, so the order must follow the KIND_ constants. Read compares with the same words
// as literals; a word changed only here would no longer load back.
const char* const KIND_NAMES[] = {"none", "int", "float", "double", "string", "bool", "point", "rect", "array"};

std::string FloatText(float value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot. The stream's default precision gives six
    // significant digits, so 0.1234567 is written as 0.123457.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

double ScanDouble(const char* text)
{
    // Null text and text without a leading number both give 0.
    double value = 0.0;
    if (text)
    {
        std::sscanf(text, "%lf", &value);
    }
    return value;
}

// A missing attribute leaves out as the caller set it.
void ScanIntAttr(const TiXmlElement& element, const char* name, int32_t& out)
{
    if (const char* text = element.Attribute(name))
    {
        out = ScanInt(text);
    }
}
} // namespace

const char* DataStore::Value::KindName(int32_t kind)
{
    // The range check comes before the lookup, so a kind outside the table gives "unknown" instead
    // of reading past the array.
    return kind >= KIND_NONE && kind <= KIND_ARRAY ? KIND_NAMES[kind] : "unknown";
}

void DataStore::Value::SetInt(int32_t value)
{
    // Each setter changes the kind and its own field only. The other fields keep old contents, so
    // the kind must be checked before a field is used.
    _kind = KIND_INT;
    _int = value;
}

void DataStore::Value::SetFloat(float value)
{
    _kind = KIND_FLOAT;
    _float = value;
}

void DataStore::Value::SetDouble(double value)
{
    _kind = KIND_DOUBLE;
    _double = value;
}

void DataStore::Value::SetString(const std::string& value)
{
    _kind = KIND_STRING;
    _text = value;
}

void DataStore::Value::SetBool(bool value)
{
    _kind = KIND_BOOL;
    _bool = value;
}

void DataStore::Value::SetPoint(const IPoint& value)
{
    _kind = KIND_POINT;
    _point = value;
}

void DataStore::Value::SetRect(const IRect& value)
{
    _kind = KIND_RECT;
    _rect = value;
}

void DataStore::Value::SetArray()
{
    // Changes only the kind; elements appended earlier remain.
    _kind = KIND_ARRAY;
}

// Leaves the kind alone: Write outputs the elements only once the kind is KIND_ARRAY.
DataStore::Value& DataStore::Value::AppendArrayElement()
{
    _elements.emplace_back();
    return _elements.back();
}

std::string DataStore::Value::ToString() const
{
    switch (_kind)
    {
    case KIND_INT:
        return IntToString(_int);
    case KIND_FLOAT:
        return FloatText(_float);
    case KIND_DOUBLE:
        return DoubleToString(_double);
    case KIND_STRING:
        return _text;
    case KIND_BOOL:
        return BoolToDigit(_bool);
    // None, point, rect and array have no single text form and come out as the digit for false.
    default:
        return BoolToDigit(false);
    }
}

void DataStore::Value::Write(TiXmlElement& element) const
{
    // The type word is written for every kind, because Read chooses its branch by it.
    element.SetAttribute("type", KindName(_kind));
    switch (_kind)
    {
    case KIND_INT:
    case KIND_FLOAT:
    case KIND_DOUBLE:
    case KIND_STRING:
    case KIND_BOOL:
        // Uses the same text as getString, so a saved float carries the rounding of FloatText.
        element.SetAttribute("value", ToString().c_str());
        break;
    case KIND_POINT:
        element.SetAttribute("x", IntToString(_point.x).c_str());
        element.SetAttribute("y", IntToString(_point.y).c_str());
        break;
    case KIND_RECT:
        element.SetAttribute("x", IntToString(_rect.x).c_str());
        element.SetAttribute("y", IntToString(_rect.y).c_str());
        element.SetAttribute("w", IntToString(_rect.width).c_str());
        element.SetAttribute("h", IntToString(_rect.height).c_str());
        break;
    case KIND_ARRAY:
        for (const Value& item : _elements)
        {
            TiXmlElement child("DataElem");
            // The child is filled before it is inserted, since TinyXML's InsertEndChild stores a
            // copy. Array elements get no name; their order identifies them.
            item.Write(child);
            element.InsertEndChild(child);
        }
        break;
    default:
        break;
    }
}

void DataStore::Value::Read(const TiXmlElement& element)
{
    const char* type = element.Attribute("type");
    if (!type)
    {
        // Without a type the value becomes none, even if a value attribute is present.
        _kind = KIND_NONE;
        return;
    }
    const std::string typeName = type;
    if (typeName == "array")
    {
        _kind = KIND_ARRAY;
        // Visits direct children only; an array inside an array is handled by the recursive Read
        // of its own element.
        for (const TiXmlElement* child = element.FirstChildElement("DataElem"); child;
             child = child->NextSiblingElement("DataElem"))
        {
            AppendArrayElement().Read(*child);
        }
        return;
    }
    // May be null when the attribute is missing; int and float then become 0 and a string becomes
    // empty.
    const char* value = element.Attribute("value");
    if (typeName == "int")
    {
        SetInt(value ? ScanInt(value) : 0);
    }
    else if (typeName == "float")
    {
        SetFloat(value ? ScanFloat(value) : 0.0f);
    }
    else if (typeName == "double")
    {
        // ScanDouble accepts null itself, so no test is needed here.
        SetDouble(ScanDouble(value));
    }
    else if (typeName == "bool")
    {
        SetBool(StringToBool(value));
    }
    else if (typeName == "string")
    {
        SetString(value ? value : "");
    }
    else if (typeName == "point")
    {
        // A coordinate without an attribute keeps what the default constructor gave it.
        IPoint point;
        ScanIntAttr(element, "x", point.x);
        ScanIntAttr(element, "y", point.y);
        SetPoint(point);
    }
    else if (typeName == "rect")
    {
        IRect rect;
        ScanIntAttr(element, "x", rect.x);
        ScanIntAttr(element, "y", rect.y);
        ScanIntAttr(element, "w", rect.width);
        ScanIntAttr(element, "h", rect.height);
        SetRect(rect);
    }
    else
    {
        // Also the branch for the word "none", so an empty value survives saving and loading.
        _kind = KIND_NONE;
    }
}

// Looks up without creating an entry, which operator[] would do. The pointer leads into the map,
// so it must not be kept across Load, which clears it.
const DataStore::Value* DataStore::FindValue(const std::string& name) const
{
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

// The fallback covers a missing name and kinds without a number. A string is scanned instead: "12"
// reads as 12.
int32_t DataStore::getInt(const std::string& name, int32_t fallback) const
{
    const Value* value = FindValue(name);
    if (!value)
    {
        return fallback;
    }
    switch (value->GetKind())
    {
    case Value::KIND_INT:
        return value->GetInt();
    case Value::KIND_FLOAT:
        // A plain cast of a float outside the int range would be undefined behaviour, hence the
        // helper.
        return math::SaturatedInt(value->GetFloat());
    case Value::KIND_DOUBLE:
        return math::SaturatedInt(value->GetDouble());
    case Value::KIND_BOOL:
        return value->GetBool() ? 1 : 0;
    case Value::KIND_STRING:
        return ScanInt(value->GetText().c_str());
    default:
        // A value without a number (none, point, rect, array) reads as the default, silently.
        return fallback;
    }
}

double DataStore::getDouble(const std::string& name, double fallback) const
{
    const Value* value = FindValue(name);
    if (!value)
    {
        return fallback;
    }
    switch (value->GetKind())
    {
    case Value::KIND_INT:
        return value->GetInt();
    case Value::KIND_FLOAT:
        return value->GetFloat();
    case Value::KIND_DOUBLE:
        return value->GetDouble();
    case Value::KIND_BOOL:
        return value->GetBool() ? 1.0 : 0.0;
    case Value::KIND_STRING:
        return ScanDouble(value->GetText().c_str());
    default:
        // A value without a number (none, point, rect, array) reads as the default, silently.
        return fallback;
    }
}

float DataStore::getFloat(const std::string& name, float fallback) const
{
    const Value* value = FindValue(name);
    if (!value)
    {
        return fallback;
    }
    switch (value->GetKind())
    {
    case Value::KIND_INT:
        // A float holds 24 significant bits, so large integers are rounded: 16777217 reads as
        // 16777216.
        return static_cast<float>(value->GetInt());
    case Value::KIND_FLOAT:
        return value->GetFloat();
    case Value::KIND_DOUBLE:
        return static_cast<float>(value->GetDouble());
    case Value::KIND_BOOL:
        return value->GetBool() ? 1.0f : 0.0f;
    case Value::KIND_STRING:
        return ScanFloat(value->GetText().c_str());
    default:
        // A value without a number (none, point, rect, array) reads as the default, silently.
        return fallback;
    }
}

bool DataStore::getBool(const std::string& name, bool fallback) const
{
    const Value* value = FindValue(name);
    if (!value)
    {
        return fallback;
    }
    switch (value->GetKind())
    {
    case Value::KIND_INT:
        // Any number other than zero is true, so -1 and, in the branches below, 0.5 both count as
        // set.
        return value->GetInt() != 0;
    case Value::KIND_FLOAT:
        return value->GetFloat() != 0.0f;
    case Value::KIND_DOUBLE:
        return value->GetDouble() != 0.0;
    case Value::KIND_BOOL:
        return value->GetBool();
    case Value::KIND_STRING:
        return StringToBool(value->GetText().c_str());
    default:
        // A value without a number (none, point, rect, array) reads as the default, silently.
        return fallback;
    }
}

std::string DataStore::getString(const std::string& name, const std::string& fallback) const
{
    const Value* value = FindValue(name);
    // The fallback serves only a missing name. A stored point, rect, array or none gives
    // ToString's default digit instead.
    return value ? value->ToString() : fallback;
}

void DataStore::setInt(const std::string& name, int32_t value)
{
    // operator[] adds a missing entry; an existing one takes the new kind, so setInt on a string
    // entry makes it an int.
    _values[name].SetInt(value);
}

void DataStore::IncreaseInt(const std::string& name, int32_t delta)
{
    // Added in 64 bits so the sum cannot overflow, then clamped: 2147483647 + 1 stays 2147483647.
    // A missing name counts from 0, and the result is stored as an int whatever the kind was: the
    // string "5" raised by 2 becomes the int 7.
    const int64_t sum = int64_t(getInt(name, 0)) + delta;
    setInt(name, int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, sum))));
}

void DataStore::setFloat(const std::string& name, float value)
{
    _values[name].SetFloat(value);
}

void DataStore::setDouble(const std::string& name, double value)
{
    _values[name].SetDouble(value);
}

void DataStore::setBool(const std::string& name, bool value)
{
    _values[name].SetBool(value);
}

void DataStore::setString(const std::string& name, const std::string& value)
{
    _values[name].SetString(value);
}

void DataStore::Load(const TiXmlElement& parent)
{
    // Clearing first makes Load a replacement; ReadElements alone would leave entries not named in
    // the XML in place.
    _values.clear();
    ReadElements(parent);
}

void DataStore::ReadElements(const TiXmlElement& parent)
{
    for (const TiXmlElement* child = parent.FirstChildElement("DataElem"); child;
         child = child->NextSiblingElement("DataElem"))
    {
        const char* name = child->Attribute("name");
        if (!name)
        {
            LogWarning("DataElem without a name skipped");
            // One nameless element costs only itself; the remaining ones are still read.
            continue;
        }
        // A repeated name reads into the same entry, so the type of the last such element decides
        // its kind.
        _values[name].Read(*child);
    }
}

// Appends to parent and leaves its existing children there; the elements follow the store's
// iteration order.
void DataElemSave(const DataStore& store, TiXmlElement& parent)
{
    for (const auto& item : store.Values())
    {
        TiXmlElement child("DataElem");
        // The name is written here because a Value does not know its own; ReadElements needs it to
        // file the entry.
        child.SetAttribute("name", item.first.c_str());
        item.second.Write(child);
        parent.InsertEndChild(child);
    }
}
