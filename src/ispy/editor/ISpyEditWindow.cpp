/*
 * Shows a sprite's saved XML element as editable rows: the "General" section first, then the rows
 * of the chosen type. SetObject builds the rows from the element, the user edits copies, and a
 * release on Apply writes them back through ApplyToElement once the rows pass their check. Layout
 * and hit tests use window coordinates, with rows running down to negative y from the origin. In
 * ISpyScene::moveObjectMode the mouse drags the sprite itself instead, and its position is stored
 * without Apply.
 */
#include "ispy/editor/ISpyEditWindow.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "ispy/ISpyField.h"
#include "ispy/editor/EditorKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <tinyxml.h>

#include <cmath>

// Static, so it is shared by all windows of this class, and the place the user dragged one to also
// holds for the next object shown.
math::Vector3 ISpyEditWindow::origin(200.0f, 100.0f, 0.0f);

namespace
{
// The registry is asked for a texture only if it knows the name. Otherwise the result is null,
// which gives a size of 0 and draws nothing.
Render::Texture* Picture(const std::string& name)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    return registry.HasTexture(name) ? registry.GetTexture(name, true) : nullptr;
}

int PictureWidth(const std::string& name)
{
    Render::Texture* texture = Picture(name);
    return texture ? texture->GetImageRect().width : 0;
}

int PictureHeight(const std::string& name)
{
    Render::Texture* texture = Picture(name);
    return texture ? texture->GetImageRect().height : 0;
}
} // namespace

ISpyEditWindow::ISpyEditWindow(ISpyField* field_) : field(field_), typeList("T", IRect(width + 79, 4, 20, 15), 80) {}

// Also used to switch the type of the object already shown. A null object leaves the window
// without rows, as they are cleared before the test.
void ISpyEditWindow::SetObject(const ISpySpritePtr& object_, const std::string& type)
{
    object = object_;
    nextRowY = -20;
    rows.clear();
    if (!object)
        return;
    TiXmlElement& e = object->MakeSaveElement();
    AddRows("General", &e);
    // Rows below this index are written as the element's own attributes, and the rest into its
    // "attributes" child, so the general rows must be added first.
    generalCount = static_cast<int>(rows.size());
    TiXmlElement* a = e.FirstChildElement("attributes");
    // An object without "attributes" shows the rows of an empty one; the element itself stays as
    // it is, so that a save writes the object as the file had it (an empty "attributes" would make
    // it an effect sprite when the level is read again). Apply writes the rows that have values.
    TiXmlElement none("attributes");
    if (a)
    {
        const ISpyEditorTypes::TypeTable& table = ISpyEditorTypes::Table();
        // A type passed in wins over the element's own. A missing type, or one the table does not
        // know, becomes "Empty".
        if (!type.empty())
            typeName = type;
        else if (const char* named = a->Attribute("type"))
            typeName = table.count(named) ? std::string(named) : std::string("Empty");
        else
            typeName = "Empty";
    }
    else
        a = &none;
    AddRows(typeName, a);
    std::vector<std::string> names;
    for (const auto& entry : ISpyEditorTypes::Table())
        if (entry.first != "General")
            names.push_back(entry.first);
    typeList.SetItems(typeName, names);
    // With 5 rows the height is 100, which puts Apply at y -122; the 24 added below for the button
    // make it 124.
    height = static_cast<int>(rows.size()) * 20;
    // Apply stands in the middle of the window, under the rows.
    applyButton.position = IPoint((width + 100) / 2 - PictureWidth(applyButton.normalTexture) / 2, -22 - height);
    height += 24;
    // The frame reaches 20 above the body: at height 124 it ends at y 23 and the body at y 3. The
    // strip between them is the title bar.
    frameRect = IRect(-3, 3 - height, width + 106, height + 20);
    // The index refers to the old rows, so it cannot outlive them.
    focusedRow = -1;
    uv = FRect(0.0f, 1.0f, 0.0f, 1.0f);
    overFrame = false;
    lastMouse = Core::GetInputSystem().GetMousePos();
    // 2 means that nothing is being dragged, 1 that the window is, and 0 that the object is.
    dragState = 2;
    screenBounds = IRect(0, 0, 1024, 768);
}

