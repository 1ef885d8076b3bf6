// Plain stand-ins of the scene's play code, compiled only while that code is not part of this
// library: clicks find items, found items leave the panel, the level ends when all are found.
#include "ispy/ISpyField.h"

#ifndef BRINEMOOR_ISPY_SCENE_PLAY

#include "Core/Message.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyFishFlocks.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

// Drops the counts gathered so far and only remembers the path, so after a load GetCount answers
// -1 for every pair until Count is called again.
void ISpyItemMemory::Load(const std::string& path, int32_t)
{
    _records.clear();
    _path = path;
}

// Keeps one record per pair of tag and name, found by a linear search. The first call for a pair
// appends it with 1 and a second call raises that same record to 2, so a stored count starts at 1.
void ISpyItemMemory::Count(const std::string& tag, const std::string& name)
{
    for (Record& record : _records)
        if (record.tag == tag && record.name == name)
        {
            ++record.count;
            return;
        }
    _records.push_back(Record{tag, name, 1});
}

// A pair that was never counted gives -1 rather than 0, so callers must not add the result up
// unchecked.
int32_t ISpyItemMemory::GetCount(const std::string& tag, const std::string& name) const
{
    for (const Record& record : _records)
        if (record.tag == tag && record.name == name)
            return record.count;
    return -1;
}

namespace ISpyScene
{
bool diverPause = false;
std::string tutorialFocusName;
} // namespace ISpyScene

// The result is null for every node, so a caller has to test it before use.
boost::shared_ptr<FishFlockTrack> ReadFishFlockTrack(const rapidxml::xml_node<char>*)
{
    return boost::shared_ptr<FishFlockTrack>();
}

void StartFishFlock(FishFlockSettings&, int, float) {}

void ISpyField::CreatePlayParts() {}

bool ISpyField::OnMouseDown(const IPoint& point)
{
    // The click that closes the start popup is used up here: it resumes the timer and shows the
    // item panel, but cannot also pick an item lying under the popup.
    if (startPopupShown)
    {
        startPopupShown = false;
        ISpyScene::SendToScreen(Message("ResumeTimer"));
        ISpyScene::SendToScreen(Message("ShowItemPanel"));
        return true;
    }
    if (levelOver || mouseBlocked || IsEditorMode())
        return false;
    // Walks the panel from its end, so where two items overlap the later one takes the click. Only
    // state 3, an item still to be found, can be hit.
    for (auto it = panel.rbegin(); it != panel.rend(); ++it)
    {
        ISpyItemPtr item = *it;
        if (item->state == 3 && item->HitTest(point, false))
        {
            // ItemFound may erase from the panel and refill it, which invalidates the iterator;
            // the loop therefore has to be left right after the call.
            ItemFound(item, false);
            return true;
        }
    }
    return false;
}

void ISpyField::ChargeMissClickFine(const IPoint&) {}

// Settles one found piece. Each piece outside the "shells" group pays its own money, but an entry
// leaves the panel only with its last piece. With three pieces in a group, the first two finds pay
// and return early; the third pays, raises foundCount by one and removes all three.
void ISpyField::ItemFound(const ISpyItemPtr& entry, bool tutorial)
{
    // The local copy keeps the item alive: the parameter can refer to an element of the panel
    // itself, as it does when FindNextItem calls, and the erase below would overwrite or destroy
    // that element.
    ISpyItemPtr item = entry;
    item->state = tutorial ? 1 : 0;
    item->progress = 0.0f;
    // Shells stop here: they change state but bring no money, do not raise foundCount and stay in
    // the panel.
    if (item->hasGroup && item->group == "shells")
        return;
    bool lastOfEntry = true;
    if (item->hasGroup)
        for (const ISpyItemPtr& other : panel)
            if (other != item && other->hasGroup && other->group == item->group && other->state == 3)
                lastOfEntry = false;
    Message money("ISpyField", std::string("AddMoney"), item->money);
    ISpyScene::SendToScreen(money);
    if (!lastOfEntry)
        return;
    ++foundCount;
    panel.erase(std::remove_if(panel.begin(), panel.end(),
                               [&](const ISpyItemPtr& other)
                               { return other == item || (item->hasGroup && other->group == item->group); }),
                panel.end());
    // Refills the freed place from the waiting list before AllFound is asked.
    FillActiveList();
    if (AllFound())
    {
        // Set before the message goes out, so OnMouseDown already refuses further item clicks
        // while the end of the level is handled.
        levelOver = true;
        ISpyScene::SendToScreen(Message("EndLevel"));
    }
}

