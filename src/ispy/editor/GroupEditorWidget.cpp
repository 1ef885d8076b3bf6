/*
 * Keeps the groups in two parallel vectors, groupNames and groupItems, edited through list
 * controls bound to the stored vectors. Mouse and key handlers turn input into messages, and
 * AcceptMessage carries them out, calling itself for commands that a cell or key sets off. The
 * scene objects are snapshotted into entries by "CalculateObjects", so that message has to come
 * again when the field's items change. Group edits stay in this widget until Save copies them into
 * the field's maps, whereas edited names go into the sprites at once.
 */
#include "ispy/editor/GroupEditorWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/math/MathUtils.h"
#include "ispy/ISpyField.h"
#include "ispy/editor/EditorKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <rapidxml.hpp>

namespace
{
// Entries have negative y values below this point. Draw adds it together with scroll and EntryAt
// subtracts both, so the two must change together.
const IPoint LIST_ORIGIN(2, 500);
const FPoint PREVIEW_CENTRE(380.0f, 460.0f);

Render::Texture* PictureOf(const ISpySpritePtr& object)
{
    if (!object || !object->displayObject)
        return nullptr;
    return object->displayObject->GetTexture();
}
} // namespace

GroupEditorWidget::GroupEditorWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element),
      pairLeft("Pair", IPoint(502, 545), Color(130, 130, 130, 255), this, 8, 100, false),
      pairRight("", IPoint(602, 545), Color(130, 130, 130, 255), this, 8, 100, false),
      groupList("Group", IPoint(302, 310), Color(130, 130, 130, 255), this, 10, 200, true),
      itemsList("Items", IPoint(505, 310), Color(130, 130, 130, 255), this, 10, 200, true)
{
    ISpyEditorSettings settings;
    if (const rapidxml::xml_node<char>* section = settings.Section("GroupEditor"))
        for (const rapidxml::xml_node<char>* node = section->first_node("cell"); node;
             node = node->next_sibling("cell"))
            cells.emplace_back(node);
    LoadEditListCells(settings.Section("EditList"));
    // The list shares the vector with this widget, so code here that changes groupNames has to
    // call Rebuild afterwards. The items list stays unbound until SelectGroup gives it a group.
    groupList.Bind(&groupNames);
    pairLeft.Bind(&pairLeftItems);
    pairRight.Bind(&pairRightItems);
}

// Each name is followed by a semicolon, the last one too: id "cup" with names "a" and "b" gives
// "cup(a;b;)", and without names "cup()".
std::string GroupEditorWidget::Caption(ISpySprite& object)
{
    std::string caption = object.id + "(";
    for (const std::string& text : object.GetNames(0))
        caption += text + ";";
    return caption + ")";
}

// The pointer leads into the entries vector, so it must not be kept across "CalculateObjects",
// which refills that vector. Null means that no entry is selected.
GroupEditorWidget::Entry* GroupEditorWidget::SelectedEntry()
{
    if (selectedEntryIndex < 0 || selectedEntryIndex >= static_cast<int>(entries.size()))
        return nullptr;
    return &entries[static_cast<size_t>(selectedEntryIndex)];
}

// The point is brought into list space before the test. With scroll 0, point (10, 470) becomes (8,
// -30), which falls in the row at y -40, so the result is 1. A miss gives -1, which callers store
// directly as "no selection".
int GroupEditorWidget::EntryAt(const IPoint& point) const
{
    const IPoint local(point.x - LIST_ORIGIN.x, point.y - LIST_ORIGIN.y - scroll);
    for (size_t i = 0; i < entries.size(); ++i)
        if (IRect(entries[i].x, entries[i].y, 200, 20).Contains(local))
            return static_cast<int>(i);
    return -1;
}

// Keeps selectedGroup, boundItems and the items list's binding in step, so a change of group
// should go through here. An index out of range, such as -1, closes the group.
void GroupEditorWidget::SelectGroup(int index)
{
    if (index < 0 || index >= static_cast<int>(groupItems.size()))
    {
        selectedGroup = -1;
        boundItems.reset();
        itemsList.Unbind();
        return;
    }
    selectedGroup = index;
    // The list gets only a raw pointer. This shared pointer keeps the strings alive even when the
    // group has already been erased from groupItems, as happens in "OnDeleteItem".
    boundItems = groupItems[static_cast<size_t>(index)];
    itemsList.Bind(boundItems.get());
}

