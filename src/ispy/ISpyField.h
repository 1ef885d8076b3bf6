#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/VariableSet.h"
#include "gui/ListedControls.h"
#include "ispy/ISpyItemMemory.h"
#include "ispy/ISpySprite.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Message;
class MoneyIncreasing;
namespace Render
{
class Texture;
}
namespace Xml
{
class RapidXmlDocument;
}

// Objects of the scene's play code, each with a header of its own.
class ISpyHintButton;
class ISpyHint;
class ISpyStartPopup;
class ISpyMissClick;
class ISpyItemString;
class ISpyStringStripe;
class ISpyItemSil;
class ISpyDiverBubbles;
class ISpyGoldRush;
class ISpyBonusLevelEff;
class FishFlock;
// Objects of the level editor.
class EditCell;
class EditCellList;
class EditQuestionDialog;
class CaretList;
class ISpyEditWindow;
class ISpyTutorialTimer;
struct ISpyEditorMotion;
class ISpyDevModeHold;

struct ISpyLevelRecord;
struct FishFlockSettings;

typedef boost::shared_ptr<ISpyStringStripe> ISpyStringStripePtr;
typedef boost::shared_ptr<ISpyItemString> ISpyItemStringPtr;
typedef boost::shared_ptr<ISpyItemSil> ISpyItemSilPtr;

// The level editor's selection and its active flag (the first member).
struct ISpyEditor
{
    bool active = false;
    ISpyItemPtr selectedItem;
    ISpySpritePtr selectedSprite;
    bool itemSelected = false;
    bool selectionShown = false;
    // Cleared while the editor's lists and dialogs are offered a press.
    bool pressFree = true;

    void SelectItem(const ISpyItemPtr& item);
    void SelectSprite(const ISpySpritePtr& sprite);
    void ClearItem();
    void ClearSprite();
};

// One record of "ISpyLevelPurchaseLists.xml": the items that a level offers at one player level.
struct ISpyPlayRecord
{
    std::string id;
    int level = 0;
    std::vector<std::string> itemIds;
};

// The scene of one hidden-object level: every scene object, the items to find, their groups with
// the numeral texts of both languages, shells and diamonds, hints, the start popup, the fish
// flocks, the complexity values and the player's item memory of the level, and the editor's
// state. Owned by the hidden-object screen through a shared pointer; one at a time (it is also
// the process-wide current field). Main thread, no locks.
//
// The list members carry the names of the scene; other descriptions call sceneObjects the object
// list, toFind the item list, findables the pick list, others the sprite list, panel the active
// list and waiting the item pool.
class ISpyField
{
  public:
    ISpyField();
    ~ISpyField();
    ISpyField(const ISpyField&) = delete;
    ISpyField& operator=(const ISpyField&) = delete;

    // The field built last and still alive, or null.
    static ISpyField* Current();

    // ---- construction, level loading and setup ----
    void Reset();
    void Clear();
    // false (with a log line) when the level cannot be played: its file or its complexity file
    // is missing or unreadable; the scene then stays empty and no "SetStateGame" is sent.
    bool LoadLevel(const ISpyLevelRecord* record, int levelMode, bool keepMemory);
    void ReadGroups(const rapidxml::xml_node<char>* groupsElement);
    void SetupLevel(int& groupCount, const ISpyLevelRecord* record);
    void ReadFishFlocks(const rapidxml::xml_node<char>* fishesElement);
    void ReadAllItems(const rapidxml::xml_node<char>* itemsNode, const rapidxml::xml_node<char>* complexRoot);
    void LoadEditorSettings();
    void ReleaseLevelGroup();
    bool HasWaitingThings() const;
    // The found handling of one panel entry (its item string's key and its text): strikes the
    // stripe out, lets it leave when struck and a thing waits; true when it has finished.
    bool AdvanceFoundEntry(const std::string& key, const std::string& text, bool gone);
    void FocusItemString(const ISpyItemPtr& item);
    int GetRemaining() const { return toFindCount - foundCount; }
    bool AllFound() const { return toFindCount == foundCount; }
    // The item panel: draws the names (or numerals) of panel and strikes the found ones.
    void DrawItemList();
    bool ReplacePanelThing(const ISpyItemPtr& found, bool isGroup);
    // The game messages (hint, shell target, start popup removal, tutorial glow...).
    void OnMessage(const Message& message);
    bool OnMouseUp(const IPoint& point);
    // Text of a panel entry: the item's name, or for a grouped item the numeral of its group.
    std::string PanelText(const ISpyItemPtr& item) const;
    void RemoveMarkedItems();
    void RemoveItem(const ISpySpritePtr& object);
    void RemoveItemChildren(const ISpyItemPtr& item);
    static void EraseFromList(ISpySpriteList& list, const ISpySprite* object);
    static void EraseFromList(ISpyItemList& list, const ISpySprite* object);
    std::map<std::string, std::vector<std::string>>& GetGroupNames(int language)
    {
        return groupNumerals[language == 0 ? 0 : 1];
    }
    ISpySpriteList& GetItems() { return sceneObjects; }
    bool IsEditorMode() const { return editor && editor->active; }
    void SetEditorMode(bool on)
    {
        if (editor)
            editor->active = on;
    }
    void SaveItemMemory();
    // Ungrouped items plus distinct groups other than "shells".
    int CountThings(const ISpyItemList& list) const;
    // The C library's shuffle over rand(): element i swaps with r mod (i + 1), r widened by 15
    // bits at a time while its bound is below i + 1.
    static void ShuffleItems(ISpyItemList& list);
    // The names and stripes of the item panel for toFind.
    void MakePanelTexts();
    // The item, its shadows and overlays leave the scene's lists (its group list stays).
    void RemoveFromScene(const ISpyItemPtr& item);
    // The statistics record of the level at load ("need_stat" on).
    void WriteLevelRecord(int groupCount);
    // The start popup of a special mode; false when the settings have no "StartPopup".
    bool CreateStartPopup(int levelNumber);

