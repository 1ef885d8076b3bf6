/*
 * Plays one movie scene: builds its objects from an XML description and moves them by a shared
 * progress value from 0 to 1. Loading reads resources and attributes before the objects, which
 * need both, and the script last. An update advances the clock, steps the objects' interpolators
 * to the new progress and lets a ready script adjust them; drawing changes none of this. The
 * player owns the objects and deletes them when an unlooped movie ends, so replaying it takes
 * another load.
 */
#include "effects/MoviePlayer.h"

#include "Core/Log.h"
#include "Core/Script.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "effects/Interpolator.h"
#include "effects/MoviePlayerObject.h"
#include "effects/MoviePlayerResources.h"
#include "render/RenderDeviceInterface.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

MoviePlayer::MoviePlayer(const ResourcesPtr& resources_) : resources(resources_)
{
    CreateScriptState();
}

MoviePlayer::~MoviePlayer()
{
    // Objects go while the resources they were built from are still held; the script state closes
    // last.
    DeleteObjects();
    resources.reset();
    if (scriptState)
        lua_close(scriptState);
}

void MoviePlayer::CreateScriptState()
{
    scriptState = luaL_newstate();
    luaL_openlibs(scriptState);
    luabind::open(scriptState);
    using namespace luabind;
    // Registered before any script runs, so script functions can change the offsets, zooms and
    // angle of the object they are given; id is read-only to them.
    module(scriptState)[
        class_<MoviePlayerLuaObject>("Object")
            .def_readwrite("x", &MoviePlayerLuaObject::x)
            .def_readwrite("y", &MoviePlayerLuaObject::y)
            .def_readwrite("xZoom", &MoviePlayerLuaObject::xZoom)
            .def_readwrite("yZoom", &MoviePlayerLuaObject::yZoom)
            .def_readwrite("angle", &MoviePlayerLuaObject::angle)
            .def_readonly("id", &MoviePlayerLuaObject::id)
    ];
}

void MoviePlayer::LoadFile(const std::string& path)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(path))
    {
        active = false;
        return;
    }
    Load(document.RootElement());
}

void MoviePlayer::Load(const TiXmlElement* element)
{
    time = 0;
    active = false;
    progress = 0;
    DeleteObjects();
    scriptNotReady = true;
    hasScript = false;
    active = true;
    if (!element || element->ValueStr() != "movie")
        return;
    if (resources)
        resources->Load(element->FirstChildElement("Resources"));
    ReadAttributes(element);
    ReadObjects(element->FirstChildElement("objects"));
    if (const char* script = element->Attribute("bindedLua"))
        LoadScript(script);
    // A zero step places the objects for the starting progress before the first Draw.
    if (!paused)
        Update(0);
}

void MoviePlayer::ReadAttributes(const TiXmlElement* element)
{
    double value = 0;
    // Without a duration nothing else is read, and the earlier values or defaults stay.
    if (element->QueryDoubleAttribute("duration", &value) != TIXML_SUCCESS)
        return;
    duration = float(value);
    element->QueryIntAttribute("x", &offset.x);
    element->QueryIntAttribute("y", &offset.y);
    element->QueryIntAttribute("width", &width);
    element->QueryIntAttribute("height", &height);
    element->QueryIntAttribute("frameCount", &frameCount);
}

void MoviePlayer::ReadObjects(const TiXmlElement* element)
{
    if (!element || !resources)
        return;
    // Document order becomes list order and so drawing order: later elements cover earlier ones.
    // Other element names are skipped.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string kind = child->ValueStr();
        if (kind == "picture")
            objects.push_back(new MoviePlayerPicture(child, frameCount, *resources));
        else if (kind == "effect")
            objects.push_back(new MoviePlayerEffect(child, frameCount, *resources));
        else if (kind == "animation")
            objects.push_back(new MoviePlayerAnimation(child, frameCount, *resources));
    }
}

