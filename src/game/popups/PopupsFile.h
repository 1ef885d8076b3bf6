#pragma once

#include "Core/Xml.h"

#include <string>

// The popup file (the game-state string "PopupsFilename") read for one opening; a popup reads
// the root's child named like its page. A missing file or page is logged once per read.
class PopupsFile
{
  public:
    PopupsFile();
    // Null, logged, when the file or the page is missing.
    const TiXmlElement* FindPage(const std::string& page);

  private:
    Xml::TiXmlDocument _document;
    bool _loaded = false;
    std::string _path;
};