    // ---- scene play ----
    // Implemented by the scene's play code in files of its own; declarations here change only
    // by additions.
    void CreatePlayParts();
    bool OnMouseDown(const IPoint& point);
    void ChargeMissClickFine(const IPoint& point);
    void OnItemFound(const ISpyItemPtr& entry, bool tutorial);
    void FindNextItem();
    int CountWaitingEntries(const ISpyItemList& list) const;
    void ReplaceOrInsert(ISpyItemList& list, const ISpySprite* reference, const ISpyItemPtr& item, bool replace);
    void Update(float dt);
    void StartDiverStage();
    void RefillPanel();
    void OnMouseWheel(int delta);
    bool OnMouseMove(const IPoint& point);
    void OnMouseDoubleClick(const IPoint& point);
    bool DrawScene();
    // Whether DrawScene paints the whole screen opaque: the editor's black ground, or in play a
    // plain scene object whose picture is opaque and spans the screen (the level's scene).
    bool IsCoveringScreen() const;
    void DrawShellItems();
    void DrawSilhouettes();
    // The row of silhouettes: seven places from 240, 95 apart; the last one (810) keeps clear of
    // the hint button at the panel's right.
    static constexpr float SILHOUETTE_ROW_LAST = 240.0f + 6.0f * 95.0f;
    void DrawFoundCounter();
    void Draw();
    void DrawDarkness();
    void DrawFishLayer(bool isAnchor, int& remaining);
    void DrawSceneEffects();
    void DrawHintButton();
    void DrawDiverPanel();
    void DrawGoldRushPanel();
    void DrawStartPopup();
    void DrawDiverStrings();
    void ShowTimedHint();
    void ShowShellHint();
    FPoint FindHintTarget();
    ISpyItemPtr ChooseTutorialItem();
    bool ShowShellTutorial(bool firstShell, const ISpyItemPtr& shell);
    // The level start of the player's third level: the tutorial points at a shell of the scene.
    void StartShellsTutorial() { ShowShellTutorial(true, ISpyItemPtr()); }
    ISpyItemPtr ChooseTutorialShell();
    ISpySpritePtr& ReadItem(ISpySpritePtr& result, const ISpySpritePtr& reference, rapidxml::xml_node<char>* element,
                            bool replace);
    Render::Texture* LoadItemTexture(const std::string& textureName);
    void SwitchFlashlightOn();
    void ReadLevelMap(const rapidxml::xml_node<char>* levelListRoot);
    void SetupTutorialItem();
    void FocusTutorialItem();
    void ClearTutorialFocus();
    static float FitItemText(const std::string& text);
    void DrawItemText(const std::string& text, float shakeTime, ISpyStringStripe* stripe, float scale);
    // Level-start pieces the loader asks for: the hint button's delay and refill, the hint's
    // reset, the panel's text objects and the mode counters.
    void ResetHints(float timedHintDelay, float randomDelay);
    // The panel's item string of a name or group, stored under the key unless there is one.
    void MakeItemString(const std::string& key, const std::string& text);
    // One strike-through stripe stored under every text; its own text is the last one.
    void MakeStripe(const std::vector<std::string>& texts);
    void MakeSilhouette(const ISpyItemPtr& item, float x);
    void MakeGoldRush(const IPoint& position, int things);
    void MakeDiverBubbles();
    void StopSceneEffects();
    void UpdateFlocks(float dt);
    void StartFlocks();
    // The hint effect from the start point to the target.
    void StartHint(const FPoint& from, const FPoint& to);
    // A new bonus-level caption, replacing an earlier one.
    void MakeBonusLevelEffect();
    // The panel text's stripe is leaving (its state 3).
    bool IsStripeLeaving(const std::string& text) const;
    // The focus effect of the text's stripe; its item string shows at once.
    void FocusPanelText(const std::string& text);
    // A screen point on an opaque pixel near the middle of the object's picture.
    static FPoint FindOpaquePoint(DisplayObject2D& object);
    // ---- end of scene play ----

