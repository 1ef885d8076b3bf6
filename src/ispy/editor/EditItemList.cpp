/*
 * Shows a vector of strings as rows that can be edited, and builds two pop-up pickers on that
 * list. Bind keeps the vector's address, Rebuild makes the rows match it, and key presses and the
 * insert and delete commands write back into it. Tell calls the owner directly, and an owner may
 * hand the message straight back, so AcceptMessage can be re-entered while it runs. Rows are laid
 * out as if unscrolled, and mouse points are shifted by firstVisible * 20 to meet them. The
 * pop-ups expect "Init" first, then "AddItem" for their entries.
 */
#include "ispy/editor/EditItemList.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/RapidXmlDocument.h"
#include "game/widgets/ControlListing.h"
#include "ispy/editor/EditorKit.h"
#include "render/RenderDeviceInterface.h"
#include "resources/BitmapFont.h"

#include <algorithm>

#include <memory>

namespace
{
// Makes list ids distinct: two lists with the same caption still get different ids, so an
// "Activate" message switches on just one of them.
int listCounter = 0;

// Compares what is read from the element, not the press or on/off state, which changes in use.
// Texture and toggle are not compared either, so cells differing only there count as the same.
bool SameCell(const EditCell& a, const EditCell& b)
{
    return a.command == b.command && a.hotKey == b.hotKey && a.caption == b.caption && a.rect.x == b.rect.x &&
           a.rect.y == b.rect.y && a.rect.width == b.rect.width && a.rect.height == b.rect.height;
}
} // namespace

// ---------------------------------------------------------------- settings file

struct ISpyEditorSettings::Impl
{
    std::unique_ptr<Xml::RapidXmlDocument> document;
};

ISpyEditorSettings::ISpyEditorSettings() : impl(new Impl)
{
    try
    {
        impl->document.reset(new Xml::RapidXmlDocument("ISpySettings.xml"));
    }
    catch (const std::exception& error)
    {
        // The error is logged and not passed on; document stays null and Section then returns null
        // for any name.
        WriteError(std::string("ISpy editor: ISpySettings.xml cannot be read: ") + error.what());
    }
}

ISpyEditorSettings::~ISpyEditorSettings()
{
    delete impl;
}

// The node belongs to the document held here, so it may be used only while this settings object
// lives.
const rapidxml::xml_node<char>* ISpyEditorSettings::Section(const std::string& name) const
{
    const rapidxml::xml_node<char>* root = impl->document ? impl->document->Root() : nullptr;
    return root ? root->first_node(name.c_str()) : nullptr;
}

// ---------------------------------------------------------------- shared cells

std::vector<EditCellPtr>& SharedEditListCells()
{
    // Created on the first call and kept to the end of the program; callers get the one vector by
    // reference.
    static std::vector<EditCellPtr> cells;
    return cells;
}

void LoadEditListCells(const rapidxml::xml_node<char>* element)
{
    if (!element)
        return;
    std::vector<EditCellPtr>& shared = SharedEditListCells();
    for (const rapidxml::xml_node<char>* node = element->first_node("cell"); node; node = node->next_sibling("cell"))
    {
        EditCellPtr cell(new EditCell(node));
        // Every editor layer loads these cells; a second copy would run each hot key twice.
        const bool known = std::any_of(shared.begin(), shared.end(),
                                       [&](const EditCellPtr& other) { return SameCell(*other, *cell); });
        if (!known)
            shared.push_back(cell);
    }
}

// ---------------------------------------------------------------- EditItemList

EditItemList::EditItemList(const std::string& caption_, const IPoint& position_, const Color& colour_,
                           GUI::Widget* owner_, int visibleRows_, int width_, bool editable_)
    : width(width_), visibleRows(visibleRows_), owner(owner_), caption(caption_),
      id(caption_ + std::to_string(listCounter++)), position(position_), colour(colour_), editable(editable_)
{
}