void MoviePlayer::LoadScript(const std::string& path)
{
    if (path.empty())
        return;
    hasScript = true;
    const int top = lua_gettop(scriptState);
    // Without the error box: a movie whose script fails plays on without its object functions, and
    // the log says why once.
    const auto told = [this, &path](const char* what) {
        const char* message = lua_type(scriptState, -1) == LUA_TSTRING ? lua_tostring(scriptState, -1) : nullptr;
        LogWarning("Movie script \"" + path + "\" " + what + (message ? std::string(": ") + message : std::string()) +
                   "; its objects play without it");
    };
    // Running the chunk defines its globals, so it must come before the lookup of Init. If either
    // step fails, scriptNotReady stays true and Update leaves the object functions uncalled.
    if (luaL_loadfile(scriptState, path.c_str()) != LUA_OK || lua_pcall(scriptState, 0, 0, 0) != LUA_OK)
    {
        told("could not be run");
        lua_settop(scriptState, top);
        return;
    }
    if (LuaGetGlobalProtected(scriptState, "Init") == LUA_OK && lua_pcall(scriptState, 0, 0, 0) == LUA_OK)
        scriptNotReady = false;
    else
        told("failed in Init");
    lua_settop(scriptState, top);
}

void MoviePlayer::Update(float dt)
{
    if (!active)
        return;
    Advance(dt);
    // The advance may have ended the movie and deleted its objects.
    for (MoviePlayerObject* object : objects)
    {
        object->GetInterpolator()->Step(object, progress, dt);
        if (hasScript && !scriptNotReady)
            object->CallScript(scriptState, progress);
    }
}

void MoviePlayer::UpdateUnlessPaused(float dt)
{
    if (!paused)
        Update(dt);
}

void MoviePlayer::Advance(float dt)
{
    // The exact comparison works because time is clamped to duration below. The end is acted on
    // one call later, so the final state lasts for one update: with duration 2 and time 1.9, a
    // step of 0.2 gives 2.0 and progress 1; the next such step restarts a looped movie at 0.2.
    if (time == duration && !paused)
    {
        time = 0;
        progress = 0;
        if (!looped)
        {
            active = false;
            DeleteObjects();
            return;
        }
    }
    time += dt;
    if (time > duration)
        time = duration;
    // A scene without length stands at its end.
    progress = duration > 0 ? time / duration : 1.0f;
}

void MoviePlayer::Draw(float verticalShift, float zoom)
{
    if (!active || !Render::device)
        return;
    if (zoom != 1.0f)
    {
        // Scales about the movie's middle: at 800 by 600 and zoom 2, (400, 300) stays put and (0,
        // 0) goes to (-400, -300). The same test below pairs this push with its pop.
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(width * 0.5f, height * 0.5f, 0.0f));
        Render::device->ScaleUniform(zoom);
        Render::device->Translate(math::Vector3(-width * 0.5f, -height * 0.5f, 0.0f));
    }
    for (MoviePlayerObject* object : objects)
        object->Draw(float(-offset.x), verticalShift - offset.y);
    if (zoom != 1.0f)
    {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PopMatrix();
    }
}

void MoviePlayer::Reset()
{
    time = 0;
    progress = 0;
    for (MoviePlayerObject* object : objects)
        object->Reset();
}

void MoviePlayer::Deactivate()
{
    active = false;
    time = 0;
    progress = 0;
    DeleteObjects();
}

void MoviePlayer::DeleteObjects()
{
    for (MoviePlayerObject* object : objects)
        delete object;
    objects.clear();
}

void MoviePlayer::SetOffset(const IPoint& widgetPosition)
{
    // Stored negated, and negated again when drawing: a widget at (30, 40) gives offset (-30, -40)
    // and moves the objects by (30, 40).
    offset = IPoint(-widgetPosition.x, -widgetPosition.y);
}

FPoint MoviePlayer::GetObjectPosition(const std::string& id) const
{
    for (MoviePlayerObject* object : objects)
    {
        // The first match wins. The result includes the script's offset and the widget position
        // but not Draw's vertical shift or zoom; an unknown id gives (0, 0).
        if (object->GetId() != id)
            continue;
        const FPoint position = object->GetInterpolator()->GetPosition();
        const MoviePlayerLuaObject& script = object->GetScriptObject();
        return FPoint(position.x + script.x - offset.x, position.y + script.y - offset.y);
    }
    return FPoint(0, 0);
}
