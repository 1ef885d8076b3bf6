// The game rules of a running hidden-object level: clicks and misses, found items and the level's
// end, hints, shells and the tutorial's pointers.
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/MoneyIncreasing.h"
#include "game/widgets/WidgetSupport.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLabels.h"
#include "ispy/ISpyLevels.h"
#include "ispy/ISpyPlayKit.h"
#include "ispy/ISpyStartPopup.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <cmath>
#include <set>

namespace ISpyScene
{
// Set when an ungrouped find in mode 3 leaves the level unfinished, and cleared when the pause
// runs out or StopSceneEffects runs. While it is set, a click on another ungrouped thing is
// treated as a miss.
bool diverPause = false;
// Key into the stripes map, so it holds a group name for a grouped item and the item's own name
// otherwise. An empty string means that no stripe has the focus.
std::string tutorialFocusName;
float gameTimeAccumulator = 0.0f;
float pulseClock = 0.0f;
float diverPauseTimer = 2.5f;
bool showGeneralWindow = false;
bool showBlick = false;
bool cellEffectCenter = false;
bool moveObjectMode = false;
} // namespace ISpyScene

namespace
{
const char* const SHELLS = "shells";
const float MISS_WINDOW = 3.5f;
// Draws of a random point of a picture before an item without an opaque pixel is given up.
const int SPARKLE_POINT_DRAWS = 1000;

bool IsShell(const ISpyItemPtr& item)
{
    return item->group == SHELLS;
}

// State 3 on an item means it is still to be found. OnItemFound moves it to 0 or 1, after which
// hints, counts and clicks pass it over.
bool IsWaitingThing(const ISpyItemPtr& item)
{
    return item->state == 3 && !IsShell(item);
}

void Send(const std::string& name)
{
    ISpyPlay::SendToScreen(Message(name));
}

// The number of candidates in silhouette mode: the position of the 9th ungrouped one, when
// there is one; the whole list otherwise.
size_t SilhouetteCandidates(const ISpyItemList& list, int mode)
{
    if (mode != 4)
        return list.size();
    int ungrouped = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]->hasGroup && ++ungrouped == 9)
            return i;
    return list.size();
}

// The result is not clamped: it equals n if R() returns 1. Each caller therefore checks the index
// against the list's size or clamps it before use.
size_t RandomIndex(size_t n)
{
    return static_cast<size_t>(ISpyPlay::R() * static_cast<float>(n));
}

// Ten sparkles at random opaque points of the item's picture.
void Sparkle(const ISpyItemPtr& item)
{
    if (!item->displayObject)
        return;
    DisplayObject2D& object = *item->displayObject;
    const int w = static_cast<int>(item->width);
    const int h = static_cast<int>(item->height);
    // The first three sparkles use one effect and the other seven the second. Each looks for its
    // own opaque point and is dropped alone if its draws run out.
    for (int i = 0; i < 10; ++i)
    {
        const std::string name = i < 3 ? "TimedHint" : "TimedHint2";
        for (int draw = 0; draw < SPARKLE_POINT_DRAWS; ++draw)
        {
            const IPoint p(static_cast<int>(ISpyPlay::R() * static_cast<float>(w)),
                           static_cast<int>(ISpyPlay::R() * static_cast<float>(h)));
            if (!object.HitTestLocal(p))
                continue;
            // The drawn point counts from the picture's top left corner, while the position is
            // taken as its centre, hence the half size taken off. A 100 by 60 picture at (400,
            // 300) with point (10, 20) gives (360, 290).
            const FPoint at = object.GetPosition() + FPoint(static_cast<float>(p.x), static_cast<float>(p.y)) -
                              FPoint(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
            ISpyPlay::StartEffect(ISpyScene::HintEffects(), name, at);
            break;
        }
    }
}

// The shuffle of the C library's generator: each element from the second on changes place with
// a random one up to it.
template <typename T> void Shuffle(std::vector<T>& list)
{
    for (size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[static_cast<size_t>(ISpyPlay::R() * 32768.0f) % (i + 1)]);
}

// A level setting as a float, whether it was given as a float or an int; 0 otherwise.
float NumberOf(const VariableSet& settings, const std::string& name)
{
    // A value of another kind makes the getter throw, so the int reading is tried only after the
    // float one has failed.
    try
    {
        return settings.getFloat(name);
    }
    catch (const VariableSet::WrongKindError&)
    {
    }
    try
    {
        return static_cast<float>(settings.getInt(name));
    }
    catch (const VariableSet::WrongKindError&)
    {
        return 0.0f;
    }
}

// Searches from the end, so the last object wins when an id occurs twice. The -1 for an unknown id
// sorts below every real index, which makes such an entry count as lying under any listed one.
int IndexById(const ISpySpriteList& objects, const std::string& id)
{
    for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i)
        if (objects[static_cast<size_t>(i)]->id == id)
            return i;
    return -1;
}
} // namespace