// The list keeps only the address, so the vector must outlive the binding, and whoever changes it
// from outside must call Rebuild. Binding again adds no shared cell twice, because the pointers
// already held are looked up first.
void EditItemList::Bind(std::vector<std::string>* items_)
{
    if (editable)
    {
        const std::vector<EditCellPtr>& shared = SharedEditListCells();
        for (const EditCellPtr& cell : shared)
            if (std::find(cells.begin(), cells.end(), cell) == cells.end())
                cells.push_back(cell);
    }
    items = items_;
    count = items ? static_cast<int>(items->size()) : 0;
    Rebuild();
}

void EditItemList::Unbind()
{
    items = nullptr;
    count = 0;
    selected = -1;
    firstVisible = 0;
    rows.clear();
}

// Replaces the whole set, including shared cells that Bind has added; a list that is not editable
// ignores the call.
void EditItemList::SetCells(const std::vector<EditCellPtr>& cells_)
{
    if (editable)
        cells = cells_;
}

void EditItemList::SetPosition(const IPoint& point)
{
    position = point;
    Rebuild();
}

// With no rows this gives 0, not -1, so callers that can meet an empty list set -1 themselves.
int EditItemList::Clamp(int index) const
{
    return std::max(0, std::min(index, count - 1));
}

void EditItemList::Tell(const Message& message)
{
    if (owner)
        owner->AcceptMessage(message);
}

// Must run after any change to the vector, since count and rows are otherwise stale. A selection
// of -1 becomes row 0 once there are rows; whether it counts as chosen is decided by active, which
// is not touched here.
void EditItemList::Rebuild()
{
    if (!items)
    {
        rows.clear();
        return;
    }
    count = static_cast<int>(items->size());
    selected = Clamp(selected);
    if (count == 0)
    {
        selected = -1;
        rows.clear();
        return;
    }
    rows.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        EditRow& row = rows[static_cast<size_t>(i)];
        row.SetWidth(width);
        row.SetText((*items)[static_cast<size_t>(i)]);
        // Rows go down from the list's position: at y = 540, row 0 lies at 520 and row 3 at 460.
        // Scrolling never enters here.
        row.SetPosition(IPoint(position.x, position.y - 20 - 20 * i));
    }
}

void EditItemList::Draw()
{
    if (!Render::device)
        return;
    const IRect background(position.x - 1, position.y - visibleRows * 20 - 1, width, visibleRows * 20 + 2);
    ISpyEditorKit::FillRect(background, colour);
    Render::device->SetBlendMode(2);
    ISpyEditorKit::FrameRect(background, colour);
    Render::device->SetBlendMode(0);
    // The font must be bound first, because the height read for the caption is that of the current
    // font.
    Render::BindFont("arial");
    ISpyEditorKit::Print("arial", static_cast<float>(position.x + 3),
                         static_cast<float>(position.y) + static_cast<float>(Render::GetCurrentFontHeight()) / 2.0f,
                         caption);
    Render::device->PushClipRect(IRect(position.x, position.y - visibleRows * 20, width, visibleRows * 20), true, true,
                                 true, true);
    Render::device->PushMatrix();
    // Lifts the rows by the scrolled amount, so that row firstVisible lands at the top of the clip
    // area.
    Render::device->Translate(math::Vector3(0.0f, static_cast<float>(firstVisible * 20), 0.0f));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        if (i == selected && active)
            ISpyEditorKit::FillRect(IRect(position.x - 1, position.y - selected * 20 - 22, width + 2, 22),
                                    Color(0, 0, 255, 255));
        rows[static_cast<size_t>(i)].Draw();
    }
    Render::device->PopMatrix();
    Render::device->PopClipRect();
    // Cells are drawn after both pops, so they neither scroll with the rows nor get cut at the row
    // area. Their rectangles are relative to the list's position.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    for (const EditCellPtr& cell : cells)
        cell->Draw();
    Render::device->PopMatrix();
}

void EditItemList::Update(float dt)
{
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        EditRow& row = rows[static_cast<size_t>(i)];
        if (i == selected)
            row.Update(dt);
        else
            row.SetFocused(false);
    }
}