// Appends below the rows already there, since nextRowY carries on between calls. The type table is
// loaded on first need through the field, and a section it does not contain adds nothing.
void ISpyEditWindow::AddRows(const std::string& section, const TiXmlElement* element)
{
    if (ISpyEditorTypes::Table().empty() && field)
        field->LoadEditorSettings();
    const ISpyEditorTypes::TypeTable& table = ISpyEditorTypes::Table();
    const auto found = table.find(section);
    if (found == table.end())
        return;
    for (const ISpyEditorAttribute& description : found->second)
    {
        // The value goes into a copy, because the table's description is shared by every object of
        // that type.
        ISpyEditorAttribute copy = description;
        if (element)
            if (const char* value = element->Attribute(copy.name.c_str()))
                copy.SetValue(value);
        rows.emplace_back(copy, IPoint(0, nextRowY));
        rows.back().SetWidth(width);
        nextRowY -= 20;
    }
}

// There is no early exit, so Check runs on every row even after one has failed.
bool ISpyEditWindow::AllValid()
{
    bool valid = true;
    for (EditRow& row : rows)
        if (row.attribute.Check() == 0)
            valid = false;
    return valid;
}

// The general rows update the element in place, while the "attributes" child is built anew from
// the type rows. The caller checks the rows with AllValid first.
void ISpyEditWindow::ApplyToElement(TiXmlElement& element)
{
    // In TinyXML this deletes the child nodes but leaves the element's own attributes. That is why
    // the old "name" can still be read below, and why blank general rows have to be removed
    // explicitly.
    element.Clear();
    const int general = std::min(generalCount, static_cast<int>(rows.size()));
    for (int i = 0; i < general; ++i)
    {
        const ISpyEditorAttribute& attribute = rows[static_cast<size_t>(i)].attribute;
        if (attribute.name == "name" && object)
        {
            if (!attribute.value.empty())
            {
                // Only the first name is edited here: "cup" and "mug" with the row set to "jar"
                // become "jar" and "mug". A blank row clears both name lists.
                std::vector<std::string>& names = object->GetNames(0);
                if (names.empty())
                    names.push_back(attribute.value);
                else
                    names[0] = attribute.value;
                const char* current = element.Attribute("name");
                if (current && *current)
                    object->StoreNames();
            }
            else
            {
                object->GetNames(0).clear();
                object->GetNames(1).clear();
            }
        }
        if (!attribute.value.empty())
            element.SetAttribute(attribute.name.c_str(), attribute.value.c_str());
        else
            element.RemoveAttribute(attribute.name.c_str());
    }
    if (static_cast<int>(rows.size()) > general)
    {
        TiXmlElement attributes("attributes");
        for (size_t i = static_cast<size_t>(general); i < rows.size(); ++i)
        {
            const ISpyEditorAttribute& attribute = rows[i].attribute;
            // A blank optional value is left out, while a blank required one is written as an
            // empty string.
            if (attribute.value.empty() && attribute.optional)
                continue;
            attributes.SetAttribute(attribute.name.c_str(), attribute.value.c_str());
        }
        // Set after the rows, so the window's type wins over a row that is itself called "type".
        attributes.SetAttribute("type", typeName.c_str());
        // TinyXML inserts a clone, so the local element may go out of scope.
        element.InsertEndChild(attributes);
    }
}

// The size comes from the normal texture even while the pressed one is drawn, so the hit area does
// not change during a press.
IRect ISpyEditWindow::ApplyRect() const
{
    return IRect(applyButton.position, PictureWidth(applyButton.normalTexture),
                 PictureHeight(applyButton.normalTexture));
}

// Screen to window coordinates: with the origin at (200, 100), point (250, 80) becomes (50, -20).
IPoint ISpyEditWindow::Local(const IPoint& point) const
{
    return IPoint(static_cast<int>(static_cast<float>(point.x) - origin.x),
                  static_cast<int>(static_cast<float>(point.y) - origin.y));
}

