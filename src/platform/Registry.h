#pragma once

#include <cstdint>
#include <string>

// The current user's registry (HKEY_CURRENT_USER\<key>) as this platform keeps it: the values of
// every key live in "registry.xml" in the config folder ($XDG_CONFIG_HOME, default ~/.config) under
// the key's last name (the game's folder name). Key and value names match ignoring ASCII case, as in
// the registry. Any thread; each call reads the file anew, and a write replaces it atomically.
namespace Platform
{
// "<config folder>/<last key name>/registry.xml"; empty when no config folder is known.
std::string RegistryFilePath(const std::string& keyPath);

class RegistryKey
{
  public:
    explicit RegistryKey(const std::string& keyPath);

    const std::string& FilePath() const { return _filePath; }
    // Why the last call failed ("no value", "malformed registry file ...", a system error).
    const std::string& LastError() const { return _lastError; }

    enum class QueryStatus
    {
        Found,     // the value was read
        NoValue,   // the registry was read; the value is missing or of another type
        Unreadable // the registry itself cannot be read (no config folder, a bad or unreadable file)
    };
    // What the last query came to.
    QueryStatus LastQueryStatus() const { return _lastQueryStatus; }

    // A string value (REG_SZ); false when it is missing or of another type.
    bool QueryString(const std::string& valueName, std::string& value) const;
    // A 32-bit value (REG_DWORD); false when it is missing or of another type.
    bool QueryDword(const std::string& valueName, uint32_t& value) const;

    // Create or replace a value. A malformed file is never overwritten: the call fails instead.
    bool SetString(const std::string& valueName, const std::string& value);
    bool SetDword(const std::string& valueName, uint32_t value);
    bool DeleteValue(const std::string& valueName);

  private:
    bool Query(const std::string& valueName, const char* type, std::string& data) const;
    bool Store(const std::string& valueName, const char* type, const std::string* data);

    std::string _keyPath;
    std::string _filePath;
    mutable std::string _lastError;
    mutable QueryStatus _lastQueryStatus = QueryStatus::Found;
};
} // namespace Platform
