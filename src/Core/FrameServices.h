#pragma once

class IController;
class LayerObject;
class TiXmlElement;
struct IRect;

namespace Core
{
class Cursor;

// What the application frame asks of the script runtime. The script library installs its
// runtime at start-up; until then the null runtime does nothing. Main thread.
class ScriptRuntimeInterface
{
  public:
    virtual ~ScriptRuntimeInterface() = default;
    // Creates the main Lua state; once, before any script runs.
    virtual void LuaInit() = 0;
    virtual void RegisterEngineScriptBindings() = 0;
    // Resumes the script threads whose wait has elapsed and runs their schedulers.
    virtual void UpdateThreads(float dt) = 0;
    // One incremental garbage-collection step.
    virtual void GcStep() = 0;
};

// What the application frame asks of the audio manager. Null until the audio library installs it.
class AudioManagerInterface
{
  public:
    virtual ~AudioManagerInterface() = default;
    virtual void StartUpdater() = 0;
    virtual void SetPause(bool pause, bool exceptTrack) = 0;
    virtual void Shutdown() = 0;
    // Deterministic mode: the frame advances the sound by its step in place of the updater thread.
    virtual void UpdateOnFrame(float) {}
};

// What the application frame asks of the resources, the screen's widget tables and the effects.
// Null until those libraries install theirs.
class ResourcesInterface
{
  public:
    virtual ~ResourcesInterface() = default;
    // Reads the image-variant table "GfxFileInfo.xml" and creates the resource factory.
    virtual void CreateFactory() = 0;
    // Registers the engine's widget classes with the widget factory.
    virtual void RegisterEngineTypes() = 0;
    // The cursor that widgets give the active and pressed looks.
    virtual void SetPressCursor(Cursor* cursor) = 0;
    // Releases and deletes the registry's textures.
    virtual void DestroyTextures() = 0;
    // Writes the particle-group file.
    virtual void SaveParticleGroups() = 0;
    // Empties the layer tables.
    virtual void ClearLayers() = 0;
    // Waits for the threads still uploading layers' groups: they use the render device, which goes
    // with the window. Never under the screen or Lua lock (an uploader takes both).
    virtual void JoinUploaders() {}
    // The controller that updates running particle effects; null when there are none. Owned by
    // the controller manager once added.
    virtual IController* CreateEffectObserver() = 0;
    // A layer object of a kind ("Texture", "Effect", "Animation", "Symbol") from its element; the
    // caller owns it.
    virtual LayerObject* CreateLayerObject(const char* kind, const TiXmlElement& element) = 0;
    // A rectangle in the current colour, untextured.
    virtual void DrawRect(const IRect& rect) = 0;
};

ScriptRuntimeInterface& GetScriptRuntime();
AudioManagerInterface& GetAudioManager();
ResourcesInterface& GetResources();
// The caller keeps ownership; null puts the null service back.
void SetScriptRuntime(ScriptRuntimeInterface* runtime);
void SetAudioManager(AudioManagerInterface* audio);
void SetResources(ResourcesInterface* resources);

// The game-speed factor that scales every frame time (1.0 until the system services set theirs).
float GetTimeFactor();
void SetTimeFactorSource(float (*source)());
} // namespace Core
