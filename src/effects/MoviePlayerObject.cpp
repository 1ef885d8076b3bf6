/*
 * Implements what a movie shows: still pictures, frame animations and particle effects. An object
 * pairs its content with an interpolator that supplies position, centre, colour, angle and zoom;
 * the derived constructors install it, and the shared code uses it without a null check. Drawing
 * combines the interpolated values with the script's adjustments in one transform and calls
 * DrawContent inside it. Commands pass from the shared show and hide down to the start and stop of
 * moving content. Frame animations keep their own frame counter, driven by an fps channel.
 */
#include "effects/MoviePlayerObject.h"

#include "Core/Log.h"
#include "Core/Script.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "effects/Interpolator.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <boost/make_shared.hpp>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cmath>

namespace
{
std::string StringAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

void DrawWhole(Render::Texture* texture)
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    texture->DrawIPoint(IPoint(0, 0));
}
} // namespace

MoviePlayerVariableSpeedAnimation::MoviePlayerVariableSpeedAnimation(MoviePlayerAnimationResource* frames_,
                                                                     float initialFps)
    : previousFps(initialFps), frames(frames_)
{
    lastFrame = frames ? int(frames->frames.size()) - 1 : -1;
}

void MoviePlayerVariableSpeedAnimation::SetMode(int mode)
{
    // 0 plays once, 2 once there and back, 4 loops, 6 loops there and back; other values change
    // nothing, the current frame included. The playing flag is not touched, so a stopped animation
    // stays stopped.
    switch (mode)
    {
    case 0:
        loop = false, pingPong = false;
        break;
    case 2:
        loop = false, pingPong = true, forward = true;
        break;
    case 4:
        loop = true, pingPong = false;
        break;
    case 6:
        loop = true, pingPong = true, forward = true;
        break;
    default:
        return;
    }
    currentFrame = firstFrame;
}

void MoviePlayerVariableSpeedAnimation::Restart()
{
    accumulator = 0;
    playing = true;
    forward = true;
    currentFrame = firstFrame;
}

void MoviePlayerVariableSpeedAnimation::Update(float dt, float fps)
{
    if (!playing || firstFrame >= lastFrame)
        return;
    // Averages the previous and current fps over the step, so a changing rate is followed
    // smoothly. Going from 10 to 20 fps in 0.1 s adds 1.5 frames: one step is taken now and the
    // half carries over.
    accumulator += (previousFps + fps) * dt * 0.5f;
    previousFps = fps;
    while (accumulator >= 1.0f && playing)
    {
        accumulator -= 1.0f;
        if (!pingPong)
        {
            // With frames 0 to 3 a loop runs 0, 1, 2, 3, 0; without looping it stops on 3.
            if (currentFrame < lastFrame)
            {
                ++currentFrame;
                if (currentFrame == lastFrame && !loop)
                    playing = false;
            }
            else
            {
                currentFrame = firstFrame;
            }
        }
        else if (forward)
        {
            // Turning at the ends shows an end frame once per pass: 0, 1, 2, 3, 2, 1, 0, 1.
            // Without looping it stops on return to the first frame.
            ++currentFrame;
            if (currentFrame >= lastFrame)
                forward = false;
        }
        else
        {
            --currentFrame;
            if (currentFrame <= firstFrame)
            {
                forward = true;
                if (!loop)
                    playing = false;
            }
        }
    }
}

void MoviePlayerVariableSpeedAnimation::Draw()
{
    if (!frames || currentFrame < 0 || currentFrame >= int(frames->frames.size()))
        return;
    DrawWhole(frames->frames[size_t(currentFrame)]);
}

MoviePlayerObject::MoviePlayerObject(const TiXmlElement* element)
    : id(StringAttribute(element, "id")), luaFunction(StringAttribute(element, "luaFunction"))
{
}

MoviePlayerObject::~MoviePlayerObject() = default;

void MoviePlayerObject::Reset()
{
    visible = true;
    // Lets a script function that failed be tried again in the new run.
    scriptError = false;
    interpolator->Reset();
}

