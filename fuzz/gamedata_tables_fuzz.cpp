// The description tables read at start-up: the input cut at "\n====\n" into the decorations,
// backgrounds, fish, store, tank, experience, level-bonus and profile-template files, then
// GameInfo::Load and a few lookups on what it read.
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static const char* const FILES[] = {"ISpyDecorations.xml", "ISpyTankBackgrounds.xml", "ISpyFishes.xml",
                                        "ISpyStore.xml",       "TankUpgrades.xml",        "ISpyExperience.xml",
                                        "ISpyLevelBonus.xml",  "EmptyPlayerInfo.xml"};
    const std::vector<std::string> parts = Fuzz::Split(data, size, "\n====\n", 8);
    for (size_t i = 0; i < 8; ++i)
    {
        if (i < parts.size())
            Fuzz::WriteFile(FILES[i], parts[i]);
        else
            Fuzz::RemoveFile(FILES[i]);
    }
    Fuzz::RemoveFile("GameInfo.xml");
    GameInfo info;
    info.SetUserFolder("./");
    info.Load();
    for (int rank = 0; rank < 5; ++rank)
    {
        info.GetExperienceForRank(rank);
        info.GetMoneyForRank(rank);
        info.GetTankPrice(rank);
        info.GetTankMinRank(rank);
    }
    for (const DecorationDescription& d : info.GetDecorationDescriptions())
        info.RegisterThemedPurchase(d.name);
    for (int i = 0; i < info.GetFishDescriptionCount(); ++i)
        info.GetFishSpecificAnimation(i, "eat");
    if (PlayerInfo* player = info.CurrentPlayerInfo())
    {
        player->iSpyInfo->GetNextLevel(false);
        player->iSpyInfo->GetNextLevel(true);
        player->iSpyInfo->ResetLevels();
    }
    info.GetRandomNameNewDecoration(true);
    info.GetISpyLevelBonus(3);
    PlayerStatistics::Global() = PlayerStatistics();
    return 0;
}
