// The saved game: GameInfo::Load of the input as "GameInfo.xml", a save, and a second load of
// what was saved.
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"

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
    return 0;
}
