#include "Catalogue.h"

namespace Content
{

const std::vector<FontSpec>& Fonts()
{
    static const std::vector<FontSpec> fonts = {
        // The hidden-object screen: its clock and the small labels of the shells-and-diamonds list.
        {"Crystal30", "DejaVuSans-Bold.ttf", 26, 0xFFFFFF, 0x10203A, false},
        {"Verdana9", "DejaVuSans.ttf", 9, 0xFFFFFF, 0x1A2430, false},
        {"Floraless12_green", "DejaVuSans-Bold.ttf", 12, 0xB4FF8C, 0x041008, false},
        {"Floraless13_blue", "DejaVuSans.ttf", 13, 0x6CB8F0, 0x0A1E3A, false},
        {"Floraless14_gold", "DejaVuSans-Bold.ttf", 14, 0xF2C94C, 0x3A2A05, false},
        {"Floraless15_white", "DejaVuSans.ttf", 15, 0xFFFFFF, 0x1A2430, false},
        {"Floraless18_gold", "DejaVuSans-Bold.ttf", 18, 0xF2C94C, 0x3A2A05, false},
        // The trophies page: rows not reached yet are drawn at half strength on the light blue
        // page, where no colour of letter alone stands out enough; their names and descriptions
        // are bold on a plate of near black, which halves to a deep blue under the halved letters.
        {"Trophies18_name", "DejaVuSans-Bold.ttf", 18, 0xFFE070, 0x000814, false, 3},
        {"Trophies15_text", "DejaVuSans-Bold.ttf", 15, 0xFFFFFF, 0x000814, false, 3},
        // The labels printed over a background's picture on its store card (over sand, water or
        // rock): gold on a dark plate.
        {"StoreCardLabel14", "DejaVuSans-Bold.ttf", 14, 0xF2C94C, 0x100A02, false, 3},
        // The free-item popup: the decoration's name, its experience and its beauty value.
        {"Floraless18", "DejaVuSans-Bold.ttf", 18, 0xFFFFFF, 0x1A2430, false},
        {"Floraless22_white", "DejaVuSans-Bold.ttf", 22, 0xFFFFFF, 0x1A2430, false},
        {"Floraless22_yellow", "DejaVuSans-Bold.ttf", 22, 0xFFE45C, 0x3A2A05, false},
        {"FuturaRound14_cyan", "DejaVuSansCondensed-Bold.ttf", 14, 0x5CE6F0, 0x08303A, false},
        {"FuturaRound14_digits", "DejaVuSansCondensed-Bold.ttf", 14, 0xFFFFFF, 0x10203A, true},
        {"FuturaRound15_blue", "DejaVuSansCondensed-Bold.ttf", 15, 0x78A8FF, 0x0A1A40, false},
        {"FuturaRound17_white", "DejaVuSansCondensed-Bold.ttf", 17, 0xFFFFFF, 0x10203A, false},
        // The popups' button labels too long for the bold 17 (two words on a popup button).
        {"FuturaRound15_white", "DejaVuSansCondensed-Bold.ttf", 15, 0xFFFFFF, 0x10203A, false},
        // ---- hidden-object scene play: names, diver bubbles, gold rush, bonus-level letters ----
        {"a_FuturaRound14_cyan", "DejaVuSansCondensed-Bold.ttf", 14, 0x5CE6F0, 0x08303A, false},
        {"a_FuturaRound14_digits_yellow", "DejaVuSansCondensed-Bold.ttf", 14, 0xFFE45C, 0x3A2A05, true},
        {"a_FuturaRound14_digits_trans", "DejaVuSansCondensed-Bold.ttf", 14, 0x8AA8B8, 0x10203A, true},
        {"ISpy_GoldRush", "DejaVuSans-Bold.ttf", 20, 0xF2C94C, 0x3A2A05, false},
        {"ISpy_GoldRushCounter", "DejaVuSans-Bold.ttf", 20, 0xFFFFFF, 0x3A2A05, false},
        {"BonusLevel", "DejaVuSans-Bold.ttf", 24, 0xFFE45C, 0x3A2A05, false},
        // ---- end of hidden-object scene play ----
        // ---- hidden-object level editor: captions, labels and values ----
        {"arial", "DejaVuSans.ttf", 12, 0xFFFFFF, 0x000000, false},
        {"EditorFont", "DejaVuSans.ttf", 11, 0x101010, 0xE0E0E0, false},
        {"EditorFont2", "DejaVuSans.ttf", 12, 0x101010, 0xF0F0F0, false},
        // ---- end of hidden-object level editor ----
        // ---- fish encyclopedia: the unlock rank of a locked grid button ----
        {"Store_UnlockRank", "DejaVuSans-Bold.ttf", 14, 0xFFE45C, 0x3A2A05, false},
        // The hover tooltips' font, which the grid buttons' tooltips show.
        {"a_FuturaRound14", "DejaVuSansCondensed-Bold.ttf", 14, 0x3A2A05, 0xF8F0D0, false},
        // ---- end of fish encyclopedia ----
        // ---- hidden-object results and tutorial ----
        {"ISpyLevelComplete", "DejaVuSans-Bold.ttf", 44, 0xFFE45C, 0x3A2A05, false},
        {"ISpyStatisticsTitle", "DejaVuSans-Bold.ttf", 34, 0xFFFFFF, 0x10203A, false},
        {"ISpyStatisticsTotal", "DejaVuSans-Bold.ttf", 32, 0xF2C94C, 0x3A2A05, false},
        // The start popup's "Click to begin" on its pale plate: bold with a dark rim, as it pulses.
        {"ISpyStartClickLabel", "DejaVuSans-Bold.ttf", 17, 0xFFF4C0, 0x10203A, false},
        // ---- end of hidden-object results and tutorial ----
        // The rank-up popup's money and shell amounts, and the level chooser's star total.
        {"a_FuturaRound17_white", "DejaVuSansCondensed-Bold.ttf", 17, 0xFFFFFF, 0x10203A, false},
    };
    return fonts;
}

const std::vector<FishSpec>& Fishes()
{
    static const std::vector<FishSpec> fishes = {
        {0, "Fish_Sunstripe", "Sunstripe", 1.0f, 0.42f, 0.18f, 0xF08A24, 0xFFE2A8, 0xFFFFFF, 0, 0.36f, 0.22f},
        {1, "Fish_Bluefin", "Bluefin", 1.2f, 0.30f, 0.16f, 0x2A6FD8, 0xCDE6FF, 0x12307A, 3, 0.42f, 0.18f},
        {2, "Fish_Dotted", "Dotted Puffer", 0.9f, 0.62f, 0.40f, 0xC8D85A, 0xF4F8D0, 0x4A5A14, 1, 0.28f, 0.16f},
        {3, "Fish_Redband", "Red Bander", 1.1f, 0.50f, 0.14f, 0xE8E8E0, 0xFFFFFF, 0xD0302A, 2, 0.34f, 0.30f},
        {4, "Fish_Violet", "Violet Checker", 1.0f, 0.36f, 0.20f, 0x8A4AD0, 0xE8D4FF, 0x3A1470, 4, 0.46f, 0.26f},
        // The species of the higher ranks; the extras' and the menus' display fish are among them.
        {5, "Fish_Goldcrest", "Goldcrest", 1.05f, 0.46f, 0.18f, 0xF2C030, 0xFFF4C0, 0xB86A10, 2, 0.40f, 0.28f},
        {6, "Fish_Tealtail", "Tealtail", 1.25f, 0.28f, 0.15f, 0x1AA8A0, 0xCFF4EE, 0x0A4A50, 0, 0.50f, 0.20f},
        {7, "Fish_Coralspot", "Coral Spot", 0.95f, 0.52f, 0.22f, 0xF07868, 0xFFE0D8, 0xFFFFFF, 1, 0.32f, 0.24f},
        {8, "Fish_Inkfin", "Inkfin", 1.15f, 0.40f, 0.17f, 0x283A70, 0xB8C8F0, 0xF0D048, 3, 0.44f, 0.30f},
        {9, "Fish_Limeback", "Limeback", 0.85f, 0.44f, 0.20f, 0x8AD040, 0xF0FFD8, 0x306A18, 4, 0.36f, 0.22f},
        {10, "Fish_Rosefin", "Rosefin", 1.0f, 0.58f, 0.16f, 0xE890C0, 0xFFF0F8, 0xA03070, 2, 0.30f, 0.34f},
        {11, "Fish_Azurite", "Azurite", 1.1f, 0.34f, 0.16f, 0x3A90F0, 0xE0F0FF, 0xFFFFFF, 0, 0.46f, 0.24f},
        {12, "Fish_Duskray", "Dusk Ray", 1.3f, 0.26f, 0.14f, 0x5A4A80, 0xD8D0F0, 0xF08A40, 3, 0.52f, 0.18f},
        {13, "Fish_Tangerine", "Tangerine", 1.0f, 0.48f, 0.19f, 0xF87A18, 0xFFE8C8, 0xFFFFFF, 0, 0.38f, 0.26f},
    };
    return fishes;
}

const std::vector<DecorationSpec>& Decorations()
{
    static const std::vector<DecorationSpec> decorations = {
        {"Decor_Rock", "Round Rock", "beauty", 0, 0x8A8C90, 160, 110, 40},
        {"Decor_Shell", "Fan Shell", "beauty", 1, 0xF2B8A0, 96, 80, 60},
        {"Decor_Weed", "Green Weed", "plant", 2, 0x3AA048, 90, 200, 30},
        {"Decor_Kelp", "Tall Kelp", "plant", 2, 0x6A8A2A, 80, 260, 45},
        {"Decor_Coral", "Branch Coral", "beauty", 3, 0xF06A6A, 150, 150, 90},
        {"Decor_Arch", "Stone Arch", "beauty", 4, 0x9A8A70, 220, 150, 120},
        {"Decor_Chest", "Little Chest", "beauty", 5, 0xA0682A, 140, 100, 150},
        {"Decor_Pillar", "Broken Pillar", "beauty", 6, 0xD8D4C8, 80, 180, 80},
        {"Decor_Star", "Sea Star", "beauty", 7, 0xF0A030, 90, 90, 35},
        {"Decor_Anemone", "Anemone", "plant", 8, 0xE070C0, 120, 120, 70},
    };
    return decorations;
}

const std::vector<AchievementSpec>& Achievements()
{
    static const std::vector<AchievementSpec> achievements = {
        {0, 10, 50, 200, true, false, "AchievementFeed", "Fish feeder"},
        {1, 100, 1000, 10000, true, false, "AchievementCoins", "Coin collector"},
        // The game counts the coins paid for decorations towards achievement 2, not the pieces.
        {2, 200, 0, 0, false, true, "AchievementDecorations", "Decorator"},
    };
    return achievements;
}

const std::vector<BackgroundSpec>& Backgrounds()
{
    static const std::vector<BackgroundSpec> backgrounds = {
        // The program gives every new tank the background "WildWest".
        {"WildWest", "Sandy Canyon", 0x58B0D0, 0x163A50, 0, {"WildWest_Dunes", "WildWest_Rays"}},
        {"DeepReef", "Deep Reef", 0x2A6A78, 0x061A22, 500, {"DeepReef_Rocks", "DeepReef_Glow"}},
    };
    return backgrounds;
}

const std::vector<LevelSpec>& Levels()
{
    static const std::vector<LevelSpec> levels = {
        // Thirty items each, enough for the diver's ten turns of three. The first six items of the
        // harbour keep their places: the editor's demonstration moves its anchor. Every name has
        // its drawing (ISpyItemPictures.cpp).
        {"Level_Harbour", "Harbour", 0x7AB8D8, 0x2A4A60,
         {"Anchor", "Bottle", "Key", "Compass", "Lantern", "Hook", "Bell", "Coin", "Cup", "Boot", "Hat", "Clock",
          "Flag", "Hammer", "Axe", "Book", "Dice", "Glasses", "Candle", "Spoon", "Fork", "Kite", "Teapot", "Shield",
          "Star", "Heart", "Mushroom", "Umbrella", "Pearl", "Leaf"}},
        {"Level_Garden", "Sunken Garden", 0x88C890, 0x1A4A2A,
         {"Vase", "Bell", "Coin", "Pearl", "Cup", "Feather", "Heart", "Mushroom", "Umbrella", "Apple", "Pear", "Leaf",
          "Teapot", "Candle", "Crown", "Book", "Kite", "Clock", "Dice", "Key", "Spoon", "Hat", "Sword", "Glasses",
          "Anchor", "Bottle", "Compass", "Lantern", "Hook", "Boot"}},
        {"Level_Wreck", "Old Wreck", 0x5A90B0, 0x14283A,
         {"Anchor", "Sword", "Shield", "Crown", "Lantern", "Compass", "Bottle", "Coin", "Key", "Hook", "Axe", "Boot",
          "Bell", "Clock", "Candle", "Book", "Cup", "Flag", "Hammer", "Dice", "Teapot", "Vase", "Fork", "Hat",
          "Glasses", "Spoon", "Kite", "Pearl", "Star", "Helmet"}},
        {"Level_Grotto", "Coral Grotto", 0x6AA0C8, 0x301A40,
         {"Pearl", "Star", "Heart", "Leaf", "Feather", "Mushroom", "Apple", "Pear", "Umbrella", "Kite", "Glasses",
          "Spoon", "Fork", "Candle", "Clock", "Dice", "Bell", "Coin", "Cup", "Vase", "Crown", "Key", "Book", "Boot",
          "Anchor", "Hook", "Lantern", "Teapot", "Hammer", "Sword"}},
    };
    return levels;
}

const std::vector<ModelSpec>& CollectibleModels()
{
    static const std::vector<ModelSpec> models = {
        {"coin", "models/collectibles/coin.xml", 1.0f},
        {"shell", "models/collectibles/shell.xml", 1.0f},
        {"star", "models/collectibles/star.xml", 1.0f},
    };
    return models;
}

const std::vector<SoundSpec>& Sounds()
{
    // Kinds: 0 click, 1 bubble, 2 coin, 3 splash, 4 rising chime, 5 falling tone, 6 whoosh, 7 thud,
    // 8 cash register, 9 gulp, 10 sparkle, 11 blip.
    static const std::vector<SoundSpec> sounds = {
        {"ButtonClick", 0, 0.08f, 1.0f},
        {"ButtonOver", 0, 0.05f, 1.6f},
        {"Bubble", 1, 0.35f, 1.0f},
        {"BubblePop", 1, 0.18f, 1.8f},
        {"Coin", 2, 0.45f, 1.0f},
        {"Splash", 3, 0.6f, 1.0f},
        {"FoodIn", 3, 0.3f, 1.6f},
        {"LoadResEnd", 4, 0.6f, 1.0f},
        {"TankFadeIn", 6, 0.8f, 0.8f},
        {"beauty_buy", 2, 0.5f, 1.25f},
        {"beauty_sell", 5, 0.45f, 1.0f},
        {"beauty_take", 0, 0.1f, 0.7f},
        {"beauty_cancel", 5, 0.3f, 0.7f},
        {"ClickOnPlant", 1, 0.25f, 0.8f},
        {"ClickOnBeauty", 7, 0.2f, 1.0f},
        {"PanelMove", 6, 0.4f, 1.2f},
        {"LockClick", 0, 0.12f, 0.5f},
        {"UpgradeDown", 5, 0.35f, 1.3f},
        {"UpgradeMove", 6, 0.35f, 1.5f},
        {"UpgradeBuy", 4, 0.7f, 1.2f},
        // The game toolkit's buttons, panels and popups.
        {"ButtonMove", 0, 0.05f, 1.3f},
        {"ButtonDown", 0, 0.08f, 0.8f},
        {"PanelMoveIn", 6, 0.35f, 1.1f},
        {"PanelMoveOut", 6, 0.35f, 0.9f},
        {"StoreButtonEffect", 4, 0.5f, 1.4f},
        // The tank scene: clicks, ripples and the collectibles' falls, flights and bubbles.
        {"ClickOnFish", 0, 0.1f, 1.5f},
        {"TankClick", 1, 0.2f, 1.3f},
        {"Riple", 6, 0.9f, 0.6f},
        {"TankAfterGame", 4, 0.8f, 0.9f},
        {"BackgroundBuy", 4, 0.9f, 1.1f},
        {"TankMoneyFly", 2, 0.4f, 1.4f},
        {"TankShellFly", 6, 0.4f, 1.6f},
        {"Bubble_Money", 1, 0.4f, 0.8f},
        {"AddStar", 4, 0.4f, 1.8f},
        {"TankXPStarFly", 6, 0.45f, 1.9f},
        // The hidden-object screen: level start and end, the money counter, shells and the timer.
        {"ispy_level_start", 4, 0.6f, 1.1f},
        {"ispy_level_complete", 4, 0.9f, 1.3f},
        {"MoneyCounter", 2, 0.3f, 1.5f},
        {"ispy_shell_hit", 2, 0.4f, 0.9f},
        {"ispy_time_is_out", 5, 0.6f, 0.8f},
        {"ispy_time_shine", 4, 0.3f, 1.6f},
        {"ispy_timer_bubbles", 1, 0.4f, 0.9f},
        // ---- hidden-object scene play ----
        {"ispy_wrong_click", 7, 0.15f, 1.4f},
        {"ispy_block_mouse", 5, 0.5f, 0.6f},
        {"ispy_unblock_mouse", 4, 0.35f, 1.1f},
        {"ispy_item_click", 0, 0.1f, 1.2f},
        {"ispy_item_up_bubble", 1, 0.4f, 1.3f},
        {"ispy_shell_click", 2, 0.4f, 1.5f},
        {"ispy_press_hint_button", 0, 0.1f, 0.9f},
        {"ispy_hint_ready", 4, 0.5f, 1.5f},
        {"ispy_hint_fly", 6, 0.6f, 1.4f},
        {"ispy_hint_done", 1, 0.3f, 2.0f},
        // ---- end of hidden-object scene play ----
        // ---- tank screen sponge ----
        {"SpongeLeft", 1, 0.5f, 1.4f},
        {"SpongeRight", 1, 0.5f, 1.6f},
        {"TankClean", 4, 0.9f, 1.3f},
        // ---- end of tank screen sponge ----
        // ---- fish encyclopedia and rank popups: the padlock's click and the new rank ----
        {"LockClickStore", 0, 0.12f, 0.6f},
        {"RankUp", 4, 0.9f, 1.2f},
        // ---- end of fish encyclopedia ----
        // ---- hidden-object results and tutorial ----
        {"StatShow", 6, 0.5f, 1.2f},
        {"StatHide", 6, 0.4f, 0.9f},
        {"ispy_line_appear", 0, 0.12f, 1.6f},
        {"ispy_total_money", 2, 0.6f, 1.1f},
        {"ispy_total_shells", 2, 0.6f, 1.5f},
        {"ispy_show_tutorial", 4, 0.35f, 1.4f},
        // ---- end of hidden-object results and tutorial ----
        // ---- the game's own sounds: fish, popups, panels, store and buttons ----
        {"FishBullon", 1, 0.2f, 1.6f},
        {"FishEating", 9, 0.3f, 1.0f, 1},
        {"FishHearts", 10, 0.5f, 1.2f},
        {"AchieveIn", 4, 0.8f, 1.5f},
        {"NewPulchThumb", 10, 0.4f, 1.0f},
        {"InventoryPutItem", 7, 0.18f, 1.2f},
        {"InventoryTakeItem", 0, 0.1f, 1.1f},
        {"fish_sell", 8, 0.6f, 0.9f},
        {"tip_show", 11, 0.15f, 1.2f, 1},
        {"CancelCursor", 5, 0.25f, 1.1f},
        {"ExpPanelDown", 6, 0.35f, 0.8f},
        {"ExpPanelMove", 11, 0.2f, 1.5f, 1},
        {"LogoAppear", 4, 0.7f, 1.0f},
        {"ShellCounter", 2, 0.25f, 1.7f},
        {"PlayButtonEffect", 10, 1.0f, 0.9f, 1},
        {"ThumbInPanel", 1, 0.2f, 1.2f},
        {"TutorialFishAppear", 3, 0.5f, 1.3f},
        {"fish_buy", 8, 0.6f, 1.0f},
        {"buy_aquarium", 8, 0.8f, 0.8f},
        {"StoreOpen", 6, 0.45f, 1.3f},
        {"StoreClose", 6, 0.4f, 0.9f},
        {"TabButton", 0, 0.07f, 1.2f},
        {"RoundButtonClick", 0, 0.08f, 0.9f},
        {"RoundButtonOnMouse", 11, 0.08f, 1.8f, 1},
        {"ButtonOnMouse", 11, 0.06f, 2.0f, 1},
        // The bubbles that rise inside the main menu's glass buttons.
        {"ButtonBubble1", 1, 0.12f, 1.9f},
        {"ButtonBubble2", 1, 0.12f, 2.2f},
        {"ButtonBubble3", 1, 0.12f, 2.5f},
        // ---- end of the game's own sounds ----
    };
    return sounds;
}

// ---- hidden-object scene play ----
const std::vector<FlockGroupSpec>& ISpyFlockGroups()
{
    static const std::vector<FlockGroupSpec> groups = {
        {"reef",
         {{"ISpyFlockFish_Amber", 0xF0A030, 0xFFE8B0, 8, 16}, {"ISpyFlockFish_Teal", 0x2AA8B0, 0xD8F4F0, 10, 20}}},
        {"deep", {{"ISpyFlockFish_Silver", 0xA8B4C0, 0xF0F4F8, 12, 24}}},
    };
    return groups;
}

const std::vector<TextSpec>& ISpyScenePlayTexts()
{
    static const std::vector<TextSpec> texts = {
        {"ISpyFine", "font=Floraless15_white", "f i n e"},
        {"ISpySpeedBonus", "font=Floraless15_white", "speed bonus!"},
        {"ISpy_GoldRush", "font=ISpy_GoldRush", "Gold rush:"},
        {"BonusLevel", "font=BonusLevel", "Bonus level"},
        // The start popup of the special modes.
        {"ISpyStartClick", "font=ISpyStartClickLabel align=center", "Click to begin"},
        {"ISpyStartHeader_goldrush", "font=Floraless22_yellow align=center", "Gold Rush"},
        {"ISpyTutorialGoldRush", "font=Floraless15_white align=center",
         "Find every golden thing in the vault\nbefore the time runs out."},
        {"ISpyTutorialGoldRushRelaxed", "font=Floraless15_white align=center",
         "Find every golden thing in the vault:\ntake all the time you need."},
        {"ISpyStartAdd_goldrush", "font=Floraless15_white align=center", "Quick finds in a row pay extra!"},
        {"ISpyStartAdd_goldrushRelaxed", "font=Floraless15_white align=center", "Quick finds in a row pay extra!"},
        {"ISpyStartFooter_goldrush", "font=Floraless15_white align=center", "Find every golden thing."},
        {"ISpyStartFooter_goldrushRelaxed", "font=Floraless15_white align=center", "Find every golden thing."},
        {"ISpyStartHeader_diver", "font=Floraless22_yellow align=center", "Diver"},
        {"ISpyTutorialDiver", "font=Floraless15_white align=center",
         "The diver's bubbles name what to find.\nFind it before his air runs out!"},
        {"ISpyStartAdd_diver", "font=Floraless15_white align=center", "Every find brings him a fresh tank."},
        {"ISpyStartFooter_diver", "font=Floraless15_white align=center", "Find what the bubbles name."},
        {"ISpyStartHeader_silhouette", "font=Floraless22_yellow align=center", "Silhouettes"},
        {"ISpyTutorialSilhouette", "font=Floraless15_white align=center",
         "The panel shows only the outlines:\nfind the things by their shapes."},
        {"ISpyStartFooter_silhouette", "font=Floraless15_white align=center", "Find the things by their shapes."},
        {"ISpyStartHeader_dark", "font=Floraless22_yellow align=center", "In the Dark"},
        {"ISpyTutorialFlashlight", "font=Floraless15_white align=center",
         "The water is dark: click to light your lamp\nand find the things in its beam."},
        {"ISpyStartFooter_dark", "font=Floraless15_white align=center", "Find the things in your lamp's beam."},
    };
    return texts;
}
// ---- end of hidden-object scene play ----

// ---- store ----
const std::vector<StoreTabSpec>& StoreTabs()
{
    static const std::vector<StoreTabSpec> tabs = {{"Tank", 0xFF3A7AB8u},
                                                   {"Fish", 0xFF2E9A8Au},
                                                   {"Beauty", 0xFFB8673Au},
                                                   {"Plant", 0xFF4E9A3Au},
                                                   {"Background", 0xFF7A5AB8u}};
    return tabs;
}

const std::vector<StoreCategorySpec>& StoreCategories()
{
    static const std::vector<StoreCategorySpec> categories = {
        {"All", "", "StoreCategoryAll", 0xFF3A7AB8u},
        {"WildWest", "WildWest", "StoreCategoryWildWest", 0xFFC8883Au},
        {"FairyTale", "FairyTale", "StoreCategoryFairyTale", 0xFFB85AB8u},
    };
    return categories;
}

const std::vector<TextSpec>& StoreTexts()
{
    static const std::vector<TextSpec> texts = {
        {"StorePrice", "font=Floraless14_gold align=left valign=center", ""},
        {"StorePriceBig", "font=Floraless22_yellow align=left valign=center", ""},
        {"StoreShellPrice", "font=Floraless14_gold align=left valign=center", ""},
        {"StoreFreePrice", "font=Floraless14_gold align=left valign=center", "Free"},
        {"StoreUnlockRank", "font=Floraless14_gold", ""},
        {"StoreUnlockText", "font=Floraless14_gold", "Needs rank"},
        {"StoreTankBookmark_TankId", "font=Floraless22_white", ""},
        {"StoreBookmarkTooltipTank", "font=Floraless15_white", "Aquariums"},
        {"StoreBookmarkTooltipFish", "font=Floraless15_white", "Fish"},
        {"StoreBookmarkTooltipBeauty", "font=Floraless15_white", "Decorations"},
        {"StoreBookmarkTooltipPlant", "font=Floraless15_white", "Plants"},
        {"StoreBookmarkTooltipBackground", "font=Floraless15_white", "Backgrounds"},
        {"StoreCategoryAll", "font=Floraless15_white", "Every theme"},
        {"StoreCategoryWildWest", "font=Floraless15_white", "Wild West"},
        {"StoreCategoryFairyTale", "font=Floraless15_white", "Fairy tale"},
        {"BackgroundBookmarkActive", "font=StoreCardLabel14", "In this tank"},
        {"BackgroundBookmarkSet", "font=StoreCardLabel14", "Owned"},
    };
    return texts;
}
// ---- end of store ----
// ---- hidden-object results and tutorial ----
const std::vector<TextSpec>& ISpyResultsTexts()
{
    static const std::vector<TextSpec> texts = {
        // The level-complete caption: two words whose letters fly on into the third.
        {"Match3LevelComplete_Level", "font=ISpyLevelComplete align=center", "Level"},
        {"Match3LevelComplete_Complete", "font=ISpyLevelComplete align=center", "Complete!"},
        {"Match3LevelComplete_Statistics", "font=ISpyStatisticsTitle align=center", "Statistics"},
        // The statistics screen: its lines, the total caption, the counters and the label.
        {"ISpyStatisticsFoundItems", "font=Floraless22_white align=left", "Items found"},
        {"ISpyStatisticsFoundItemsStat", "font=Floraless22_white align=left",
         "Items found: #temp:foundItems# of #temp:itemsToFind#"},
        {"ISpyStatisticsTimeBonus", "font=Floraless22_white align=left", "Time bonus"},
        {"ISpyStatisticsLevelBonus", "font=Floraless22_white align=left", "Level bonus"},
        {"ISpyStatisticsNoHint", "font=Floraless22_white align=left", "No hints used"},
        {"ISpyStatisticsAllFound", "font=Floraless22_white align=left", "All items found"},
        {"ISpyStatisticsMoney", "font=Floraless22_yellow align=left", ""},
        {"Match3StatisticsTotalMoney", "font=ISpyStatisticsTitle align=center", "Total"},
        {"ISpyStatisticsNTotalMoney", "font=ISpyStatisticsTotal align=center valign=center", ""},
        {"Match3StatisticsClickToContinue", "font=Floraless22_white align=center", "Click to continue"},
        // The tutorial's popups; the widget puts the prefix "ISpyTutorial" in front of each id.
        {"ISpyTutorialWelcome", "font=Floraless15_white align=center valign=center",
         "Find the items named on the panel below.\nClick an item in the picture when you see it."},
        {"ISpyTutorialIdleHint", "font=Floraless15_white align=center valign=center",
         "Look here: one of the items\nyou are looking for."},
        {"ISpyTutorialTimerHint", "font=Floraless15_white align=center valign=center",
         "Mind the clock: the quicker you are,\nthe bigger your time bonus."},
        {"ISpyTutorialHintButton", "font=Floraless15_white align=center valign=center",
         "Stuck? The hint button shows\nwhere an item hides."},
        {"ISpyTutorialMissClick", "font=Floraless15_white align=center valign=center",
         "Too many wrong clicks block the mouse\nfor a moment. Take your time."},
        {"ISpyTutorialShellFound", "font=Floraless15_white align=center valign=center",
         "A shell! Shells go to your tanks\nand buy rare things in the store."},
        {"ISpyTutorialShellClick", "font=Floraless15_white align=center valign=center",
         "A shell hides here: click it."},
    };
    return texts;
}
// ---- end of hidden-object results and tutorial ----

} // namespace Content

namespace Content
{
std::vector<TextureEntry>& TextureEntries()
{
    static std::vector<TextureEntry> entries;
    return entries;
}
std::vector<SheetEntry>& SheetEntries()
{
    static std::vector<SheetEntry> entries;
    return entries;
}
} // namespace Content