void ISpyField::FindNextItem()
{
    for (const ISpyItemPtr& item : panel)
        if (item->state == 3 && item->group != "shells")
        {
            // The return must follow at once, since ItemFound can change the panel this loop is
            // running over.
            ItemFound(item, false);
            return;
        }
}

int ISpyField::CountWaitingEntries(const ISpyItemList& list) const
{
    ISpyItemList waitingItems;
    for (const ISpyItemPtr& item : list)
        if (item->state == 3)
            waitingItems.push_back(item);
    return CountThings(waitingItems);
}

// Finds the reference by pointer identity. The item either takes its place or goes directly in
// front of it; if the reference is not in the list, nothing changes. Returning straight after the
// insert matters, as the iterator may no longer be valid.
void ISpyField::ReplaceOrInsert(ISpyItemList& list, const ISpySprite* reference, const ISpyItemPtr& item, bool replace)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == reference)
        {
            if (replace)
                *it = item;
            else
                list.insert(it, item);
            return;
        }
}

void ISpyField::Update(float dt)
{
    // Iterates over a copy, so an object whose update adds or removes scene objects cannot upset
    // the loop, and the shared pointers keep each object alive until its turn is over.
    ISpySpriteList objects = sceneObjects;
    for (const ISpySpritePtr& object : objects)
        object->Update(dt);
}

void ISpyField::StartDiverTurn()
{
    FillActiveList();
}

void ISpyField::FillActiveList()
{
    // The panel shows at most six things; the rest wait.
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [this](const ISpyItemPtr& item) {
                                     // Purges items that were found meanwhile or are already in
                                     // the panel, so that they are not moved in again below.
                                     return item->state != 3 ||
                                            std::find(panel.begin(), panel.end(), item) != panel.end();
                                 }),
                  waiting.end());
    // The limit is tested before an entry is taken, not for each piece: at a count of 5, a group
    // of four still enters whole.
    while (!waiting.empty() && CountThings(panel) < 6)
    {
        ISpyItemPtr next = waiting.front();
        waiting.erase(waiting.begin());
        if (std::find(panel.begin(), panel.end(), next) == panel.end())
            panel.push_back(next);
        // Pulls the rest of the group out of the waiting list together with its first piece,
        // because ItemFound judges an entry complete by the pieces it sees in the panel.
        if (next->hasGroup)
            for (auto it = waiting.begin(); it != waiting.end();)
            {
                if ((*it)->hasGroup && (*it)->group == next->group)
                {
                    panel.push_back(*it);
                    // Erase returns the following element, so the iterator advances by hand only
                    // when nothing was removed.
                    it = waiting.erase(it);
                }
                else
                    ++it;
            }
    }
}

void ISpyField::OnMouseWheel(int) {}

bool ISpyField::OnMouseMove(const IPoint& point)
{
    for (const ISpySpritePtr& object : sceneObjects)
        object->MouseMove(point);
    return false;
}

void ISpyField::OnMouseDoubleClick(const IPoint&) {}

bool ISpyField::DrawScene()
{
    for (const ISpySpritePtr& object : sceneObjects)
        object->Draw(false);
    // Findable items are drawn after the scene objects and so lie over them; those in states 1 and
    // 3 are left out of this pass.
    for (const ISpyItemPtr& item : findables)
        if (item->state == 0 || item->state == 2)
            item->Draw(true);
    return false;
}

