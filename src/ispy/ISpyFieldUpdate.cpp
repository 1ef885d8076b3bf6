// The per-frame update of a running hidden-object level, its diver turns, the filling of the
// active list and the level-start pieces of the play code.
#include "Core/Log.h"
#include "Core/Message.h"
#include "game/widgets/MoneyIncreasing.h"
#include "game/widgets/WidgetSupport.h"
#include "ispy/FishFlock.h"
#include "ispy/ISpyBonusLevelEff.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyFishFlocks.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLabels.h"
#include "ispy/ISpyPlayKit.h"
#include "ispy/ISpyStartPopup.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace
{
const char* const SHELLS = "shells";

bool IsShell(const ISpyItemPtr& item)
{
    return item->group == SHELLS;
}

// Needs n of at least 1, since n - 1 would wrap around for an empty list. If R() returns 1, the
// index n is brought back to the last element.
size_t RandomIndex(size_t n)
{
    const size_t index = static_cast<size_t>(ISpyPlay::R() * static_cast<float>(n));
    return index < n ? index : n - 1;
}

template <typename T> void Shuffle(std::vector<T>& list)
{
    for (size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[static_cast<size_t>(ISpyPlay::R() * 32768.0f) % (i + 1)]);
}
} // namespace

// Each part is made only if it is missing, so a repeated call keeps the hint button, the hint and
// the editor with their current state.
void ISpyField::CreatePlayParts()
{
    if (!hintButton)
        hintButton = boost::make_shared<ISpyHintButton>("TimedHintButton", ISpyHintButton::DEFAULT_CENTRE);
    if (!hint)
        hint = boost::make_shared<ISpyHint>();
    if (!editor)
        editor = boost::make_shared<ISpyEditor>();
    if (!lightSpot)
        lightSpot = GameWidgets::GetTexture("ISpyLightSpot");
    if (!volumeLight)
        volumeLight = GameWidgets::GetTexture("ISpyVolumeLight");
    if (!itemCountTexture)
        itemCountTexture = GameWidgets::GetTexture("ISpyItemCount");
}

void ISpyField::ResetHints(float timedHintDelay, float randomDelay)
{
    // The button's own refill takes the timed delay; the random hints keep theirs.
    if (hintButton)
        hintButton->Reset(timedHintDelay);
    randomHintDelay = randomDelay;
    randomHintTimer = randomDelay;
    if (hint)
        hint->Reset();
}

// A string already stored under the key stays, together with its running phase, even if the new
// text differs.
void ISpyField::MakeItemString(const std::string& key, const std::string& text)
{
    if (!ISpyScene::itemStrings.count(key))
        ISpyScene::itemStrings[key] = boost::make_shared<ISpyItemString>(text);
}

// All the texts share one stripe, stored once under each of them, so a lookup by any text reaches
// the same object. Update has to allow for this when it walks the map.
void ISpyField::MakeStripe(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return;
    ISpyStringStripePtr stripe = mode == 6 ? boost::make_shared<ISpyStringStripe>(3.0f, 1.0f, 4.0f, -2)
                                           : boost::make_shared<ISpyStringStripe>(4.5f, 1.5f, 20.0f, 1);
    for (const std::string& text : texts)
    {
        stripe->SetText(text);
        stripe->FitToText(text);
        ISpyScene::stripes[text] = stripe;
    }
}

// State 3 of a stripe means it is leaving; it has nothing to do with state 3 of an item, which
// means waiting. A text without a stripe is not leaving.
bool ISpyField::IsStripeLeaving(const std::string& text) const
{
    const auto it = ISpyScene::stripes.find(text);
    return it != ISpyScene::stripes.end() && it->second && it->second->state == 3;
}

void ISpyField::FocusPanelText(const std::string& text)
{
    const auto stripe = ISpyScene::stripes.find(text);
    if (stripe != ISpyScene::stripes.end() && stripe->second)
        stripe->second->ShowFocus();
    // A negative phase marks an idle string. Only those are started, so one that is already
    // running does not jump back to its beginning.
    for (const auto& entry : ISpyScene::itemStrings)
        if (entry.second && entry.second->name == text && entry.second->phase < 0.0f)
            entry.second->phase = 0.0f;
}

void ISpyField::StartHint(const FPoint& from, const FPoint& to)
{
    if (hint)
        hint->Fly(from.x, from.y, to.x, to.y);
}

void ISpyField::MakeBonusLevelEffect()
{
    bonusLevelEffect = boost::make_shared<ISpyBonusLevelEff>();
    bonusLevelEffect->Build();
}

