#pragma once

#include "Core/JobBase.h"

#include <functional>
#include <string>

namespace LuaC
{
// Loading jobs that the script functions attach to the running script thread. They run on the
// thread that updates the script threads, right after the script has yielded.
class LoadResourceJob final : public Core::JobBase
{
  public:
    explicit LoadResourceJob(const std::string& path);
    void Run() override;

  private:
    std::string _path;
};

class LoadEffectsJob final : public Core::JobBase
{
  public:
    explicit LoadEffectsJob(const std::string& path);
    LoadEffectsJob(const std::string& path, const std::string& group);
    // Raises "loading effect '" + path + "' failed" when the effect library cannot load the file.
    void Run() override;

  private:
    std::string _path;
    std::string _group;
};

class LoadTextJob final : public Core::JobBase
{
  public:
    LoadTextJob(const std::string& path, bool reload);
    // The OpenDocument reader first, then the Excel reader with the path ending in "xml".
    void Run() override;

  private:
    std::string _path;
    bool _reload;
};

// The effect library's file loader (path, group) -> loaded; set by the effects library at
// start-up. Without one every effects file fails to load.
typedef std::function<bool(const std::string&, const std::string&)> EffectsFileLoader;
void SetEffectsFileLoader(const EffectsFileLoader& loader);
} // namespace LuaC
