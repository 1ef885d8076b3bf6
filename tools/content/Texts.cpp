// The English text table, in the OpenDocument spreadsheet content form: id, style, English.
#include "Catalogue.h"
#include "ContentKit.h"

#include <set>
#include <sstream>
#include <stdexcept>

namespace Content
{

namespace
{
// One line of the table. The fields stand in the order of the columns that WriteTexts fills, and
// the brace lists below rely on it: swapping two strings would still compile.
struct Row
{
    std::string id, style, text;
};

// Gathers all the rows in one vector: the fixed ones first, then those made from the catalogue's
// lists, then the id check. The vector keeps the order of insertion, so this is also the order of
// the rows in the written table.
std::vector<Row> BaseTexts()
{
    // Styles are name=value pairs parted by spaces. Rows extend these by plain concatenation, so
    // each addition needs its own leading space: body + " align=center" gives
    // "font=Floraless15_white align=center", while without the space the font's name would run
    // into the next word.
    const std::string body = "font=Floraless15_white";
    const std::string title = "font=Floraless22_yellow";
    const std::string small = "font=Floraless12_green";
    // An empty text, as in Match3MoneyIncrement, is still a full row, so its id and style reach
    // the table. Texts may hold line breaks; Cell turns them into paragraphs.
    std::vector<Row> rows = {
        {"PAUSED", title, "Paused"},
        {"NoSuchText", body, "(missing text)"},
        {"DemoTitle", title, "Brinemoor"},
        // The cut scene on the way to the extras screen (clips/reef.xml), centred on its place.
        {"ReefCutScene_Dive", title + " align=center", "Deep in the reef, a little fish goes exploring..."},
        {"ReefCutScene_Treasure", title + " align=center", "...and finds a treasure for your tanks!"},
        {"ReefCutScene_Skip", body + " align=center valign=center", "Skip"},
        // The reef cartoon's screen (MultLayer of layers.xml).
        {"ReefCartoon_Back", body + " align=center valign=center", "Back"},
        {"LoadScreenLoading", body, "Loading..."},
        {"LoadScreenClickToContinue", title, "Click to continue"},
        {"FirstLoadScreenTips", small, "Feed your fish often: hungry fish do not grow."},
        {"LoadScreenTips0", small, "Clean the glass with the sponge when the water gets murky."},
        {"LoadScreenTips1", small, "Coins and shells fall to the floor: click them before they fade."},
        {"LoadScreenTips2", small, "Decorations make a tank more beautiful and win you cups."},
        {"LoadScreenTips3", small, "Play the hidden-object levels to earn money for the store."},
        {"LoadScreenTips4", small, "Each background can be upgraded twice."},
        {"CancelToBuy", body, "Cancel"},
        {"DefaultTankName", body, "Tank"},
        {"PreviewUpgradeText", small, "Preview"},
        // The backgrounds list centres these on a card itself: left-aligned, in two lines to fit it.
        {"Backgrounds_UnlockText", small + " align=left", "Reach a higher\nrank to unlock"},
        {"Backgrounds_BuyText", body + " align=left", "Buy"},
        // The design panel's strip while it holds no decorations (centred on the strip by the panel).
        {"DesignPanelEmpty", small + " align=left",
         "Decorations you take out of the tank wait here.\nDrag them back in whenever you like."},
        {"TankBackgroundUpgradePanel_Bought", small, "Bought"},
        {"BuyBackgroundUpgradePopup_Name", title, "Upgrade the background"},
        {"BuyBackgroundUpgradePopup_Description", body, "This upgrade changes the look of your tank."},
        // The background upgrade buy flow's popup.
        {"NotEnoughMoneyPopup_Title", title + " align=center", "Not enough money"},
        {"NotEnoughMoneyPopup_Text", body + " align=center valign=center", "Earn more coins, then come back."},
        // The game toolkit: help screen, money counter, popups and the first screen's controls.
        // The help page's text: bold white with its dark rim on the field of the page "HelpPage",
        // whose picture carries the title and the closing hint.
        {"HELP", "font=Floraless18 align=left",
         "New player: type your name and press Enter.\n\nGame mode: timed or relaxed.\n\n"
         "Options: music on or off, and the volume slider.\n\nIn the tank: feed your fish, collect the coins\n"
         "and stars they leave, and visit the store."},
        {"Match3MoneyIncrement", "font=Floraless18_gold align=center", ""},
        {"Match3SpeedBonus", "font=Floraless14_gold align=center", ""},
        {"NewPlayerNamePopup_Title", title + " align=center", "Your name, please"},
        {"NewPlayerNamePopup_Name", "font=FuturaRound17_white align=center", ""},
        {"GameModePopup_Title", title + " align=center", "Choose a game mode"},
        {"PopupOk", "font=FuturaRound17_white align=center valign=center", "Ok"},
        {"PopupCancel", "font=FuturaRound17_white align=center valign=center", "Cancel"},
        {"PopupTimed", "font=FuturaRound17_white align=center valign=center", "Timed"},
        {"PopupRelaxed", "font=FuturaRound17_white align=center valign=center", "Relaxed"},
        // The popups of every screen.
        {"OptionsPopup_Title", title + " align=center", "Options"},
        {"OptionsPopup_Sound", body + " align=left valign=center", "Sound"},
        {"OptionsPopup_Music", body + " align=left valign=center", "Music"},
        {"OptionsPopup_FullScreen", body + " align=left valign=center", "Full screen"},
        {"OptionsPopup_Hints", body + " align=left valign=center", "Show hints"},
        {"OptionsPopup_CustomCursor", body + " align=left valign=center", "Custom cursor"},
        {"OptionsPopup_Relax", body + " align=left valign=center", "Relaxed mode"},
        {"OptionsPopup_Tips", body + " align=left valign=center", "Show tips"},
        {"OptionsPopup_Screensaver", body + " align=center valign=center", "Screensaver"},
        {"OptionsPopup_Credits", body + " align=center valign=center", "Credits"},
        {"ChangePlayerPopup_Title", title + " align=center", "Players"},
        {"ChangePlayerPopup_NameExists", body + " align=center", "A player of that name exists already"},
        {"DeletePlayerPopup_Question", body + " align=center", "Delete this player?"},
        {"CannotDeletePlayerPopup_Text", body + " align=center", "The player who is playing cannot be deleted"},
        {"SellFishPopup_Question", body + " align=center", "Sell this fish?"},
        {"TrophiesPopup_TotalGameTime", body + " align=left valign=center", "Time in the game"},
        {"TrophiesPopup_MoneyEarned", body + " align=left valign=center", "Coins earned"},
        {"TrophiesPopup_FoundShells", body + " align=left valign=center", "Shells found"},
        {"TrophiesPopup_FindTime", body + " align=left valign=center", "Time to find an item"},
        {"mini_seconds", body, " s"},
        {"Day_Form1", body, "day"},
        {"Day_Form2", body, "days"},
        {"Day_Form3", body, "days"},
        {"Hour_Form1", body, "hour"},
        {"Hour_Form2", body, "hours"},
        {"Hour_Form3", body, "hours"},
        {"Minute_Form1", body, "minute"},
        {"Minute_Form2", body, "minutes"},
        {"Minute_Form3", body, "minutes"},
        {"NewAchievement", "font=Floraless18_gold align=left", "New Achievement!"},
        // ==== the other-games and free-item popups, the landing net's hint, the hidden-object help ====
        {"OtherGamesPopup_Title", title + " align=center", "Free coins"},
        {"OtherGamesPopup_Text", small + " align=center valign=center", "Try one of our other games and the coins are yours."},
        {"FreeItemPopup_Title", title + " align=center", "A free decoration"},
        {"FreeItemPopup_Text", small + " align=center valign=center", "Try one of our other games and it is yours."},
        {"OtherGamesPopup_Try", "font=FuturaRound17_white align=center valign=center", "Try"},
        // The table trims its cells, so the countdown's number keeps its distance by a no-break space.
        {"BannerOfferExpires", body, "The offer ends in\u00a0"},
        {"mini_hours", body, "h"},
        {"mini_minutes", body, "min"},
        {"LandingNetFirst", body + " align=center", "Click a fish to catch it,\nthen sell it for coins."},
        {"ISPY_HELP", body + " align=left",
         "Find the items that the panel below names in the picture\n"
         "and click each one when you see it.\n"
         "\n"
         "Mind the clock: the quicker you are, the bigger your time bonus.\n"
         "\n"
         "Stuck? The hint button shows where an item hides.\n"
         "Too many wrong clicks block the mouse for a moment.\n"
         "\n"
         "Shells hide in the picture too: they go to your tanks\n"
         "and buy rare things in the store."},
        // ==== end of the other-games and free-item popups ====
        // ==== the fish's speech balloons ====
        {"FishSays_Hello", body + " align=center color=#183C5CFF", "Hello there!"},
        {"FishSays_Tickles", body + " align=center color=#183C5CFF", "Hee hee, that tickles!"},
        {"FishSays_Watch", body + " align=center color=#183C5CFF", "Watch this!"},
        {"FishSays_Food", body + " align=center color=#183C5CFF", "Is it dinner time yet?"},
        {"FishSays_Water", body + " align=center color=#183C5CFF", "Lovely water today."},
        // ==== end of the fish's speech balloons ====
    };
    // Each background yields two rows whose ids differ only in their prefix, so a background added
    // to the catalogue gets its texts without a change here. The ids are built from name, while
    // displayName is what the player reads.
    for (const BackgroundSpec& b : Backgrounds())
    {
        // The std::string around the prefix makes the + a string concatenation even where the
        // other side is a plain character pointer.
        rows.push_back({std::string("NameBackground_") + b.name, title, b.displayName});
        rows.push_back({std::string("DescriptionBackground_") + b.name, body,
                        std::string("A tank background: ") + b.displayName + "."});
    }
    // Decorations and levels build their ids from id, but backgrounds and fishes from name. A
    // changed id or name in the catalogue therefore changes the text id too.
    for (const DecorationSpec& d : Decorations())
        rows.push_back({std::string("DecorationName_") + d.id, body, d.displayName});
    for (const FishSpec& f : Fishes())
        rows.push_back({std::string("FishName_") + f.name, body, f.displayName});
    for (const LevelSpec& l : Levels())
        rows.push_back({std::string("LevelName_") + l.id, title, l.displayName});
    // The TextSpec lists bring finished ids and styles, which are copied unchanged. The styles
    // named at the top of this function do not reach them, so changing body or title leaves these
    // rows as they are.
    for (const TextSpec& t : ISpyScenePlayTexts())
        rows.push_back({t.id, t.style, t.text});
    for (const TextSpec& t : FishipediaTexts())
        rows.push_back({t.id, t.style, t.text});
    // These entries are pairs of id and text without a style, so they all take the body style.
    for (const auto& t : FishipediaSpeciesTexts())
        rows.push_back({t.first, body, t.second});
    for (const TextSpec& t : ISpyResultsTexts())
        rows.push_back({t.id, t.style, t.text});
    for (const TextSpec& t : ExtrasTexts())
        rows.push_back({t.id, t.style, t.text});
    for (const TextSpec& t : StoreBuyTexts())
        rows.push_back({t.id, t.style, t.text});
    for (const TextSpec& t : TankPanelTexts())
        rows.push_back({t.id, t.style, t.text});
    // The announcements, as each achievement asks for them: its stages, or its one target.
    for (const AchievementSpec& a : Achievements())
    {
        // A staged achievement gets three rows and no row without a number. With id 7 that makes
        // "Achievement7Accept1" to "Achievement7Accept3"; an unstaged one makes only
        // "Achievement7Accept". The stage count of three is fixed here.
        const std::string id = "Achievement" + std::to_string(a.id) + "Accept";
        if (!a.staged)
            rows.push_back({id, body, std::string(a.title) + ": done!"});
        else
            for (int stage = 1; stage <= 3; ++stage)
                rows.push_back({id + std::to_string(stage), body,
                                std::string(a.title) + ": stage " + std::to_string(stage) + " reached!"});
    }
    // The order of these lists affects only the order of the rows. A further list has to be added
    // before the id check below, or its rows would go unchecked.
    for (const TextSpec& t : StoreTexts())
        rows.push_back({t.id, t.style, t.text});
    for (const TextSpec& t : ISpyMenuTexts())
        rows.push_back({t.id, t.style, t.text});
    for (const TextSpec& t : PopupTexts())
        rows.push_back({t.id, t.style, t.text});
    for (const TextSpec& t : MoreGamesTexts())
        rows.push_back({t.id, t.style, t.text});
    // The game loads every row by its id: a second row of one id is a fault of the tables above
    // (the game would log it at every start and keep only one of the two).
    std::set<std::string> ids;
    // insert reports false when the id is already in the set, and the first such row ends the run
    // of this function. The comparison is exact, so ids that differ only in case count as two. The
    // exception leaves WriteTexts before its out.Write, so no table is written for a faulty list.
    for (const Row& row : rows)
        if (!ids.insert(row.id).second)
            throw std::runtime_error("the text id " + row.id + " is written twice");
    return rows;
}

// Writes one string cell, with a paragraph for each line of the text. "Reach a higher\nrank to
// unlock" becomes two paragraphs.
void Cell(std::ostringstream& xml, const std::string& text)
{
    xml << "<table:table-cell office:value-type=\"string\">";
    std::istringstream lines(text);
    std::string line;
    // An empty text yields no line, so its cell has no paragraph at all. A blank line in the
    // middle, as in HELP, gives an empty paragraph and so keeps its gap, while a single line break
    // at the very end adds nothing. Escaping each line after the split keeps characters such as &
    // from breaking the XML, and leaves the paragraph tags alone.
    while (std::getline(lines, line))
        xml << "<text:p>" << XmlEscape(line) << "</text:p>";
    xml << "</table:table-cell>";
}
} // namespace

// Builds the whole document in memory and writes it with one call at the end, so an exception from
// BaseTexts leaves no half-written table behind.
void WriteTexts(Output& out)
{
    std::ostringstream xml;
    // The three prefixes declared here are the ones used by the row and cell tags below, and the
    // XML is not well-formed in its namespaces without them. The declaration promises UTF-8, so
    // the texts have to hold UTF-8 bytes; the no-break space in BannerOfferExpires is C2 A0 there.
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">\n"
           "<office:body>\n<office:spreadsheet>\n<table:table table:name=\"Texts\">\n";
    // The heading row comes first and names the columns in the order in which the loop fills them.
    // Moving a column means changing both places.
    xml << "<table:table-row>";
    Cell(xml, "Id");
    Cell(xml, "Style");
    Cell(xml, "English");
    xml << "</table:table-row>\n";
    // BaseTexts is called once; the vector it returns lives until the loop ends, so the reference
    // to each row stays valid.
    for (const Row& row : BaseTexts())
    {
        // Three cells for each row, even when the text is empty, so the columns stay aligned.
        xml << "<table:table-row>";
        Cell(xml, row.id);
        Cell(xml, row.style);
        Cell(xml, row.text);
        xml << "</table:table-row>\n";
    }
    // Closes the elements in the reverse of the order in which the header opened them; an element
    // added there needs its end tag at the matching place here.
    xml << "</table:table>\n</office:spreadsheet>\n</office:body>\n</office:document-content>\n";
    out.Write("text/Texts.xml", xml.str());
}

} // namespace Content
