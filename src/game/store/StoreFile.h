#pragma once

#include "Core/FPoint.h"
#include "Core/Xml.h"
#include "Core/math/KeyTrack.h"

#include <string>

namespace Render
{
class Texture;
}

// Reading the store file (global string "StoreFilename"): the document and the checked look-ups
// of its elements. A missing element is logged with its path and read as absent, so the part of
// the store that needs it is skipped. Main thread only.
namespace StoreFile
{
// The store file's name from the game state ("ISpyStore.xml" without one).
std::string FileName();

// The whole store file, read once on construction.
class Document
{
  public:
    Document();
    explicit Document(const std::string& fileName);
    // Null (logged) when the file is missing or no XML.
    const TiXmlElement* Root() const { return _root; }
    // The root's "common" child, or null (logged).
    const TiXmlElement* Common() const;

  private:
    Xml::TiXmlDocument _document;
    const TiXmlElement* _root = nullptr;
};

// The named child; null, and logged as missing from the store file, when the parent lacks it.
// A null parent gives null without a further line.
const TiXmlElement* Child(const TiXmlElement* parent, const char* name);
// "x" and "y" of the element (a missing one reads 0; a null element gives (0, 0)).
FPoint Point(const TiXmlElement* element);
// The texture named by the attribute through the resource registry; null when absent.
Render::Texture* Texture(const TiXmlElement* element, const char* attribute);
// The "key" children ("time", "value") as a track with its gradients.
KeyTrack Track(const TiXmlElement* element);
} // namespace StoreFile
