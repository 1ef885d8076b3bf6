/*
 * Plays a small cartoon of layers that a Lua script moves. The first "Upload" message makes the
 * widget read the layers, publish them to Lua, run the script and hand a player to the controller
 * manager. While playing, the player steps the layers and then calls the script. Widget and player
 * have separate owners, so they meet in a shared link that holds the layer set and the stopped
 * flag. Drawing runs from widget to layer to object, and the caption and frame picture come from
 * values shared by the whole process.
 */
#include "effects/LayeredAnimation.h"

#include "Core/ControllerManager.h"
#include "Core/Log.h"
#include "Core/Script.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "effects/LayeredAnimationObjects.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>
#include <lua.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

namespace
{
const int VIEWPORT_X = 150;
const int VIEWPORT_Y = 28;
const int VIEWPORT_WIDTH = 500;
const int VIEWPORT_HEIGHT = 340;

// Calls a global function of the current script state; an error is reported with the caller's
// name and the animation goes on.
void CallAnimationFunction(const std::string& function, const std::string& caller, const float* dt)
{
    // The mutex is recursive, so script code that comes back into a function taking this lock on
    // the same thread does not deadlock.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
        return;
    // The height is kept so that each exit after this point leaves the stack as it was found,
    // whatever an error left on it.
    const int top = lua_gettop(state);
    // The lookup may run a metamethod of the global table: protected like the call.
    if (LuaGetGlobalProtected(state, function.c_str()) != LUA_OK)
    {
        LuaReportError(state, "LUA Error calling [" + caller + "]");
        lua_settop(state, top);
        return;
    }
    // The object holds its own reference to the function, so the stack slot can be popped before
    // the call.
    luabind::object callee(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    try
    {
        // A null dt means a call without arguments; "AnimationDo" is the one that gets a time
        // step.
        if (dt)
            luabind::call_function<void>(callee, *dt);
        else
            luabind::call_function<void>(callee);
    }
    catch (const luabind::error& e)
    {
        LuaReportError(e.state(), "LUA Error calling [" + caller + "]");
    }
    catch (const std::exception&)
    {
        LuaReportError(state, "LUA Error calling [" + caller + "]");
    }
    lua_settop(state, top);
}

// The set as a global table named after it: per layer a table with "layer" and its objects.
void PublishLayerSet(LayerSet& set)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
        return;
    // luabind cannot turn a pointer into a Lua value when its class is not registered, so without
    // the bindings no table is made at all.
    if (!luabind::detail::class_registry::get_registry(state)->find_class(typeid(LayerObject)))
    {
        LogWarning("LayeredAnimation \"" + set.name + "\": layer classes are not bound to the script");
        return;
    }
    luabind::object table = luabind::newtable(state);
    for (AnimLayer* layer : set.layers)
    {
        luabind::object entry = luabind::newtable(state);
        entry["layer"] = layer;
        // Lua gets plain pointers and does not own the objects. A repeated name overwrites the
        // earlier entry, so the script sees the last object of that name while getObject finds the
        // first. An object named "layer" would replace the layer entry itself.
        for (LayerObject* object : layer->objects)
            entry[object->name] = object;
        table[layer->name] = entry;
    }
    luabind::globals(state)[set.name] = table;
}

// The set's objects die with their widget: the script loses its table of them too.
void UnpublishLayerSet(const LayerSet& set)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (state && !set.name.empty())
        luabind::globals(state)[set.name] = luabind::object();
}

// The matrix mode is device state that drawing in between may change, so both push and pop select
// the world matrix again.
void PushWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
}

void PopWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}
} // namespace

LayeredAnimationShared& GetLayeredAnimationShared()
{
    // Made on the first call and then kept, so a scene number or caption position set once applies
    // to every widget.
    static LayeredAnimationShared shared;
    return shared;
}

AnimLayer::~AnimLayer()
{
    for (LayerObject* object : objects)
        delete object;
}