// Cells come first, and a press on one returns before selection and active are touched, so an
// insert or delete button still acts on the row chosen earlier. A press outside the list's width
// leaves it inactive and is not taken.
bool EditItemList::MouseDown(const IPoint& point)
{
    const IPoint local(point.x, point.y - firstVisible * 20);
    const IPoint relative(point.x - position.x, point.y - position.y);
    for (const EditCellPtr& cell : cells)
        if (cell->OnMouseDown(relative))
            return true;
    active = false;
    for (EditRow& row : rows)
        if (row.MouseDown(local))
            break;
    const IPoint p(local.x - position.x, local.y - position.y);
    if (p.x < 1 || p.x >= width)
        return false;
    // Example: list at y = 540, firstVisible 3, press at y = 515. The local y is 455, p.y is -85
    // and the index is 4, the second row in view.
    const int index = (-p.y) / 20;
    // Set before the owner is told: if it passes the message back, AcceptMessage scrolls by the
    // selected row.
    selected = index;
    if (index >= 0 && index < count)
    {
        Tell(Message("Activate", id));
        // Set again after the call, because the owner need not send "Activate" back to this list.
        active = true;
    }
    // A press past the last row selects that last row but leaves the list inactive, so GetSelected
    // still gives -1.
    selected = Clamp(selected);
    if (count == 0)
        selected = -1;
    return true;
}

Message EditItemList::MouseUp(const IPoint& point)
{
    const IPoint local(point.x, point.y - firstVisible * 20);
    // The focus goes to the row under the mouse at release, in unscrolled points like the rows
    // themselves.
    for (EditRow& row : rows)
        row.SetFocused(row.HoverTest(local));
    const IPoint relative(point.x - position.x, point.y - position.y);
    for (const EditCellPtr& cell : cells)
    {
        const Message answer = cell->OnMouseUp(relative);
        if (answer.is("Command"))
        {
            // The list carries out the command itself; the answer is returned for the caller's
            // information. Returning at once also ends the walk over cells, which the command may
            // have changed through the owner.
            AcceptMessage(answer);
            return answer;
        }
    }
    return Message("No");
}

void EditItemList::MouseMove(const IPoint& point)
{
    lastMouse = IPoint(point.x, point.y - firstVisible * 20);
    if (selected >= 0 && selected < static_cast<int>(rows.size()))
        rows[static_cast<size_t>(selected)].MouseMove(lastMouse);
}

void EditItemList::MouseDoubleClick(const IPoint& point)
{
    if (selected >= 0 && selected < static_cast<int>(rows.size()))
        rows[static_cast<size_t>(selected)].MouseDoubleClick(IPoint(point.x, point.y - firstVisible * 20));
}

void EditItemList::MouseWheel(int delta)
{
    if (visibleRows >= count)
    {
        firstVisible = 0;
        return;
    }
    const IRect area(position.x, position.y - visibleRows * 20, width, visibleRows * 20);
    if (!area.Contains(Core::GetInputSystem().GetMousePos()))
        return;
    // The last position still fills the view: 30 rows with 25 visible stop at 5. A positive delta
    // moves towards row 0.
    firstVisible = std::min(std::max(0, firstVisible - delta), count - visibleRows);
}

// Gives -1 while the list is inactive, even though selected may still remember a row.
int EditItemList::GetSelected() const
{
    if (!active || count == 0)
        return -1;
    return Clamp(selected);
}

// Uses the same arithmetic as MouseDown, so both agree on the row. It does not check that the row
// exists or is in view; the caller picks the index.
bool EditItemList::HitRow(const IPoint& point, int index) const
{
    const IPoint p(point.x - position.x, point.y - firstVisible * 20 - position.y);
    return 0 < p.x && p.x < width && (-p.y) / 20 == index;
}