// A group counts once for as long as at least one of its members is waiting. Two waiting members
// of one group plus three waiting ungrouped things give 4, and taking one of the two members still
// leaves 4.
int ISpyField::CountWaitingEntries(const ISpyItemList& list) const
{
    std::set<std::string> groupNames;
    int ungrouped = 0;
    for (const ISpyItemPtr& item : list)
    {
        if (IsShell(item) || item->state != 3)
            continue;
        if (item->hasGroup)
            groupNames.insert(item->group);
        else
            ++ungrouped;
    }
    return static_cast<int>(groupNames.size()) + ungrouped;
}

// Finds the reference by pointer identity, not by id. An inserted item goes directly before it,
// and a list without the reference stays as it was. The return after the change is needed because
// inserting can invalidate the iterator.
void ISpyField::ReplaceOrInsert(ISpyItemList& list, const ISpySprite* reference, const ISpyItemPtr& item, bool replace)
{
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (it->get() != reference)
            continue;
        if (replace)
            *it = item;
        else
            list.insert(it, item);
        return;
    }
}

// Handles a press in strict order: start popup, editor, tutorial locks, blocked mouse, hint
// button, bottom panel, and only then the items. True means the press was used; misses and presses
// refused by a tutorial return false.
bool ISpyField::OnMouseDown(const IPoint& point)
{
    // While the popup is up no press gets past this block, even when Close() refuses, so nothing
    // can be found behind it.
    if (startPopupShown)
    {
        if (startPopup && startPopup->Close())
        {
            WriteDebugMessage("ISpy: the start popup closes at a press");
            Send("ResumeTimer");
            Send("ShowItemPanel");
            return true;
        }
        return false;
    }
    // The editor's lists, cells and property windows take the press first.
    if (editor && editor->active && EditorMouseDown(point))
        return true;
    if (point.x < 2 || point.x > 1021)
        return false;

    if (editor && editor->active)
    {
        const Core::InputSystemImpl& input = Core::GetInputSystem();
        if (input.IsShiftDown())
        {
            // Walked from the back, so that of several sprites under the point the one latest in
            // the list is selected.
            for (auto it = others.rbegin(); it != others.rend(); ++it)
            {
                const ISpySpritePtr& sprite = *it;
                if (!sprite->MouseDown(point) || !sprite->mouseEnabled)
                    continue;
                editor->SelectSprite(sprite);
                const auto found = std::find(sceneObjects.begin(), sceneObjects.end(), sprite);
                if (found != sceneObjects.end())
                    selectedIndex = static_cast<int>(found - sceneObjects.begin());
                WriteMessage("ISpy Editor: scenery " + sprite->id + " selected by a Shift click");
                return true;
            }
            editor->ClearSprite();
            selectedIndex = -1;
            return false;
        }
        // With Control held the press moves the edit point of the current selection and never
        // changes which object is selected. That is why this comes before the search through the
        // findables.
        if (input.IsControlDown() && (editor->selectedItem || editor->selectedSprite))
        {
            const ISpySpritePtr selected =
                editor->itemSelected ? ISpySpritePtr(editor->selectedItem) : editor->selectedSprite;
            if (selected)
                selected->SetEditPoint(point);
            return true;
        }
        for (auto it = findables.rbegin(); it != findables.rend(); ++it)
        {
            const ISpyItemPtr& item = *it;
            if (!item->HitTest(point, true) || !item->mouseEnabled)
                continue;
            editor->SelectItem(item);
            const auto found = std::find(sceneObjects.begin(), sceneObjects.end(), ISpySpritePtr(item));
            if (found != sceneObjects.end())
                selectedIndex = static_cast<int>(found - sceneObjects.begin());
            return true;
        }
        editor->ClearItem();
        editor->ClearSprite();
        selectedIndex = -1;
        return false;
    }

    ISpyPlay::Outlet& out = ISpyPlay::Out();
    const int level = ISpyPlay::LocalInt("AbsoluteLevelNumber", 0);
    if (level == 2)
    {
        out.Queue(Message("ISpyTutorial", "CheckShell").To("ISpyLayer"));
        // Steps 7 and 13 are the two that ShowShellTutorial puts up. While one of them is active
        // the press is used up here, after the CheckShell message has been queued.
        if ((out.IsTutorialStep(7) || out.IsTutorialStep(13)) && out.IsTutorialActive())
            return true;
    }
    // These steps ignore the press altogether. The test stands before ClearTutorialFocus, so the
    // focused stripe keeps its effect through them.
    for (int step : {3, 4, 0, 5, 6, 14, 15})
        if (out.IsTutorialStep(step))
            return false;
    ClearTutorialFocus();
    if (mouseBlocked)
        return false;
    if (hintButton && hintButton->OnMouseDown(point))
    {
        // Using the button once sets helper 4 as disabled, and the same flag is handed to
        // OnItemFoundTimers after later finds.
        ISpyPlay::SetHelperDisabled(4, true);
        out.ResetTutorialTrigger();
        return true;
    }
    if (GameWidgets::IsOpaqueAt(GameWidgets::GetTexture("ISpyBotPanel"), point))
        return true;

    // The topmost waiting entry under the point, unless a later entry drawn above covers it.
    ISpyItemPtr found;
    // In mode 4 the number left after shells decides which ungrouped entries can be clicked. The
    // walk runs backwards: with 12 items, the first three ungrouped entries met compare as 12, 11
    // and 10 and are skipped, and from the fourth, at 9, they are tested.
    const int items = static_cast<int>(toFind.size()) - ISpyScene::shellCount;
    int ungroupedMet = 0;
    for (int i = static_cast<int>(panel.size()) - 1; i >= 0 && !found; --i)
    {
        const ISpyItemPtr& entry = panel[static_cast<size_t>(i)];
        if (mode == 4 && !entry->hasGroup)
        {
            const bool tested = items - ungroupedMet < 10;
            ++ungroupedMet;
            if (!tested)
                continue;
        }
        if (!entry->HitTest(point, false))
            continue;
        // Height is judged by the place in sceneObjects, because the panel's own order need not
        // match it. The covering entry needs no particular state, so one that is already taken can
        // still hide what lies below if its hit test succeeds.
        const int entryIndex = IndexById(sceneObjects, entry->id);
        bool covered = false;
        for (size_t j = static_cast<size_t>(i) + 1; j < panel.size() && !covered; ++j)
        {
            const ISpyItemPtr& later = panel[j];
            covered = later->HitTest(point, true) && IndexById(sceneObjects, later->id) > entryIndex;
        }
        if (!covered && entry->state == 3)
            found = entry;
    }

    if (!found)
    {
        if (screenLevelFlag)
            missClicks.push_back(
                boost::make_shared<ISpyMissClick>(static_cast<float>(point.x), static_cast<float>(point.y)));
        // The first miss only opens a window of 3.5 seconds, and just the misses inside it are
        // counted. From rest, presses two to six bring the count to 5, so the sixth blocks the
        // mouse. After a find the window is already open, and five quick misses are enough.
        if (missTime > 0.0f)
        {
            ++missCount;
            // In mode 2 misses within the window are counted but bring neither sound, block nor
            // fine.
            if (mode != 2)
            {
                if (missCount < 5)
                    ISpyPlay::Sample("ispy_wrong_click");
                else
                {
                    mouseBlocked = true;
                    WriteMessage("ISpy: the mouse is blocked after " + std::to_string(missCount) + " misses");
                    // Here the fine depends on helper 5 being disabled, while the diver pause
                    // branch further down charges it on every block.
                    if (ISpyPlay::IsHelperDisabled(5))
                        ChargeMissClickFine(point);
                    Send("MissClicking");
                    ISpyPlay::Sample("ispy_block_mouse");
                }
            }
        }
        else
        {
            ISpyPlay::Sample("ispy_wrong_click");
            missTime = MISS_WINDOW;
        }
        return false;
    }

    // Between two diver turns the ungrouped things still on the panel can no longer be taken, and
    // a click on one follows the miss rules. Grouped things stay clickable during the pause.
    if (mode == 3 && ISpyScene::diverPause && !found->hasGroup)
    {
        missClicks.push_back(
            boost::make_shared<ISpyMissClick>(static_cast<float>(point.x), static_cast<float>(point.y)));
        if (missTime > 0.0f)
        {
            ++missCount;
            if (missCount >= 5)
            {
                mouseBlocked = true;
                Send("MissClicking");
                ChargeMissClickFine(point);
                ISpyPlay::Sample("ispy_block_mouse");
            }
            else
                ISpyPlay::Sample("ispy_wrong_click");
        }
        else
        {
            ISpyPlay::Sample("ispy_wrong_click");
            missTime = MISS_WINDOW;
        }
        return false;
    }

    // While a tutorial target is set, no other item can be taken. A wrong one shows a miss mark
    // and plays the sound, but adds nothing to missCount, so it cannot lead to a block.
    if (tutorialTargetActive)
    {
        if (found != tutorialTarget)
        {
            ISpyPlay::Sample("ispy_wrong_click");
            missClicks.push_back(
                boost::make_shared<ISpyMissClick>(static_cast<float>(point.x), static_cast<float>(point.y)));
            return false;
        }
        tutorialTargetActive = false;
        tutorialTarget.reset();
        out.HideTutorial();
    }
    if (level == 1 && IsShell(found))
    {
        // True means ShowShellTutorial has already passed the shell to OnItemFound, so going on
        // would take it twice. False leaves the shell to the normal path below.
        if (ShowShellTutorial(false, found))
            return false;
    }
    else if (level == 0 && (out.IsTutorialStep(1) || out.IsTutorialStep(12)))
    {
        if (found->id != ISpyScene::firstLevelItemId)
            return false;
        out.HideTutorialNow();
    }
    OnItemFound(found, false);
    out.OnItemFoundTimers(ISpyPlay::IsHelperDisabled(4));
    // A find clears the miss count but opens the window at once, so misses right after it count
    // from the first one.
    missTime = MISS_WINDOW;
    missCount = 0;
    if (!ISpyPlay::IsHelperDisabled(1))
    {
        ISpyPlay::SetHelperDisabled(1, true);
        ISpyPlay::SetHelperDisabled(12, true);
    }
    return true;
}

