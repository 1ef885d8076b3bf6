/*
 * Reads an XML file whole and lets rapidxml parse it in place, so the buffer and the document
 * pointing into it live together.
 */
#include "game/data/RapidXmlDocument.h"

#include "Core/DiskAccess.h"
#include "Core/Xml.h"

#include <stdexcept>

namespace Xml
{
RapidXmlDocument::RapidXmlDocument(const std::string& fileName) : _fileName(fileName)
{
    Reload();
}

void RapidXmlDocument::Reload()
{
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> buffer = ReadWholeFile(_fileName, &size, 1);
    if (!buffer)
    {
        throw std::runtime_error("cannot open file " + _fileName);
    }
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    try
    {
        ParseDocument(*document, reinterpret_cast<char*>(buffer.get()));
    }
    catch (const rapidxml::parse_error& error)
    {
        throw std::runtime_error(_fileName + ": " + error.what());
    }
    // Both members change only after a clean parse, so a failed reload leaves the earlier document
    // and its buffer usable.
    _document = std::move(document);
    _buffer = std::move(buffer);
}
} // namespace Xml