void EditItemList::ListRows(const FPoint& origin, bool takesPress, std::vector<GUI::ListedControl>& controls) const
{
    for (int row = 0; row < Count(); ++row)
    {
        // A point halfway down the row as scrolled. With y = 540 and firstVisible 3, row 4 gives
        // 510, and HitRow turns that into 90 / 20 = 4. The list must be wider than 100 for the
        // point to hit.
        const IPoint at(position.x + 100, position.y - 10 - 20 * (row - firstVisible));
        // The test captures this list by address, so it may be called only while the list exists.
        controls.push_back(GameWidgets::Listed(
            {"row" + std::to_string(row)}, [this, row](const IPoint& point) { return HitRow(point, row); }, at, origin,
            takesPress));
    }
}

void EditItemList::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
    {
        // Works on a copy, because a command can reach the owner, which may bind the list again
        // and so add to cells in mid-loop.
        const std::vector<EditCellPtr> offered = cells;
        for (const EditCellPtr& cell : offered)
        {
            const Message answer = cell->AcceptMessage(message);
            if (answer.is("Command"))
                AcceptMessage(answer);
        }
        // Hot keys above work on an inactive list too; typing needs an active row. This return
        // also skips the scrolling and the forwarding at the end.
        if (!active || selected < 0)
        {
            active = false;
            return;
        }
        const int code = ISpyEditorKit::ParseKey(message.getData());
        if (code == -40 || code == -13 || code == -38)
        {
            // Code -38 goes to the previous row, the other two to the next, and the clamp stops at
            // both ends. The row reached then receives the same key below.
            selected = Clamp(code == -38 ? selected - 1 : selected + 1);
            if (selected >= 0 && selected < static_cast<int>(rows.size()))
                rows[static_cast<size_t>(selected)].SetFocused(true);
        }
        // Read afresh, since a hot key may have inserted or deleted rows a moment ago.
        const int current = GetSelected();
        if (current >= 0 && current < static_cast<int>(rows.size()) && items &&
            current < static_cast<int>(items->size()))
        {
            EditRow& row = rows[static_cast<size_t>(current)];
            row.AcceptMessage(message);
            // "Commit" comes before the value is read, so the owner's vector is updated after each
            // key and there is no separate step to keep an edit.
            row.AcceptMessage(Message("Commit"));
            (*items)[static_cast<size_t>(current)] = row.attribute.value;
            Rebuild();
        }
    }
    else if (message.is("Activate"))
        active = message.getData() == id;
    else if (message.is("Command", "cell_insert"))
    {
        if (items)
        {
            // Without a valid selection the new row goes to the end. Examples: with row 2 of 5
            // selected it becomes row 3; in an empty list selected goes from -1 to 0.
            if (selected < 0 || selected >= count)
                selected = count - 1;
            selected = selected + 1;
            items->insert(items->begin() + selected, std::string());
            Rebuild();
            if (selected >= 0 && selected < static_cast<int>(rows.size()))
                rows[static_cast<size_t>(selected)].SetFocused(true);
            WriteMessage("ISpy Editor: the list " + caption + " takes an empty row " + std::to_string(selected) + " of " +
                         std::to_string(count));
            // The owner hears of an insertion only after the vector and rows hold it, so the index
            // it gets is already valid.
            Tell(Message("Activate", id));
            Tell(Message("OnInsertItem", caption, selected));
        }
    }
    else if (message.is("Command", "cell_delete"))
    {
        if (items && selected >= 0 && selected < count)
        {
            // Kept in a local, because the owner can change selected while it is told.
            const int index = selected;
            // Told before the erase, so the owner can still read the entry that is about to go.
            Tell(Message("OnDeleteItem", caption, index));
            // The owner may have rebound the list while it was told.
            if (items && index < static_cast<int>(items->size()))
                items->erase(items->begin() + index);
            // Also settles the selection: after the last row is dropped it moves to the new last
            // one, and an emptied list gets -1.
            Rebuild();
            WriteMessage("ISpy Editor: the list " + caption + " drops row " + std::to_string(index) + ", " +
                         std::to_string(count) + " left");
        }
    }
    else if (message.is("SetActive"))
        selected = Clamp(message.getIntegerParam());
    // Puts the selected row at the bottom of the view once it lies beyond the first page: with 10
    // visible rows, row 14 gives 5, rows up to 9 give 0. This runs for other messages too, so it
    // replaces a position set by the wheel.
    if (selected < count)
        firstVisible = std::max(0, selected - visibleRows + 1);
    else
    {
        selected = -1;
        firstVisible = 0;
    }
    ISpyEditorKit::Out().PutMessage(message);
}

