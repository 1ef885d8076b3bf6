#include "Core/Message.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyField.h"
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
    return !(item->hasGroup && item->group == "shells") || mode == 6;
}
} // namespace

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
    ISpyItemList copy = panel;
    for (const ISpyItemPtr& item : copy)
    {
        if (!ShownInList(item, mode))
            continue;
        const bool grouped = item->hasGroup;
        // Found handling: a found single item, or a group whose last member was found, leaves
        // its slot to the next waiting thing.
        if (item->state == 2 || item->state == 4)
        {
            if (!grouped)
                ReplacePanelThing(item, false);
            else
            {
                auto members = groups.find(item->group);
                if (members != groups.end())
                {
                    EraseFromList(members->second, item.get());
                    if (members->second.empty())
                        ReplacePanelThing(item, true);
                }
            }
        }
        if (grouped)
        {
            if (std::find(drawnGroups.begin(), drawnGroups.end(), item->group) != drawnGroups.end())
                continue;
            drawnGroups.push_back(item->group);
        }
        const std::string text = PanelText(item);
        Message offset("ISpyField", std::string("StringsOffset"));
        offset.getVariables().setInt("tx", static_cast<int>(tx));
        offset.getVariables().setInt("ty", static_cast<int>(ty));
        ISpyScene::SendToScreen(offset);
        if (Render::device)
        {
            Render::BindFont(font);
            float width = static_cast<float>(Render::GetStringWidth(text, font));
            float scale = 1.15f * (width > 170.0f ? 170.0f / width : 1.0f);
            Render::PrintString(0.0f, 0.0f, text, scale, 2, 0);
            // The strings transform that the screen pushed for this entry.
            Render::device->PopMatrix();
        }
        ++row;
        ty += rowStep;
        if (row >= rows)
        {
            row = 0;
            tx += columnStep;
            ty = firstY;
        }
    }
}

bool ISpyField::ReplacePanelThing(const ISpyItemPtr& found, bool isGroup)
{
    if (waiting.empty())
        return false;
    auto slot = std::find_if(panel.begin(), panel.end(),
                             [&](const ISpyItemPtr& item) {
                                 return isGroup ? (item->hasGroup && item->group == found->group)
                                                : (!item->hasGroup && item->name == found->name);
                             });
    if (slot == panel.end())
        return false;
    ShuffleItems(waiting);
    ISpyItemPtr next = waiting.front();
    ISpyItemList inserted;
    if (next->hasGroup && next->group != "shells")
    {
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
