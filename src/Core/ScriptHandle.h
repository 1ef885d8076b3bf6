#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <stdexcept>
#include <string>

// Scripts hold the program's objects without owning them, and may keep a reference past the
// object's life (a local of a script thread, a global). A handle remembers the object weakly, so
// a call on an object that is gone raises a script error naming the function instead of touching
// freed memory.
template <class T> class ScriptHandle
{
  public:
    ScriptHandle() = default;
    explicit ScriptHandle(const boost::shared_ptr<T>& object) : _object(object) {}

    // The object, kept alive for the call; throws (luabind turns it into a Lua error) when it is
    // gone.
    boost::shared_ptr<T> Lock(const char* function) const
    {
        boost::shared_ptr<T> object = _object.lock();
        if (!object)
        {
            throw std::runtime_error(std::string(function) + ": the object no longer exists");
        }
        return object;
    }
    bool Expired() const { return _object.expired(); }
    bool SameObject(const ScriptHandle& other) const
    {
        return !_object.owner_before(other._object) && !other._object.owner_before(_object);
    }

  private:
    boost::weak_ptr<T> _object;
};

namespace ScriptBinding
{
// Call<Self, &Class::Method>::Function: a free function (Self&, arguments...) that calls the
// member on Self. It binds inherited members on a class that declares no base to the binding
// layer, and members of a handle's object on the handle.
template <class Self> struct Target
{
    static Self* Get(Self& self, const char*) { return &self; }
};

template <class T> struct Target<ScriptHandle<T>>
{
    static boost::shared_ptr<T> Get(ScriptHandle<T>& self, const char* function) { return self.Lock(function); }
};

template <class Self, auto Method, class Signature = decltype(Method)> struct Call;

template <class Self, auto Method, class C, class R, class... A> struct Call<Self, Method, R (C::*)(A...)>
{
    static inline const char* name = "";
    static R Function(Self& self, A... arguments)
    {
        auto target = Target<Self>::Get(self, name);
        C& object = *target;
        return (object.*Method)(arguments...);
    }
};

template <class Self, auto Method, class C, class R, class... A> struct Call<Self, Method, R (C::*)(A...) const>
{
    static inline const char* name = "";
    static R Function(Self& self, A... arguments)
    {
        auto target = Target<Self>::Get(self, name);
        const C& object = *target;
        return (object.*Method)(arguments...);
    }
};

// The forwarding function of a member; the name is the one a stale handle's error reports.
template <class Self, auto Method> auto Forward(const char* name)
{
    Call<Self, Method>::name = name;
    return &Call<Self, Method>::Function;
}
} // namespace ScriptBinding