// Silhouettes are keyed by item name, and an existing one is only placed anew. A new one takes the
// object's own texture or, failing that, the first child's that has one; the picture stays null if
// neither exists.
void ISpyField::MakeSilhouette(const ISpyItemPtr& item, float x)
{
    ISpyItemSilPtr& silhouette = ISpyScene::silhouettes[item->name];
    if (!silhouette)
    {
        Render::Texture* picture = nullptr;
        if (item->displayObject)
        {
            picture = item->displayObject->GetTexture();
            for (size_t i = 0; !picture && i < item->displayObject->GetChildren().size(); ++i)
                picture = item->displayObject->GetChildren()[i]->GetTexture();
        }
        silhouette = boost::make_shared<ISpyItemSil>(picture);
        silhouette->name = item->name;
    }
    silhouette->x = x;
    silhouette->y = 40.0f;
    silhouette->targetX = SILHOUETTE_ROW_LAST;
}

void ISpyField::MakeGoldRush(const IPoint& position, int things)
{
    ISpyScene::goldRush = boost::make_shared<ISpyGoldRush>(position, things);
}

void ISpyField::MakeDiverBubbles()
{
    ISpyScene::diverBubbles = boost::make_shared<ISpyDiverBubbles>(10, IPoint(556, 30));
}

void ISpyField::StopSceneEffects()
{
    ISpyScene::ItemEffects().StopAll();
    ISpyScene::HintEffects().StopAll();
    missClicks.clear();
    moneyTexts.clear();
    if (hint)
        hint->Reset();
    // Both diver values go back to their starting state, so a pause cut short here cannot trigger
    // a new turn later.
    ISpyScene::diverPause = false;
    ISpyScene::diverPauseTimer = 2.5f;
}

void ISpyField::StartFlocks()
{
    // The level reader starts every flock with its first delay; nothing is left to do here.
}

void ISpyField::UpdateFlocks(float dt)
{
    for (const boost::shared_ptr<FishFlockSettings>& record : flocks)
        if (record)
            UpdateFishFlock(*record, dt);
}