// ---------------------------------------------------------------- Combobox

Combobox::Combobox(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element),
      list("Select from list:", IPoint(20, 540), Color(130, 130, 130, 255), this, 25, 200, false)
{
    // The list reads this widget's own vector, so later changes to items need only a Rebuild.
    list.Bind(&items);
}

void Combobox::Draw()
{
    if (Render::device)
        ISpyEditorKit::FillRect(IRect(0, 0, Render::device->GetScreenWidth(), Render::device->GetScreenHeight()),
                                Color(0, 0, 0, 200));
    list.Draw();
}

// A press on a row sends the choice to the parent and then asks for the layer to be popped; a
// press elsewhere leaves the box open. Both cases return false.
bool Combobox::MouseDown(const IPoint& point)
{
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
    {
        if (!list.HitRow(point, i))
            continue;
        WriteMessage("ISpy Editor: the combo box picks row " + std::to_string(i) + " for " + command + ": " +
                     items[static_cast<size_t>(i)]);
        if (parentWidget)
        {
            // The command given at "Init" goes back with the value, so the parent can tell which
            // question was answered.
            Message answer("OnSelectInCombobox", command);
            answer.getVariables().setString("value", items[static_cast<size_t>(i)]);
            parentWidget->AcceptMessage(answer);
        }
        ISpyEditorKit::Out().PutMessage(Message("PopLayer"));
        return false;
    }
    return false;
}

void Combobox::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    list.ListRows(context.origin, context.layerTakesInput, controls);
}

void Combobox::AcceptMessage(const Message& message)
{
    if (message.is("AddItem"))
    {
        items.push_back(message.getData());
        list.Rebuild();
    }
    else if (message.is("Init"))
    {
        // "Init" empties the box, so it has to come before the "AddItem" messages. The variables
        // "parent" and "command" may be absent; without a parent a pick is logged but reported to
        // no one.
        items.clear();
        list.Rebuild();
        const VariableSet& variables = message.getVariables();
        parentWidget = variables.findName("parent") ? variables.getWidget("parent") : nullptr;
        command = variables.findName("command") ? variables.getString("command") : std::string();
        list.SetPosition(Core::GetInputSystem().GetMousePos());
    }
}

// ---------------------------------------------------------------- ComboboxEditable

ComboboxEditable::ComboboxEditable(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element),
      list("Edit this list:", IPoint(20, 540), Color(130, 130, 130, 255), this, 10, 200, true)
{
    // Bind comes before SetCells on purpose: it adds the shared cells to an editable list, and
    // SetCells then replaces them. The other way round they would stay, and their hot keys would
    // act here too.
    list.Bind(&items);
    // A local object is enough: the cells copy what they need from the nodes, and the document
    // goes away when the constructor ends.
    ISpyEditorSettings settings;
    if (const rapidxml::xml_node<char>* section = settings.Section("ComboboxEditable"))
    {
        for (const rapidxml::xml_node<char>* node = section->first_node("cell"); node;
             node = node->next_sibling("cell"))
            ownCells.push_back(EditCellPtr(new EditCell(node)));
        std::vector<EditCellPtr> listCells;
        if (const rapidxml::xml_node<char>* editor = section->first_node("ItemEditor"))
            for (const rapidxml::xml_node<char>* node = editor->first_node("cell"); node;
                 node = node->next_sibling("cell"))
                listCells.push_back(EditCellPtr(new EditCell(node)));
        list.SetCells(listCells);
    }
    else
        list.SetCells({});
}

