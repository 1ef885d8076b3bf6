/*
 * Wraps engine services in small functions that put up with a missing texture, game state, cursor
 * or script state, so that widgets need not check for them. Texture helpers fall back to size 0 or
 * "not opaque", globals to the caller's fallback, and script calls to false. The services are
 * looked up on each call and nothing is cached, so a game state that appears later is used from
 * then on.
 */
#include "game/widgets/WidgetSupport.h"

#include "Core/Cursor.h"
#include "Core/IGameInfo.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/Button.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Services.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <lua.hpp>
#include <tinyxml.h>

#include <cmath>

namespace GameWidgets
{
void Post(const Message& message)
{
    Core::GetMessageManager().putMessage(message);
}

void Post(const std::string& name, const std::string& data)
{
    // The name becomes the message's publisher side and the data its content, as in the "press"
    // and "up" messages that the buttons post.
    Post(Message(name, data));
}

void PlaySample(const std::string& name)
{
    if (!name.empty())
    {
        GUI::PlayWidgetSample(name);
    }
}

Render::Texture* GetTexture(const std::string& name)
{
    return Core::ResourceRegistry::Instance().GetTexture(name, true);
}

bool IsOpaqueAt(const Render::Texture* texture, const IPoint& local)
{
    if (!texture)
    {
        return false;
    }
    const IRect rect = texture->GetBitmapRect();
    // The far edges are outside: a width of 64 accepts columns 0 to 63. The check comes first so
    // that the mask is not read beyond the picture.
    if (local.x < 0 || local.y < 0 || local.x >= rect.width || local.y >= rect.height)
    {
        return false;
    }
    return texture->IsOpaqueAt(local);
}

int TextureWidth(const Render::Texture* texture)
{
    return texture ? texture->GetBitmapRect().width : 0;
}

int TextureHeight(const Render::Texture* texture)
{
    return texture ? texture->GetBitmapRect().height : 0;
}

FRect ImageUV(const Render::Texture* texture)
{
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    if (!texture)
        return uv;
    const IRect r = texture->GetBitmapRect();
    FRect rect(0.0f, float(r.width), 0.0f, float(r.height));
    // Only uv is of interest; rect is there because the call scales both together.
    texture->ScaleRects(rect, uv);
    return uv;
}

IPoint RoundPoint(const FPoint& point)
{
    // Positions come from layer and popup files as written; far beyond any screen they are held
    // at 2^24, so rounding stays defined and sums of a few such points cannot overflow.
    // A NaN counts as 0.
    const auto held = [](float value)
    {
        const float limit = 16777216.0f;
        // NaN is tested first because its comparisons are false, so a clamp cannot be relied on to
        // catch it. The limit is also the point up to which a float holds each whole number
        // exactly.
        return std::isnan(value) ? 0 : math::Round(math::Clamp(-limit, limit, value));
    };
    return IPoint(held(point.x), held(point.y));
}

bool GetGlobalBool(const std::string& name, bool fallback)
{
    IGameInfo* game = IGameInfo::Instance();
    return game ? game->getGlobalBool(name, fallback) : fallback;
}

void SetGlobalBool(const std::string& name, bool value)
{
    if (IGameInfo* game = IGameInfo::Instance())
    {
        game->setGlobalBool(name, value);
    }
}

std::string GetGlobalString(const std::string& name, const std::string& fallback)
{
    IGameInfo* game = IGameInfo::Instance();
    return game ? game->getGlobalString(name, fallback) : fallback;
}

bool CallLuaFunctionStdString(const std::string& functionName, const std::string& argument)
{
    // Held until the function returns, so the error text is read before another thread can touch
    // the state. The mutex is recursive, so a script that calls back into code taking the same
    // lock on this thread does not block itself.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
    {
        return false;
    }
    const int top = lua_gettop(state);
    lua_getglobal(state, functionName.c_str());
    lua_pushstring(state, argument.c_str());
    // One argument, no results and no message handler. A name that is not defined pushes nil, so
    // the call fails here and is reported like an error inside the script.
    const bool called = lua_pcall(state, 1, 0, 0) == 0;
    if (!called)
    {
        ReportFailedLuaCall(state, functionName, LuaErrorText(state, "unknown error"));
    }
    // A failed call leaves its error value on the stack. Going back to the remembered height
    // removes it, but only after LuaErrorText has read it above.
    lua_settop(state, top);
    return called;
}

void SetCursorActive()
{
    if (Core::Cursor* cursor = GUI::GetPressCursor())
    {
        cursor->SetActive();
    }
}

void SetCursorNormal()
{
    if (Core::Cursor* cursor = GUI::GetPressCursor())
        cursor->SetNormal();
}

void SetCursorPressed()
{
    if (Core::Cursor* cursor = GUI::GetPressCursor())
    {
        cursor->SetPressed();
    }
}
FPoint ChildPoint(const TiXmlElement* node, const char* name)
{
    // With no node or no such child a null element goes on to the Xml readers, here and in the two
    // functions below, so these rely on the readers accepting null.
    const TiXmlElement* child = node ? node->FirstChildElement(name) : nullptr;
    return FPoint(Xml::ElemFloatAttr(child, "x"), Xml::ElemFloatAttr(child, "y"));
}

IRect ChildRect(const TiXmlElement* node, const char* name)
{
    const TiXmlElement* child = node ? node->FirstChildElement(name) : nullptr;
    return IRect(Xml::ElemIntAttr(child, "x"), Xml::ElemIntAttr(child, "y"), Xml::ElemIntAttr(child, "width"),
                 Xml::ElemIntAttr(child, "height"));
}

boost::shared_ptr<UsualButton> ScrollButton(const TiXmlElement* node, const char* child, const std::string& name)
{
    const TiXmlElement* element = node ? node->FirstChildElement(child) : nullptr;
    // The caller shares ownership of the new button; the list's description is read only here.
    return boost::shared_ptr<UsualButton>(
        new UsualButton(name, IPoint(Xml::ElemIntAttr(element, "x"), Xml::ElemIntAttr(element, "y")), 3.0f,
                        Xml::ElemStringAttr(element, "textureIdBase"), true, -1));
}
} // namespace GameWidgets
