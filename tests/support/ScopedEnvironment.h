#pragma once

#include <string>

namespace TestSupport
{
// Sets an environment variable for its lifetime and puts the old value (or its absence) back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const std::string& name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string _name;
    std::string _old;
    bool _hadOld = false;
};
} // namespace TestSupport
