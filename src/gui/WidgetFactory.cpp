/*
 * Builds widgets from XML elements by looking the element's tag up in one shared map of creator
 * functions, which registration must have filled beforehand.
 */
#include "gui/WidgetFactory.h"

#include "gui/Widget.h"

#include <tinyxml.h>

std::map<std::string, WidgetFactory::Creator>& WidgetFactory::Creators()
{
    // Built on the first call, so a registration finds a constructed map whatever the
    // initialisation order.
    static std::map<std::string, Creator> creators;
    return creators;
}

bool WidgetFactory::Register(const std::string& className, Creator creator)
{
    return Creators().emplace(className, creator).second;
}

GUI::Widget* WidgetFactory::Create(const TiXmlElement* element)
{
    if (!element)
    {
        return nullptr;
    }
    auto it = Creators().find(element->Value());
    return it == Creators().end() ? nullptr : it->second(element);
}

bool WidgetFactory::IsRegistered(const std::string& className)
{
    return Creators().count(className) != 0;
}

std::string WidgetFactory::ElementName(const TiXmlElement* element)
{
    const char* value = element ? element->Attribute("name") : nullptr;
    return value ? value : std::string();
}
