#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

class MoviePlayerObject;
class TiXmlElement;
struct lua_State;

// One scene of a cut-scene clip: a movie description's objects moved along their channels over
// the movie's duration, with its own script state. Owned by the movie player widget; main thread.
class MoviePlayer
{
  public:
    class ResourceManager;
    typedef boost::shared_ptr<ResourceManager> ResourcesPtr;

    explicit MoviePlayer(const ResourcesPtr& resources);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // A file that does not load leaves the player inactive.
    void LoadFile(const std::string& path);
    void Load(const TiXmlElement* element);
    void Update(float dt);
    void UpdateUnlessPaused(float dt);
    void Advance(float dt);
    void Draw(float verticalShift, float zoom);
    void Reset();
    void Deactivate();
    void DeleteObjects();

    float GetDuration() const { return duration; }
    float GetTime() const { return time; }
    float GetProgress() const { return progress; }
    int GetFrameCount() const { return frameCount; }
    bool IsActive() const { return active; }
    bool IsScriptReady() const { return !scriptNotReady; }
    void SetLooped(bool value) { looped = value; }
    bool IsLooped() const { return looped; }
    // The widget's position; the movie is drawn shifted by it.
    void SetOffset(const IPoint& widgetPosition);
    const IPoint& GetOffset() const { return offset; }
    FPoint GetObjectPosition(const std::string& id) const;
    const std::list<MoviePlayerObject*>& GetObjects() const { return objects; }
    const ResourcesPtr& GetResources() const { return resources; }

    // Set while the widget has the scene paused or not started.
    bool paused = true;

  private:
    void CreateScriptState();
    void ReadAttributes(const TiXmlElement* element);
    void ReadObjects(const TiXmlElement* element);
    void LoadScript(const std::string& path);

    bool active = false;
    ResourcesPtr resources;
    std::list<MoviePlayerObject*> objects;
    float duration = 0;
    float time = 0;
    float progress = 0;
    IPoint offset;
    int width = 800, height = 600;
    int frameCount = 0;
    lua_State* scriptState = nullptr;
    bool scriptNotReady = true;
    bool hasScript = false;
    bool looped = false;
};
