#pragma once

#include <string>

class TiXmlElement;

// A child of the root of the game state's common descriptions ("CommonDescriptions.xml"), read
// once per file as a TinyXML document for the panels that load from elements; null (logged
// once) when the file cannot be read or has no such element. Main thread.
const TiXmlElement* CommonDescriptionElement(const std::string& name);