// Needs a render device; the widget's Draw checks for one first. The uploaded flag makes loading
// follow changes of visibility: frames drawn visible, hidden, hidden, visible give Upload,
// Release, nothing, Upload.
void AnimLayer::Draw()
{
    if (!isVisible)
    {
        if (uploaded)
        {
            uploaded = false;
            for (LayerObject* object : objects)
                object->Release();
        }
        return;
    }
    if (!uploaded)
    {
        uploaded = true;
        for (LayerObject* object : objects)
            object->Upload();
    }
    for (LayerObject* object : objects)
    {
        // Each object gets its own copy of the world matrix, so what one object does to it cannot
        // reach the next. A hidden object is skipped here, though it was uploaded with its layer.
        PushWorld();
        Render::device->Translate(math::Vector3(x, y, 0.0f));
        Render::device->ScaleUniform(scale);
        if (object->isVisible)
            object->Draw();
        PopWorld();
    }
}

// Runs for hidden layers as well, so their objects keep their timing while out of sight.
void AnimLayer::Update(float dt)
{
    for (LayerObject* object : objects)
        object->Update(dt);
}

LayerObject* AnimLayer::getObject(const std::string& objectName) const
{
    for (LayerObject* object : objects)
        if (object->name == objectName)
            return object;
    return nullptr;
}

LayerSet::~LayerSet()
{
    Clear();
}

void LayerSet::Clear()
{
    for (AnimLayer* layer : layers)
        delete layer;
    layers.clear();
}

// Adds to the layers already present instead of replacing them, so a second read needs Clear
// first.
bool LayerSet::Read(const TiXmlElement* root)
{
    const TiXmlElement* setElement = root ? root->FirstChildElement("LayerSet") : nullptr;
    if (!setElement)
    {
        LogWarning("LayeredAnimation: no LayerSet in \"mults.xml\"");
        return false;
    }
    name = Xml::ElemStringAttr(setElement, "name");
    for (const TiXmlElement* layerElement = setElement->FirstChildElement("Layer"); layerElement;
         layerElement = layerElement->NextSiblingElement("Layer"))
    {
        AnimLayer* layer = new AnimLayer;
        layer->name = Xml::ElemStringAttr(layerElement, "name");
        for (const TiXmlElement* objectElement = layerElement->FirstChildElement(); objectElement;
             objectElement = objectElement->NextSiblingElement())
        {
            // Null means the element is not a usable object; it is left out and reading goes on
            // with the next one.
            if (LayerObject* object = MakeLayerObject(*objectElement))
                layer->objects.push_back(object);
        }
        layers.push_back(layer);
    }
    return true;
}

AnimLayer* LayerSet::getLayer(const std::string& layerName) const
{
    for (AnimLayer* layer : layers)
        if (layer->name == layerName)
            return layer;
    return nullptr;
}

LayeredAnimationPlayer::LayeredAnimationPlayer(const boost::shared_ptr<LayeredAnimationLink>& link)
    : IController("LayeredAnimationPlayer"), _link(link)
{
    // Calls into Lua from the constructor, so the script file has to be run before a player is
    // made.
    Reset();
}

// Layers move first, so the script sees this frame's state and can override it before drawing.
void LayeredAnimationPlayer::Update(float dt)
{
    if (_link->stopped || !_link->set)
        return;
    for (AnimLayer* layer : _link->set->layers)
        layer->Update(dt);
    CallAnimationFunction("AnimationDo", _playerName, &dt);
}

bool LayeredAnimationPlayer::IsFinished()
{
    // A stopped player is not finished, so it stays with the manager and "Play" can resume it.
    return _link->set == nullptr;
}

void LayeredAnimationPlayer::Reset()
{
    CallAnimationFunction("AnimationReset", _playerName, nullptr);
}