// Takes 5 coins and shows the fine near the click, shifted 30 to the right and held inside fixed
// limits. A click at x 1000 gives 1030, which is pulled back to 940.
void ISpyField::ChargeMissClickFine(const IPoint& point)
{
    WriteMessage("ISpy: a miss-click fine of 5 coins");
    ISpyPlay::SendToScreen(Message("ISpyField", "AddMoney", -5));
    const FPoint at(math::Clamp(40.0f, 940.0f, static_cast<float>(point.x + 30)),
                    math::Clamp(20.0f, 690.0f, static_cast<float>(point.y)));
    const std::string text = ISpyPlay::TextOr("ISpyFine", "f i n e") + "\n- $ 5 ";
    moneyTexts.push_back(boost::make_shared<MoneyIncreasing>(at, text, 20.0f, 0.0f, 1.05f, true, 0.65f));
}

// Takes one entry, in this order: statistics, count, linked overlays, state, effects, money,
// bonuses, end test. Shells leave halfway, so they bring no money, do not touch the combo and
// cannot end the level. With tutorial set, the entry goes to state 1 instead of 0.
void ISpyField::OnItemFound(const ISpyItemPtr& entry, bool tutorial)
{
    ISpyScene::HintEffects().StopAll();
    WriteDebugMessage("ISpy found: " + entry->id);
    const bool isShell = IsShell(entry);
    // Kept so that the end test fires only on the find that crosses the total. In mode 3 with a
    // total of 10, a find at 9 gives 12; 9 is below 10, so the level ends, and a further find
    // starting from 12 does not end it again.
    const int foundBefore = foundCount;
    if (mode != 6)
    {
        if (mode == 2)
            ISpyPlay::IncreaseStat("FoundGold", 1);
        else if (!isShell)
        {
            ISpyPlay::IncreaseStat("FoundObjects", 1);
            const int reached = ISpyPlay::AddAchievementProgress(4, 1);
            if (reached != 0)
                ISpyPlay::AppendAchievementLine(absoluteLevel,
                                                "found hidden objects_" + std::to_string(reached) + " | ");
        }
        else
        {
            ISpyPlay::IncreaseStat("FoundShells", 1);
            ++foundShellsStat;
            shellHintTimer = 45.0f;
        }
    }
    // Mode 0 is left out because its count is worked out afresh below. In mode 3 each find counts
    // for three, as one find uses up a turn of three drawn things.
    if (!isShell && mode != 0)
    {
        ++foundCount;
        if (mode == 3)
        {
            foundCount += 2;
            ISpyPlay::IncreaseStat("DiverFound", 1);
        }
    }
    // Each find restarts the wait, so a random hint comes only after a full delay without finds.
    randomHintTimer = randomHintDelay;
    if (entry->HasLinked())
    {
        // A copy, so that the loop stays valid even if removing an overlay changes the entry's own
        // list.
        const ISpySpriteList overlays = entry->linked;
        WriteMessage("ISpy: " + entry->id + " takes its " + std::to_string(overlays.size()) + " overlays with it");
        for (const ISpySpritePtr& overlay : overlays)
            RemoveItem(overlay);
        entry->ClearLinked();
    }
    entry->state = tutorial ? 1 : 0;
    // These modes derive the count from what is still waiting, so a group adds to it only when its
    // last panel member is taken. The entry's state must be changed first, or this find would
    // still be counted as waiting.
    if (mode == 0 || mode == 5)
        foundCount = toFindCount - CountWaitingEntries(panel) - CountThings(waiting);
    if (entry->displayObject)
        ISpyPlay::StartEffect(ISpyScene::ItemEffects(), "GetItem", FindOpaquePoint(*entry->displayObject));
    if (isShell)
    {
        ISpyPlay::Sample("ispy_shell_click");
        return;
    }
    ISpyPlay::Sample("ispy_item_click");
    ISpyPlay::Sample("ispy_item_up_bubble");
    const FPoint global = entry->displayObject ? entry->displayObject->GetGlobalPosition() : FPoint();
    if (screenLevelFlag)
        entry->sparkleEffect = ISpyPlay::StartEffect(entry->effects, "Bubbles", global);
    // Clearing both timers keeps mode 2 out of the speed bonus branch, however quickly the finds
    // follow each other.
    if (mode == 2)
    {
        comboTime = 0.0f;
        seriesTime = 0.0f;
    }
    ISpyPlay::SendToScreen(Message("ISpyField", "AddMoney", entry->money));
    const std::string moneyText = " +" + std::to_string(entry->money);
    // comboTime is set to 2.2 seconds by every find that is not a shell. If any of it is left now,
    // this find followed quickly and also earns the SpeedRate bonus, cut down to a whole number.
    if (comboTime <= 0.0f)
    {
        FPoint at(math::Clamp(100.0f, 924.0f, global.x), math::Clamp(100.0f, 668.0f, global.y));
        at.x -= 30.0f;
        moneyTexts.push_back(boost::make_shared<MoneyIncreasing>(at, moneyText, 20.0f, 0.0f, 1.0f, false, 1.0f));
    }
    else
    {
        const float rx = ISpyPlay::R();
        const float ry = ISpyPlay::R();
        const FPoint offset(32.0f + 32.0f * rx, 32.0f + 32.0f * ry);
        const int bonus = static_cast<int>(NumberOf(parameters, "SpeedRate"));
        ISpyPlay::SendToScreen(Message("ISpyField", "AddMoney", bonus));
        const float rise = ISpyPlay::R();
        FPoint at = global + offset + FPoint(0.0f, 100.0f * rise - 50.0f);
        // Tighter limits than for a single text, since the bonus text is placed another 70 to the
        // right and 30 up.
        at = FPoint(math::Clamp(200.0f, 824.0f, at.x), math::Clamp(200.0f, 568.0f, at.y));
        at.x -= 30.0f;
        moneyTexts.push_back(boost::make_shared<MoneyIncreasing>(at, moneyText, 20.0f, 0.0f, 1.0f, false, 1.0f));
        const std::string bonusText =
            " + " + std::to_string(bonus) + "\n" + ISpyPlay::TextOr("ISpySpeedBonus", "speed bonus!");
        moneyTexts.push_back(
            boost::make_shared<MoneyIncreasing>(at + FPoint(70.0f, -30.0f), bonusText, 20.0f, true, 0.1f, 1.0f));
    }
    ++comboCount;
    comboTime = 2.2f;
    if (mode == 2)
    {
        if (ISpyScene::goldRush)
            ISpyScene::goldRush->CountDown();
    }
    else
    {
        ++seriesCount;
        // The series window lasts 3 seconds from the find that opened it and is not extended by
        // later ones. The whole stage target has to be reached within it; otherwise Update clears
        // the count.
        if (seriesTime > 0.0f && seriesCount == ISpyPlay::AchievementStageTarget(17))
        {
            // Only the difference is added, so the progress is topped up to the series length and
            // not summed over series. With a progress of 3 and a series of 5, 2 is added.
            const int reached = ISpyPlay::AddAchievementProgress(17, seriesCount - ISpyPlay::AchievementProgress(17));
            if (reached != 0)
                ISpyPlay::AppendAchievementLine(absoluteLevel,
                                                " fast found X objects_" + std::to_string(reached) + " | ");
            seriesCount = 0;
            seriesTime = 0.0f;
        }
        else if (seriesTime <= 0.0f)
            seriesTime = 3.0f;
    }
    // The level ends with the find that reaches the total; a diver find (3 at once) may step over
    // a total that is no multiple of 3, and the level must end all the same.
    if (foundCount >= toFindCount && foundBefore < toFindCount)
    {
        levelOver = true;
        Send("EndLevel");
        if (mode == 3)
        {
            if (ISpyScene::diverBubbles)
                ISpyScene::diverBubbles->Next();
            const int reached = ISpyPlay::AddAchievementProgress(7, 1);
            if (reached != 0)
                ISpyPlay::AppendAchievementLine(absoluteLevel,
                                                " completed N of divers_" + std::to_string(reached) + " | ");
        }
    }
    else if (mode == 3 && !entry->hasGroup)
    {
        // Starts the wait between turns: Update runs diverPauseTimer down only while this flag is
        // set, then calls StartDiverStage. A grouped find leaves the current turn running.
        ISpyScene::diverPause = true;
        Send("PauseTimer");
    }
}

