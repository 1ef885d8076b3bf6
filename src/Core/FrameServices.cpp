/*
 * Keeps one process-wide pointer for each engine service and hands out a reference that callers
 * can use without a null test. While a pointer is null, its getter returns a do-nothing object
 * instead, so frame code runs before the libraries have installed anything. The setters only store
 * the pointer, without a lock, so an installed object has to be replaced, or set back to null,
 * before it is destroyed.
 */
#include "Core/FrameServices.h"

namespace Core
{
namespace
{
class NullScriptRuntime final : public ScriptRuntimeInterface
{
  public:
    void LuaInit() override {}
    void RegisterEngineScriptBindings() override {}
    void UpdateThreads(float) override {}
    void GcStep() override {}
};

class NullAudioManager final : public AudioManagerInterface
{
  public:
    void StartUpdater() override {}
    void SetPause(bool, bool) override {}
    void Shutdown() override {}
};

class NullResources final : public ResourcesInterface
{
  public:
    void CreateFactory() override {}
    void RegisterEngineTypes() override {}
    void SetPressCursor(Cursor*) override {}
    void DestroyTextures() override {}
    void SaveParticleGroups() override {}
    void ClearLayers() override {}
    // Null is a valid answer here, so callers have to test the result before adding it to
    // anything.
    IController* CreateEffectObserver() override { return nullptr; }
    LayerObject* CreateLayerObject(const char*, const TiXmlElement&) override { return nullptr; }
    void DrawRect(const IRect&) override {}
};

ScriptRuntimeInterface* g_runtime = nullptr;
AudioManagerInterface* g_audio = nullptr;
ResourcesInterface* g_resources = nullptr;
float (*g_timeFactor)() = nullptr;
} // namespace

ScriptRuntimeInterface& GetScriptRuntime()
{
    static NullScriptRuntime null;
    // The choice is made on each call: a reference kept from before SetScriptRuntime goes on
    // naming the null runtime.
    return g_runtime ? *g_runtime : null;
}

AudioManagerInterface& GetAudioManager()
{
    static NullAudioManager null;
    return g_audio ? *g_audio : null;
}

ResourcesInterface& GetResources()
{
    static NullResources null;
    return g_resources ? *g_resources : null;
}

void SetScriptRuntime(ScriptRuntimeInterface* runtime)
{
    g_runtime = runtime;
}

void SetAudioManager(AudioManagerInterface* audio)
{
    g_audio = audio;
}

void SetResources(ResourcesInterface* resources)
{
    g_resources = resources;
}

float GetTimeFactor()
{
    // With no source installed the factor is 1.0, which leaves a scaled frame time unchanged.
    return g_timeFactor ? g_timeFactor() : 1.0f;
}

void SetTimeFactorSource(float (*source)())
{
    g_timeFactor = source;
}
} // namespace Core
