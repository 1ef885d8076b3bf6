/*
 * Shows and edits two tables of texts, each with an English and a Russian column, over parallel
 * vectors in which one index means one row. Rebuild fills the vectors from the current field on
 * "Init"; SaveCell writes the name rows back into the objects, and SaveExit also rebuilds the
 * field's group maps and asks the field to save. Commands from keys and cells all pass through
 * AcceptMessage, which calls itself for the commands it derives. Each table scrolls on its own:
 * Draw adds the scroll offset and the mouse handlers subtract it, so the two must change together.
 */
#include "ispy/editor/LocalEditorWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "ispy/ISpyField.h"
#include "ispy/editor/EditorKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <algorithm>
#include <rapidxml.hpp>
#include <tinyxml.h>

namespace
{
const Color LIST_COLOUR(130, 130, 130, 255);

// A missing attribute reads as an empty group, which is what places an object among the name rows.
std::string GroupOf(ISpySprite& object)
{
    const char* group = object.MakeSaveElement().Attribute("group");
    return group ? group : "";
}
} // namespace

LocalEditorWidget::LocalEditorWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element), russianNames("Russian", IPoint(153, 748), LIST_COLOUR, this, 1000, 150, false),
      englishNames("English", IPoint(2, 748), LIST_COLOUR, this, 1000, 150, false),
      russianNumerals("Russian", IPoint(553, 543), LIST_COLOUR, this, 1000, 150, false),
      englishNumerals("English", IPoint(402, 543), LIST_COLOUR, this, 1000, 150, false)
{
    ISpyEditorSettings settings;
    if (const rapidxml::xml_node<char>* section = settings.Section("LocalizationEditor"))
        for (const rapidxml::xml_node<char>* node = section->first_node("cell"); node;
             node = node->next_sibling("cell"))
            cells.emplace_back(node);
    LoadEditListCells(settings.Section("EditList"));
    // The lists are bound to the member vectors themselves, so the rest of the class refills those
    // vectors in place and then calls Rebuild on the list concerned.
    englishNames.Bind(&namesEnglish);
    russianNames.Bind(&namesRussian);
    englishNumerals.Bind(&numeralsEnglish);
    russianNumerals.Bind(&numeralsRussian);
}

// Gives null when nothing is selected or the row lies past the end. The sign is tested before the
// cast, since -1 as size_t would be a huge index.
ISpySpritePtr LocalEditorWidget::RowObject(const EditItemList& list, const std::vector<ISpySpritePtr>& objects) const
{
    const int row = list.GetSelected();
    return row >= 0 && row < static_cast<int>(objects.size()) ? objects[static_cast<size_t>(row)] : ISpySpritePtr();
}

// Both columns share rowObjects, because row i stands for the same object in either language; the
// English selection is asked first.
ISpySpritePtr LocalEditorWidget::SelectedNameObject()
{
    if (englishNames.GetSelected() >= 0)
        return RowObject(englishNames, rowObjects);
    if (russianNames.GetSelected() >= 0)
        return RowObject(russianNames, rowObjects);
    return ISpySpritePtr();
}

void LocalEditorWidget::Rebuild()
{
    previewObject.reset();
    nameScroll = 0;
    numeralScroll = 0;
    namesRussian.clear();
    namesEnglish.clear();
    rowObjects.clear();
    ISpyField* field = ISpyField::Current();
    if (field)
        for (const ISpySpritePtr& object : field->GetItems())
        {
            if (!GroupOf(*object).empty())
                continue;
            const std::vector<std::string>& l0 = object->GetNames(0);
            const std::vector<std::string>& l1 = object->GetNames(1);
            // The longer language sets the number of rows, and the shorter one is padded with
            // empty texts.
            const size_t n = std::max(l0.size(), l1.size());
            bool started = false;
            for (size_t i = 0; i < n; ++i)
            {
                const std::string r0 = i < l0.size() ? l0[i] : std::string();
                const std::string r1 = i < l1.size() ? l1[i] : std::string();
                // Leading rows empty in both languages are skipped, but later ones are kept. Names
                // "", "A", "" against a single "" give two rows: "A" with "", then "" with "". An
                // object with no text at all gets no row.
                if (!started && r0.empty() && r1.empty())
                    continue;
                started = true;
                namesRussian.push_back(r0);
                namesEnglish.push_back(r1);
                // An object with several names appears here once per row, which SaveCell has to
                // allow for.
                rowObjects.push_back(object);
            }
        }
    nameRowCount = static_cast<int>(rowObjects.size());
    englishNames.Rebuild();
    russianNames.Rebuild();
    numeralsRussian.clear();
    numeralsEnglish.clear();
    numeralGroups.clear();
    numeralObjects.clear();
    if (field)
    {
        const std::map<std::string, std::vector<std::string>>& second = field->GetGroupNames(1);
        const ISpySpriteList& objects = field->GetItems();
        for (const auto& group : field->GetGroupNames(0))
        {
            const auto other = second.find(group.first);
            // The cursor runs on through the objects within one group, so the i-th numeral gets
            // the group's i-th object. With objects of groups a, b, a and three numerals in a, the
            // rows get the first object, the third, and null.
            size_t from = 0;
            for (size_t i = 0; i < group.second.size(); ++i)
            {
                numeralsRussian.push_back(group.second[i]);
                numeralsEnglish.push_back(other != second.end() && i < other->second.size() ? other->second[i]
                                                                                            : std::string());
                numeralGroups.push_back(group.first);
                ISpySpritePtr found;
                for (; from < objects.size(); ++from)
                    if (GroupOf(*objects[from]) == group.first)
                    {
                        found = objects[from++];
                        break;
                    }
                numeralObjects.push_back(found);
            }
        }
    }
    // A closing empty entry makes numeralGroups one longer than the other numeral vectors. It lets
    // Draw notice the end of the last group, and SaveExit leaves it out.
    numeralGroups.push_back(std::string());
    numeralRowCount = static_cast<int>(numeralsRussian.size());
    englishNumerals.Rebuild();
    russianNumerals.Rebuild();
}

