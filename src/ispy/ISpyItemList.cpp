/*
 * Draws the names of the things to find and, in the same pass, takes found names off the panel.
 * DrawItemList walks the panel; for a found entry AdvanceFoundEntry moves its stripe on by a step,
 * and when the stripe has finished leaving, ReplacePanelThing gives the slot to something from
 * waiting. The look of a name lives in two shared maps: ISpyScene::itemStrings, keyed by item or
 * group name, and ISpyScene::stripes, keyed by the text shown. Since drawing changes panel, groups
 * and waiting, an extra draw is not free of effects on the game's state.
 */
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/math/Vector3.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyLabels.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <algorithm>

namespace
{
bool ShownInList(const ISpyItemPtr& item, int mode)
{
    // Members of "shells" are left out of the list except in mode 6. A skipped item takes no row
    // and gets no found handling either.
    return !(item->hasGroup && item->group == "shells") || mode == 6;
}
} // namespace

namespace
{
const float STRIPE_DROP = 6.0f;

ISpyItemString* StringOf(const std::string& key)
{
    // Uses find, as operator[] would add an empty entry for an unknown key. The result is null
    // when there is none, and the map remains the owner.
    const auto it = ISpyScene::itemStrings.find(key);
    return it != ISpyScene::itemStrings.end() ? it->second.get() : nullptr;
}

ISpyStringStripe* StripeOf(const std::string& text)
{
    const auto it = ISpyScene::stripes.find(text);
    return it != ISpyScene::stripes.end() ? it->second.get() : nullptr;
}
} // namespace

// Called again on each draw of a found entry, and driven by the stripe's state: 0 starts the
// strike, 2 starts the leaving, 4 returns true so that the caller may refill the slot. While
// nothing waits, the stripe rests at 2 and the struck name stays on the panel. Without a stripe
// the result is false and the slot is kept. For a group, key is the group's name and text the line
// shown for it.
bool ISpyField::AdvanceFoundEntry(const std::string& key, const std::string& text, bool gone)
{
    ISpyItemString* string = StringOf(key);
    ISpyStringStripe* stripe = StripeOf(text);
    if (string)
    {
        string->found = true;
        if (gone)
            string->gone = true;
    }
    if (!stripe)
        return false;
    if (stripe->state == 0)
    {
        stripe->StartStrike();
        WriteMessage("ISpy: the name " + text + " is struck out");
    }
    if (stripe->state == 2 && HasWaitingThings())
    {
        if (string)
            string->leaving = true;
        stripe->StartLeaving();
    }
    return stripe->state == 4;
}

