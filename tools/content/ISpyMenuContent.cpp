// The hidden-object screen's in-level menu, its lose popup and the money panel's caption: their
// texts (the layouts are in the base popups and panels files).
#include "Catalogue.h"

namespace Content
{
// Hands out one fixed table of texts, each row giving an id, a line with font and alignment, and
// the English words. The table is built on the first call and lives until the program ends, so
// callers may keep the reference.
const std::vector<TextSpec>& ISpyMenuTexts()
{
    // Titles use the larger yellow font and the rest the white one. The last two rows sit on the
    // baseline instead of being centred vertically. A "\n" inside the words breaks the line.
    static const std::vector<TextSpec> texts = {
        {"GameMenuPopup_Title", "font=Floraless22_yellow align=center valign=center", "Game menu"},
        {"GameMenuPopup_Text", "font=Floraless15_white align=center valign=center",
         "The level waits for you: the clock is stopped."},
        {"GameMenuPopup_Continue", "font=Floraless15_white align=center valign=center", "Continue"},
        {"GameMenuPopup_Options", "font=Floraless15_white align=center valign=center", "Options"},
        {"GameMenuPopup_ExitToTank", "font=Floraless15_white align=center valign=center", "To the tank"},
        {"ISpyLosePopup_Title", "font=Floraless22_yellow align=center valign=center", "Time is up!"},
        {"ISpyLosePopup_Text", "font=Floraless15_white align=center valign=center",
         "Not every item was found in time.\nPlay a new level, or go back to your tank?"},
        {"ISpyLosePopup_Restart", "font=Floraless15_white align=center valign=center", "Play again"},
        {"ISpyLosePopup_ExitToTank", "font=Floraless15_white align=center valign=center", "To the tank"},
        {"ISpyStage", "font=Floraless15_white align=center valign=baseline", "Level"},
        {"ISpyMoney", "font=Floraless15_white align=center valign=baseline", "0"},
    };
    return texts;
}
} // namespace Content