void LocalEditorWidget::SaveCell()
{
    // Clearing needs a pass of its own: an object may own several rows, and clearing it while
    // appending would drop the names its earlier rows had just added. Objects without a row keep
    // their names untouched.
    for (const ISpySpritePtr& object : rowObjects)
    {
        object->GetNames(0).clear();
        object->GetNames(1).clear();
    }
    for (size_t i = 0; i < rowObjects.size(); ++i)
    {
        ISpySprite& object = *rowObjects[i];
        if (!GroupOf(object).empty())
            continue;
        object.GetNames(0).push_back(i < namesRussian.size() ? namesRussian[i] : std::string());
        object.GetNames(1).push_back(i < namesEnglish.size() ? namesEnglish[i] : std::string());
    }
}

void LocalEditorWidget::SaveExit()
{
    SaveCell();
    ISpyField* field = ISpyField::Current();
    if (!field)
        return;
    std::map<std::string, std::vector<std::string>>& first = field->GetGroupNames(0);
    std::map<std::string, std::vector<std::string>>& second = field->GetGroupNames(1);
    first.clear();
    second.clear();
    // Written as i + 1 < size, the loop skips the closing entry and also copes with an empty
    // vector, where size() - 1 would wrap around. Rows of one group are appended in table order
    // under its key in both maps.
    for (size_t i = 0; i + 1 < numeralGroups.size(); ++i)
    {
        first[numeralGroups[i]].push_back(i < numeralsRussian.size() ? numeralsRussian[i] : std::string());
        second[numeralGroups[i]].push_back(i < numeralsEnglish.size() ? numeralsEnglish[i] : std::string());
    }
    // The maps must be complete before these messages go to the field, groups first and then the
    // level.
    field->OnMessage(Message("SaveGroups"));
    field->OnMessage(Message("Command", std::string("SaveLevel")));
}

