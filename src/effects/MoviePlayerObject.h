#pragma once

#include "effects/MoviePlayer.h"
#include "effects/MoviePlayerResources.h"
#include "effects/ParticleEffect.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class AnimationInterpolator;
class EffectInterpolator;
class ObjectInterpolator;
class TiXmlElement;
struct lua_State;

namespace Render
{
class Texture;
}

// A movie frame animation whose frame rate is itself a channel. Shared by its object.
class MoviePlayerVariableSpeedAnimation
{
  public:
    MoviePlayerVariableSpeedAnimation(MoviePlayerAnimationResource* frames_, float initialFps);

    // 0 once, 2 ping-pong once, 4 loop, 6 ping-pong loop; every mode starts at the first frame.
    void SetMode(int mode);
    void Update(float dt, float fps);
    void Draw();
    void Restart();

    int currentFrame = 0;
    int firstFrame = 0;
    int lastFrame = -1;
    float previousFps = 0;
    float accumulator = 0;
    bool playing = true;
    bool forward = false;
    bool loop = false;
    bool pingPong = false;
    MoviePlayerAnimationResource* frames = nullptr;
};

// One object of a movie: channels and triggers (its interpolator), an id and an optional script
// function that offsets it every frame. Owned by its MoviePlayer; main thread.
class MoviePlayerObject
{
  public:
    explicit MoviePlayerObject(const TiXmlElement* element);
    virtual ~MoviePlayerObject();
    MoviePlayerObject(const MoviePlayerObject&) = delete;
    MoviePlayerObject& operator=(const MoviePlayerObject&) = delete;

    virtual void Reset();
    virtual void DrawContent() = 0;
    virtual void Update(float dt) = 0;
    // True when the command was taken.
    virtual bool Command(const std::string& trigger);

    // "show", "hide", else Command.
    bool ExecuteCommand(const std::string& trigger);
    void CallScript(lua_State* state, float progress);
    void Draw(float xShift, float yShift);

    ObjectInterpolator* GetInterpolator() const { return interpolator.get(); }
    const std::string& GetId() const { return id; }
    const MoviePlayerLuaObject& GetScriptObject() const { return scriptObject; }
    bool IsVisible() const { return visible; }
    bool HasScriptError() const { return scriptError; }

  protected:
    std::unique_ptr<ObjectInterpolator> interpolator;
    bool visible = true;
    bool scriptError = false;
    std::string id;
    std::string luaFunction;
    MoviePlayerLuaObject scriptObject;
};

class MoviePlayerStaticObject : public MoviePlayerObject
{
  public:
    explicit MoviePlayerStaticObject(const TiXmlElement* element) : MoviePlayerObject(element) {}
};

class MoviePlayerDynamicObject : public MoviePlayerObject
{
  public:
    explicit MoviePlayerDynamicObject(const TiXmlElement* element) : MoviePlayerObject(element) {}

    bool Command(const std::string& trigger) override;
    virtual void UpdateDynamic(float dt) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool CommandHook(const std::string& trigger);
};

// "picture": one texture of the clip's resources.
class MoviePlayerPicture final : public MoviePlayerStaticObject
{
  public:
    MoviePlayerPicture(const TiXmlElement* element, int frameCount, MoviePlayer::ResourceManager& resources);

    void DrawContent() override;
    void Update(float dt) override;

  private:
    Render::Texture* texture = nullptr;
};

// "animation": a frame animation at the rate of its "fps" channel.
class MoviePlayerAnimation final : public MoviePlayerDynamicObject
{
  public:
    MoviePlayerAnimation(const TiXmlElement* element, int frameCount, MoviePlayer::ResourceManager& resources);
    ~MoviePlayerAnimation() override;

    void Reset() override;
    void DrawContent() override;
    void Update(float dt) override;
    void UpdateDynamic(float dt) override;
    void Start() override;
    void Stop() override;

    const MoviePlayerVariableSpeedAnimation& GetAnimation() const { return *animation; }

  private:
    AnimationInterpolator& Channels() const;

    MovieAnimationPtr frames;
    boost::shared_ptr<MoviePlayerVariableSpeedAnimation> animation;
    bool pingpong = false;
};

// "effect": a copy of a particle effect whose emitter follows two channels.
class MoviePlayerEffect final : public MoviePlayerDynamicObject
{
  public:
    MoviePlayerEffect(const TiXmlElement* element, int frameCount, MoviePlayer::ResourceManager& resources);
    ~MoviePlayerEffect() override;

    void Reset() override;
    void DrawContent() override;
    void Update(float dt) override;
    void UpdateDynamic(float dt) override;
    void Start() override;
    void Stop() override;

    const ParticleEffect& GetEffect() const { return effect; }

  private:
    EffectInterpolator& Channels() const;

    ParticleEffect effect;
};
