/*
 * Reads the store's XML so that a missing part costs a log line and not a crash: look-ups answer
 * null for an absent element, and the readers turn a null element into zeros, a null texture or an
 * empty track, so calls can be chained. The Document owns the tree, so the element pointers it
 * hands out are valid only while it lives.
 */
#include "game/store/StoreFile.h"

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "game/widgets/WidgetSupport.h"

namespace StoreFile
{
std::string FileName()
{
    IGameInfo* game = IGameInfo::Instance();
    return game ? game->getGlobalString("StoreFilename", "ISpyStore.xml") : std::string("ISpyStore.xml");
}

Document::Document() : Document(FileName()) {}

Document::Document(const std::string& fileName)
{
    // The second test catches a document that loads without a root element. Either way _root stays
    // null, on which Child answers silently, so an unreadable file logs one line and not one per
    // look-up.
    if (!_document.LoadFromFileSystem(fileName.c_str()) || !_document.RootElement())
    {
        WriteError("Store file " + fileName + " could not be read; the store stays empty");
        return;
    }
    _root = _document.RootElement();
}

const TiXmlElement* Document::Common() const
{
    return Child(_root, "common");
}

const TiXmlElement* Child(const TiXmlElement* parent, const char* name)
{
    if (!parent)
        return nullptr;
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (!child)
    {
        const char* parentName = parent->Attribute("name");
        // A "bookmark" element named "Fish" without a "list" child logs: Store file: bookmark
        // "Fish" has no element list; skipped.
        WriteError(std::string("Store file: ") + parent->Value() +
                   (parentName ? std::string(" \"") + parentName + "\"" : "") + " has no element " + name +
                   "; skipped");
    }
    return child;
}

FPoint Point(const TiXmlElement* element)
{
    return FPoint(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
}

Render::Texture* Texture(const TiXmlElement* element, const char* attribute)
{
    if (!element)
        return nullptr;
    const std::string id = Xml::ElemStringAttr(element, attribute);
    return id.empty() ? nullptr : GameWidgets::GetTexture(id);
}

KeyTrack Track(const TiXmlElement* element)
{
    KeyTrack track;
    for (const TiXmlElement* key = element ? element->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key"))
        track.AddKey(Xml::ElemFloatAttrOr(key, "time", 0.0f), Xml::ElemFloatAttrOr(key, "value", 0.0f));
    // Gradients need all keys in place, so they are worked out once after the loop; a track
    // without keys is returned as it is.
    if (!track.GetKeys().empty())
        track.CalculateGradient(false);
    return track;
}
} // namespace StoreFile
