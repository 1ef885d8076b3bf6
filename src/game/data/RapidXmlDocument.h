#pragma once

#include <rapidxml.hpp>

#include <memory>
#include <string>

namespace Xml
{
// A read-only XML file parsed in place: the description loaders keep one alive as long as they
// point into it. Main thread.
class RapidXmlDocument
{
  public:
    // Throws std::runtime_error "cannot open file <name>" for a missing file, and the parse
    // error's text with the name for malformed XML.
    explicit RapidXmlDocument(const std::string& fileName);
    RapidXmlDocument(const RapidXmlDocument&) = delete;
    RapidXmlDocument& operator=(const RapidXmlDocument&) = delete;

    // Reads the file again into a new buffer and parses it afresh; throws as the constructor.
    void Reload();

    const std::string& GetFileName() const { return _fileName; }
    rapidxml::xml_document<char>& Document() { return *_document; }
    // The first element, or null for a document without one.
    rapidxml::xml_node<char>* Root() const { return _document->first_node(); }

  private:
    std::string _fileName;
    std::unique_ptr<unsigned char[]> _buffer;
    std::unique_ptr<rapidxml::xml_document<char>> _document;
};
} // namespace Xml
