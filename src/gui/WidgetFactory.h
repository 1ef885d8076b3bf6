#pragma once

#include <map>
#include <string>

class TiXmlElement;

namespace GUI
{
class Widget;
}

// Widget class names (element names of layer files, case-sensitive) to creators. Filled once at
// start-up on the main thread, the engine's classes first; read-only afterwards.
class WidgetFactory
{
  public:
    // A new widget from its element, owned by the caller.
    typedef GUI::Widget* (*Creator)(const TiXmlElement* element);

    // False, and the first creator stays, when the name is taken.
    static bool Register(const std::string& className, Creator creator);
    // Null when the element's name is not registered.
    static GUI::Widget* Create(const TiXmlElement* element);
    static bool IsRegistered(const std::string& className);

    // The creator for classes built from a name and an element.
    template <class T> static GUI::Widget* CreatorOf(const TiXmlElement* element)
    {
        return new T(ElementName(element), element);
    }

    // The element's "name" attribute, empty when absent.
    static std::string ElementName(const TiXmlElement* element);

  private:
    static std::map<std::string, Creator>& Creators();
};
