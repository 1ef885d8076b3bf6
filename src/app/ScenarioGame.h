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
    // Where the pointer finds the fish, and where its shadow lies on the floor under it.
    Point place;
    Point shadow;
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
// The experience stars of the tank not yet collected.
std::vector<ItemOnScreen> Stars();
std::vector<ItemOnScreen> Decorations();

// The tank screen's regime (the panel set it switched to: "Tank", "Design", "MainMenu"...), or ""
// without a tank screen.
// settled: its panels have played their appearance out.
std::string Regime(bool* settled = nullptr);
// The load screen: "loading", "waiting" (loaded, its click-to-continue coming), "ready" (a click
// leads on), "fading" or "none".
std::string LoadScreen();
// The splashes before it: "showing" (a click sends the splash away), "fading in", "fading out"
// (between two splashes, and after the last), or "none" once they are gone.
std::string Splash();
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
    // Listed on the panel (a shell is, in the shells-and-diamonds variant only), and what the
    // panel writes for it: its name, or its group's counted text.
    bool listed = false;
    std::string text;
};
// The items the level asks for, in the order this play offers them.
std::vector<HiddenObjectItem> HiddenObjectItems();
// ---- end of hidden-object mode ----
// ---- hidden-object hints ----
// The level's hint: the button's and the flight's state.
struct HiddenObjectHint
{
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

// The hover tooltip's text id ("" without one) and whether its board shows.
std::string Tooltip(bool& shown);
} // namespace ScenarioGame

// ---- the tank screen's scenarios ----
namespace ScenarioGame
{
// The pollution of the active player's tank now shown (0 clean); false without one.
bool TankPollution(float& pollution);
// What the presses did to the tank now shown: how many the water took (a click on the glass), and
// the decoration in hand (empty for none); false without a tank.
struct TankPresses
{
    int waterClicks = 0;
    std::string carried;
};
bool TankPressState(TankPresses& state);

// The game window's client area in pixels; false before the window exists.
bool WindowSize(int& width, int& height);

// The start still loads (its splashes and its load): a quit now ends the process at once,
// without its shutdown.
bool IsLoading();
} // namespace ScenarioGame

// ---- extras screens ----
namespace ScenarioGame
{
// The extra screens over the extras screen, each as its player sees it; a part's screen not on
// the screen leaves its "shown" false.
struct ExtrasState
{
    // The credits: the page (from 1) that is showing or holding, 0 between pages.
    bool credits = false;
    int creditsPage = 0;
    // The concept art: its page (from 1), whether a page slides, the viewer ("pages", "opening",
    // "open", "closing") and the sketch it shows (from 0).
    bool conceptArt = false;
    int conceptPage = 0;
    bool conceptMoving = false;
    std::string viewer;
    int sketch = 0;
    // The bonus levels: the page (from 1) and whether a page slides.
    bool bonuses = false;
    int bonusesPage = 0;
    bool bonusesMoving = false;
    // The screensaver's preview: its tank ready, still zooming in, and taking the player's
    // input as the end of the view.
    bool preview = false;
    bool previewReady = false;
    bool previewZooming = false;
    bool previewArmed = false;
};
ExtrasState Extras();
} // namespace ScenarioGame
// ---- end of extras screens ----
// ---- hidden-object play faults ----
namespace ScenarioGame
{
// What the hidden-object screen holds back or shows beside its items: the mode's start popup,
// the mouse blocked by misses, the sparkles of a hint, the editor, the designer mode's level.
struct HiddenObjectPlay
{
    bool startPopup = false;
    bool mouseBlocked = false;
    int misses = 0;
    // Hint effects running (a timed hint's sparkles).
    int sparkles = 0;
    // Seconds of play left before the next timed hint.
    float hintTimer = 0.0f;
    // Seconds left on the level's clock.
    float timeLeft = 0.0f;
    bool editor = false;
    // The object the editor has selected (-1 none).
    int selected = -1;
    // The designer mode's place in its pool of levels (-1 before it plays one).
    int designerIndex = -1;
    // The game's clock speed (1 normal).
    float timeFactor = 1.0f;
};
// False without the hidden-object screen.
bool HiddenObjectPlayState(HiddenObjectPlay& state);
struct HoverItem
{
    std::string id;
    // Its place in the level, in the window.
    Point place;
    // Its hover effect runs.
    bool active = false;
};
// The level's things that start an effect under the pointer.
std::vector<HoverItem> HoverItems();
} // namespace ScenarioGame
// ---- end of hidden-object play faults ----
// ---- hidden-object level editor ----
namespace ScenarioGame
{
// One object of the level in the editor's list, in the list's order: its name and place as the
// level's save writes them (the design space's units, y up).
struct EditorObject
{
    std::string id;
    std::string name;
    int x = 0;
    int y = 0;
};
// The level editor of the hidden-object screen as its user sees it.
struct EditorState
{
    // Switched on (F2), and the level it edits.
    bool on = false;
    std::string level;
    // The selected object's index in the list (-1 none) and id.
    int selected = -1;
    std::string selectedId;
    // The switches "Window", "Move" and "Centre".
    bool windowShown = false;
    bool moveMode = false;
    bool centreShown = false;
    // The property window's origin in the window (its title bar lies just above it) and the
    // selected object's rows in it, name and value.
    Point window;
    std::vector<std::pair<std::string, std::string>> rows;
    // The selected object's swing point, from its place (the design space's units, y up).
    bool swing = false;
    int swingX = 0;
    int swingY = 0;
    // The yes/cancel question shows, and the centre of its "Yes" in the window.
    bool question = false;
    Point yes;
    std::vector<EditorObject> objects;
};
// False without the hidden-object screen's field.
bool HiddenObjectEditor(EditorState& state);
} // namespace ScenarioGame
// ---- end of hidden-object level editor ----

// ---- fish talk ----
namespace ScenarioGame
{
// What a fish of the tank now shown does, as the player sees it.
struct FishDoings
{
    // The current action's init function ("Action_FISH_CROSS"), "" with an empty queue.
    std::string action;
    // The trick playing ("laughs"), "" for none.
    std::string trick;
    // Taps on the glass counted in its fright window.
    int taps = 0;
    // In a dialog scene with another fish.
    bool dialog = false;
    // The front of its mouth queue, the panel that shows: "speech", "thought", "effect", "pause",
    // "" for none; its state ("waiting", "appearing", "shown", "disappearing", "hidden") and what
    // it shows (a speech balloon's text id, a thought's decoration, an effect's name); whether a
    // speech balloon asks for a click.
    std::string panel;
    std::string panelState;
    std::string content;
    bool hint = false;
};
// False without a fish of that name.
bool FishDoes(const std::string& name, FishDoings& acts);
} // namespace ScenarioGame
// ---- end of fish talk ----