// The pair lists see a message first, then the list that has the focus, then the handlers below. A
// key press ends inside its own block; other messages are also passed on to the editor at the end,
// handled or not.
void GroupEditorWidget::AcceptMessage(const Message& message)
{
    pairLeft.AcceptMessage(message);
    pairRight.AcceptMessage(message);
    // Makes the two pair lists select the same row. The left selection wins; the right one is
    // copied over only when the left has none.
    if (pairLeft.GetSelected() >= 0)
        pairRight.AcceptMessage(Message("SetActive", pairLeft.GetSelected()));
    else if (pairRight.GetSelected() >= 0)
        pairLeft.AcceptMessage(Message("SetActive", pairRight.GetSelected()));
    // A focus of 0 sends messages to the group list and 1 to the items list, which also needs a
    // selected row. With 3 neither gets them, and neither does while no group is open.
    if (selectedGroup != -1)
    {
        if (itemsList.GetSelected() >= 0 && focus == 1)
            itemsList.AcceptMessage(message);
        else if (focus == 0)
            groupList.AcceptMessage(message);
    }
    if (message.is("KeyPress"))
    {
        const int key = ISpyEditorKit::ParseKey(message.getData());
        if (key == -27)
        {
            ISpyEditorKit::Out().PutMessage(Message("PopLayer"));
            return;
        }
        // Without a selected entry the key is offered to the cells as a shortcut, and the first
        // one answering with a command ends the search. The key is then passed on to the editor,
        // which does not happen while an entry is selected.
        if (!SelectedEntry())
        {
            for (EditCell& cell : cells)
            {
                const Message answer = cell.AcceptMessage(message);
                if (answer.is("Command"))
                {
                    AcceptMessage(answer);
                    break;
                }
            }
            ISpyEditorKit::Out().PutMessage(message);
            return;
        }
        // The step is clamped to the list: with 5 entries, -40 on index 4 stays at 4, and -38 on
        // index 0 stays at 0.
        if (key == -40 || key == -38)
            selectedEntryIndex =
                std::max(0, std::min(selectedEntryIndex + (key == -40 ? 1 : -1), std::max(0, entryCount - 1)));
        else if (key == -13)
            AcceptMessage(Message("OnSelectItem"));
        // Draw colours the rows by these flags while the editing code goes by selectedEntryIndex,
        // so the flags are set afresh from the index.
        for (Entry& entry : entries)
            entry.selected = false;
        if (Entry* entry = SelectedEntry())
            entry->selected = true;
        return;
    }
    if (message.is("Clear"))
    {
        groupNames.clear();
        // The strings are emptied in place first, because the items list may still be bound to one
        // of these vectors until SelectGroup(-1) below.
        for (const StringsPtr& strings : groupItems)
            strings->clear();
        groupItems.clear();
        SelectGroup(-1);
        groupList.Rebuild();
        selectedEntryIndex = -1;
        AcceptMessage(Message("CalculateObjects"));
    }
    else if (message.is("AddItem"))
    {
        const VariableSet& variables = message.getVariables();
        const std::string group = variables.findName("group_name") ? variables.getString("group_name") : "";
        const std::string item = variables.findName("item_name") ? variables.getString("item_name") : "";
        // A new group is appended to both vectors, so one index serves for both: with "a" and "b"
        // present, an item for "c" creates index 2. A missing variable counts as an empty string,
        // which is a group name like any other here.
        auto found = std::find(groupNames.begin(), groupNames.end(), group);
        size_t index = static_cast<size_t>(found - groupNames.begin());
        if (found == groupNames.end())
        {
            groupNames.push_back(group);
            groupItems.push_back(StringsPtr(new std::vector<std::string>()));
            index = groupNames.size() - 1;
        }
        groupList.Rebuild();
        groupItems[index]->push_back(item);
        // Only the open group's strings are on show, so an item added to another group needs no
        // rebuild of the items list.
        if (static_cast<int>(index) == selectedGroup)
            itemsList.Rebuild();
    }
    else if (message.is("CalculateObjects"))
    {
        // Entries keep the order of the field's items, so an entry's index is also its item's
        // index; "NamesEnd" relies on this. Without a current field the list stays empty.
        entries.clear();
        if (ISpyField* field = ISpyField::Current())
            for (const ISpySpritePtr& object : field->GetItems())
            {
                Entry entry;
                // y is the row's lower edge: the first row lies at -20 and the third at -60, each
                // 20 high.
                entry.y = -20 - 20 * static_cast<int>(entries.size());
                entry.object = object;
                entry.caption = Caption(*object);
                entries.push_back(entry);
            }
        entryCount = static_cast<int>(entries.size());
        selectedEntryIndex = -1;
        // Both pair lists start over with eight empty strings, and the rebuilds below let the
        // bound lists take up the new contents.
        pairRightItems.assign(8, std::string());
        pairLeftItems.clear();
        pairLeftItems.resize(8);
        pairLeft.Rebuild();
        pairRight.Rebuild();
    }
    else if (message.is("OnInsertItem", "Group"))
    {
        // Only the strings are inserted here; the names belong to the vector the group list is
        // bound to. The position is clamped, so 7 with three groups appends at 3.
        const int at = std::max(0, std::min(message.getIntegerParam(), static_cast<int>(groupItems.size())));
        groupItems.insert(groupItems.begin() + at, StringsPtr(new std::vector<std::string>()));
        focus = 0;
        SelectGroup(groupList.GetSelected() >= 0 ? groupList.GetSelected() : at);
    }
    else if (message.is("OnInsertItem", "Items"))
        focus = 1;
    else if (message.is("OnDeleteItem", "Group"))
    {
        const int at = message.getIntegerParam();
        if (at >= 0 && at < static_cast<int>(groupItems.size()))
        {
            // Erasing moves later groups down by one. With group 3 open, deleting group 1
            // reselects index 2, which holds the same strings.
            groupItems.erase(groupItems.begin() + at);
            // The items list never shows a group that is gone.
            if (at == selectedGroup)
                SelectGroup(-1);
            else if (at < selectedGroup)
                SelectGroup(selectedGroup - 1);
        }
        itemsList.Rebuild();
        focus = 3;
    }
    else if (message.is("Command", "cell_save_exit"))
        Save();
    else if (message.is("Command", "cell_insert_pair") || message.is("Command", "cell_delete_pair"))
    {
        if (pairLeft.Count() >= 1)
        {
            const std::string command = message.is("Command", "cell_insert_pair") ? "cell_insert" : "cell_delete";
            for (EditItemList* list : {&pairLeft, &pairRight})
            {
                // Both lists are made active at their last row, row 7 of 8 for instance, before
                // they get the command, so that it applies to the end of each and the pairs stay
                // aligned.
                list->AcceptMessage(Message("SetActive", list->Count() - 1));
                list->AcceptMessage(Message("Command", command));
            }
        }
    }
    else if (message.is("OnSelectItem"))
        OpenNameEditor();
    else if (message.is("NamesClear"))
    {
        // "NamesClear" and "NamesAdd" change the sprite's names directly. The caption, the stored
        // names and the property window follow only at "NamesEnd", so a sequence of edits has to
        // finish with it.
        if (Entry* entry = SelectedEntry())
            entry->object->GetNames(0).clear();
    }
    else if (message.is("NamesAdd"))
    {
        if (Entry* entry = SelectedEntry())
            entry->object->GetNames(0).push_back(message.getData());
    }
    else if (message.is("NamesEnd"))
    {
        if (Entry* entry = SelectedEntry())
        {
            entry->caption = Caption(*entry->object);
            entry->object->StoreNames();
            if (ISpyField* field = ISpyField::Current())
                field->OnMessage(Message("InitEditWindow", selectedEntryIndex));
        }
    }
    ISpyEditorKit::Out().PutMessage(message);
}