void ComboboxEditable::Draw()
{
    if (Render::device)
        ISpyEditorKit::FillRect(IRect(0, 0, Render::device->GetScreenWidth(), Render::device->GetScreenHeight()),
                                Color(0, 0, 0, 200));
    list.Draw();
    for (const EditCellPtr& cell : ownCells)
        cell->Draw();
}

void ComboboxEditable::Update(float dt)
{
    list.Update(dt);
}

bool ComboboxEditable::MouseDown(const IPoint& point)
{
    // The widget's own cells use its points directly and are asked before the list, so they win
    // where the two overlap.
    for (const EditCellPtr& cell : ownCells)
        if (cell->OnMouseDown(point))
            return true;
    return list.MouseDown(point);
}

void ComboboxEditable::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    const bool on = context.layerTakesInput;
    for (const EditCellPtr& cell : ownCells)
        if (cell)
            controls.push_back(cell->Listed(context.origin, on));
    // Cells of the list are placed from the list's corner, so their origin is moved by its
    // position; the own cells above use the plain origin.
    const FPoint cells(context.origin.x + float(list.Position().x), context.origin.y + float(list.Position().y));
    for (const EditCellPtr& cell : list.Cells())
        if (cell)
            controls.push_back(cell->Listed(cells, on));
    list.ListRows(context.origin, on, controls);
}

void ComboboxEditable::MouseDoubleClick(const IPoint& point)
{
    WriteMessage("ISpy Editor: the edit list takes a double click on row " + std::to_string(list.GetSelected()));
    list.MouseDoubleClick(point);
}

void ComboboxEditable::MouseUp(const IPoint& point)
{
    // The returned answer is dropped because the list has already acted on its own cells'
    // commands.
    list.MouseUp(point);
    for (const EditCellPtr& cell : ownCells)
    {
        const Message answer = cell->OnMouseUp(point);
        if (answer.is("Command"))
        {
            // Sent through AcceptMessage and not handled here, so that the list sees the command
            // as well.
            AcceptMessage(answer);
            return;
        }
    }
}

void ComboboxEditable::AcceptMessage(const Message& message)
{
    // The list goes first and sees the messages it told this widget about. That return trip ends
    // there, since "Activate", "OnInsertItem" and "OnDeleteItem" make it tell nothing further.
    list.AcceptMessage(message);
    if (message.is("KeyPress"))
    {
        for (const EditCellPtr& cell : ownCells)
        {
            const Message answer = cell->AcceptMessage(message);
            if (answer.is("Command"))
            {
                AcceptMessage(answer);
                // The first cell that answers uses up the key; the list's own cells, by contrast,
                // are all offered it.
                break;
            }
        }
    }
    else if (message.is("AddItem"))
    {
        items.push_back(message.getData());
        list.Rebuild();
    }
    else if (message.is("Init"))
    {
        // As in the plain box, "Init" must come before the entries. The emptied list also sets its
        // selection to -1.
        items.clear();
        list.Rebuild();
        const VariableSet& variables = message.getVariables();
        parentWidget = variables.findName("parent") ? variables.getWidget("parent") : nullptr;
        list.SetPosition(Core::GetInputSystem().GetMousePos());
    }
    else if (message.is("Save") && parentWidget)
    {
        // Target and entries are copied first, because the parent's handler could send this widget
        // a message that changes either one during the loop.
        GUI::Widget* target = parentWidget;
        const std::vector<std::string> entries = items;
        // The parent gets a full replacement between "NamesClear" and "NamesEnd". Blank rows are
        // left out: "lamp", "", "key" sends two "NamesAdd" messages, and an empty list just clears
        // the names.
        target->AcceptMessage(Message("NamesClear"));
        for (const std::string& entry : entries)
            if (!entry.empty())
                target->AcceptMessage(Message("NamesAdd", entry));
        target->AcceptMessage(Message("NamesEnd"));
    }
    ISpyEditorKit::Out().PutMessage(message);
}
