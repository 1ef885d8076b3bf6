// The game's description tables read as rapidxml documents: the input cut at "\n====\n" into
// CommonDescriptions.xml, TankMatch3Settings.xml and the links file, then GameInfo::Load (which
// reads the common descriptions), the description info and the links, and lookups on them.
#include "FuzzSupport.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static const char* const FILES[] = {"data/CommonDescriptions.xml", "data/TankMatch3Settings.xml",
                                        "screenbranding/advertisement/vorsk_links.xml"};
    const std::vector<std::string> parts = Fuzz::Split(data, size, "\n====\n", 3);
    for (size_t i = 0; i < 3; ++i)
    {
        if (i < parts.size())
            Fuzz::WriteFile(FILES[i], parts[i]);
        else
            Fuzz::RemoveFile(FILES[i]);
    }
    GameInfo info;
    info.SetUserFolder("./");
    info.SetDataFolder("data/");
    info.Load();
    info.LoadDescriptionInfo();
    info.ReadLinks();
    for (const char* name : {"CreditsMatch3", "CupWidget", ""})
    {
        if (const Xml::Node* node = info.GetDescriptionInfo(name))
            (void)Xml::NodeStringAttr(node, "name");
    }
    PlayerStatistics::Global() = PlayerStatistics();
    return 0;
}
