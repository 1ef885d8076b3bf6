/*
 * Routes prefixed keys to one of several value stores and publishes the most recently constructed
 * game object as the one Instance returns. GetVariable and SetVariable strip the prefix and use
 * the rest as the name within the store; "local:" goes through virtual methods to the derived
 * object. A key with no known prefix belongs to the temporary store. Writes through SetVariable
 * end with a call to the listener.
 */
#include "Core/IGameInfo.h"

#include "Core/StringUtils.h"

namespace
{
IGameInfo* g_instance = nullptr;

IGameInfo::VariableListener& Listener()
{
    static IGameInfo::VariableListener listener;
    return listener;
}
} // namespace

IGameInfo::IGameInfo()
{
    // The pointer is published before the derived part exists, so the local values can be used
    // through Instance only once construction has finished.
    g_instance = this;
}

IGameInfo::~IGameInfo()
{
    // A newer object may have taken the place already; destroying an older one must not unpublish
    // it.
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

// Never destroyed: texts and scripts may still ask for values while the program ends.
IGameInfo* IGameInfo::Instance()
{
    if (!g_instance)
    {
        // Constructing the fallback publishes it through the base constructor, so later calls
        // return at the end of the function. If a game object replaces it and is then destroyed,
        // this branch returns the same fallback again, with its values kept.
        static DefaultGameInfo* const fallback = new DefaultGameInfo;
        return fallback;
    }
    return g_instance;
}

void IGameInfo::SetVariableListener(VariableListener listener)
{
    Listener() = std::move(listener);
}

std::string IGameInfo::GetVariable(const std::string& key, const std::string& fallback)
{
    // Works on a copy because the key is const: "global:gold" is looked up as "gold" in the global
    // store.
    std::string rest = key;
    if (StripPrefix(rest, "global:"))
    {
        return _global.getString(rest, fallback);
    }
    if (StripPrefix(rest, "local:"))
    {
        return GetLocalString(rest, fallback);
    }
    if (StripPrefix(rest, "temp:"))
    {
        return _temporary.getString(rest, fallback);
    }
    if (StripPrefix(rest, "const:"))
    {
        return _constant.getString(rest, fallback);
    }
    return _temporary.getString(key, fallback);
}

void IGameInfo::SetVariable(const std::string& key, const std::string& value)
{
    std::string rest = key;
    if (StripPrefix(rest, "global:"))
    {
        _global.setString(rest, value);
    }
    else if (StripPrefix(rest, "local:"))
    {
        SetLocalString(rest, value);
    }
    else if (StripPrefix(rest, "temp:"))
    {
        _temporary.setString(rest, value);
    }
    else if (!StripPrefix(rest, "const:"))
    {
        // Reached only by a key without a known prefix. A "const:" key stores nothing, though the
        // listener below is still told.
        _temporary.setString(key, value);
    }
    if (Listener())
    {
        // Runs after the store is written, so a listener that reads the variable back gets the new
        // value.
        Listener()(key, value);
    }
}

int32_t IGameInfo::getGlobalInt(const std::string& name, int32_t fallback) const
{
    return _global.getInt(name, fallback);
}

float IGameInfo::getGlobalFloat(const std::string& name, float fallback) const
{
    return _global.getFloat(name, fallback);
}

bool IGameInfo::getGlobalBool(const std::string& name, bool fallback) const
{
    return _global.getBool(name, fallback);
}

std::string IGameInfo::getGlobalString(const std::string& name, const std::string& fallback) const
{
    return _global.getString(name, fallback);
}

// The typed global setters write the store directly and do not call the listener; SetVariable with
// a "global:" key does.
void IGameInfo::setGlobalInt(const std::string& name, int32_t value)
{
    _global.setInt(name, value);
}

void IGameInfo::setGlobalFloat(const std::string& name, float value)
{
    _global.setFloat(name, value);
}

void IGameInfo::setGlobalBool(const std::string& name, bool value)
{
    _global.setBool(name, value);
}

void IGameInfo::setGlobalString(const std::string& name, const std::string& value)
{
    _global.setString(name, value);
}

void IGameInfo::LoadGlobalVariables(const TiXmlElement& parent)
{
    _global.Load(parent);
}

void IGameInfo::SaveGlobalVariables(TiXmlElement& parent) const
{
    DataElemSave(_global, parent);
}

std::string DefaultGameInfo::GetLocalString(const std::string& name, const std::string& fallback)
{
    return _local.getString(name, fallback);
}

void DefaultGameInfo::SetLocalString(const std::string& name, const std::string& value)
{
    _local.setString(name, value);
}