// Map 0 is replaced as a whole, while map 1 is only fitted to it and keeps the strings it has.
// Without a current field nothing is saved. If two groups share a name, the later one's strings
// win.
void GroupEditorWidget::Save()
{
    ISpyField* field = ISpyField::Current();
    if (!field)
        return;
    std::map<std::string, std::vector<std::string>>& first = field->GetGroupNames(0);
    std::map<std::string, std::vector<std::string>>& second = field->GetGroupNames(1);
    first.clear();
    for (size_t i = 0; i < groupNames.size() && i < groupItems.size(); ++i)
    {
        first[groupNames[i]] = *groupItems[i];
        // Keeps the second map's lists as long as the first's: with 3 items, a list of 2 gains an
        // empty string and a list of 5 loses its last two.
        second[groupNames[i]].resize(groupItems[i]->size());
    }
    // Drops groups that no longer exist from the second map. The iterator comes from erase or
    // std::next, because an erased one cannot be advanced.
    for (auto it = second.begin(); it != second.end();)
        it = first.count(it->first) ? std::next(it) : second.erase(it);
    field->OnMessage(Message("SaveGroups"));
}

// Fills the name list widget before its layer is pushed. The widget is given this one as "parent",
// and a sprite without names gets one empty item.
void GroupEditorWidget::OpenNameEditor()
{
    Entry* entry = SelectedEntry();
    if (!entry)
        return;
    GUI::Widget* names = ISpyEditorKit::Out().FindWidget("Combobox2", "Combobox2");
    if (names)
    {
        Message init("Init");
        init.getVariables().setWidget("parent", this);
        names->AcceptMessage(init);
        const std::vector<std::string>& own = entry->object->GetNames(0);
        if (own.empty())
            names->AcceptMessage(Message("AddItem", std::string()));
        for (const std::string& ownName : own)
            names->AcceptMessage(Message("AddItem", ownName));
    }
    ISpyEditorKit::Out().PutMessage(Message("PushCombobox2"));
}