void ISpyEditWindow::KeepOnScreen()
{
    // The rows hang down from the origin: a window taller than the room below it is lifted until
    // its bottom edge shows, its title bar kept below the top of the screen.
    const float bottom = origin.y - static_cast<float>(height) - 3.0f;
    // At height 124 and origin y 100 the bottom would be at -27, so the window moves to 129 and
    // its bottom to 2. For very tall windows the title bar limit below wins, and the bottom stays
    // out of view.
    float y = bottom < 0.0f ? static_cast<float>(height) + 5.0f : origin.y;
    y = std::min(y, static_cast<float>(screenBounds.y + screenBounds.height) - 23.0f);
    // Exact comparison works because y is a plain copy of origin.y when nothing has to change. It
    // also keeps the log line from repeating on each draw.
    if (y == origin.y)
        return;
    origin.y = y;
    WriteMessage("ISpy Editor: the property window is lifted to y " + std::to_string(static_cast<int>(y)));
}

void ISpyEditWindow::Draw()
{
    if (!Render::device)
        return;
    // During a window drag the origin belongs to the mouse; the window is lifted only after the
    // release.
    if (dragState != 1)
        KeepOnScreen();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(origin.x, origin.y, 0.0f));
    // The body reaches from y 3 down to -height - 3.
    const IRect body(-3, -height - 3, width + 106, height + 6);
    // The body is painted over the frame, which leaves the frame visible as the title bar.
    ISpyEditorKit::FillRect(frameRect, Color(0, 0, 255, 255));
    ISpyEditorKit::FillRect(body, Color(230, 230, 230, 255));
    ISpyEditorKit::FrameRect(body, Color(0, 0, 255, 255));
    for (EditRow& row : rows)
        row.Draw();
    typeList.Draw();
    if (Render::Texture* picture =
            Picture(applyButton.pressed ? applyButton.pressedTexture : applyButton.normalTexture))
        picture->DrawIPoint(applyButton.position);
    ISpyEditorKit::Print("arial", 2.0f, 5.0f, typeName);
    Render::device->PopMatrix();
}

void ISpyEditWindow::Update(float dt)
{
    if (ISpyScene::moveObjectMode)
        return;
    typeList.Update(dt);
    for (EditRow& row : rows)
        row.Update(dt);
}

bool ISpyEditWindow::OnMouseDown(const IPoint& point)
{
    // In this mode any press starts moving the object, wherever it lands, and the controls do not
    // see it.
    if (ISpyScene::moveObjectMode)
    {
        lastMouse = point;
        dragState = 0;
        return true;
    }
    const IPoint local = Local(point);
    if (typeList.OnMouseDown(local))
        return true;
    // The press only changes the button's look; the rows are applied on release.
    applyButton.pressed = ApplyRect().Contains(local);
    if (applyButton.pressed)
        return true;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        if (!rows[static_cast<size_t>(i)].MouseDown(local))
            continue;
        // The row left keeps what was typed into it (Escape is the way to throw typing away).
        if (focusedRow >= 0 && focusedRow < static_cast<int>(rows.size()))
            rows[static_cast<size_t>(focusedRow)].AcceptMessage(Message("Commit"));
        focusedRow = i;
        return true;
    }
    // Reached only when no control took the press. overFrame comes from the latest mouse move.
    if (overFrame && dragState == 2)
    {
        dragState = 1;
        return true;
    }
    // Presses on the body's empty parts count as taken, so the caller can tell them from presses
    // outside the window.
    return IRect(-3, -height - 3, width + 106, height + 6).Contains(local);
}

void ISpyEditWindow::OnMouseUp(const IPoint& point)
{
    if (ISpyScene::moveObjectMode)
    {
        dragState = 2;
        lastMouse = point;
    }
    const IPoint local = Local(point);
    for (EditRow& row : rows)
        row.HoverTest(local);
    applyButton.pressed = false;
    // Apply takes the text typed into the last row as it stands, confirmed or not.
    if (ApplyRect().Contains(local) && object && focusedRow >= 0 && focusedRow < static_cast<int>(rows.size()))
        rows[static_cast<size_t>(focusedRow)].AcceptMessage(Message("Commit"));
    // Comes after the commit above, so that the check and the write both see the last typed text.
    // If a row fails, nothing is written.
    if (ApplyRect().Contains(local) && object && AllValid())
    {
        ApplyToElement(object->MakeSaveElement());
        if (field)
            field->OnMessage(Message("ApplyChange"));
        return;
    }
    if (dragState != 0)
    {
        if (dragState == 1)
            dragState = 2;
        const Message answer = typeList.OnMouseUp(local);
        if (answer.is("Command") && answer.getData() != typeName)
        {
            const std::string picked = answer.getData();
            // The rows are read from the element again, so typing that was not applied is lost.
            SetObject(object, picked);
            typeName = picked;
        }
    }
}

