/*
 * Looks up one named child of the common descriptions' root, parsing the file again only when the
 * game state names a different one.
 */
#include "game/tank/CommonDescriptions.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"

#include <memory>

const TiXmlElement* CommonDescriptionElement(const std::string& name)
{
    static std::string loadedFrom;
    static std::unique_ptr<Xml::TiXmlDocument> document;
    GameInfo* info = GameInfo::Current();
    if (!info || !info->commonDescriptions)
        return nullptr;
    const std::string& file = info->commonDescriptions->GetFileName();
    if (file != loadedFrom)
    {
        // Stored before loading, so an unreadable file is neither retried nor logged again until
        // the name changes.
        loadedFrom = file;
        document.reset(new Xml::TiXmlDocument);
        if (!document->LoadFile(file.c_str()))
        {
            WriteMessage("Common descriptions: cannot read " + file);
            document.reset();
        }
    }
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    return root ? root->FirstChildElement(name.c_str()) : nullptr;
}
