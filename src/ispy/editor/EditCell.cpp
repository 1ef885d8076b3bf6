/*
 * Draws the level editor's small clickable pieces and turns mouse and key input on them into
 * messages or changed values. A press marks a cell, a release over the marked cell yields a
 * "Command" message, and a matching hot key reaches the same code through AcceptMessage. The
 * drop-down list and the question box hold cells and pass presses and releases on to them, so a
 * release counts only after its OnMouseDown. The object list works without cells: it writes the
 * chosen index through a pointer given to Bind, and Update then scrolls the view to it.
 */
#include "ispy/editor/EditCell.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/widgets/ControlListing.h"
#include "ispy/editor/EditorKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <rapidxml.hpp>

namespace
{
// Gives null for an empty or unregistered name; Draw then leaves the picture out and the cell
// still takes clicks.
Render::Texture* TextureNamed(const std::string& name)
{
    if (name.empty())
        return nullptr;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    return registry.HasTexture(name) ? registry.GetTexture(name, true) : nullptr;
}

bool GlobalBool(const std::string& name, bool fallback)
{
    IGameInfo* info = IGameInfo::Instance();
    return info ? info->getGlobalBool(name, fallback) : fallback;
}
} // namespace

// ---------------------------------------------------------------- EditCell

EditCell::EditCell(const rapidxml::xml_node<char>* element)
{
    // A null element leaves the member defaults: no command, NO_KEY and state off.
    if (!element)
        return;
    rect = IRect(Xml::NodeIntAttrOr(element, "x", 0), Xml::NodeIntAttrOr(element, "y", 0),
                 Xml::NodeIntAttrOr(element, "width", 0), Xml::NodeIntAttrOr(element, "height", 0));
    texture = TextureNamed(Xml::NodeStringAttrOr(element, "texID", ""));
    command = Xml::NodeStringAttrOr(element, "command", "");
    // Only the exact text "true" switches this on; "1" or "True" count as off.
    toggle = Xml::NodeStringAttrOr(element, "bool", "") == "true";
    const bool stateDefault = Xml::NodeStringAttrOr(element, "state", "") == "true";
    if (element->first_attribute("text"))
        caption = Xml::NodeStringAttrOr(element, "text", "");
    hotKey = Xml::NodeIntAttrOr(element, "key", NO_KEY);
    // The command doubles as the name of a global flag, so it must be read before this line. The
    // "state" attribute is only the fallback handed to that lookup.
    state = GlobalBool(command, stateDefault);
}

// The caption is also the command, so the message a value cell sends carries the value itself. The
// cell starts lit when that value equals currentValue.
EditCell::EditCell(const std::string& caption_, const IRect& rect_, const std::string& textureName,
                   const std::string& currentValue)
    : caption(caption_), toggle(true), rect(rect_), texture(TextureNamed(textureName)), command(caption_)
{
    state = command == currentValue;
}

bool EditCell::OnMouseDown(const IPoint& point)
{
    // Assigned on a miss too, so a press elsewhere clears a mark left by an earlier one.
    pressed = rect.Contains(point);
    return pressed;
}

GUI::ListedControl EditCell::Listed(const FPoint& origin, bool takesPress) const
{
    std::vector<std::string> names = {command};
    // A caption equal to the command would list the same name twice.
    if (!caption.empty() && caption != command)
        names.push_back(caption);
    return GameWidgets::ListedRect(std::move(names), rect, origin, takesPress);
}

Message EditCell::OnMouseUp(const IPoint& point)
{
    // Both halves of the click must land here: sliding off before the release cancels it, and a
    // release after a press elsewhere does nothing.
    if (rect.Contains(point) && pressed)
        return AcceptMessage(Message("SendCommand"));
    pressed = false;
    return Message("No");
}

Message EditCell::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
    {
        if (ISpyEditorKit::ParseKey(message.getData()) == hotKey)
            return AcceptMessage(Message("SendCommand"));
        return Message("");
    }
    if (message.is("SendCommand"))
    {
        // Flipped before the answer is built, so "press" carries the new state: a cell that was
        // off answers true, and its next click answers false.
        state = !state;
        pressed = false;
        Message answer("Command", command);
        answer.getVariables().setBool("press", state);
        return answer;
    }
    return Message("");
}

void EditCell::Draw()
{
    if (!Render::device)
        return;
    if (texture)
    {
        texture->Bind(0, 0);
        Render::DrawRect(rect, FRect(0.0f, 1.0f, 0.0f, 1.0f));
    }
    // A toggle is shaded while it is off, a plain button while it is held down. The shade goes
    // over the picture but under the caption, which stays readable.
    if ((toggle && !state) || (!toggle && pressed))
        ISpyEditorKit::FillRect(rect, hover ? Color(100, 100, 100, 255) : Color(50, 50, 50, 200));
    if (!caption.empty())
        ISpyEditorKit::Print("arial", static_cast<float>(rect.x + 3), static_cast<float>(rect.y), caption);
}