// The lists see each message before the widget acts on it, and afterwards it is passed on to the
// editor's output. A derived command takes the same full path through the nested call.
void LocalEditorWidget::AcceptMessage(const Message& message)
{
    englishNames.AcceptMessage(message);
    russianNames.AcceptMessage(message);
    russianNumerals.AcceptMessage(message);
    englishNumerals.AcceptMessage(message);
    if (message.is("KeyPress"))
    {
        const int key = ISpyEditorKit::ParseKey(message.getData());
        if (key == -27)
        {
            // This key returns at once, so the key press itself is neither offered to the cells
            // nor passed on.
            ISpyEditorKit::Out().PutMessage(Message("PopLayer"));
            return;
        }
        if (key == -45)
            AcceptMessage(Message("Command", std::string("Insert Name")));
        else if (key == -13)
            AcceptMessage(Message("Command", std::string("Save Cell")));
        // After a key the preview follows the selection: a selected name row comes first, then the
        // English numerals, then the Russian ones. It becomes null when none of them yields an
        // object.
        previewObject = SelectedNameObject();
        if (!previewObject)
            previewObject = englishNumerals.GetSelected() >= 0 ? RowObject(englishNumerals, numeralObjects)
                                                               : RowObject(russianNumerals, numeralObjects);
        for (EditCell& cell : cells)
        {
            const Message answer = cell.AcceptMessage(message);
            // The first cell that answers with a command ends the search, so one key press runs at
            // most one cell's command.
            if (answer.is("Command"))
            {
                AcceptMessage(answer);
                break;
            }
        }
    }
    else if (message.is("Init"))
        Rebuild();
    else if (message.is("Command", "Save Cell"))
        SaveCell();
    else if (message.is("Command", "cell_save_exit"))
        SaveExit();
    else if (message.is("Command", "Insert Name"))
    {
        if (ISpySpritePtr object = SelectedNameObject())
        {
            std::vector<std::string>& l0 = object->GetNames(0);
            std::vector<std::string>& l1 = object->GetNames(1);
            // A language without a name gets an empty one, so both lists grow together.
            const std::string first0 = l0.empty() ? std::string() : l0.front();
            const std::string first1 = l1.empty() ? std::string() : l1.front();
            // The new name starts as a copy of the object's first one and goes to the end of its
            // list. The "Init" that follows refills the rows from the objects and resets scrolling
            // and preview.
            l0.push_back(first0);
            l1.push_back(first1);
            AcceptMessage(Message("Init"));
        }
    }
    else if (message.is("Command", "Delete Name"))
    {
        if (ISpySpritePtr object = SelectedNameObject())
        {
            std::vector<std::string>& l0 = object->GetNames(0);
            std::vector<std::string>& l1 = object->GetNames(1);
            // The last name is the one removed, whichever of the object's rows is selected, and
            // list 0 never drops below one name here.
            if (l0.size() > 1)
            {
                l0.pop_back();
                if (!l1.empty())
                    l1.pop_back();
            }
            AcceptMessage(Message("Init"));
        }
    }
    else if (message.is("Command", "Clear Left"))
    {
        // Only the texts are blanked; the row count stays, so the indices still match rowObjects.
        // The objects themselves change with the next SaveCell.
        std::fill(namesEnglish.begin(), namesEnglish.end(), std::string());
        englishNames.Rebuild();
    }
    else if (message.is("Command", "Clear Right"))
    {
        std::fill(namesRussian.begin(), namesRussian.end(), std::string());
        russianNames.Rebuild();
    }
    else if (message.is("Command", "Clear Left Gr"))
    {
        std::fill(numeralsEnglish.begin(), numeralsEnglish.end(), std::string());
        englishNumerals.Rebuild();
    }
    else if (message.is("Command", "Clear Right Gr"))
    {
        std::fill(numeralsRussian.begin(), numeralsRussian.end(), std::string());
        russianNumerals.Rebuild();
    }
    ISpyEditorKit::Out().PutMessage(message);
}

bool LocalEditorWidget::MouseDown(const IPoint& point)
{
    previewObject.reset();
    // Cells do not scroll, so they are tested first and with the unshifted point.
    for (EditCell& cell : cells)
        if (cell.OnMouseDown(point))
            return true;
    if (point.x > 399)
    {
        // Undoes the shift applied in Draw: with a scroll of 40, a press at y 500 is tested
        // against the list at y 460.
        const IPoint local(point.x, point.y - numeralScroll);
        if (englishNumerals.MouseDown(local))
            previewObject = RowObject(englishNumerals, numeralObjects);
        else if (russianNumerals.MouseDown(local))
            previewObject = RowObject(russianNumerals, numeralObjects);
        else
            return false;
        return true;
    }
    const IPoint local(point.x, point.y - nameScroll);
    if (englishNames.MouseDown(local))
        previewObject = RowObject(englishNames, rowObjects);
    else if (russianNames.MouseDown(local))
        previewObject = RowObject(russianNames, rowObjects);
    else
        return false;
    return true;
}

void LocalEditorWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    for (const EditCell& cell : cells)
        controls.push_back(cell.Listed(context.origin, context.layerTakesInput));
}

