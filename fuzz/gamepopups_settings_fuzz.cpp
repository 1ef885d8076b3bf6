// The popups' look settings: the input cut at "\n====\n" into Tooltip_Settings.xml and
// Achievments_Settings.xml, read by the tooltip manager and by an achievement board as the game
// makes them, then updated and drawn a few times.
#include "FuzzSupport.h"
#include "game/popups/AchievementPopups.h"
#include "game/popups/TooltipManager.h"
#include "resources/TText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    const std::vector<std::string> parts = Fuzz::Split(data, size, "\n====\n", 2);
    static const char* const FILES[] = {"Tooltip_Settings.xml", "Achievments_Settings.xml"};
    for (size_t i = 0; i < 2; ++i)
    {
        if (i < parts.size())
            Fuzz::WriteFile(FILES[i], parts[i]);
        else
            Fuzz::RemoveFile(FILES[i]);
    }
    TooltipManager tooltips(FILES[0]);
    tooltips.ShowTooltip("fuzz", "fuzz", 0.0f);
    AchievementPopups::AchievementPopup board(TText("An achievement"), "#AchievementIcon", FILES[1]);
    for (int step = 0; step < 4; ++step)
    {
        tooltips.Update(0.3f);
        tooltips.Draw();
        board.Update(0.3f);
        board.Draw();
    }
    Fuzz::ResetDevice();
    return 0;
}