// ---------------------------------------------------------------- EditCellList

EditCellList::EditCellList(const std::string& caption_, const IRect& header_, int cellWidth_)
    : header(header_), caption(caption_), cellWidth(cellWidth_)
{
}

void EditCellList::SetItems(const std::string& currentValue, const std::vector<std::string>& items)
{
    cells.clear();
    const int count = static_cast<int>(items.size());
    // One column up to 24 items, two from 25, three from 50. Cells fill row by row: with two
    // columns, item 5 falls in column 1 of the third row, at header.y - 54.
    const int columns = count / 25 + 1;
    for (int i = 0; i < count; ++i)
    {
        const IRect rect(header.x + (i % columns) * cellWidth, header.y - 18 * (i / columns + 1), cellWidth, 18);
        cells.emplace_back(items[static_cast<size_t>(i)], rect, "#cell_button_type", currentValue);
    }
    value = currentValue;
}

void EditCellList::UpdateHover(const IPoint& point)
{
    for (EditCell& cell : cells)
        cell.hover = cell.rect.Contains(point);
}

bool EditCellList::OnMouseDown(const IPoint& point)
{
    // The header works whether the list is open or closed, while the cells take presses only when
    // it is open.
    if (header.Contains(point))
    {
        open = !open;
        return true;
    }
    if (!open)
        return false;
    for (EditCell& cell : cells)
        if (cell.OnMouseDown(point))
            return true;
    return false;
}

Message EditCellList::OnMouseUp(const IPoint& point)
{
    // The release that ends the click on the header must not reach the code below, which would
    // close the list just opened.
    if (header.Contains(point) || !open)
        return Message("");
    Message answer("No");
    for (EditCell& cell : cells)
    {
        answer = cell.OnMouseUp(point);
        if (answer.is("Command"))
        {
            value = answer.getData();
            // The clicked cell has flipped its own state, so picking the value already lit would
            // switch it off. Setting the cells from the value lights the chosen one and clears the
            // rest.
            for (EditCell& other : cells)
                other.SetStateFromValue(value);
            break;
        }
    }
    // Any release away from the header closes the open list, with or without a choice; without
    // one, value stays as it was.
    open = false;
    return answer;
}

void EditCellList::Draw()
{
    ISpyEditorKit::FillRect(header, Color(0, 200, 0, 155));
    ISpyEditorKit::Print("arial", static_cast<float>(header.x + 2), static_cast<float>(header.y + header.height / 2),
                         caption);
    if (open)
        for (EditCell& cell : cells)
            cell.Draw();
}

// ---------------------------------------------------------------- EditQuestionDialog

void EditQuestionDialog::Show(const std::string& command_, const std::string& question_, const IRect& position,
                              const Color& colour_)
{
    colour = colour_;
    box.x = position.x;
    box.y = position.y;
    question = question_;
    command = command_;
    shown = true;
    // The width must be known before the box is fitted to the screen. With a width of 300, a mouse
    // at x = 1000 gives 1024 - 300 = 724.
    box.width = ISpyEditorKit::TextWidth(question, "EditorFont2") + 10;
    // At the mouse, but whole on the 1024 x 768 screen: the cells that open it lie at the top
    // edge, where a box rising from the mouse would hang its question above the screen.
    box.x = std::max(0, std::min(box.x, 1024 - box.width));
    box.y = std::max(0, std::min(box.y, 768 - box.height));
    cells.clear();
    // The rectangles are relative to the box corner, as the mouse methods and Draw expect. The
    // last argument matches neither caption, so both buttons start off.
    cells.emplace_back("Yes", IRect(box.width / 4 - 25, 10, 50, 20), "#cell_button_type", "abracadabra");
    cells.emplace_back("Cancel", IRect(box.width * 3 / 4 - 25, 10, 50, 20), "#cell_button_type", "abracadabra");
    WriteMessage("ISpy Editor: the question box at " + std::to_string(box.x) + ", " + std::to_string(box.y) + ", " +
                 std::to_string(box.width) + " wide, asks: " + question);
}

bool EditQuestionDialog::OnMouseDown(const IPoint& point)
{
    if (!shown)
        return false;
    const IPoint local(point.x - box.x, point.y - box.y);
    for (EditCell& cell : cells)
        if (cell.OnMouseDown(local))
            return true;
    // A press that hits no button is still taken, so nothing behind the question reacts to it.
    return true;
}