void LocalEditorWidget::MouseUp(const IPoint& point)
{
    // Unlike a press, a release goes to all four lists wherever the cursor is, each with its own
    // table's scroll removed.
    russianNames.MouseUp(IPoint(point.x, point.y - nameScroll));
    englishNames.MouseUp(IPoint(point.x, point.y - nameScroll));
    russianNumerals.MouseUp(IPoint(point.x, point.y - numeralScroll));
    englishNumerals.MouseUp(IPoint(point.x, point.y - numeralScroll));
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

void LocalEditorWidget::MouseDoubleClick(const IPoint& point)
{
    russianNames.MouseDoubleClick(IPoint(point.x, point.y - nameScroll));
    englishNames.MouseDoubleClick(IPoint(point.x, point.y - nameScroll));
    russianNumerals.MouseDoubleClick(IPoint(point.x, point.y - numeralScroll));
    englishNumerals.MouseDoubleClick(IPoint(point.x, point.y - numeralScroll));
    WriteMessage("ISpy Editor: the names editor takes a double click at " + std::to_string(point.x) + ", " +
                 std::to_string(point.y));
}

void LocalEditorWidget::MouseWheel(int delta)
{
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    // One wheel unit moves 30, and the offset stays between 0 and 20 per row less one row. With
    // five rows the limit is 80, so a delta of -1 at 60 gives 90, cut to 80. The outer max keeps
    // the limit at 0 for an empty table.
    if (mouse.x >= 1 && mouse.x <= 399)
        nameScroll = std::min(std::max(0, nameScroll - 30 * delta), std::max(0, nameRowCount * 20 - 20));
    else
        numeralScroll = std::min(std::max(0, numeralScroll - 30 * delta), std::max(0, numeralRowCount * 20 - 20));
    WriteMessage("ISpy Editor: the names editor's wheel " + std::to_string(delta) + ": names at " +
                 std::to_string(nameScroll) + ", numerals at " + std::to_string(numeralScroll));
}

void LocalEditorWidget::Update(float dt)
{
    englishNames.Update(dt);
    russianNames.Update(dt);
    englishNumerals.Update(dt);
    russianNumerals.Update(dt);
}

void LocalEditorWidget::Draw()
{
    if (!Render::device)
        return;
    ISpyEditorKit::FillRect(IRect(0, 0, Render::device->GetScreenWidth(), Render::device->GetScreenHeight()),
                            Color(0, 0, 0, 255));
    if (previewObject && previewObject->displayObject)
    {
        ISpyEditorKit::FillRect(IRect(308, 565, 200, 200), Color(255, 255, 255, 255));
        if (Render::Texture* texture = previewObject->displayObject->GetTexture())
        {
            const IRect image = texture->GetImageRect();
            // The longer side decides the scale, and images are only ever shrunk: 400 by 100 is
            // drawn at 0.5 as 200 by 50, while 100 by 50 keeps its size. Testing m first avoids a
            // division by zero.
            const int m = std::max(image.width, image.height);
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(408.0f, 665.0f, 0.0f));
            if (m > 0 && 200.0f / static_cast<float>(m) < 1.0f)
                Render::device->ScaleUniform(200.0f / static_cast<float>(m));
            texture->DrawIPoint(IPoint(-image.width / 2, -image.height / 2));
            Render::device->PopMatrix();
        }
    }
    for (EditCell& cell : cells)
        cell.Draw();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(0.0f, static_cast<float>(nameScroll), 0.0f));
    englishNames.Draw();
    russianNames.Draw();
    Render::device->PopMatrix();
    // The clip keeps scrolled numerals out of the area above y 563, where the names and the
    // preview are.
    Render::device->PushClipRect(IRect(0, 0, 800, 563), true, true, true, true);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(0.0f, static_cast<float>(numeralScroll), 0.0f));
    // Counts the links drawn since the last change of group, which is the group's rows less one. A
    // group of three rows gives 2 links, so its name, turned by a quarter, starts 50 below the
    // list's top and is clipped to a length of 40.
    int k = 0;
    for (size_t i = 1; i < numeralGroups.size(); ++i)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(402.0f, 543.0f, 0.0f));
        if (numeralGroups[i] != numeralGroups[i - 1])
        {
            Render::device->Translate(math::Vector3(-10.0f, -20.0f * (static_cast<float>(i) - 0.5f), 0.0f));
            Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 90.0f);
            Render::device->PushClipRect(IRect(0, 0, 20 * k, 20), true, true, true, true);
            ISpyEditorKit::Print("arial", 0.0f, 0.0f, numeralGroups[i - 1]);
            Render::device->PopClipRect();
            k = 0;
        }
        else
        {
            Render::device->UnbindTextures(false);
            Render::BeginColor(Color(255, 255, 255, 255));
            // Each frame links row i - 1 to row i of the same group. Frames are 20 apart and 21
            // high, so neighbours meet without a gap.
            Render::DrawRectFrame(-10, -20 * static_cast<int>(i) - 10, 30, 21);
            Render::EndColor();
            Render::device->UnbindTextures(true);
            ++k;
        }
        Render::device->PopMatrix();
    }
    englishNumerals.Draw();
    russianNumerals.Draw();
    Render::device->PopMatrix();
    Render::device->PopClipRect();
}
