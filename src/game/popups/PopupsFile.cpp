/*
 * Parses the popup file once, on construction, and answers page lookups from that document.
 */
#include "game/popups/PopupsFile.h"

#include "Core/Log.h"
#include "game/widgets/Popup.h"

PopupsFile::PopupsFile() : _path(GetPopupsFilename())
{
    // A file without a root element counts as not loaded, so FindPage can use the root unchecked.
    _loaded = _document.LoadFromFileSystem(_path.c_str()) && _document.RootElement();
    if (!_loaded)
        WriteError("Popup file \"" + _path + "\" is missing or damaged");
}

const TiXmlElement* PopupsFile::FindPage(const std::string& page)
{
    if (!_loaded)
        return nullptr;
    const TiXmlElement* element = _document.RootElement()->FirstChildElement(page.c_str());
    if (!element)
        WriteError("Popup file \"" + _path + "\" has no page \"" + page + "\"");
    return element;
}