// Takes the first waiting thing in panel order, without the click, miss and tutorial checks of
// OnMouseDown. During a diver pause the first ungrouped entry met ends the search, and
// StartDiverStage lists those ahead of the grouped ones.
void ISpyField::FindNextItem()
{
    if (foundCount == toFindCount)
        return;
    const ISpyItemList entries = panel;
    for (const ISpyItemPtr& entry : entries)
    {
        if (mode == 3 && ISpyScene::diverPause && !entry->hasGroup)
            return;
        if (IsWaitingThing(entry))
        {
            OnItemFound(entry, false);
            ISpyPlay::Out().ResetTutorialTimerDone();
            return;
        }
    }
}

void ISpyField::ShowTimedHint()
{
    if (mode == 3)
        return;
    if (std::none_of(panel.begin(), panel.end(), IsWaitingThing))
        return;
    const size_t n = SilhouetteCandidates(panel, mode);
    // The draws are bounded because the waiting things may all lie outside the first n entries in
    // mode 4. In that case the hint is silently left out.
    for (int draw = 0; draw < 500; ++draw)
    {
        const size_t index = RandomIndex(n);
        if (index < panel.size() && IsWaitingThing(panel[index]))
        {
            WriteMessage("ISpy: a timed hint sparkles on " + panel[index]->id);
            Sparkle(panel[index]);
            return;
        }
    }
}