bool MoviePlayerObject::Command(const std::string&)
{
    return false;
}

bool MoviePlayerObject::ExecuteCommand(const std::string& trigger)
{
    if (trigger == "show")
    {
        visible = true;
        return true;
    }
    if (trigger == "hide")
    {
        visible = false;
        return true;
    }
    return Command(trigger);
}

void MoviePlayerObject::CallScript(lua_State* state, float progress)
{
    if (scriptError || luaFunction.empty() || !state)
        return;
    // Back to neutral before the call, so a script's offsets are set afresh instead of adding up
    // frame after frame.
    scriptObject.x = scriptObject.y = 0;
    scriptObject.xZoom = scriptObject.yZoom = 1;
    scriptObject.angle = 0;
    scriptObject.id = id;
    const int top = lua_gettop(state);
    // Protected, the lookup too, and without the error box: a failing movie script is logged once
    // and its object plays on without it until the scene starts again.
    int status = LuaGetGlobalProtected(state, luaFunction.c_str());
    if (status == LUA_OK)
    {
        // Passed by pointer, so the script writes straight into scriptObject, where Draw picks the
        // values up.
        luabind::object(state, &scriptObject).push(state);
        lua_pushnumber(state, progress);
        status = lua_pcall(state, 2, 0, 0);
    }
    if (status != LUA_OK)
    {
        scriptError = true;
        const char* message = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
        LogWarning("Movie object \"" + id + "\": script function \"" + luaFunction + "\" failed" +
                   (message ? std::string(": ") + message : std::string()));
    }
    lua_settop(state, top);
}

void MoviePlayerObject::Draw(float xShift, float yShift)
{
    if (!visible || !Render::device)
        return;
    const FPoint position = interpolator->GetPosition();
    const FPoint center = interpolator->GetCenter();
    Render::BeginColor(interpolator->GetColor());
    Render::BeginAlpha(interpolator->GetAlpha());
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    // The last transform acts first: the content's centre is moved to the origin, then scaled,
    // rotated and placed. With centre (50, 20), position (200, 100) and no shifts, the content's
    // point (50, 20) lands on (200, 100) at any angle or zoom. The script's offsets and angle add
    // to the interpolated values; its zooms multiply them.
    Render::device->Translate(
        math::Vector3(scriptObject.x + position.x + xShift, scriptObject.y + position.y + yShift, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), scriptObject.angle + interpolator->GetAngle());
    Render::device->Scale(interpolator->GetXZoom() * scriptObject.xZoom, interpolator->GetYZoom() * scriptObject.yZoom,
                          1.0f);
    Render::device->Translate(math::Vector3(-center.x, -center.y, 0.0f));
    DrawContent();
    // Selected again in case DrawContent left another matrix mode, which would make the pop hit
    // the wrong stack.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
    Render::EndAlpha();
    Render::EndColor();
}

bool MoviePlayerDynamicObject::Command(const std::string& trigger)
{
    if (trigger == "start")
    {
        Start();
        return true;
    }
    if (trigger == "stop")
    {
        Stop();
        return true;
    }
    return CommandHook(trigger);
}

bool MoviePlayerDynamicObject::CommandHook(const std::string&)
{
    return false;
}

MoviePlayerPicture::MoviePlayerPicture(const TiXmlElement* element, int frameCount,
                                       MoviePlayer::ResourceManager& resources)
    : MoviePlayerStaticObject(element)
{
    texture = resources.GetTexture(StringAttribute(element, "resId"));
    interpolator.reset(new PictureInterpolator(element, this, frameCount));
}

void MoviePlayerPicture::DrawContent()
{
    DrawWhole(texture);
}

void MoviePlayerPicture::Update(float) {}

