/*
 * Gives the hidden-object scene its small shared helpers: finding the screen widget and messaging
 * it, drawing a random index, copying rapidxml nodes into TinyXML elements, and reading numbers
 * from text or level parameters. Both parameter readers go through ReadNumber, so an entry stored
 * as int or as float serves either of them.
 */
#include "ispy/ISpyCommon.h"

#include "Core/Message.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "platform/Random.h"

#include <rapidxml.hpp>

#include <cstdlib>

namespace ISpyScene
{
GUI::Widget* FindScreenWidget()
{
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded("ISpyLayer"))
        return nullptr;
    Layer* layer = manager.getLayer("ISpyLayer");
    return layer ? layer->getWidget("ISpyWidget") : nullptr;
}

void SendToScreen(const Message& message)
{
    if (GUI::Widget* widget = FindScreenWidget())
        widget->AcceptMessage(message);
}

// A draw of 16384 with n = 5 gives 2.5, so index 2. With n = 0 the result is 0, which is no valid
// index, so the list must not be empty.
int RandomIndex(int n)
{
    return static_cast<int>(Platform::Random() / 32768.0 * n);
}

void CopyNode(const rapidxml::xml_node<char>* node, TiXmlElement& element)
{
    // rapidxml strings carry their own length and need not end in a zero, so each is copied by
    // size before TinyXML gets a C string.
    for (auto* attribute = node->first_attribute(); attribute; attribute = attribute->next_attribute())
        element.SetAttribute(std::string(attribute->name(), attribute->name_size()).c_str(),
                             std::string(attribute->value(), attribute->value_size()).c_str());
    for (auto* child = node->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        TiXmlElement copy(std::string(child->name(), child->name_size()).c_str());
        CopyNode(child, copy);
        element.InsertEndChild(copy);
    }
}

int LeadingInt(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}
} // namespace ISpyScene

#include "Core/Log.h"
#include "Core/VariableSet.h"

namespace ISpyScene
{
namespace
{
// Tries the entry as an int and, when that getter throws, as a float; out keeps its old value when
// the result is false.
bool ReadNumber(const VariableSet& parameters, const std::string& name, double& out)
{
    if (!parameters.findName(name))
        return false;
    try
    {
        out = parameters.getInt(name);
        return true;
    }
    catch (const std::exception&)
    {
    }
    try
    {
        out = parameters.getFloat(name);
        return true;
    }
    catch (const std::exception&)
    {
    }
    return false;
}
} // namespace

int ParamInt(const VariableSet& parameters, const std::string& name, int fallback)
{
    double value = 0.0;
    if (!ReadNumber(parameters, name, value))
    {
        WriteError("ISpy parameters: no number \"" + name + "\", taking " + std::to_string(fallback));
        return fallback;
    }
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(value);
}

float ParamFloat(const VariableSet& parameters, const std::string& name, float fallback)
{
    double value = 0.0;
    if (!ReadNumber(parameters, name, value))
    {
        WriteError("ISpy parameters: no number \"" + name + "\", taking " + std::to_string(fallback));
        return fallback;
    }
    return static_cast<float>(value);
}
} // namespace ISpyScene