void ISpyField::ShowShellHint()
{
    ISpyItemList shells;
    for (const ISpyItemPtr& entry : panel)
        if (IsShell(entry) && entry->state == 3)
            shells.push_back(entry);
    if (shells.empty())
        return;
    // Shuffling the collected copy and taking its front gives a random shell without disturbing
    // the panel's order.
    Shuffle(shells);
    WriteMessage("ISpy: a shell hint sparkles on " + shells.front()->id);
    Sparkle(shells.front());
}

// Picks a random waiting thing and returns the scene position of its listed point nearest to the
// centre. The point (0, 0) stands for no target, so a caller has to treat it as such.
FPoint ISpyField::FindHintTarget()
{
    if (foundCount == toFindCount)
        return FPoint(0.0f, 0.0f);
    const ISpyItemList& candidates = mode == 0 || mode == 3 || mode == 5 ? panel : toFind;
    const size_t n = SilhouetteCandidates(candidates, mode);
    ISpyItemPtr taken;
    for (int draw = 0; draw < 500 && !taken; ++draw)
    {
        const size_t index = RandomIndex(n);
        if (index >= candidates.size())
            return FPoint(0.0f, 0.0f);
        if (IsWaitingThing(candidates[index]))
            taken = candidates[index];
    }
    if (!taken || taken->pointsInTexture.empty())
        return FPoint(0.0f, 0.0f);
    // For a 100 by 60 picture the centre is (50, 30). Of the points (10, 30) and (45, 28), at
    // distances 40 and about 5.4, the second is taken. The result is thus a listed point even when
    // the centre itself is not one.
    const FPoint c(static_cast<float>(static_cast<int>(taken->width)) * 0.5f,
                   static_cast<float>(static_cast<int>(taken->height)) * 0.5f);
    const IPoint* nearest = nullptr;
    float best = 0.0f;
    for (const IPoint& p : taken->pointsInTexture)
    {
        const float dx = static_cast<float>(p.x) - c.x;
        const float dy = static_cast<float>(p.y) - c.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (!nearest || distance < best)
        {
            nearest = &p;
            best = distance;
        }
    }
    return taken->GetTopLeft() + FPoint(static_cast<float>(nearest->x), static_cast<float>(nearest->y));
}