    // Members, in order.
    std::string levelGroupName;
    ISpyItemMemory itemMemory;
    ISpyItemPtr tutorialItem;
    int mode = 0;
    bool levelOver = true;
    VariableSet parameters;
    boost::shared_ptr<EditCellList> levelChooser;
    boost::shared_ptr<EditQuestionDialog> questionBox;
    std::map<std::string, float> complexity;
    bool drawAfterSelected = true;
    bool drawBeforeSelected = true;
    int selectedIndex = -1;
    std::vector<boost::shared_ptr<ISpyEditWindow>> editWindows;
    boost::shared_ptr<CaretList> caretList;
    float complexMin = 0.0f;
    float complexMax = 0.0f;
    float shellComplexMin = 0.0f;
    float shellComplexMax = 1.0f;
    int interestingCount = 0;
    float randomHintTimer = 40.0f;
    float shellHintTimer = 20.0f;
    float randomHintDelay = 40.0f;
    const ISpyLevelRecord* levelRecord = nullptr;
    bool noHintUsed = true;
    boost::shared_ptr<ISpyTutorialTimer> tutorialTimer;
    std::vector<ISpyPlayRecord> playRecords;
    std::vector<boost::shared_ptr<EditCell>> topCells;
    std::vector<boost::shared_ptr<EditCell>> otherCells;
    std::map<std::string, std::vector<std::string>> groupNumerals[2];
    int absoluteLevel = 0;
    int foundShellsStat = 0;
    ISpySpriteList sceneObjects;
    ISpyItemList toFind;
    ISpyItemList panel;
    ISpyItemList waiting;
    ISpyItemList findables;
    ISpySpriteList others;
    std::map<std::string, ISpyItemList> groups;
    std::vector<boost::shared_ptr<FishFlockSettings>> flocks;
    Render::Texture* lightSpot = nullptr;
    Render::Texture* volumeLight = nullptr;
    Render::Texture* itemCountTexture = nullptr;
    std::vector<boost::shared_ptr<ISpyMissClick>> missClicks;
    std::vector<boost::shared_ptr<MoneyIncreasing>> moneyTexts;
    boost::shared_ptr<ISpyEditor> editor;
    float comboTime = 0.0f;
    int comboCount = 0;
    float seriesTime = 0.0f;
    int seriesCount = 0;
    float missTime = 0.0f;
    int missCount = 0;
    float blockTime = 5.0f;
    bool mouseBlocked = false;
    boost::shared_ptr<ISpyBonusLevelEff> bonusLevelEffect;
    // The effects-on switch: the screen sets it at each level start.
    bool screenLevelFlag = true;
    float resumePeriod = 1.0f;
    bool tutorialTargetActive = false;
    ISpyItemPtr tutorialTarget;
    bool darkFlag = false;
    boost::shared_ptr<ISpyHintButton> hintButton;
    boost::shared_ptr<ISpyHint> hint;
    boost::shared_ptr<ISpyStartPopup> startPopup;
    bool startPopupShown = false;
    boost::shared_ptr<Xml::RapidXmlDocument> settings;
    int foundCount = 0;
    int toFindCount = 0;

    // ---- scene play members ----
    ISpyItemPtr lastTutorialShell;
    std::string editorTextureFolder;
    // The level chooser's entries and the selected one (-1 none).
    std::vector<std::string> levelChooserIds;
    int levelChooserSelected = -1;
    // The tutorial's points ("popup", "arrow") and whether its arrow stands right of the item.
    std::map<std::string, IPoint> tutorialPoints;
    bool tutorialArrowRight = false;
    // The id of the shell the shell tutorial prefers (set by the level loader).
    std::string tutorialShellId;
    // ---- end of scene play members ----

