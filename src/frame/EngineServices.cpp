/*
 * Adapts the Lua runtime, the audio manager and the time factor to the interfaces that the
 * application frame calls. The adapters hold no state of their own and forward to global functions
 * or singletons. InstallEngineServices registers them with the frame and then installs the engine
 * resources.
 */
#include "frame/EngineServices.h"

#include "Core/FrameServices.h"
#include "Core/LuaThread.h"
#include "Core/Script.h"
#include "Core/TimeFactor.h"
#include "audio/AudioManager.h"
#include "frame/EngineResources.h"
#include "frame/EngineScriptBindings.h"
#include "platform/Deterministic.h"

namespace Core
{
namespace
{
class LuaScriptRuntime final : public ScriptRuntimeInterface
{
public:
    // The leading :: selects the global function; without it the method would call itself without
    // end.
    void LuaInit() override { ::LuaInit(); }
    void RegisterEngineScriptBindings() override { ::RegisterEngineScriptBindings(); }
    void UpdateThreads(float dt) override { GetLuaThreadManager().Update(dt); }
    void GcStep() override { LuaGcStep(); }
};

class AudioService final : public AudioManagerInterface
{
public:
    // A deterministic run has no updater thread and no sound card clock: the sound plays on a
    // device that its frames mix through UpdateOnFrame.
    void StartUpdater() override
    {
        if (Platform::IsDeterministic())
            MM::AudioManager::Instance().UseFrameDrivenDevice();
        else
            MM::AudioManager::Instance().StartUpdater();
    }
    void UpdateOnFrame(float dt) override { MM::AudioManager::Instance().AdvanceFrameDriven(dt); }
    void SetPause(bool pause, bool exceptTrack) override { MM::AudioManager::Instance().SetPause(pause, exceptTrack); }
    void Shutdown() override { MM::AudioManager::Instance().Shutdown(); }
};

float CurrentTimeFactor()
{
    return TimeFactor::Get();
}
} // namespace

void InstallEngineServices()
{
    // Static storage keeps both objects alive after this function returns, since the setters below
    // receive only their addresses.
    static LuaScriptRuntime scripts;
    static AudioService audio;
    SetScriptRuntime(&scripts);
    SetAudioManager(&audio);
    SetTimeFactorSource(&CurrentTimeFactor);
    InstallEngineResources();
}
} // namespace Core
