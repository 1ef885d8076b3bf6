// Player statistics files: PlayerStatistics::Read of the input, then a write and a second read.
#include "FuzzSupport.h"
#include "game/data/PlayerStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("UN-0_stat.xml", data, size);
    PlayerStatistics statistics = PlayerStatistics::Read("UN-0_stat.xml");
    statistics.GetLevelStat(1).SetIntValue("score", 1);
    statistics.Write();
    PlayerStatistics again = PlayerStatistics::Read("UN-0_stat.xml");
    (void)again.GetLevelStat(1).GetIntValue("score");
    Fuzz::RemoveFile("UN-0_stat.xml.damaged");
    return 0;
}