void EditQuestionDialog::OnMouseUp(const IPoint& point)
{
    if (!shown)
        return;
    const IPoint local(point.x - box.x, point.y - box.y);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const Message answer = cells[i].OnMouseUp(local);
        if (!answer.is("Command"))
            continue;
        // Hidden before the message goes out, so that a handler which shows another question is
        // not undone here. The return below also keeps the loop off cells that such a call would
        // have rebuilt.
        shown = false;
        if (answer.getData() == "Yes")
        {
            Message confirmed("Command", command);
            confirmed.getVariables().setBool("press", true);
            ISpyEditorKit::Out().SendToScreen(confirmed);
        }
        return;
    }
}

void EditQuestionDialog::Draw()
{
    if (!shown || !Render::device)
        return;
    ISpyEditorKit::FillRect(box, colour);
    // The box above is filled in screen points; the question and buttons are placed from its
    // corner and need the translation.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(box.x), static_cast<float>(box.y), 0.0f));
    ISpyEditorKit::Print("EditorFont2", static_cast<float>(box.width / 2), static_cast<float>(box.height / 2), question,
                         1.0f, 2, 4);
    for (EditCell& cell : cells)
        cell.Draw();
    Render::device->PopMatrix();
}

// ---------------------------------------------------------------- CaretList

const IRect CaretList::LIST_RECT(10, 70, 180, 200);

CaretList::CaretList()
{
    // Row 0 is the top one at y = 250 and row 9 the lowest at y = 70, so ten rows of 20 fill
    // LIST_RECT exactly.
    for (int r = 0; r < 10; ++r)
        rows.emplace_back(10, 70 + 180 - 20 * r, 180, 20);
}

// Neither pointer is owned: both targets must outlive the binding. A null objects pointer counts
// as an empty list.
void CaretList::Bind(ISpySpriteList* objects, int* selectedIndex)
{
    items = objects;
    selected = selectedIndex;
}

void CaretList::OnMouseWheel(int delta)
{
    // The wheel moves the selection, not the view, and only with the mouse over the list; Update
    // brings the view after it.
    if (!selected || !LIST_RECT.Contains(Core::GetInputSystem().GetMousePos()))
        return;
    *selected = std::max(0, std::min(*selected - delta, Count() - 1));
}

bool CaretList::OnMouseDown(const IPoint& point)
{
    if (!LIST_RECT.Contains(point))
        return false;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    {
        if (!rows[static_cast<size_t>(r)].Contains(point))
            continue;
        // A press on a row below the last object is taken but leaves the selection alone.
        if (selected && firstVisible + r < Count())
            *selected = firstVisible + r;
        return true;
    }
    return false;
}

void CaretList::AcceptMessage(const Message& message)
{
    if (message.is("CaretUp"))
        firstVisible = std::max(0, firstVisible - 1);
    else if (message.is("CaretDown"))
        firstVisible = std::min(firstVisible + 1, std::max(0, Count() - 10));
}

// Moves the view at most ten rows a call, so a distant selection is reached over several. From
// firstVisible 0 to object 30 the view goes 10, 20, 21, where 30 is the bottom row. The step limit
// also ends the loop if the index lies beyond what CaretDown can reach.
void CaretList::Update(float)
{
    if (!selected)
        return;
    for (int step = 0; step < 10 && *selected < firstVisible; ++step)
        AcceptMessage(Message("CaretUp"));
    for (int step = 0; step < 10 && firstVisible + 9 < *selected; ++step)
        AcceptMessage(Message("CaretDown"));
}

void CaretList::Draw()
{
    if (!Render::device)
        return;
    ISpyEditorKit::FillRect(LIST_RECT, Color(155, 255, 0, 240));
    ISpyEditorKit::FrameRect(LIST_RECT, Color(50, 255, 50, 255));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    {
        const int i = firstVisible + r;
        // Count is 0 for a null items pointer, so this check also guards the dereference below.
        if (i >= Count())
            break;
        const IRect& row = rows[static_cast<size_t>(r)];
        if (selected && i == *selected)
        {
            Render::device->SetBlendMode(2);
            ISpyEditorKit::FillRect(row, Color(155, 255, 0, 240));
            Render::device->SetBlendMode(0);
            ISpyEditorKit::FrameRect(row, Color(255, 30, 30, 255));
        }
        const ISpySprite& object = *(*items)[static_cast<size_t>(i)];
        const std::string text =
            std::to_string(i) + ". " + object.name + " " + object.GetLocalName(-1) + " (" + object.type + ")";
        ISpyEditorKit::Print("EditorFont", static_cast<float>(row.x + 3), static_cast<float>(row.y + 1), text, 0.8f);
    }
}