// The configured first item wins whatever its state. Otherwise a waiting thing with y from 150 to
// 600 is drawn at random. If no draw fits, the last one is returned as it is, possibly already
// taken or without a display object, so the caller has to check.
ISpyItemPtr ISpyField::ChooseTutorialItem()
{
    for (const ISpyItemPtr& entry : panel)
        if (entry->id == ISpyScene::firstLevelItemId)
            return entry;
    if (panel.empty())
        return ISpyItemPtr();
    ISpyItemPtr drawn;
    for (int draw = 0; draw < 10000; ++draw)
    {
        const size_t index = std::min(RandomIndex(panel.size()), panel.size() - 1);
        drawn = panel[index];
        if (!IsWaitingThing(drawn) || !drawn->displayObject)
            continue;
        const float y = drawn->displayObject->GetPosition().y;
        if (y >= 150.0f && y <= 600.0f)
            return drawn;
    }
    return drawn;
}

// A configured shell id is accepted in any state; the fallback takes only a waiting shell. Null
// means there is none, which ShowShellTutorial checks for.
ISpyItemPtr ISpyField::ChooseTutorialShell()
{
    if (!tutorialShellId.empty())
        for (const ISpyItemPtr& entry : panel)
            if (entry->id == tutorialShellId)
                return entry;
    for (const ISpyItemPtr& entry : panel)
        if (IsShell(entry) && entry->state == 3)
            return entry;
    return ISpyItemPtr();
}

