/*
 * Remembers a variable, overrides it, and undoes that on destruction.
 */
#include "support/ScopedEnvironment.h"

#include <cstdlib>

namespace TestSupport
{
ScopedEnvironment::ScopedEnvironment(const std::string& name, const std::string& value) : _name(name)
{
    const char* old = std::getenv(name.c_str());
    _hadOld = old != nullptr;
    // Copied before setenv, which may invalidate the pointer; _hadOld tells an empty value from an
    // unset one.
    _old = old ? old : "";
    setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (_hadOld)
    {
        setenv(_name.c_str(), _old.c_str(), 1);
    }
    else
    {
        unsetenv(_name.c_str());
    }
}
} // namespace TestSupport