// Cells come first, and one that takes the press ends the handling, so focus and lists stay as
// they were. The result is true only in that case.
bool GroupEditorWidget::MouseDown(const IPoint& point)
{
    selectedEntryIndex = -1;
    for (EditCell& cell : cells)
        if (cell.OnMouseDown(point))
            return true;
    focus = 3;
    const int hit = EntryAt(point);
    // A miss leaves hit at -1, which equals no index, so the loop then clears every flag.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].selected = static_cast<int>(i) == hit;
    selectedEntryIndex = hit;
    if (groupList.MouseDown(point))
        focus = 0;
    const int g = groupList.GetSelected();
    // Rebinds only when the group really changes, so that a press elsewhere does not bind the
    // items list anew.
    if (g >= 0 && g != selectedGroup)
        SelectGroup(g);
    // With a group open, a press the group list did not take goes to the items list and gives it
    // the focus, wherever it landed.
    if (focus == 3 && selectedGroup != -1)
    {
        focus = 1;
        itemsList.MouseDown(point);
    }
    pairLeft.MouseDown(point);
    pairRight.MouseDown(point);
    return false;
}

void GroupEditorWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    for (const EditCell& cell : cells)
        controls.push_back(cell.Listed(context.origin, context.layerTakesInput));
}

void GroupEditorWidget::MouseDoubleClick(const IPoint& point)
{
    groupList.MouseDoubleClick(point);
    if (selectedGroup != -1)
        itemsList.MouseDoubleClick(point);
    const int hit = EntryAt(point);
    if (hit >= 0)
    {
        // The index has to be set before the message, since OpenNameEditor asks SelectedEntry
        // which object to edit.
        selectedEntryIndex = hit;
        AcceptMessage(Message("OnSelectItem"));
    }
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    pairRight.MouseDoubleClick(mouse);
    pairLeft.MouseDoubleClick(mouse);
}

