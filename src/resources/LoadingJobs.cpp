/*
 * Runs the loading work queued by scripts, passing each path to the resource registry or to the
 * effects loader that was set at start-up.
 */
#include "resources/LoadingJobs.h"

#include "resources/ResourceRegistry.h"

#include <stdexcept>

namespace LuaC
{
namespace
{
EffectsFileLoader& EffectsLoader()
{
    // Created on first use, so it exists whichever of the setter and the job comes first.
    static EffectsFileLoader loader;
    return loader;
}
} // namespace

void SetEffectsFileLoader(const EffectsFileLoader& loader)
{
    EffectsLoader() = loader;
}

LoadResourceJob::LoadResourceJob(const std::string& path) : _path(path) {}

void LoadResourceJob::Run()
{
    Core::ResourceRegistry::Instance().LoadDescriptionFile(_path);
}

LoadEffectsJob::LoadEffectsJob(const std::string& path) : _path(path), _group("Common") {}

LoadEffectsJob::LoadEffectsJob(const std::string& path, const std::string& group) : _path(path), _group(group) {}

void LoadEffectsJob::Run()
{
    const EffectsFileLoader& loader = EffectsLoader();
    // An empty function is tested first, because calling it would throw a different exception.
    if (!loader || !loader(_path, _group))
    {
        throw std::runtime_error("loading effect '" + _path + "' failed");
    }
}

LoadTextJob::LoadTextJob(const std::string& path, bool reload) : _path(path), _reload(reload) {}

void LoadTextJob::Run()
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (registry.LoadTextTableOds(_path, _reload))
    {
        return;
    }
    if (_path.size() >= 3)
    {
        // Swaps the last three characters: "menu.ods" becomes "menu.xml". A shorter path is passed
        // on unchanged.
        _path = _path.substr(0, _path.size() - 3) + "xml";
    }
    registry.LoadTextTableXml(_path, _reload);
}
} // namespace LuaC