// True means the shell was taken here through OnItemFound; false leaves it untouched, though any
// showing tutorial is hidden either way. Every successful path disables helper 7 or 13, and either
// one stops the next call, so the shell lesson is given once.
bool ISpyField::ShowShellTutorial(bool firstShell, const ISpyItemPtr& givenShell)
{
    ISpyPlay::Outlet& out = ISpyPlay::Out();
    out.HideTutorialNow();
    if (ISpyPlay::IsHelperDisabled(7) || ISpyPlay::IsHelperDisabled(13))
        return false;
    const ISpyItemPtr shell = firstShell ? ChooseTutorialShell() : givenShell;
    // Without a waiting shell there is nothing to point at.
    if (!shell || !shell->displayObject)
        return false;
    if (firstShell)
        tutorialTargetActive = true;
    tutorialTarget = shell;
    FPoint p = shell->displayObject->GetPosition();
    std::map<std::string, IPoint> points;
    points["TutorialShell"] = GameWidgets::RoundPoint(p);
    const int halfWidth =
        static_cast<int>(shell->displayObject->GetBounds().xEnd - shell->displayObject->GetBounds().xStart) / 2;
    // The arrow and popup go on the side with more room. A given shell at (300, 400), 60 wide,
    // moves p.x to 340; the popup is first (440, 198), then y 348 after the shift by 150, and the
    // arrow is (340, 370).
    const bool leftHalf = p.x <= 512.0f;
    IPoint popup;
    if (leftHalf)
    {
        p.x += 10.0f + static_cast<float>(halfWidth);
        const IPoint r = GameWidgets::RoundPoint(p);
        popup = IPoint(r.x + 100, r.y - 202);
    }
    else
    {
        p.x -= 10.0f + static_cast<float>(halfWidth) + 85.0f;
        const IPoint r = GameWidgets::RoundPoint(p);
        popup = IPoint(r.x - 320, r.y - 202);
    }
    popup.y = math::ClampInt(0, 618, popup.y + 150);
    p.y -= 30.0f;
    IPoint arrow = GameWidgets::RoundPoint(p);
    if (firstShell)
    {
        popup = IPoint(120, 323);
        arrow = IPoint(arrow.x - 10, arrow.y);
        points["popup"] = popup;
        points["arrow"] = arrow;
        if (!leftHalf)
        {
            out.ShowTutorialStep(7, points);
            ISpyPlay::SetHelperDisabled(13, true);
        }
        else
        {
            out.ShowTutorialStep(13, points);
            ISpyPlay::SetHelperDisabled(7, true);
        }
    }
    else if (!leftHalf)
    {
        ISpyPlay::SetHelperDisabled(13, true);
        ISpyPlay::SetHelperDisabled(14, true);
    }
    else
    {
        ISpyPlay::SetHelperDisabled(7, true);
        ISpyPlay::SetHelperDisabled(15, true);
    }
    // A given shell shows no step itself, so its local map holds only the shell's point. Popup and
    // arrow are added here to have all three stored on both paths.
    tutorialPoints = points;
    tutorialPoints["popup"] = popup;
    tutorialPoints["arrow"] = arrow;
    lastTutorialShell = shell;
    OnItemFound(shell, firstShell);
    return true;
}