void GroupEditorWidget::MouseUp(const IPoint& point)
{
    pairRight.MouseUp(point);
    pairLeft.MouseUp(point);
    groupList.MouseUp(point);
    if (selectedGroup != -1)
        itemsList.MouseUp(point);
    for (EditCell& cell : cells)
    {
        const Message answer = cell.OnMouseUp(point);
        if (answer.is("Command"))
        {
            AcceptMessage(answer);
            return;
        }
    }
}

void GroupEditorWidget::MouseMove(const IPoint& point)
{
    groupList.MouseMove(point);
}

void GroupEditorWidget::MouseWheel(int delta)
{
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    // The upper limit brings the last row to the first row's place: 10 entries allow 180, and -200
    // + 180 is -20. For an empty list the limit is -20, and the outer max turns that into 0.
    if (mouse.x >= 1 && mouse.x <= 249)
        scroll = std::max(0, std::min(scroll - 30 * delta, entryCount * 20 - 20));
    groupList.MouseWheel(delta);
    itemsList.MouseWheel(delta);
}

void GroupEditorWidget::Update(float dt)
{
    pairLeft.Update(dt);
    pairRight.Update(dt);
    groupList.Update(dt);
    if (selectedGroup != -1)
        itemsList.Update(dt);
}

void GroupEditorWidget::Draw()
{
    if (!Render::device)
        return;
    ISpyEditorKit::FillRect(IRect(0, 0, Render::device->GetScreenWidth(), Render::device->GetScreenHeight()),
                            Color(0, 0, 0, 255));
    if (Entry* entry = SelectedEntry())
    {
        ISpyEditorKit::FillRect(
            IRect(static_cast<int>(PREVIEW_CENTRE.x) - 80, static_cast<int>(PREVIEW_CENTRE.y) - 80, 160, 160),
            Color(255, 255, 255, 255));
        if (Render::Texture* texture = PictureOf(entry->object))
        {
            const IRect image = texture->GetImageRect();
            const int m = std::max(image.width, image.height);
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(PREVIEW_CENTRE.x, PREVIEW_CENTRE.y, 0.0f));
            // Large pictures are shrunk to fit the 160 point square and small ones keep their
            // size: 320 by 200 is scaled by 0.5 to 160 by 100. The test of m also prevents a
            // division by zero.
            if (m > 0 && 160.0f / static_cast<float>(m) < 1.0f)
                Render::device->ScaleUniform(160.0f / static_cast<float>(m));
            // Half the unscaled size is right here, because the scale set above applies to the
            // offset too and keeps the picture centred.
            texture->DrawIPoint(IPoint(-image.width / 2, -image.height / 2));
            Render::device->PopMatrix();
        }
    }
    pairLeft.Draw();
    pairRight.Draw();
    for (EditCell& cell : cells)
        cell.Draw();
    groupList.Draw();
    if (selectedGroup != -1)
        itemsList.Draw();
    Render::device->PushMatrix();
    Render::device->Translate(
        math::Vector3(static_cast<float>(LIST_ORIGIN.x), static_cast<float>(LIST_ORIGIN.y + scroll), 0.0f));
    for (const Entry& entry : entries)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(entry.x), static_cast<float>(entry.y), 0.0f));
        // Cuts long captions off at the row's edge. The clip and both matrices must be popped in
        // reverse order, or later drawing would inherit them.
        Render::device->PushClipRect(IRect(0, 0, 250, 20), true, true, true, true);
        ISpyEditorKit::FillRect(IRect(0, 0, 250, 20),
                                entry.selected ? Color(255, 125, 125, 255) : Color(255, 255, 255, 255));
        // The caption hangs from the row's top edge: y grows upwards, so hung from y 1 it would
        // fall below the row, where the clip takes it away. Dark letters: the font's own colour
        // is white, as the row is.
        Render::BeginColor(Color(0, 0, 0, 255));
        ISpyEditorKit::Print("arial", 1.0f, 20.0f, entry.caption, 1.0f, 0, 3);
        Render::EndColor();
        Render::device->PopClipRect();
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    ISpyEditorKit::Print("", 760.0f, 55.0f, "x:" + std::to_string(mouse.x));
    ISpyEditorKit::Print("", 760.0f, 40.0f, "y:" + std::to_string(mouse.y));
}