    // ---- level editor (src/ispy/editor/) ----
    // The editor block of OnMessage (runs first while the editor is active) and its entries of
    // the name chain; the chain part answers whether it took the message.
    void EditorBlock(const Message& message);
    bool EditorChain(const Message& message);
    // The editor's controls take the press first; false when none took it (the scene has the
    // focus then).
    bool EditorMouseDown(const IPoint& point);
    // The level editor's controls, in the screen's points less `origin`, taking presses while the
    // editor is on and `takesInput`: its cells by their command or caption ("SaveLevel" or "Save",
    // "show_general_window" or "Window", "cell_insert" or "Insert"...), the level chooser's header
    // ("Select level") and, while it is open, its levels by their ids ("Level_Wreck"); while a question
    // stands only its "Yes" and "Cancel"; while the property window shows (not in move-object mode) its
    // "Apply" and its rows by their names ("name", "group"...). As EditorMouseDown takes them.
    void ListEditorControls(const FPoint& origin, bool takesInput, std::vector<GUI::ListedControl>& controls);
    bool EditorMouseUp(const IPoint& point);
    void EditorMouseMove(const IPoint& point);
    void EditorMouseDoubleClick(const IPoint& point);
    void EditorMouseWheel(int delta);
    // The selected object's property window and the object list.
    void EditorUpdateControls(float dt);
    // Arrow-key stepping of the selection.
    void EditorUpdateMotion(float dt);
    void EditorDraw();
    // The selection rule: a plain sprite (empty name) or an item to find.
    void EditorSelect(int index);
    void EnsureEditorParts();
    void DeleteObject();
    void InsertObject();
    void ApplyChange();
    // Rewrite the level file's "Items" (then its "Groups") or only its "Groups": loaded from
    // the level's loose file, written through a temporary file; false (logged) when the file
    // cannot be read, lacks the elements or cannot be written.
    bool SaveLevel();
    bool SaveGroups();
    void LoadLevelTextures();
    void EnableEditor(const std::string& levelId);
    // Builds the property window of the object at index (replacing one there).
    void MakeEditWindow(size_t index, bool insert);
    boost::shared_ptr<ISpyEditorMotion> editorMotion;
    // Holds "DevMode" on while the editor is active and puts the value found before back.
    boost::shared_ptr<ISpyDevModeHold> devModeHold;
    // ---- end of level editor ----
};
typedef boost::shared_ptr<ISpyField> ISpyFieldPtr;

// "ISpy/Levels/complex/<level file stem>_complex.xml".
std::string ISpyComplexityPath(const std::string& levelPath);
// The complexity file the game computes itself goes to the user folder, under the same name:
// user folder + ISpyComplexityPath(levelPath). The data folder may be read-only and is never
// written; the level load reads this copy before the one the data ships.
std::string ISpyComputedComplexityPath(const std::string& userFolder, const std::string& levelPath);
// user folder + "levels/" + player + "_" + level + ".dat", both names made safe for a file name.
std::string ISpyItemMemoryPath(const std::string& userFolder, const std::string& uniqueName,
                               const std::string& levelId);

// Process-wide scene state (one field at a time).
namespace ISpyScene
{
extern int languageIndex;
extern int groupedItemCount;
extern int groupedItemCount2;
extern int shellCount;
extern std::map<std::string, ISpyItemStringPtr> itemStrings;
extern std::map<std::string, ISpyStringStripePtr> stripes;
extern std::map<std::string, ISpyItemSilPtr> silhouettes;
extern boost::shared_ptr<ISpyDiverBubbles> diverBubbles;
extern boost::shared_ptr<ISpyGoldRush> goldRush;
// The item-found effects ("GetItem") and the hint effects.
EffectHolder& ItemEffects();
EffectHolder& HintEffects();
// The screen state: 0 level starting, 2 game menu open, 3 playing, 4 level finished.
extern int screenState;
// Id of the first level's tutorial item ("Female_head_c117").
extern std::string firstLevelItemId;
// ---- scene play state ----
extern bool diverPause;
extern std::string tutorialFocusName;
// Fractions of a second not yet counted as play time, the editor's pulse clock, the diver pause.
extern float gameTimeAccumulator;
extern float pulseClock;
extern float diverPauseTimer;
// Editor switches: property window, highlight, edit points, move-object mode.
extern bool showGeneralWindow;
extern bool showBlick;
extern bool cellEffectCenter;
extern bool moveObjectMode;
// ---- end of scene play state ----

// 1 when the game language is "English" or empty, else 0.
int LanguageIndexOfGame();
} // namespace ISpyScene
