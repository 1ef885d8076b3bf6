#pragma once

#include "Core/DataStore.h"

#include <functional>
#include <string>

class TiXmlElement;

// The root of game-wide values: a global, a temporary and a constant store, plus the current
// player's values through the derived game object, all addressed by keys with a prefix
// ("global:", "local:", "temp:", "const:"). The one instance is the game's data object, built at
// start-up; until one is built the engine's own default answers. Main thread only.
class IGameInfo
{
  public:
    // Told (key, value) after every SetVariable, key as passed in; the program installs the live
    // texts' notifier here at start-up (InstallVariableListener).
    typedef std::function<void(const std::string& key, const std::string& value)> VariableListener;

    IGameInfo();
    // A value of the current player.
    virtual std::string GetLocalString(const std::string& name, const std::string& fallback) = 0;
    virtual void SetLocalString(const std::string& name, const std::string& value) = 0;
    virtual ~IGameInfo();
    IGameInfo(const IGameInfo&) = delete;
    IGameInfo& operator=(const IGameInfo&) = delete;

    // The game object its constructor published; the engine's default while there is none.
    static IGameInfo* Instance();
    static void SetVariableListener(VariableListener listener);

    std::string GetVariable(const std::string& key, const std::string& fallback);
    void SetVariable(const std::string& key, const std::string& value);

    int32_t getGlobalInt(const std::string& name, int32_t fallback) const;
    float getGlobalFloat(const std::string& name, float fallback) const;
    bool getGlobalBool(const std::string& name, bool fallback) const;
    std::string getGlobalString(const std::string& name, const std::string& fallback) const;
    void setGlobalInt(const std::string& name, int32_t value);
    void setGlobalFloat(const std::string& name, float value);
    void setGlobalBool(const std::string& name, bool value);
    void setGlobalString(const std::string& name, const std::string& value);

    void LoadGlobalVariables(const TiXmlElement& parent);
    void SaveGlobalVariables(TiXmlElement& parent) const;

    DataStore& GetGlobalStore() { return _global; }
    DataStore& GetTemporaryStore() { return _temporary; }
    DataStore& GetConstantStore() { return _constant; }

  private:
    DataStore _global;
    DataStore _temporary;
    DataStore _constant;
};

// The engine's game object while the program has none of its own: "local:" values live in a store
// of its own. Built on first use by IGameInfo::Instance; a game object built later replaces it.
class DefaultGameInfo final : public IGameInfo
{
  public:
    std::string GetLocalString(const std::string& name, const std::string& fallback) override;
    void SetLocalString(const std::string& name, const std::string& value) override;

    DataStore& GetLocalStore() { return _local; }

  private:
    DataStore _local;
};