void ISpyField::DrawItemList()
{
    const bool designer = mode == 6;
    const float firstX = designer ? 240.0f : 305.0f;
    const float firstY = designer ? -13.0f : 13.0f;
    const float rowStep = designer ? 8.0f : 27.0f;
    const int rows = designer ? 9 : 2;
    const float columnStep = designer ? 105.0f : 220.0f;
    const char* font = designer ? "Verdana9" : "a_FuturaRound14_cyan";
    float tx = firstX, ty = firstY;
    int row = 0;
    std::vector<std::string> drawnGroups;
    // ReplacePanelThing inserts into and erases from panel during this loop, which would
    // invalidate its iterators. The walk therefore uses a copy, and a thing newly put in a slot
    // first shows at the next draw.
    ISpyItemList copy = panel;
    for (const ISpyItemPtr& item : copy)
    {
        if (!ShownInList(item, mode))
            continue;
        const bool grouped = item->hasGroup;
        // Found handling: the name is struck out; once struck, and when a thing waits for the
        // slot, it fades and the slot goes to the waiting thing.
        if (item->state == 2 || item->state == 4)
        {
            const bool gone = item->state == 4;
            if (!grouped)
            {
                if (AdvanceFoundEntry(item->name, item->name, gone))
                    ReplacePanelThing(item, false);
            }
            else
            {
                auto members = groups.find(item->group);
                if (members != groups.end())
                {
                    // Each found member leaves its group's list here. The line is struck out when
                    // the last one has gone; with two of three found, the list still holds one and
                    // nothing is struck.
                    EraseFromList(members->second, item.get());
                    if (members->second.empty() && AdvanceFoundEntry(item->group, PanelText(item), gone))
                        ReplacePanelThing(item, true);
                }
            }
        }
        if (grouped)
        {
            // A group takes one line, at the place of its first member in the panel. This check
            // must follow the found handling above, or the found members after the first would not
            // be taken out of the group.
            if (std::find(drawnGroups.begin(), drawnGroups.end(), item->group) != drawnGroups.end())
                continue;
            drawnGroups.push_back(item->group);
        }
        const std::string text = PanelText(item);
        ISpyItemString* string = StringOf(grouped ? item->group : item->name);
        ISpyStringStripe* stripe = StripeOf(text);
        // A group shakes with the most shaken of its members in the panel.
        float shakeTime = item->shakeTime;
        if (grouped)
            for (const ISpyItemPtr& member : copy)
                if (member->hasGroup && member->group == item->group)
                    shakeTime = std::max(shakeTime, member->shakeTime);
        Message offset("ISpyField", std::string("StringsOffset"));
        offset.getVariables().setInt("tx", static_cast<int>(tx));
        offset.getVariables().setInt("ty", static_cast<int>(ty));
        // This must come before the drawing: the screen answers by pushing the transform for tx
        // and ty, and the entry below is drawn relative to it.
        ISpyScene::SendToScreen(offset);
        if (Render::device)
        {
            Render::device->PushMatrix();
            if (string)
            {
                // Moving by 8, scaling and moving back by 8 scales the name about y = 8 instead of
                // its origin. At scale 2, y = 8 stays in place and y = 0 goes to -8.
                Render::device->Translate(math::Vector3(string->offset.x, string->offset.y + 8.0f, 0.0f));
                Render::device->Scale(string->scale.x, string->scale.y, 1.0f);
            }
            Render::device->Translate(math::Vector3(0.0f, -8.0f, 0.0f));
            Render::BeginAlpha(string ? string->alpha : 1.0f);
            Render::BindFont(font);
            // The name's font is bound: a long name is squeezed to the panel's 170 pixels.
            const float scale = 1.15f * FitItemText(text);
            DrawItemText(text, shakeTime, stripe, scale);
            if (stripe)
            {
                Render::device->PushMatrix();
                Render::device->ScaleUniform(scale);
                // The stripe crosses the middle of the small letters of the demo's panel font,
                // whose printing origin lies lower than the stripe's place expects.
                Render::device->Translate(math::Vector3(0.0f, -STRIPE_DROP, 0.0f));
                // The text of a group's line can differ from what its stripe was fitted to.
                // Comparing first avoids fitting it anew at each draw.
                if (grouped && stripe->GetText() != text)
                {
                    stripe->SetText(text);
                    stripe->FitToText(text);
                }
                stripe->Draw();
                Render::device->PopMatrix();
            }
            Render::EndAlpha();
            Render::device->PopMatrix();
            // The strings transform that the screen pushed for this entry.
            Render::device->PopMatrix();
        }
        ++row;
        ty += rowStep;
        // Entries fill a column downwards before the next begins. Outside mode 6 the first three
        // stand at (305, 13), (305, 40) and (525, 13).
        if (row >= rows)
        {
            row = 0;
            tx += columnStep;
            ty = firstY;
        }
    }
}

// Puts something from waiting in the place of a found entry. It returns false, with panel and
// waiting unchanged, when nothing waits or the found entry has no slot.
bool ISpyField::ReplacePanelThing(const ISpyItemPtr& found, bool isGroup)
{
    if (waiting.empty())
        return false;
    auto slot = std::find_if(panel.begin(), panel.end(),
                             [&](const ISpyItemPtr& item) {
                                 return isGroup ? (item->hasGroup && item->group == found->group)
                                                : (!item->hasGroup && item->name == found->name);
                             });
    // Several found members of one group can ask for a replacement in the same draw. The first
    // request erases the whole group from the panel, so later ones stop here and take nothing more
    // from waiting.
    if (slot == panel.end())
        return false;
    // Shuffling first makes the front element a random pick.
    ShuffleItems(waiting);
    ISpyItemPtr next = waiting.front();
    ISpyItemList inserted;
    if (next->hasGroup && next->group != "shells")
    {
        // A group moves to the panel as a whole: if A1 is picked from A1, b, A2, then A1 and A2
        // are inserted and b goes on waiting. erase returns the next position, so the iterator
        // advances only when nothing was removed.
        for (auto it = waiting.begin(); it != waiting.end();)
            if ((*it)->hasGroup && (*it)->group == next->group)
            {
                inserted.push_back(*it);
                it = waiting.erase(it);
            }
            else
                ++it;
    }
    else if (!next->hasGroup)
    {
        inserted.push_back(next);
        waiting.erase(waiting.begin());
    }
    // The insertion may move the panel's storage and invalidate slot, so the position is kept as
    // an index and the old entry is searched for anew below. With a, b, c and b found, inserting d
    // gives a, d, b, c, and the erasure leaves a, d, c.
    size_t at = static_cast<size_t>(slot - panel.begin());
    panel.insert(panel.begin() + at, inserted.begin(), inserted.end());
    if (!next->hasGroup)
        FocusItemString(next);
    if (isGroup)
        panel.erase(std::remove_if(panel.begin(), panel.end(),
                                   [&](const ISpyItemPtr& item)
                                   { return item->hasGroup && item->group == found->group; }),
                    panel.end());
    else
    {
        auto first =
            std::find_if(panel.begin(), panel.end(),
                         [&](const ISpyItemPtr& item) { return !item->hasGroup && item->name == found->name; });
        if (first != panel.end())
            panel.erase(first);
    }
    return true;
}
