#pragma once

#include <memory>
#include <stdexcept>
#include <string>

struct Color;
struct IPoint;
class FPoint;
namespace math
{
class Vector3;
}
namespace GUI
{
class Widget;
}

// Named typed values carried by messages and handed to controller creators: an ordered map from
// name (byte-wise order) to one value of nine kinds. A value type; not thread-safe.
class VariableSet
{
  public:
    enum Kind
    {
        KIND_BOOL = 0,
        KIND_INT = 1,
        KIND_FLOAT = 2,
        KIND_STRING = 3,
        KIND_COLOR = 4,
        KIND_IPOINT = 5,
        KIND_FPOINT = 6,
        KIND_VECTOR3 = 7,
        KIND_WIDGET = 8
    };

    // Thrown by a getter whose name holds a value of another kind; a script error in scripts.
    class WrongKindError : public std::runtime_error
    {
      public:
        explicit WrongKindError(const std::string& text);
    };

    VariableSet();
    ~VariableSet();
    VariableSet(const VariableSet& other);
    VariableSet(VariableSet&& other) noexcept;
    VariableSet& operator=(const VariableSet& other);
    VariableSet& operator=(VariableSet&& other) noexcept;

    // A missing name gives the kind's default value (false, 0, empty, a default-constructed value,
    // null) and stores nothing, so an optional parameter can be read without findName. A name of
    // another kind throws WrongKindError. Storing false and throwing for a missing name would end
    // the program: an open store's bookmarks read "result" from every message the store passes
    // on, and a key press reaches them as a "KeyPress" broadcast straight from the window's event
    // handling, where nothing catches an exception. Guarding each such reader with findName
    // would be the other way; a getter that never throws for a missing name guards them all.
    bool getBool(const std::string& name) const;
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name) const;
    std::string getString(const std::string& name) const;
    Color getColor(const std::string& name) const;
    IPoint getPoint(const std::string& name) const;
    FPoint getFPoint(const std::string& name) const;
    math::Vector3 getVector3(const std::string& name) const;
    GUI::Widget* getWidget(const std::string& name) const;

    // Create or replace, whatever kind the name had.
    void setBool(const std::string& name, bool value);
    void setInt(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setString(const std::string& name, const std::string& value);
    void setColor(const std::string& name, const Color& value);
    void setPoint(const std::string& name, const IPoint& value);
    void setFPoint(const std::string& name, const FPoint& value);
    void setVector3(const std::string& name, const math::Vector3& value);
    void setWidget(const std::string& name, GUI::Widget* value);

    bool findName(const std::string& name) const;
    void eraseName(const std::string& name);
    void reset();
    bool empty() const;
    // Kind of the stored value; -1 for a missing name.
    int getKind(const std::string& name) const;

    // "VariableSet(" + "name = value, " for every name in order + ")".
    std::string Dump() const;
    std::string ValueText(const std::string& name) const;

  private:
    struct Impl;
    Impl& Values();
    std::unique_ptr<Impl> _impl; // null while empty, so copying an empty set allocates nothing
};