void ISpyEditWindow::OnMouseMove(const IPoint& point)
{
    if (!(ISpyScene::moveObjectMode && dragState == 0))
    {
        const IPoint local = Local(point);
        overFrame = frameRect.Contains(local);
        if (dragState == 1)
        {
            // lastMouse is left unchanged while the pointer is off the screen, so the first move
            // back inside makes up the whole distance and the window stays under the pointer.
            if (!screenBounds.Contains(point))
                return;
            origin.x += static_cast<float>(point.x - lastMouse.x);
            origin.y += static_cast<float>(point.y - lastMouse.y);
        }
        for (EditRow& row : rows)
            if (row.focused)
                row.MouseMove(local);
        lastMouse = point;
        return;
    }
    if (point.x == lastMouse.x && point.y == lastMouse.y)
        return;
    const FPoint d(static_cast<float>(point.x - lastMouse.x), static_cast<float>(point.y - lastMouse.y));
    if (object && object->displayObject)
    {
        // The sprite, its children and its linked sprites move by the same distance, which keeps
        // their arrangement. A move from (100, 100) to (103, 98) adds (3, -2) to each.
        object->displayObject->position = object->displayObject->position + d;
        for (ISpySpriteList* list : {object->HasChildren() ? object->GetChildren() : nullptr,
                                     object->HasLinked() ? object->GetLinked() : nullptr})
            if (list)
                for (const ISpySpritePtr& other : *list)
                    if (other && other->displayObject)
                    {
                        other->displayObject->position = other->displayObject->position + d;
                        other->StorePosition();
                    }
        // The element holds the new place at once: the level's save writes the elements.
        object->StorePosition();
        const IPoint p = object->displayObject->position.Rounded();
        for (const std::pair<const char*, int>& axis : {std::make_pair("x", p.x), std::make_pair("y", p.y)})
        {
            // Shows the rounded position in the "x" and "y" rows, so a later Apply does not write
            // the old place back. "only_general" spares type rows that have the same names.
            Message set("SetEValue", std::string("only_general"));
            set.getVariables().setString("name", axis.first);
            set.getVariables().setString("value", std::to_string(axis.second));
            AcceptMessage(set);
        }
    }
    lastMouse = point;
}

void ISpyEditWindow::OnMouseDoubleClick(const IPoint& point)
{
    const IPoint local = Local(point);
    for (EditRow& row : rows)
        if (row.focused)
            row.MouseDoubleClick(local);
}

void ISpyEditWindow::AcceptMessage(const Message& message)
{
    if (message.is("SetEValue", "only_general"))
    {
        const int general = std::min(generalCount, static_cast<int>(rows.size()));
        for (int i = 0; i < general; ++i)
            rows[static_cast<size_t>(i)].AcceptMessage(message);
    }
    else
        for (EditRow& row : rows)
            row.AcceptMessage(message);
    // The rows have had the message by now, which the position update during an object drag
    // depends on. Only the focus change by key is skipped.
    if (ISpyScene::moveObjectMode)
        return;
    if (message.is("KeyPress") && focusedRow >= 0)
    {
        const int key = ISpyEditorKit::ParseKey(message.getData());
        // Follows the key from row to row and stops at both ends: with 5 rows, index 4 stays at 4
        // on -40.
        if (key == -38 && focusedRow > 0)
            --focusedRow;
        else if (key == -40 && focusedRow < static_cast<int>(rows.size()) - 1)
            ++focusedRow;
    }
}

// A focused "selectable" row does not count, so the answer is true only when a focused row of
// another type exists.
bool ISpyEditWindow::HasKeyboard() const
{
    for (const EditRow& row : rows)
        if (row.focused && row.attribute.type != "selectable")
            return true;
    return false;
}

void ISpyEditWindow::Clear()
{
    rows.clear();
    typeList.cells.clear();
    object.reset();
    typeName.clear();
}