namespace GUI
{
LayeredAnimation::LayeredAnimation(const std::string& name_)
    : Widget(name_), link(boost::make_shared<LayeredAnimationLink>())
{
    setPosition(IPoint(70, 520));
}

LayeredAnimation::LayeredAnimation(const std::string& name_, const TiXmlElement*) : LayeredAnimation(name_) {}

LayeredAnimation::~LayeredAnimation()
{
    // The player stays with the controller manager; it finishes once it sees no set.
    link->set = nullptr;
    link->stopped = true;
    // Members are destroyed after this body, so the global table goes while the layers it points
    // to still exist.
    if (loaded)
        UnpublishLayerSet(set);
}

// For example 5 gives "Scene_5", 8 gives "Scene_9" and 30 gives "Scene_3a"; 0, the starting value,
// gives an empty id and so no caption.
std::string LayeredAnimation::SceneTextId(int sceneNumber)
{
    if (sceneNumber >= 1 && sceneNumber <= 7)
        return "Scene_" + std::to_string(sceneNumber);
    switch (sceneNumber)
    {
    case 8:
        return "Scene_9";
    case 9:
        return "Scene_8";
    case 10:
        return "Scene_10";
    case 30:
        return "Scene_3a";
    default:
        return std::string();
    }
}

void LayeredAnimation::CallScript(const std::string& function)
{
    CallAnimationFunction(function, name, nullptr);
}

void LayeredAnimation::Load()
{
    // Set before anything is read, so a failed load leaves an empty set and is not tried again on
    // the next "Upload".
    loaded = true;
    Xml::TiXmlDocument document;
    if (document.LoadFile("mults.xml"))
        set.Read(document.RootElement());
    // The table has to exist before the script runs, because its top-level code may already use
    // the layers.
    PublishLayerSet(set);
    LuaDoFile("mult.lua");
    // Must come before the player is registered: a player that sees no set reports itself
    // finished.
    link->set = &set;
    // The manager takes ownership below; the widget keeps a plain pointer for "Reset" and for
    // telling whether loading took place.
    player = new LayeredAnimationPlayer(link);
    Core::GetControllerManager().addController(player);
    GetLayeredAnimationShared().frameTexture =
        Core::ResourceRegistry::Instance().GetTexture("#MultBackground", true);
    // The player's constructor has already called "AnimationReset", so that function runs once
    // before "AnimationInit" and once after it.
    CallScript("AnimationInit");
    CallScript("AnimationReset");
}

void LayeredAnimation::AcceptMessage(const Message& message)
{
    if (message.is("Upload"))
    {
        if (!loaded)
            Load();
        uploaded = true;
    }
    else if (message.is("Release"))
    {
        // Changes the flag alone: the layers stay loaded, and the player keeps running if it was
        // playing.
        uploaded = false;
    }
    else if (!player)
    {
        // Before the first "Upload" there is no player, so "Play", "Stop" and "Reset" are ignored
        // rather than remembered.
        return;
    }
    else if (message.is("Play"))
    {
        link->stopped = false;
    }
    else if (message.is("Stop"))
    {
        link->stopped = true;
    }
    else if (message.is("Reset"))
    {
        player->Reset();
    }
}

Message LayeredAnimation::QueryState(const Message& query)
{
    if (query.is("GetCurrentScene"))
        return Message("SceneNumber", GetLayeredAnimationShared().sceneNumber);
    return Message();
}

void LayeredAnimation::Draw()
{
    if (!Render::device)
        return;
    Render::device->Begin2DViewport(VIEWPORT_X, VIEWPORT_Y, VIEWPORT_WIDTH, VIEWPORT_HEIGHT);
    for (AnimLayer* layer : set.layers)
        layer->Draw();
    // The frame picture and the caption are placed in full-screen coordinates, so the cartoon's
    // viewport has to end first.
    Render::device->SetFullViewport();
    Render::device->End2D();

    LayeredAnimationShared& shared = GetLayeredAnimationShared();
    if (shared.frameTexture)
        shared.frameTexture->DrawIPoint(IPoint(0, 0));
    const std::string textId = SceneTextId(shared.sceneNumber);
    if (textId.empty())
        return;
    TTextPtr caption = Core::ResourceRegistry::Instance().GetTextPtr(textId);
    if (!caption)
        return;
    // Alpha is kept as 0 to 255 and handed on as a fraction: 51 becomes 0.2.
    Render::BeginAlpha(shared.captionAlpha / 255.0f);
    caption->Draw(float(shared.captionX), float(shared.captionY));
    Render::EndAlpha();
}
} // namespace GUI
