#pragma once

#include "Core/IController.h"

#include <functional>
#include <map>
#include <string>

class VariableSet;

// Creates objects by class name from a VariableSet, for scripts and layer files. Each class
// registers its creator once at start-up; a second registration under a taken name is refused.
template <class T, class Key = std::string> class VarlistObjectFactory
{
  public:
    typedef std::function<T*(const VariableSet&)> Creator;

    bool Register(const Key& name, const Creator& creator)
    {
        if (!creator)
        {
            return false;
        }
        return _creators.emplace(name, creator).second;
    }

    bool IsRegistered(const Key& name) const { return _creators.count(name) != 0; }

    // The creator's new object, owned by the caller, or null for an unregistered name.
    T* Create(const Key& name, const VariableSet& variables) const
    {
        auto found = _creators.find(name);
        return found == _creators.end() ? nullptr : found->second(variables);
    }

  private:
    std::map<Key, Creator> _creators;
};

// "TControllerFactory" in scripts.
typedef VarlistObjectFactory<IController, std::string> TControllerFactory;

namespace Core
{
// The global controller factory ("controlFactory" in scripts), filled by RegisterTypes.
TControllerFactory& GetControllerFactory();
} // namespace Core