// The old list is cleared first, so a missing or empty map leaves no ids and the selection at -1.
// With ids present the selection is always valid: the current level's place, or 0 if it is not
// listed.
void ISpyField::ReadLevelMap(const rapidxml::xml_node<char>* levelListRoot)
{
    levelChooserIds.clear();
    levelChooserSelected = -1;
    const rapidxml::xml_node<char>* map = levelListRoot ? levelListRoot->first_node("LevelMap") : nullptr;
    if (!map)
        return;
    for (const rapidxml::xml_node<char>* level = map->first_node("level"); level; level = level->next_sibling("level"))
        levelChooserIds.push_back(Xml::NodeStringAttrOr(level, "id", ""));
    if (levelChooserIds.empty())
        return;
    levelChooserSelected = 0;
    if (levelRecord)
    {
        const auto it = std::find(levelChooserIds.begin(), levelChooserIds.end(), levelRecord->id);
        if (it != levelChooserIds.end())
            levelChooserSelected = static_cast<int>(it - levelChooserIds.begin());
    }
}

void ISpyField::SetupTutorialItem()
{
    // Has to run before the name is replaced, because the old name is the only way to reach the
    // stripe whose effects must finish.
    ClearTutorialFocus();
    tutorialItem = ChooseTutorialItem();
    if (!tutorialItem || !tutorialItem->displayObject)
        return;
    ISpyScene::tutorialFocusName = tutorialItem->hasGroup ? tutorialItem->group : tutorialItem->name;
    const FPoint p = tutorialItem->GetPosition();
    const FRect bounds = tutorialItem->displayObject->GetBounds();
    const float w = bounds.xEnd - bounds.xStart;
    float x;
    // The arrow stands on the side facing the middle. An item 80 wide at x 700 gets 700 - (40 +
    // 85) = 575, and the same item at x 300 gets 340.
    if (p.x > 512.0f)
    {
        tutorialArrowRight = false;
        x = p.x - (w * 0.5f + 85.0f);
    }
    else
    {
        tutorialArrowRight = true;
        x = p.x + w * 0.5f;
    }
    tutorialPoints["popup"] = IPoint(540, 337);
    tutorialPoints["arrow"] = GameWidgets::RoundPoint(FPoint(x, p.y - 30.0f));
}

void ISpyField::FocusTutorialItem()
{
    const auto it = ISpyScene::stripes.find(ISpyScene::tutorialFocusName);
    if (it != ISpyScene::stripes.end() && it->second)
        it->second->ShowTutorialFocus();
}

// Emptying the name makes repeated calls harmless, which matters as OnMouseDown calls this on
// ordinary presses. Using find instead of the index operator avoids adding empty stripes to the
// map.
void ISpyField::ClearTutorialFocus()
{
    if (ISpyScene::tutorialFocusName.empty())
        return;
    const auto it = ISpyScene::stripes.find(ISpyScene::tutorialFocusName);
    if (it != ISpyScene::stripes.end() && it->second)
        it->second->effects.FinishAll();
    ISpyScene::tutorialFocusName.clear();
}