MoviePlayerAnimation::MoviePlayerAnimation(const TiXmlElement* element, int frameCount,
                                           MoviePlayer::ResourceManager& resources)
    : MoviePlayerDynamicObject(element)
{
    pingpong = ReadBoolAttribute(element, "pingpong");
    AnimationInterpolator* channels = new AnimationInterpolator(element, this, frameCount);
    interpolator.reset(channels);
    // The object holds its frames too, so releasing the clip cannot pull them from under it.
    frames = resources.GetAnimation(StringAttribute(element, "resId"));
    animation = boost::make_shared<MoviePlayerVariableSpeedAnimation>(frames.get(), channels->GetFps());
    animation->SetMode(pingpong ? 6 : 4);
}

MoviePlayerAnimation::~MoviePlayerAnimation()
{
    // Released before frames, to whose contents it holds a plain pointer.
    animation.reset();
}

AnimationInterpolator& MoviePlayerAnimation::Channels() const
{
    // Valid because the constructor installs exactly this type; another kind of interpolator would
    // break the cast.
    return static_cast<AnimationInterpolator&>(*interpolator);
}

void MoviePlayerAnimation::Reset()
{
    MoviePlayerObject::Reset();
    animation->Restart();
}

void MoviePlayerAnimation::DrawContent()
{
    animation->Draw();
}

void MoviePlayerAnimation::Update(float dt)
{
    UpdateDynamic(dt);
}

void MoviePlayerAnimation::UpdateDynamic(float dt)
{
    // A zero step would add no frames but still overwrite previousFps and so shift the next
    // average.
    if (dt > 0)
        animation->Update(dt, Channels().GetFps());
}

void MoviePlayerAnimation::Start()
{
    // Resumes at the current frame; rewinding is left to Reset.
    animation->playing = true;
}

void MoviePlayerAnimation::Stop()
{
    animation->playing = false;
}

MoviePlayerEffect::MoviePlayerEffect(const TiXmlElement* element, int frameCount,
                                     MoviePlayer::ResourceManager& resources)
    : MoviePlayerDynamicObject(element)
{
    effect = resources.GetEffect(StringAttribute(element, "resId"));
    interpolator.reset(new EffectInterpolator(element, this, frameCount));
    // The interpolator must exist by now, because this reads its channels to place the effect
    // before the reset.
    UpdateDynamic(0);
    effect.Reset();
}

MoviePlayerEffect::~MoviePlayerEffect() = default;

EffectInterpolator& MoviePlayerEffect::Channels() const
{
    return static_cast<EffectInterpolator&>(*interpolator);
}

void MoviePlayerEffect::Reset()
{
    MoviePlayerObject::Reset();
    effect.Reset();
}

void MoviePlayerEffect::DrawContent()
{
    effect.Draw(nullptr);
}

void MoviePlayerEffect::Update(float dt)
{
    UpdateDynamic(dt);
}

void MoviePlayerEffect::UpdateDynamic(float dt)
{
    effect.Update(dt);
    // The emitter's place in movie coordinates, expressed in the object's unrotated, unscaled
    // frame so that the particles start there after the object's transform.
    const EffectInterpolator& channels = Channels();
    const FPoint emitter = channels.GetEmitterPosition();
    const FPoint position = channels.GetPosition();
    const FPoint center = channels.GetCenter();
    const float dx = emitter.x - position.x, dy = emitter.y - position.y;
    const float r = channels.GetAngle() / 180.0f * 3.1415927f;
    const float s = std::sin(r), c = std::cos(r);
    // Undoes Draw's transform: rotates back by the angle, divides by the zoom and adds the centre.
    // An emitter 10 to the right of the position, with angle 90, zoom 2 and centre (0, 0), gives
    // (0, -5), which Draw turns back into (10, 0). The zooms must not be zero. Script adjustments
    // are not undone, so they carry the particles along.
    effect.SetPosition(FPoint((s * dy + c * dx) / channels.GetXZoom() + center.x,
                              (c * dy - s * dx) / channels.GetYZoom() + center.y));
}

void MoviePlayerEffect::Start()
{
    effect.Reset();
}

void MoviePlayerEffect::Stop()
{
    effect.Finish();
}
