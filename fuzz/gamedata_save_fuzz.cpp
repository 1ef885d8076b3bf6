// The saved game: GameInfo::Load of the input as "GameInfo.xml", a save, and a second load of
// what was saved.
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"

#include <boost/filesystem.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("GameInfo.xml", data, size);
    {
        GameInfo info;
        info.SetUserFolder("./");
        info.Load();
        info.Save();
    }
    GameInfo again;
    again.SetUserFolder("./");
    again.Load();
    again.setActivePlayer(again.getPlayerName(0));
    again.RenamePlayer(again.getName(), "Renamed");
    Fuzz::RemoveFile("GameInfo.xml.damaged");
    Fuzz::RemoveFile("GameInfo.xml.bak1");
    Fuzz::RemoveFile("GameInfo.xml.bak2");
    // The dated copies of saves that failed the checks.
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.compare(0, 13, "GameInfo.xml.") == 0 && name.size() > 8 &&
            name.compare(name.size() - 8, 8, ".invalid") == 0)
            Fuzz::RemoveFile(name);
    }
    return 0;
}
