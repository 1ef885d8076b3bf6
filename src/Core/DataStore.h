#pragma once

#include "Core/IPoint.h"
#include "Core/IRect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// Named, typed values that live in save files as "DataElem" elements: player profiles, the
// game's global values, statistics. A plain value; main thread only.
class DataStore
{
  public:
    class Value
    {
      public:
        enum Kind
        {
            KIND_NONE = 0,
            KIND_INT = 1,
            KIND_FLOAT = 2,
            KIND_DOUBLE = 3,
            KIND_STRING = 4,
            KIND_BOOL = 5,
            KIND_POINT = 6,
            KIND_RECT = 7,
            KIND_ARRAY = 8
        };

        int32_t GetKind() const { return _kind; }
        static const char* KindName(int32_t kind);

        void SetInt(int32_t value);
        void SetFloat(float value);
        void SetDouble(double value);
        void SetString(const std::string& value);
        void SetBool(bool value);
        void SetPoint(const IPoint& value);
        void SetRect(const IRect& value);
        // Kind array; the elements stay as they were.
        void SetArray();
        Value& AppendArrayElement();

        int32_t GetInt() const { return _int; }
        float GetFloat() const { return _float; }
        double GetDouble() const { return _double; }
        bool GetBool() const { return _bool; }
        const std::string& GetText() const { return _text; }
        const IPoint& GetPoint() const { return _point; }
        const IRect& GetRect() const { return _rect; }
        const std::vector<Value>& GetElements() const { return _elements; }

        // Text of the value: int decimal, float 6 significant digits, double 16, string itself,
        // bool "1" or "0"; the kinds without a number ("none", point, rect, array) give "0".
        std::string ToString() const;
        // Attributes "type" and the kind's value attributes (array: nameless DataElem children).
        void Write(TiXmlElement& element) const;
        // Lenient: unknown type names give none, unparsable numbers 0; arrays append.
        void Read(const TiXmlElement& element);

      private:
        int32_t _kind = KIND_NONE;
        int32_t _int = 0;
        float _float = 0.0f;
        double _double = 0.0;
        bool _bool = false;
        std::string _text;
        IPoint _point;
        IRect _rect;
        std::vector<Value> _elements;
    };

    // Numeric reads convert from the kind the value holds (a string is scanned as a number); a
    // kind without a number logs a warning and gives the default. Reading never creates a name.
    int32_t getInt(const std::string& name, int32_t fallback) const;
    float getFloat(const std::string& name, float fallback) const;
    double getDouble(const std::string& name, double fallback) const;
    bool getBool(const std::string& name, bool fallback) const;
    std::string getString(const std::string& name, const std::string& fallback) const;
    void setInt(const std::string& name, int32_t value);
    // The int under name (0 when absent) plus delta, kept within the int range, stored as an int.
    void IncreaseInt(const std::string& name, int32_t delta);
    void setFloat(const std::string& name, float value);
    // Kind double: written with 16 significant digits, so whole numbers below 2^53 stay exact.
    void setDouble(const std::string& name, double value);
    void setBool(const std::string& name, bool value);
    void setString(const std::string& name, const std::string& value);

    // Empties the store, then reads the "DataElem" children of parent.
    void Load(const TiXmlElement& parent);
    // Reads the "DataElem" children of parent without emptying the store first.
    void ReadElements(const TiXmlElement& parent);

    // The value under name, created when absent.
    Value& GetValue(const std::string& name) { return _values[name]; }
    // Null when absent.
    const Value* FindValue(const std::string& name) const;
    bool Has(const std::string& name) const { return _values.count(name) != 0; }
    void Clear() { _values.clear(); }
    const std::map<std::string, Value>& Values() const { return _values; }

  private:
    std::map<std::string, Value> _values;
};

// Appends one "DataElem" child per name, in key order: "name" first, then the value.
void DataElemSave(const DataStore& store, TiXmlElement& parent);
