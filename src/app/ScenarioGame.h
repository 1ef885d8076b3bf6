#pragma once

#include <string>
#include <vector>

// What a scenario reads of the running game, each answer as the player would see it: points in
// the window's pixels (rows from the top), as the pointer's events take them. Main thread.
namespace ScenarioGame
{
struct Point
{
    int x = 0;
    int y = 0;
};

// A point of the game's design space (y up) in the window, and back.
Point DesignToWindow(float x, float y);

// The layers on the screen, bottom first.
std::vector<std::string> Layers();
// The widget's centre in the window; false when the layer is not on the screen or has no such
// widget. visible: the widget and every parent are shown.
bool WidgetCentre(const std::string& layer, const std::string& widget, Point& centre, bool& visible);
// The widget's answer to a state query (its data, often "true" or "false"); false without the widget.
bool WidgetState(const std::string& layer, const std::string& widget, const std::string& query, const std::string& data,
                 std::string& answer);
// The popup open on the screen (the top one of the topmost popup group that shows one) and
// whether it has scaled in to its full size; false when none is open.
bool OpenPopup(std::string& name, bool& inPlace);

// The active player's money and name; false without a player.
bool Money(int& money);
bool PlayerName(std::string& name);
// An integer of the player's records ("Money", "Rank"...); false without a player.
bool PlayerInt(const std::string& name, int& value);

struct FishOnScreen
{
    std::string name;
    std::string type;
    std::string behaviour;
    // Where the pointer finds the fish.
    Point place;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float satiety = 0.0f;
};
// The fish of the tank now shown.
std::vector<FishOnScreen> Fish();
struct ItemOnScreen
{
    std::string name;
    std::string type;
    // Where the pointer finds it.
    Point place;
};
// The coins (and shells) of the tank not yet collected, and its decorations.
std::vector<ItemOnScreen> Coins();
std::vector<ItemOnScreen> Decorations();

// The tank screen's regime (the panel set it switched to: "Tank", "Design", "MainMenu"...), or ""
// without a tank screen.
// settled: its panels have played their appearance out.
std::string Regime(bool* settled = nullptr);
// The load screen: "loading", "waiting" (loaded, its click-to-continue coming), "ready" (a click
// leads on), "fading" or "none".
std::string LoadScreen();
// The tank screen's store: "open" from the tank's opening it to its closing (its dimming still
// to come or going), "closed", or "none" without a tank screen.
std::string Store();

// ---- hidden-object mode ----
// The hidden-object screen ("ISpyWidget" of "ISpyLayer") as its player sees it.
struct HiddenObjectState
{
    // The level's id ("Level_Harbour"), its mode, its items to find and those found.
    std::string level;
    int mode = 0;
    int items = 0;
    int found = 0;
    // The level is settled (won, lost or left).
    bool over = true;
    // The tutorial step showing now, -1 for none.
    int tutorialStep = -1;
    // The statistics screen: shown, its total, shells and result lines, whether it has counted up
    // to its total, and whether it is closing.
    bool statistics = false;
    int total = 0;
    int shells = 0;
    int lines = 0;
    bool counted = false;
    bool closing = false;
    // The level settled last was lost.
    bool lost = false;
};
// False without the hidden-object screen on the screen.
bool HiddenObject(HiddenObjectState& state);
struct HiddenObjectItem
{
    std::string id;
    // Where the level puts the item (its place in the level file), in the window.
    Point place;
    bool found = false;
    // Named on the panel now: a click finds it.
    bool asked = false;
};
// The items the level asks for, in the order this play offers them.
std::vector<HiddenObjectItem> HiddenObjectItems();
// ---- end of hidden-object mode ----
// ---- hidden-object hints ----
// The level's start popup and its hint: the button's and the flight's state.
struct HiddenObjectHint
{
    // A special mode's start popup stands over the level (its clock waits for a press).
    bool startPopup = false;
    // The hint button is refilled: a press sends the hint off.
    bool ready = false;
    // The hint flies from the button to a thing to find.
    bool flying = false;
};
// False without the hidden-object screen or its level.
bool HiddenObjectHintState(HiddenObjectHint& state);
// ---- end of hidden-object hints ----
// The game's global values (the options' "OptionsMusic", "OptionsFullScreen"...), as its scripts
// read them; false without a game object.
bool GlobalInt(const std::string& name, int fallback, int& value);
bool GlobalBool(const std::string& name, bool fallback, bool& value);

// Sets an integer of the active player's records, as a fixture would have it ("Rank" 2: the
// encyclopedia's first fish unlocked); false without a player.
bool SetPlayerInt(const std::string& name, int value);
// The profiles' names in the game's order (the player chooser's rows, top first).
std::vector<std::string> Players();

// The achievement boards over the screens: "leaving" while the one sent away goes (the next may
// stand under it), "shown" while one stands, "none".
std::string AchievementBoard();
} // namespace ScenarioGame

// ---- the tank screen's scenarios ----
namespace ScenarioGame
{
// The pollution of the active player's tank now shown (0 clean); false without one.
bool TankPollution(float& pollution);
// ---- fish shadows ----
struct FishShadow
{
    std::string name;
    // The fish's height over the floor.
    float height = 0.0f;
    // Where the fish's shadow lies on the floor (under it) and where the fish is, as the pointer
    // reads them.
    Point shadow;
    Point place;
};
// The shadows of the tank's fish now shown.
std::vector<FishShadow> FishShadows();
// ---- end of fish shadows ----
} // namespace ScenarioGame