void ISpyField::Update(float dt)
{
    ISpyPlay::Outlet& out = ISpyPlay::Out();
    ISpyScene::gameTimeAccumulator += dt;
    if (ISpyScene::gameTimeAccumulator >= 1.0f)
    {
        ISpyPlay::IncreaseStat("TotalGameTime", 1);
        // Subtracting one second instead of zeroing keeps the remainder: 0.99 plus a step of 0.02
        // counts one second and carries 0.01 over.
        ISpyScene::gameTimeAccumulator -= 1.0f;
    }
    if (!out.IsTutorialActive())
        ISpyScene::pulseClock += dt;
    EditorUpdateControls(dt);

    if (mode == 2)
    {
        if (ISpyScene::goldRush)
            ISpyScene::goldRush->Update(dt);
    }
    else if (mode == 4)
    {
        // Only the first nine ungrouped items have their silhouettes updated. An item is counted
        // before it may be erased, so its place is filled by the next one in the following frame.
        // Erasing also shortens toFind, from which OnMouseDown works out which entries can be
        // clicked.
        int ungrouped = 0;
        for (auto it = toFind.begin(); it != toFind.end() && ungrouped < 9;)
        {
            const ISpyItemPtr item = *it;
            if (item->hasGroup)
            {
                ++it;
                continue;
            }
            ++ungrouped;
            const auto sil = ISpyScene::silhouettes.find(item->name);
            if (sil != ISpyScene::silhouettes.end() && sil->second)
            {
                sil->second->Update(dt);
                if (sil->second->state == 3)
                {
                    ISpyScene::silhouettes.erase(sil);
                    it = toFind.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
    else
    {
        for (const auto& entry : ISpyScene::itemStrings)
            if (entry.second)
                entry.second->Update(dt);
        // A stripe can stand in the map under several texts. The flag is raised after its first
        // step and lowered only once the whole map has been walked, so the stripe can recognise a
        // repeated call in the same frame.
        for (const auto& entry : ISpyScene::stripes)
        {
            if (!entry.second)
                continue;
            entry.second->Update(dt);
            entry.second->updated = true;
        }
        for (const auto& entry : ISpyScene::stripes)
            if (entry.second)
                entry.second->updated = false;
        if (mode == 3)
        {
            // The timer runs only during a pause. Once it is used up, the next frame refills it,
            // ends the pause and draws the new turn.
            if (ISpyScene::diverPauseTimer > 0.0f)
            {
                if (ISpyScene::diverPause)
                    ISpyScene::diverPauseTimer -= dt;
            }
            else
            {
                ISpyScene::diverPauseTimer = 2.5f;
                ISpyScene::diverPause = false;
                StartDiverStage();
            }
            if (ISpyScene::diverBubbles)
                ISpyScene::diverBubbles->Update(dt);
        }
    }

    // Walks a copy, so an object whose Update changes sceneObjects cannot break the loop, and the
    // copied pointers keep the objects alive until it ends.
    const ISpySpriteList objects = sceneObjects;
    for (const ISpySpritePtr& object : objects)
        object->Update(dt);
    for (const boost::shared_ptr<MoneyIncreasing>& text : moneyTexts)
        text->Update(dt);
    // Finished texts draw nothing more; dropping them keeps a long level's list short.
    moneyTexts.erase(std::remove_if(moneyTexts.begin(), moneyTexts.end(),
                                    [](const boost::shared_ptr<MoneyIncreasing>& text) { return text->IsFinished(); }),
                     moneyTexts.end());
    for (const boost::shared_ptr<ISpyMissClick>& miss : missClicks)
        miss->age += dt;
    // At most one old mark goes per frame. The break is required, because erasing invalidates the
    // iterator; further old marks follow in the next frames.
    for (auto it = missClicks.begin(); it != missClicks.end(); ++it)
    {
        if ((*it)->age >= 4.0f)
        {
            missClicks.erase(it);
            break;
        }
    }
    EditorUpdateMotion(dt);

    if (comboTime > 0.0f)
        comboTime -= dt;
    else
        comboCount = 0;
    if (mode != 2)
    {
        if (seriesTime > 0.0f)
            seriesTime -= dt;
        else
        {
            seriesTime = 0.0f;
            seriesCount = 0;
        }
    }
    if (missTime > 0.0f)
        missTime -= dt;
    else
        missCount = 0;
    if (mouseBlocked)
    {
        if (blockTime > 0.0f)
            blockTime -= dt;
        // The block time is refilled on release, ready for the next block, so OnMouseDown only has
        // to set the flag.
        if (blockTime <= 0.0f)
        {
            ISpyPlay::Sample("ispy_unblock_mouse");
            WriteMessage("ISpy: the mouse is free again");
            mouseBlocked = false;
            ISpyPlay::SendToScreen(Message("ShowCursor"));
            blockTime = 5.0f;
        }
    }
    const bool editing = editor && editor->active;
    // The random hint's timer stands still while a hint flies, the editor is active or the level
    // is over. It restarts even with hints switched off, so switching them on does not bring one
    // at once.
    if (!(hint && hint->IsFlying()) && !editing && !levelOver)
    {
        if (randomHintTimer > 0.0f)
            randomHintTimer -= dt;
        if (randomHintTimer <= 0.0f)
        {
            randomHintTimer = randomHintDelay;
            if (ISpyPlay::LocalBool("OptionsShowHints", false))
                ShowTimedHint();
        }
    }
    // The whole-number division asks whether fewer shells were found than the level's number: at
    // level 5, 4 shells give 0 and hints go on, 5 give 1 and they stop. Testing for level 1 or
    // more first prevents a division by zero.
    if (absoluteLevel >= 1 && foundShellsStat / absoluteLevel < 1)
    {
        shellHintTimer -= dt;
        if (shellHintTimer < 0.0f)
        {
            if (ISpyPlay::LocalBool("OptionsShowHints", false))
                ShowShellHint();
            shellHintTimer = ISpyPlay::IsHelperDisabled(15) || ISpyPlay::IsHelperDisabled(14) ? 45.0f : 20.0f;
        }
    }
    if (hintButton)
        hintButton->Update(dt);
    // In modes 2 and 3 the hint flies at twice the speed of the others.
    if (hint)
        hint->Update(mode == 2 || mode == 3 ? 3.0f * dt : 1.5f * dt);
    if (startPopupShown && startPopup)
        startPopup->Update(dt);
    UpdateFlocks(dt);
    if (!levelOver)
    {
        // About once a second the timer is told to resume, unless a tutorial is active, so a pause
        // does not outlast its cause while the level runs.
        resumePeriod -= dt;
        if (resumePeriod < 0.0f)
        {
            resumePeriod = 1.0f;
            if (!out.IsTutorialActive())
                out.Queue(Message("ResumeTimer").To("ISpyLayer"));
        }
    }
    if (foundCount != toFindCount && !startPopupShown)
        out.UpdateTutorialTimer(dt);
    if (bonusLevelEffect && !bonusLevelEffect->IsFinished())
        bonusLevelEffect->Update(dt);
}

// Draws up to three ungrouped things from the pool as the new turn. Things left from the last turn
// were already erased from waiting, so clearing the panel drops them for good; this matches
// OnItemFound counting three for one find.
void ISpyField::StartDiverStage()
{
    ISpyPlay::SendToScreen(Message("ResetTimer"));
    if (ISpyScene::diverBubbles)
        ISpyScene::diverBubbles->Next();
    panel.clear();
    ISpyScene::itemStrings.clear();
    ISpyScene::stripes.clear();
    for (int turn = 0; turn < 3 && !waiting.empty(); ++turn)
    {
        // Only ungrouped things are drawn; a pool without one ends the turn's filling.
        std::vector<size_t> ungrouped;
        // Collected again on every pass, because erasing from waiting shifts the positions.
        for (size_t i = 0; i < waiting.size(); ++i)
            if (!waiting[i]->hasGroup)
                ungrouped.push_back(i);
        if (ungrouped.empty())
            break;
        size_t index = RandomIndex(waiting.size());
        for (int draw = 0; waiting[index]->hasGroup && draw < 10000; ++draw)
            index = RandomIndex(waiting.size());
        // If the bounded draws only met grouped things, the first ungrouped one is used, so the
        // pass still yields a thing.
        if (waiting[index]->hasGroup)
            index = ungrouped.front();
        const ISpyItemPtr item = waiting[index];
        panel.push_back(item);
        ISpyScene::itemStrings[item->name] = boost::make_shared<ISpyItemString>(item->name);
        ISpyStringStripePtr stripe = boost::make_shared<ISpyStringStripe>(4.5f, 1.5f, 20.0f, 1);
        stripe->SetText(item->name);
        stripe->FitToText(item->name);
        ISpyScene::stripes[stripe->GetText()] = stripe;
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(index));
    }
    std::string asked;
    for (const ISpyItemPtr& item : panel)
        asked += " " + item->id;
    WriteDebugMessage("ISpy diver turn:" + asked);
    // Grouped things stay in waiting as well, which is why they survive the clearing of the panel
    // at each turn. They go behind the drawn ones, an order FindNextItem depends on during a
    // pause.
    for (const ISpyItemPtr& item : waiting)
        if (item->hasGroup)
            panel.push_back(item);
    levelOver = false;
}

// Moves entries from waiting to the panel until CountThings gives at least 6 or the pool runs out.
// On level 0 the configured first item goes in ahead of the random choice, so the tutorial can
// point at it.
void ISpyField::RefillPanel()
{
    panel.clear();
    if (ISpyPlay::LocalInt("AbsoluteLevelNumber", 0) == 0)
    {
        for (auto it = waiting.begin(); it != waiting.end(); ++it)
        {
            if ((*it)->id == ISpyScene::firstLevelItemId)
            {
                panel.push_back(*it);
                waiting.erase(it);
                break;
            }
        }
    }
    // Stops when the pool holds no more entries (only shells, or nothing, are left), and after a
    // bounded number of shuffles that turned up a shell.
    for (int shuffles = 0; CountThings(panel) <= 5 && CountThings(waiting) > 0 && shuffles < 10000; ++shuffles)
    {
        Shuffle(waiting);
        // Holds its own reference, so the item stays valid when its place in waiting is erased
        // below.
        const ISpyItemPtr first = waiting.front();
        if (IsShell(first))
            continue;
        if (first->hasGroup)
        {
            const std::string group = first->group;
            // All members of the group still in the pool move together, so the panel gets the
            // group in one go even if this takes it past six.
            for (auto it = waiting.begin(); it != waiting.end();)
            {
                if ((*it)->hasGroup && (*it)->group == group)
                {
                    panel.push_back(*it);
                    it = waiting.erase(it);
                }
                else
                    ++it;
            }
        }
        else
        {
            panel.push_back(first);
            waiting.erase(waiting.begin());
        }
    }
    // Shells do not count towards the six, so every one of them moves over regardless of how full
    // the panel is.
    for (auto it = waiting.begin(); it != waiting.end();)
    {
        if (IsShell(*it))
        {
            panel.push_back(*it);
            it = waiting.erase(it);
        }
        else
            ++it;
    }
}

void ISpyField::OnMouseWheel(int delta)
{
    if (editor && editor->active)
        EditorMouseWheel(delta);
    // Checked again after EditorMouseWheel, which may have changed the selection. The object at
    // selectedIndex then becomes the editor's selection: a nameless one as scenery, a named one
    // only if it really is an item.
    if (!editor || !editor->active || !ISpyScene::showGeneralWindow || selectedIndex < 0 ||
        selectedIndex >= static_cast<int>(sceneObjects.size()))
        return;
    const ISpySpritePtr& object = sceneObjects[static_cast<size_t>(selectedIndex)];
    if (object->name.empty())
        editor->SelectSprite(object);
    else if (ISpyItemPtr item = boost::dynamic_pointer_cast<ISpyItem>(object))
        editor->SelectItem(item);
}
