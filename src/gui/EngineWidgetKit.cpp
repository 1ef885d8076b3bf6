/*
 * Gives widgets small helpers that tolerate empty names and null pointers, so callers need no
 * checks of their own. Sounds go through a replaceable function, textures and messages straight to
 * the core services.
 */
#include "gui/EngineWidgetKit.h"

#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

namespace GUI
{
namespace
{
// A function-local static is built on first use, so the player can be set or asked for at any
// point of start-up.
std::function<void(const std::string&)>& SamplePlayer()
{
    static std::function<void(const std::string&)> player;
    return player;
}
} // namespace

Render::Texture* GetWidgetTexture(const std::string& name)
{
    if (name.empty())
        return nullptr;
    return Core::ResourceRegistry::Instance().GetTexture(name, true);
}

bool IsTransparentAt(const Render::Texture* texture, const IPoint& point)
{
    return !texture || texture->IsTransparentAt(point.x, point.y);
}

void PlayWidgetSample(const std::string& name)
{
    // Calling an empty std::function throws, so the player is tested before use.
    if (!name.empty() && SamplePlayer())
        SamplePlayer()(name);
}

void SetWidgetSamplePlayer(std::function<void(const std::string&)> player)
{
    SamplePlayer() = std::move(player);
}

void PutWidgetMessage(const Message& message)
{
    Core::GetMessageManager().putMessage(message);
}

Message BoolAnswer(bool value)
{
    const char* word = value ? "true" : "false";
    return Message(word, word);
}

bool IsTrueAnswer(const Message& answer)
{
    return answer.getPublisher() == "true";
}

IPoint ReadPoint(const TiXmlElement* element)
{
    if (!element)
        return IPoint(0, 0);
    return IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0));
}
} // namespace GUI