void ISpyField::DrawShells() {}
void ISpyField::DrawSilhouettes() {}
void ISpyField::DrawItemCounter() {}
void ISpyField::Draw() {}
void ISpyField::DrawDarkness() {}
void ISpyField::DrawFishLayer(bool, int&) {}
void ISpyField::DrawEffects() {}
void ISpyField::DrawHintButton() {}
void ISpyField::DrawDivers() {}
void ISpyField::DrawGoldRush() {}
void ISpyField::DrawStartPopup() {}
void ISpyField::DrawDiverStrings() {}
void ISpyField::ShowTimedHint() {}
void ISpyField::ShowShellHint() {}

// Gives the position of the first unfound panel item that is no shell and has a display object;
// (0, 0) also stands for no such item.
FPoint ISpyField::GetHintPoint()
{
    for (const ISpyItemPtr& item : panel)
        if (item->state == 3 && item->group != "shells" && item->displayObject)
            return item->displayObject->GetGlobalPosition();
    return FPoint(0.0f, 0.0f);
}

ISpyItemPtr ISpyField::ChooseTutorialItem()
{
    return panel.empty() ? ISpyItemPtr() : panel.front();
}

bool ISpyField::ShowShellTutorial(bool, const ISpyItemPtr&)
{
    return false;
}

ISpyItemPtr ISpyField::ChooseTutorialShell()
{
    return ISpyItemPtr();
}

// Empties the caller's own pointer and returns a reference to that same pointer, so whatever it
// held before is released.
ISpySpritePtr& ISpyField::CreateSceneObject(ISpySpritePtr& result, const ISpySpritePtr&, rapidxml::xml_node<char>*,
                                            bool)
{
    result.reset();
    return result;
}

Render::Texture* ISpyField::LoadItemTexture(const std::string& textureName)
{
    return Core::ResourceRegistry::Instance().GetTexture(textureName, true);
}

void ISpyField::SwitchFlashlightOn()
{
    darkFlag = true;
}

void ISpyField::ReadLevelMap(const rapidxml::xml_node<char>*) {}
void ISpyField::SetupTutorialItem() {}
void ISpyField::FocusTutorialItem() {}
void ISpyField::ClearTutorialFocus() {}

float ISpyField::NameScale(const std::string&)
{
    return 1.0f;
}

void ISpyField::DrawItemName(const std::string&, float, ISpyStringStripe*, float) {}

void ISpyField::ResetHints(float) {}
void ISpyField::MakeItemString(const std::string&, const std::string&) {}
void ISpyField::MakeStripe(const std::vector<std::string>&) {}
void ISpyField::MakeSilhouette(const ISpyItemPtr&, float) {}
void ISpyField::MakeGoldRush(const IPoint&, int) {}
void ISpyField::MakeDiverBubbles() {}
void ISpyField::StopSceneEffects()
{
    ISpyScene::ItemEffects().StopAll();
    ISpyScene::HintEffects().StopAll();
}
void ISpyField::UpdateFlocks(float) {}
void ISpyField::StartFlocks() {}

void ISpyField::StartHint(const FPoint&, const FPoint&) {}
void ISpyField::MakeBonusLevelEffect() {}

bool ISpyField::IsStripeLeaving(const std::string&) const
{
    return false;
}

void ISpyField::FocusPanelText(const std::string&) {}

FPoint ISpySprite::GetPosition() const
{
    return displayObject ? displayObject->GetPosition() : FPoint();
}

void ISpySprite::MoveBy(float dx, float dy)
{
    if (displayObject)
        displayObject->position = displayObject->position + FPoint(dx, dy);
}

void ISpySprite::SetPictureShown(bool) {}

// Takes the position as the sprite's centre: at (200, 100) with a size of 100 by 40 the corner is
// (150, 80).
FPoint ISpySprite::GetTopLeft() const
{
    return GetPosition() - FPoint(width / 2.0f, height / 2.0f);
}

#endif
