#pragma once

#include "Core/Xml.h"

#include <string>

class Message;
namespace GUI
{
class Widget;
}

namespace ISpyScene
{
// The widget "ISpyWidget" of the layer "ISpyLayer", or null when that layer is not loaded.
GUI::Widget* FindScreenWidget();
// Hands the message to that widget at once (nothing when it is absent).
void SendToScreen(const Message& message);
// A uniform index into n entries: int(rand() / 32768 * n).
int RandomIndex(int n);
// The element with every attribute and child element of the node (text is not copied).
void CopyNode(const rapidxml::xml_node<char>* node, TiXmlElement& element);
// The "%f" float and "%d" int readers of the element's integer attributes: reading stops at the
// first character that is no part of a number; nothing read gives 0.
int LeadingInt(const std::string& text);
} // namespace ISpyScene

class VariableSet;
namespace ISpyScene
{
// A number of the level parameters, int or float alike; a missing one logs and gives the default.
int ParamInt(const VariableSet& parameters, const std::string& name, int fallback = 0);
float ParamFloat(const VariableSet& parameters, const std::string& name, float fallback = 0.0f);
} // namespace ISpyScene
