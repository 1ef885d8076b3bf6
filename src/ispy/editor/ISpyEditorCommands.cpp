// The level editor inside the hidden-object field: its settings, its block of the field's
// message handler with the command table, the object commands, the level file's writers, the
// editor's share of the field's mouse, update and drawing.
#include "Core/DiskAccess.h"
#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/PackedArchives.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/widgets/ControlListing.h"
#include "gui/Widget.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyLevels.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditItemList.h"
#include "ispy/editor/EditRow.h"
#include "ispy/editor/EditorKit.h"
#include "ispy/editor/ISpyEditWindow.h"
#include "ispy/editor/ISpyEditorMotion.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <rapidxml.hpp>
#include <tinyxml.h>

#include <deque>
#include <memory>

// Keeps the global "DevMode" on while the editor works and puts back the value it found, so the
// switch is not saved with the game once the editor is closed.
class ISpyDevModeHold
{
  public:
    // Reads the flag but does not set it; a null game info counts as false. EditorBlock therefore
    // creates the hold first and only then sets "DevMode" to true, as the other order would record
    // the editor's own true as the value to restore.
    ISpyDevModeHold()
    {
        IGameInfo* info = IGameInfo::Instance();
        before = info && info->getGlobalBool("DevMode", false);
    }
    // Asks for the game info again instead of keeping a pointer from the constructor, so nothing
    // is restored when the instance is already gone at this point.
    ~ISpyDevModeHold()
    {
        if (IGameInfo* info = IGameInfo::Instance())
            info->setGlobalBool("DevMode", before);
    }
    // A copy would write the remembered value back a second time, when its own life ends, so one
    // hold stands for exactly one restore.
    ISpyDevModeHold(const ISpyDevModeHold&) = delete;
    ISpyDevModeHold& operator=(const ISpyDevModeHold&) = delete;

  private:
    bool before = false;
};

namespace
{
typedef rapidxml::xml_node<char> Node;

// An element turned back into a parsed node for the object readers: written to the editor's
// scratch file, read back whole and parsed into a document of its own. The buffer and the nodes
// live as long as this object; the objects read from it keep copies of what they need. The
// scratch file lies in the player's user folder, as the data folder may be read-only.
class ParsedElement
{
  public:
    // Each failure below logs and leaves root null, so a caller sees a single sign of failure,
    // Root() == nullptr, whichever step went wrong.
    explicit ParsedElement(const TiXmlElement& element)
    {
        GameInfo* game = GameInfo::Current();
        if (!game)
        {
            WriteError("ISpy Editor: no user folder for the scratch file of an object");
            return;
        }
        const std::string path = game->GetUserFolder() + "ISpy\\GUI\\tmp_object.xml";
        Xml::TiXmlDocument document;
        document.InsertEndChild(element);
        // The folder is created before the save, because a missing folder would make SaveFile
        // fail.
        CreateDirectoryPath(game->GetUserFolder() + "ISpy\\GUI");
        if (!document.SaveFile(path))
        {
            WriteError("ISpy Editor: the scratch file " + path + " cannot be written");
            return;
        }
        int32_t size = 0;
        std::unique_ptr<unsigned char[]> bytes = ReadWholeFile(path, &size, 1);
        if (!bytes)
        {
            WriteError("ISpy Editor: the scratch file " + path + " cannot be read back");
            return;
        }
        // rapidxml parses in place: it writes into the text and its nodes point into it. The bytes
        // therefore move into the member buffer, as the local array is gone when the constructor
        // returns.
        buffer.assign(reinterpret_cast<const char*>(bytes.get()), reinterpret_cast<const char*>(bytes.get()) + size);
        // The parser stops at a zero character, so one is appended here. It has to happen before
        // the parse, because a later push_back could move the buffer away from under the nodes.
        buffer.push_back('\0');
        try
        {
            Xml::ParseDocument(parsed, buffer.data());
            // Gives null for a document without any node, which callers meet in the same way as a
            // failed read.
            root = parsed.first_node();
        }
        catch (const std::exception& error)
        {
            WriteError(std::string("ISpy Editor: an object's element does not parse: ") + error.what());
            // A parse that threw may have left some nodes behind; they are not handed out.
            root = nullptr;
        }
    }
    // The nodes point into this object's buffer, so a copied tree would depend on the life of the
    // original.
    ParsedElement(const ParsedElement&) = delete;
    ParsedElement& operator=(const ParsedElement&) = delete;

    // The pointer is valid only while this object lives. InsertObject and ApplyChange keep theirs
    // as a local until ReadItem has returned, and pass the result on without a null test, judging
    // success by the object they get back.
    Node* Root() const { return root; }

  private:
    // Declared before the document so that it is destroyed after it: members go in reverse order,
    // and the nodes never outlive their text.
    std::vector<char> buffer;
    rapidxml::xml_document<char> parsed;
    Node* root = nullptr;
};

bool HasVariable(const Message& message, const char* name)
{
    // Lets callers tell a variable that is absent from one that is set; they ask this before
    // getBool or getString and choose their own default.
    return message.getVariables().findName(name);
}

// The level file as the game reads it must be the loose file the editor writes: a level that an
// archive holds would be forked into a second copy that the game never reads.
bool LoadLevelDocument(const std::string& path, Xml::TiXmlDocument& document)
{
    // data and size only satisfy the call. A successful Lookup is paired with ReleaseEntry before
    // the refusal, as only the presence of the entry matters here.
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    const unsigned char* data = nullptr;
    int32_t size = 0;
    if (archives.IsLoaded() && archives.Lookup(path, data, size))
    {
        archives.ReleaseEntry(path);
        WriteError("ISpy Editor: the level " + path + " comes from an archive and is not saved");
        return false;
    }
    // Tested apart from the load so that the log tells a missing file from one that exists but
    // does not parse.
    if (!DirectoryOrFileExists(path))
    {
        WriteError("ISpy Editor: the level file " + path + " cannot be found; nothing is saved");
        return false;
    }
    if (!document.LoadFile(path) || document.Error())
    {
        WriteError("ISpy Editor: the level file " + path + " cannot be read; nothing is saved");
        return false;
    }
    return true;
}

bool SaveLevelDocument(const std::string& path, const Xml::TiXmlDocument& document)
{
    if (document.SaveFile(path))
        return true;
    WriteError("ISpy Editor: the level file " + path + " could not be written; the old file is kept");
    return false;
}

GUI::Widget* ScreenWidget()
{
    return ISpyEditorKit::Out().FindWidget("ISpyLayer", "ISpyWidget");
}
} // namespace

// ---------------------------------------------------------------- settings

void ISpyField::LoadEditorSettings()
{
    // Both lists are emptied before the section is looked up, so a settings file without it leaves
    // no cells from an earlier load. The type table is cleared further down and keeps its content
    // in that case.
    topCells.clear();
    otherCells.clear();
    ISpyEditorSettings file;
    const Node* editorSection = file.Section("Editor");
    if (!editorSection)
    {
        LogWarning("ISpy Editor: ISpySettings.xml has no \"Editor\" section");
        return;
    }
    for (const Node* cell = editorSection->first_node("cell"); cell; cell = cell->next_sibling("cell"))
    {
        // Only the exact text "true" sends a cell to topCells, which are drawn and take presses
        // without a selection. Any other value, or no attribute, sends it to otherCells, which
        // need a selected object.
        boost::shared_ptr<EditCell> made(new EditCell(cell));
        (Xml::NodeStringAttrOr(cell, "top", "") == "true" ? topCells : otherCells).push_back(made);
    }
    // The template is shared, so this code must bear being run again: SetAttribute overwrites the
    // earlier value, and the font child is added only when there is none.
    TiXmlElement& box = ISpyEditorTypes::EditBoxTemplate();
    box.SetAttribute("name", "name");
    box.SetAttribute("limit", "30");
    if (!box.FirstChildElement("font"))
    {
        TiXmlElement font("font");
        font.SetAttribute("name", "EditorFont2");
        box.InsertEndChild(font);
    }
    ISpyEditorTypes::TypeTable& table = ISpyEditorTypes::Table();
    table.clear();
    const Node* types = editorSection->first_node("Types");
    // Without a "Types" node the loop starts at null and does not run, which leaves the table
    // empty.
    for (const Node* type = types ? types->first_node("Type") : nullptr; type; type = type->next_sibling("Type"))
    {
        // A reference into the table, created on first use. Because the entry is cleared next, two
        // "Type" nodes of the same name do not add up: the later one's items replace the earlier
        // one's.
        std::vector<ISpyEditorAttribute>& entry = table[Xml::NodeStringAttrOr(type, "name", "")];
        entry.clear();
        for (const Node* item = type->first_node("item"); item; item = item->next_sibling("item"))
            entry.emplace_back(item);
    }
}

// Creates whatever the editor still lacks and can be called at any time; a repeated call keeps the
// parts that exist. Most editor handlers call it first and then use levelChooser, questionBox,
// caretList and editorMotion without null tests.
void ISpyField::EnsureEditorParts()
{
    if (!levelChooser)
        levelChooser.reset(new EditCellList("Select level", IRect(130, 738, 60, 30), 150));
    if (!questionBox)
        questionBox.reset(new EditQuestionDialog());
    if (!caretList)
        caretList.reset(new CaretList());
    // The list works on the field's own members through these pointers, so it can change
    // selectedIndex itself. That is why the mouse code calls EditorSelect after the list has
    // handled an event.
    caretList->Bind(&sceneObjects, &selectedIndex);
    if (!editorMotion)
        editorMotion = boost::make_shared<ISpyEditorMotion>();
    // editWindows[i] belongs to sceneObjects[i]. This step only grows the list, with null entries
    // that the loop below fills; DeleteObject does the shrinking.
    if (editWindows.size() < sceneObjects.size())
        editWindows.resize(sceneObjects.size());
    for (size_t i = 0; i < sceneObjects.size(); ++i)
        if (!editWindows[i])
            MakeEditWindow(i, false);
    // Compared by count, so the chooser is not refilled on each mouse move or frame that comes
    // through here. Without a loaded level no id is marked as the current one.
    if (levelChooser->cells.size() != levelChooserIds.size())
        levelChooser->SetItems(levelRecord ? levelRecord->id : std::string(), levelChooserIds);
}

// With insert set, the windows from index on move up by one: with windows A, B, C and index 1 the
// result is A, new, B, C. Otherwise the slot's window is replaced and the others keep their
// places. An index past the objects gives a window with no object set.
void ISpyField::MakeEditWindow(size_t index, bool insert)
{
    boost::shared_ptr<ISpyEditWindow> window(new ISpyEditWindow(this));
    if (index < sceneObjects.size())
        window->SetObject(sceneObjects[index], "");
    // The index is limited to the list's size, so the iterator is at most end() and the insert is
    // valid on a shorter list.
    if (insert)
        editWindows.insert(editWindows.begin() + static_cast<std::ptrdiff_t>(std::min(index, editWindows.size())),
                           window);
    else
    {
        // Slots added between the old end and index stay null until EnsureEditorParts fills them,
        // so users of the list test the pointer as well as the range.
        if (editWindows.size() <= index)
            editWindows.resize(index + 1);
        editWindows[index] = window;
    }
}

// Passes a selection on to the editor object; it does not change selectedIndex, which callers have
// set already. An index out of range or a null editor makes it do nothing.
void ISpyField::EditorSelect(int index)
{
    if (index < 0 || index >= static_cast<int>(sceneObjects.size()) || !editor)
        return;
    const ISpySpritePtr& object = sceneObjects[static_cast<size_t>(index)];
    // The cast gives null when the object is not an ISpyItem. Such an object, and an item with an
    // empty name, is selected as a sprite; only a named item goes through SelectItem.
    ISpyItemPtr item = boost::dynamic_pointer_cast<ISpyItem>(object);
    if (object->name.empty() || !item)
        editor->SelectSprite(object);
    else
        editor->SelectItem(item);
}

// ---------------------------------------------------------------- messages

void ISpyField::EditorBlock(const Message& message)
{
    EnsureEditorParts();
    if (message.is("KeyPress"))
    {
        const int key = ISpyEditorKit::ParseKey(message.getData());
        if (key == -117)
            ISpyEditorKit::Out().PutMessage(Message("PushLayerEditGroup"));
        else if (key == -118)
            ISpyEditorKit::Out().PutMessage(Message("PushLayerLocalization"));
        else
        {
            for (std::vector<boost::shared_ptr<EditCell>>* cells : {&topCells, &otherCells})
            {
                // The commands run while the loop is still going. Looping over a copy keeps the
                // iteration and the current cell valid even if a command changes the field's own
                // list.
                const std::vector<boost::shared_ptr<EditCell>> offered = *cells;
                for (const boost::shared_ptr<EditCell>& cell : offered)
                {
                    const Message answer = cell->AcceptMessage(message);
                    if (answer.is("Command"))
                    {
                        OnMessage(answer);
                        // Leaves the inner loop only, so one key can run at most one command from
                        // topCells and one from otherCells.
                        break;
                    }
                }
            }
        }
    }
    // Made once and then kept: a second hold made while the editor runs would read the true set
    // below and restore that instead of the game's value.
    if (!devModeHold)
        devModeHold = boost::make_shared<ISpyDevModeHold>();
    if (IGameInfo* info = IGameInfo::Instance())
        info->setGlobalBool("DevMode", true);
    // Worked out after the key handling above, since a command started there may have changed the
    // selection or the lists. Both sizes are tested because the index is used on objects and
    // windows alike.
    const bool hasSelection = selectedIndex >= 0 && selectedIndex < static_cast<int>(sceneObjects.size()) &&
                              selectedIndex < static_cast<int>(editWindows.size());
    if (hasSelection && editWindows[static_cast<size_t>(selectedIndex)])
    {
        editWindows[static_cast<size_t>(selectedIndex)]->AcceptMessage(message);
        // Runs after the window has taken the value, so the object stores its position with the
        // change already offered to the window.
        if (message.is("SetEValue", "only_general"))
            sceneObjects[static_cast<size_t>(selectedIndex)]->StorePosition();
    }
    if (message.is("Command"))
    {
        // A command without a "press" variable counts as not pressed, so the switches below are
        // turned off by it. The commands that are not switches ignore this value.
        const bool pressed = HasVariable(message, "press") && message.getVariables().getBool("press");
        const std::string& command = message.getData();
        WriteMessage("ISpy Editor command: " + command);
        if (command == "strelki_down")
            drawBeforeSelected = pressed;
        else if (command == "strelki_up")
            drawAfterSelected = pressed;
        else if (command == "show_blick")
            ISpyScene::showBlick = pressed;
        else if (command == "show_general_window")
            ISpyScene::showGeneralWindow = pressed;
        else if (command == "move_object")
            ISpyScene::moveObjectMode = pressed;
        else if (command == "cell_effect_center")
            ISpyScene::cellEffectCenter = pressed;
        else if (command == "cell_delete")
        {
            // With a single object left the question is not shown, so this way cannot empty the
            // scene.
            if (selectedIndex >= 0 && selectedIndex < static_cast<int>(sceneObjects.size()) && sceneObjects.size() > 1)
            {
                const IPoint mouse = Core::GetInputSystem().GetMousePos();
                // Nothing is deleted yet. The first argument is the name of the command handled by
                // the next branch, which does the deletion.
                questionBox->Show("DeleteObject", "Do you want delete object?", IRect(mouse.x, mouse.y, 0, 0),
                                  Color(255, 200, 200, 255));
            }
        }
        else if (command == "DeleteObject")
            DeleteObject();
        else if (command == "cell_insert")
        {
            // As with deletion, this only asks; "InsertObject" is the command that creates the
            // object.
            const IPoint mouse = Core::GetInputSystem().GetMousePos();
            questionBox->Show("InsertObject", "Do you want create new object?", IRect(mouse.x, mouse.y, 0, 0),
                              Color(200, 200, 255, 255));
        }
        else if (command == "InsertObject")
            InsertObject();
        else if (command == "cell_textures")
            OnMessage(Message("LoadLevelTextures"));
        else if (command == "SaveLevel")
            SaveLevel();
        else if (command == "ReloadLevel")
            LoadLevel(levelRecord, 0, false);
    }
    else if (message.is("InitEditWindow"))
    {
        // A negative parameter keeps the current selection and only refreshes its window: 4
        // selects the fifth object, while -1 sets up the present one again. The range is tested
        // afterwards, as the parameter may lie past the lists.
        if (message.getIntegerParam() >= 0)
            selectedIndex = message.getIntegerParam();
        if (selectedIndex >= 0 && selectedIndex < static_cast<int>(editWindows.size()) &&
            selectedIndex < static_cast<int>(sceneObjects.size()))
        {
            if (!editWindows[static_cast<size_t>(selectedIndex)])
                MakeEditWindow(static_cast<size_t>(selectedIndex), false);
            else
                editWindows[static_cast<size_t>(selectedIndex)]->SetObject(
                    sceneObjects[static_cast<size_t>(selectedIndex)], "");
        }
    }
    else if (message.is("ApplyChange"))
        ApplyChange();
}

// Returns true when the message is dealt with here. "KeyPress" returns false on every path, even
// after it has moved the selection, so the caller does not take the key as used up.
bool ISpyField::EditorChain(const Message& message)
{
    if (message.is("OnSelectInCombobox"))
    {
        if (message.getData() == "group" && selectedIndex >= 0 &&
            selectedIndex < static_cast<int>(editWindows.size()) && editWindows[static_cast<size_t>(selectedIndex)])
        {
            // The choice is turned into the same kind of message that a direct edit of a general
            // row uses, and the window finds the row through "name". A missing "value" is sent as
            // an empty text.
            Message set("SetEValue", std::string("only_general"));
            set.getVariables().setString("name", "group");
            set.getVariables().setString(
                "value", HasVariable(message, "value") ? message.getVariables().getString("value") : std::string());
            editWindows[static_cast<size_t>(selectedIndex)]->AcceptMessage(set);
        }
        // Choices for rows other than "group" end here too, without an effect on the window.
        return true;
    }
    if (message.is("OnClickSelectRect"))
    {
        // The group row fills the choice list with the level's groups; every choice row then
        // asks the scripts to show the list.
        GUI::Widget* combobox =
            message.getData() == "group" ? ISpyEditorKit::Out().FindWidget("Combobox1", "Combobox1") : nullptr;
        // Null for every choice row but "group", and also when the widget is not found. The list
        // is then not filled, yet "PushCombobox" is still sent below.
        if (combobox)
        {
            Message init("Init");
            init.getVariables().setString("command", message.getData());
            init.getVariables().setWidget("parent", ScreenWidget());
            // "Init" goes out before the "AddItem" messages so that the list knows its command and
            // parent before it gets entries.
            combobox->AcceptMessage(init);
            combobox->AcceptMessage(Message("AddItem", std::string()));
            for (const auto& group : groupNumerals[0])
                combobox->AcceptMessage(Message("AddItem", group.first));
        }
        ISpyEditorKit::Out().PutMessage(Message("PushCombobox"));
        return true;
    }
    if (message.is("InitGroupEditor"))
    {
        GUI::Widget* groupEditor = ISpyEditorKit::Out().FindWidget("EditGroup", "EditGroup");
        if (!groupEditor)
            return true;
        // Emptied first, so opening the group editor again does not add the same entries twice.
        // Each text then becomes one message: a group with three texts sends three, and a group
        // with none sends nothing.
        groupEditor->AcceptMessage(Message("Clear"));
        for (const auto& group : groupNumerals[0])
            for (const std::string& text : group.second)
            {
                Message add("AddItem");
                add.getVariables().setString("group_name", group.first);
                add.getVariables().setString("item_name", text);
                groupEditor->AcceptMessage(add);
            }
        return true;
    }
    if (message.is("SaveGroups"))
    {
        // The result is not passed on: the message counts as handled whether or not the file was
        // written, and a failure shows only in the log.
        SaveGroups();
        return true;
    }
    if (message.is("LoadLevelTextures"))
    {
        LoadLevelTextures();
        return true;
    }
    if (message.is("EnableEditorMode"))
    {
        EnableEditor(message.getData());
        return true;
    }
    if (message.is("KeyPress"))
    {
        IGameInfo* info = IGameInfo::Instance();
        if (!(info && info->getGlobalBool("DevMode", false)) || !IsEditorMode() || !ISpyScene::showGeneralWindow)
            return false;
        // While a row of the property window has the keyboard, Home and End move its caret and
        // the pages stay: the object keeps its place in the list and the window its typing.
        if (selectedIndex >= 0 && selectedIndex < static_cast<int>(editWindows.size()) &&
            editWindows[static_cast<size_t>(selectedIndex)] &&
            editWindows[static_cast<size_t>(selectedIndex)]->HasKeyboard())
            return false;
        const int key = ISpyEditorKit::ParseKey(message.getData());
        const int n = static_cast<int>(sceneObjects.size());
        const int before = selectedIndex;
        // Must come before the wrapping below: with n at 0 the step backwards would give -1 and
        // the step forwards 0, neither of them an object.
        if (n == 0)
            return false;
        // Wraps at the end: with 5 objects, 4 goes to 0. From no selection, -1, it goes to 0 as
        // well. The branch for -33 wraps the other way, from 0 to 4.
        if (key == -34)
            selectedIndex = selectedIndex + 1 >= n ? 0 : selectedIndex + 1;
        else if (key == -33)
            selectedIndex = selectedIndex - 1 < 0 ? n - 1 : selectedIndex - 1;
        else if ((key == -36 && selectedIndex > 0 && selectedIndex < n) ||
                 (key == -35 && selectedIndex >= 0 && selectedIndex < n - 1))
        {
            const size_t a = static_cast<size_t>(selectedIndex);
            // Key -36 swaps with the neighbour below, -35 with the one above; the conditions
            // before have ruled out both ends. With selectedIndex 2 and key -36, a is 2 and b is
            // 1.
            const size_t b = key == -36 ? a - 1 : a + 1;
            std::swap(sceneObjects[a], sceneObjects[b]);
            // The windows are swapped along with the objects so that equal indices still belong
            // together. When the list is too short to hold both slots it is left alone.
            if (editWindows.size() > std::max(a, b))
                std::swap(editWindows[a], editWindows[b]);
            // The selection follows the moved object, so pressing the same key again carries it
            // on.
            selectedIndex = static_cast<int>(b);
        }
        // Also true after a swap, where the selected object is the same but its index is new.
        if (selectedIndex != before)
        {
            EditorSelect(selectedIndex);
            WriteMessage("ISpy Editor: object " + std::to_string(selectedIndex) + " selected (" +
                         sceneObjects[static_cast<size_t>(selectedIndex)]->id + ")");
        }
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- object commands

void ISpyField::DeleteObject()
{
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(sceneObjects.size()))
        return;
    const size_t index = static_cast<size_t>(selectedIndex);
    // The window is cleared while its object is still in the scene; its slot in the list goes only
    // after RemoveItem.
    if (index < editWindows.size() && editWindows[index])
        editWindows[index]->Clear();
    // Held by value, because RemoveItem drops the scene's reference and the object's id is still
    // needed for the log line after it.
    const ISpySpritePtr object = sceneObjects[index];
    if (editor)
    {
        // The editor gives up its item or sprite before the object leaves the scene, so that it
        // does not go on working with a deleted one.
        if (editor->selectedItem == object)
            editor->ClearItem();
        if (editor->selectedSprite == object)
            editor->ClearSprite();
    }
    RemoveItem(object);
    WriteMessage("ISpy Editor: object " + std::to_string(index) + " (" + object->id + ") deleted, " +
                 std::to_string(sceneObjects.size()) + " objects left");
    // RemoveItem takes the object out of the scene's lists; the windows follow the objects.
    if (index < editWindows.size())
        editWindows.erase(editWindows.begin() + static_cast<std::ptrdiff_t>(index));
    if (editWindows.size() > sceneObjects.size())
        editWindows.resize(sceneObjects.size());
    // Only needed when the last object was deleted: with 5 objects and index 4, 4 remain and the
    // index becomes 3. In other cases the index stays and now means the object that followed.
    // Deleting the only object gives -1, no selection.
    if (selectedIndex == static_cast<int>(sceneObjects.size()))
        --selectedIndex;
}

void ISpyField::InsertObject()
{
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(sceneObjects.size()))
    {
        LogWarning("ISpy Editor: InsertObject needs a selected object");
        return;
    }
    // A reference of its own rather than one into sceneObjects, since ReadItem may change that
    // list while the object is in use.
    const ISpySpritePtr selected = sceneObjects[static_cast<size_t>(selectedIndex)];
    // The copy is made by saving the object to an element and reading that back, so it carries
    // what MakeSaveElement writes. The local must stay alive until ReadItem is done with the
    // nodes.
    const ParsedElement copy(selected->MakeSaveElement());
    ISpySpritePtr made;
    ReadItem(made, selected, copy.Root(), false);
    // A failed read leaves made null. Returning here adds no window and keeps the index, so
    // windows and objects stay paired.
    if (!made)
        return;
    // The copy's window takes the selected slot and the later ones move up. With index 2, the new
    // window is at 2 and the source's at 3.
    MakeEditWindow(static_cast<size_t>(selectedIndex), true);
    WriteMessage("ISpy Editor: object " + std::to_string(selectedIndex) + " inserted, a copy of " + selected->id +
                 ", " + std::to_string(sceneObjects.size()) + " objects");
    // Keeps the selection on the source object, which has moved up by one, and not on the copy.
    ++selectedIndex;
}

void ISpyField::ApplyChange()
{
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(sceneObjects.size()))
    {
        LogWarning("ISpy Editor: ApplyChange needs a selected object");
        return;
    }
    // Keeps the old object alive after its place in sceneObjects has been taken, as RemoveItem
    // needs it at the end.
    const ISpySpritePtr old = sceneObjects[static_cast<size_t>(selectedIndex)];
    WriteMessage("ISpy Editor command: ApplyChange " + old->id + "(" + old->type + ")");
    const ParsedElement copy(old->MakeSaveElement());
    ISpySpritePtr made;
    // The last argument is true here and false in InsertObject: the object read takes the old
    // one's slot instead of being added to the list.
    ReadItem(made, old, copy.Root(), true);
    // On failure the old object is neither removed nor detached from its window.
    if (!made)
        return;
    // The same window is kept and pointed at the object now in the slot. Without this it would go
    // on showing the replaced one.
    if (static_cast<size_t>(selectedIndex) < editWindows.size() && editWindows[static_cast<size_t>(selectedIndex)])
        editWindows[static_cast<size_t>(selectedIndex)]->SetObject(sceneObjects[static_cast<size_t>(selectedIndex)],
                                                                   "");
    // The new object stands in the old one's place; only the old one's other entries go.
    const std::vector<boost::shared_ptr<ISpyEditWindow>> windows = editWindows;
    RemoveItem(old);
    // Undoes whatever RemoveItem did to the windows. The replacement changes neither the number
    // nor the order of the objects, so the list from before still matches index by index.
    editWindows = windows;
}

// ---------------------------------------------------------------- level file

bool ISpyField::SaveLevel()
{
    // Works on the file's present content: it is loaded, only the children of "Items" are
    // replaced, and the whole is written back, so the other sections survive. A failure before the
    // write leaves the file untouched. The return value covers this write, not the groups that
    // follow.
    if (!levelRecord)
    {
        WriteError("ISpy Editor: no level is loaded; nothing is saved");
        return false;
    }
    const std::string path = levelRecord->path;
    Xml::TiXmlDocument document;
    if (!LoadLevelDocument(path, document))
        return false;
    TiXmlElement* root = document.RootElement();
    TiXmlElement* items = root ? root->FirstChildElement("Items") : nullptr;
    if (!items)
    {
        WriteError("ISpy Editor: the level file " + path + " has no \"Items\"; nothing is saved");
        return false;
    }
    items->Clear();
    // The objects are written in list order, so moving one with the keys in EditorChain also
    // changes its place in the file.
    for (const ISpySpritePtr& object : sceneObjects)
    {
        // Comes before the element is built and the name is read, so that both see the stored
        // names.
        object->StoreNames();
        // TinyXML inserts a copy and returns a pointer to it. The name must be set on that copy,
        // as the temporary element is gone after this statement.
        TiXmlNode* appended = items->InsertEndChild(object->MakeSaveElement());
        if (appended && object->GetNameCount() > 0)
            appended->ToElement()->SetAttribute("name", object->GetLocalName(0).c_str());
    }
    if (!SaveLevelDocument(path, document))
        return false;
    WriteMessage("ISpy Editor: level saved: " + path);
    // Sent only after the items are on disk, because SaveGroups loads the file anew and writes it
    // whole. It thus starts from the new items and keeps them.
    OnMessage(Message("SaveGroups"));
    return true;
}

bool ISpyField::SaveGroups()
{
    if (!levelRecord)
    {
        WriteError("ISpy Editor: no level is loaded; the groups are not saved");
        return false;
    }
    const std::string path = levelRecord->path;
    Xml::TiXmlDocument document;
    if (!LoadLevelDocument(path, document))
        return false;
    TiXmlElement* root = document.RootElement();
    if (!root)
    {
        WriteError("ISpy Editor: the level file " + path + " has no root; the groups are not saved");
        return false;
    }
    TiXmlElement* groupsElement = root->FirstChildElement("Groups");
    // An existing section is emptied and filled again in its place; otherwise one is appended. The
    // pointer kept is the one InsertEndChild returns, since the element passed in is only copied.
    if (groupsElement)
        groupsElement->Clear();
    else
        groupsElement = root->InsertEndChild(TiXmlElement("Groups"))->ToElement();
    const std::map<std::string, std::vector<std::string>>& second = groupNumerals[1];
    // The first map decides which groups are written and how many numerals each has; the second
    // only supplies "value2" by group name and position.
    for (const auto& group : groupNumerals[0])
    {
        TiXmlElement element("Group");
        element.SetAttribute("name", group.first.c_str());
        const auto other = second.find(group.first);
        for (size_t i = 0; i < group.second.size(); ++i)
        {
            TiXmlElement numeral("numeral");
            numeral.SetAttribute("value", group.second[i].c_str());
            // The maps should match; a missing string of the second language is written empty.
            const std::string value2 =
                other != second.end() && i < other->second.size() ? other->second[i] : std::string();
            numeral.SetAttribute("value2", value2.c_str());
            element.InsertEndChild(numeral);
        }
        // Inserted last because the insert copies the element: numerals added to it afterwards
        // would not reach the document.
        groupsElement->InsertEndChild(element);
    }
    return SaveLevelDocument(path, document);
}

void ISpyField::LoadLevelTextures()
{
    if (!levelRecord)
        return;
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> data = ReadWholeFile(levelRecord->path, &size, 1);
    if (!data)
        return;
    // The parser needs text that ends in zero. The index size is one past the content, so the
    // buffer must hold at least size + 1 bytes.
    data[static_cast<size_t>(size)] = 0;
    rapidxml::xml_document<char> document;
    try
    {
        // The parse works inside data, so the nodes used below are valid only while that array
        // lives; it is declared before the document and destroyed after it.
        Xml::ParseDocument(document, reinterpret_cast<char*>(data.get()));
    }
    catch (const std::exception& error)
    {
        WriteError("ISpy Editor: " + levelRecord->path + " does not parse: " + error.what());
        return;
    }
    // A level with the id "7" gives the group "ISpyLevel7".
    const std::string group = "ISpyLevel" + levelRecord->id;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    bool reloading = false;
    std::string lastPath;
    const Node* root = document.first_node();
    const Node* resources = root ? root->first_node("Resources") : nullptr;
    const Node* textures = resources ? resources->first_node("Textures2D") : nullptr;
    for (const Node* texture = textures ? textures->first_node("texture2D") : nullptr; texture;
         texture = texture->next_sibling("texture2D"))
    {
        const std::string id = Xml::NodeStringAttrOr(texture, "id", "");
        lastPath = Xml::NodeStringAttrOr(texture, "path", "");
        // A known texture is released first, so that the upload below brings it in anew; an
        // unknown one has to be registered before it can be uploaded. One known texture is enough
        // for the log to say "ReloadGroup:".
        if (registry.HasTexture(id))
        {
            reloading = true;
            registry.ReleaseResource(id);
        }
        else
            registry.AddTexture(lastPath, id, group, true, false);
        registry.UploadResource(id);
    }
    levelGroupName = group;
    WriteMessage((reloading ? "ReloadGroup:" : "UploadGroup:") + group);
    if (!lastPath.empty())
    {
        // The folder comes from the last texture listed and keeps its final backslash: "a\b\c.png"
        // gives "a\b\". A path without a backslash gives an empty folder, and a level with no
        // texture path leaves the earlier one as it was.
        const size_t slash = lastPath.find_last_of('\\');
        editorTextureFolder = slash == std::string::npos ? std::string() : lastPath.substr(0, slash + 1);
    }
}

void ISpyField::EnableEditor(const std::string& levelId)
{
    WriteMessage("ISpy Editor: editing level " + (levelId.empty() ? std::string("(current)") : levelId));
    ISpyEditorKit::Out().SendToScreen(Message("EditorInitLevel", levelId));
    Core::ResourceRegistry::Instance().UploadGroup("Editor");
    // Objects the game has hidden are shown again, so that each can be seen while editing.
    for (const ISpySpritePtr& object : sceneObjects)
    {
        object->SetDisplayVisible(true);
        object->SetPictureShown(true);
    }
    EnsureEditorParts();
    if (!sceneObjects.empty())
    {
        // Limits an old selection to the present objects: with 5 of them, 9 becomes 4 and -1
        // becomes 0. The scene is not empty here, so the upper limit is at least 0.
        selectedIndex = std::max(0, std::min(selectedIndex, static_cast<int>(sceneObjects.size()) - 1));
        EditorSelect(selectedIndex);
        return;
    }
    selectedIndex = -1;
    // The screen builds a new field for this message: nothing of this one is touched after it.
    ISpyEditorKit::Out().SendToScreen(Message("RestartScene"));
}

// ---------------------------------------------------------------- mouse, update, drawing

bool ISpyField::EditorMouseDown(const IPoint& point)
{
    EnsureEditorParts();
    // Off until proved otherwise: it turns true only on the paths where no control took the press,
    // which are also the paths that return false.
    editorMotion->sceneFocus = false;
    const bool selected = selectedIndex >= 0 && selectedIndex < static_cast<int>(editWindows.size()) &&
                          editWindows[static_cast<size_t>(selectedIndex)];
    // The question only stands over a selected object, and the object's cells act on it. It is
    // asked before the chooser and the cells: the shown box takes every click, so that a press on
    // Delete or a level under it does not act behind the question.
    if (selected && questionBox->OnMouseDown(point))
        return true;
    if (levelChooser->OnMouseDown(point))
        return true;
    for (const boost::shared_ptr<EditCell>& cell : topCells)
        if (cell->OnMouseDown(point))
            return true;
    if (selected)
        for (const boost::shared_ptr<EditCell>& cell : otherCells)
            if (cell->OnMouseDown(point))
                return true;
    // With Control held the window is passed over, even where it covers the point, and the press
    // goes on to the object list or the scene.
    if (selected && !Core::GetInputSystem().IsControlDown())
    {
        // With both modes off the window does not stand in the way, so the press goes straight to
        // the scene.
        if (!ISpyScene::showGeneralWindow && !ISpyScene::moveObjectMode)
        {
            editorMotion->sceneFocus = true;
            return false;
        }
        if (editWindows[static_cast<size_t>(selectedIndex)]->OnMouseDown(point))
            return true;
    }
    // The list has already written the new selectedIndex through its bound pointer; EditorSelect
    // only passes it on to the editor.
    if (ISpyScene::showGeneralWindow && caretList->OnMouseDown(point))
    {
        EditorSelect(selectedIndex);
        return true;
    }
    editorMotion->sceneFocus = true;
    return false;
}

// Reports the controls with their places and whether they can be used now. It creates no parts,
// unlike the mouse handlers, so each part is tested for null. Controls out of use are still
// listed, with their flag off.
void ISpyField::ListEditorControls(const FPoint& origin, bool takesInput, std::vector<GUI::ListedControl>& controls)
{
    using GameWidgets::ListedRect;
    auto listCell = [&](const EditCell& cell, const FPoint& from, bool shown)
    { controls.push_back(cell.Listed(from, shown)); };
    const bool on = IsEditorMode() && takesInput;
    // While the question is up only its own cells are listed as usable, just as EditorMouseDown
    // offers it the press first.
    const bool asking = questionBox && questionBox->shown;
    for (const auto* cells : {&topCells, &otherCells})
        for (const boost::shared_ptr<EditCell>& cell : *cells)
            if (cell)
                listCell(*cell, origin, on && !asking);
    if (EditCellList* chooser = levelChooser.get())
    {
        controls.push_back(ListedRect({chooser->caption}, chooser->header, origin, on && !asking));
        // The levels count as usable only while the chooser is open, but its header does so
        // whenever no question is shown.
        for (const EditCell& level : chooser->cells)
            listCell(level, origin, on && !asking && chooser->open);
    }
    if (const EditQuestionDialog* question = questionBox.get())
    {
        // The question's cells are placed relative to its box: with the origin at (10, 20) and the
        // box at (300, 200) they are listed from (310, 220).
        const FPoint box(origin.x + float(question->box.x), origin.y + float(question->box.y));
        for (const EditCell& cell : question->cells)
            listCell(cell, box, on && asking);
    }
    if (selectedIndex < 0 || selectedIndex >= int(editWindows.size()) || !editWindows[size_t(selectedIndex)])
        return;
    const ISpyEditWindow& window = *editWindows[size_t(selectedIndex)];
    const bool open = on && !asking && ISpyScene::showGeneralWindow && !ISpyScene::moveObjectMode;
    // ApplyRect and the rows are in the window's own points, so the shared window origin is added
    // to the field's.
    const FPoint from(origin.x + ISpyEditWindow::origin.x, origin.y + ISpyEditWindow::origin.y);
    controls.push_back(ListedRect({"Apply"}, window.ApplyRect(), from, open));
    for (const EditRow& row : window.rows)
        controls.push_back(ListedRect({row.attribute.name}, row.HitRect(), from, open));
}

bool ISpyField::EditorMouseUp(const IPoint& point)
{
    if (!IsEditorMode())
        return false;
    EnsureEditorParts();
    const bool windowShown = ISpyScene::showGeneralWindow || ISpyScene::moveObjectMode;
    if (!Core::GetInputSystem().IsControlDown() && windowShown && selectedIndex >= 0 &&
        selectedIndex < static_cast<int>(editWindows.size()) && editWindows[static_cast<size_t>(selectedIndex)])
    {
        // The window may replace itself through "ApplyChange": it is kept for the call.
        const boost::shared_ptr<ISpyEditWindow> window = editWindows[static_cast<size_t>(selectedIndex)];
        window->OnMouseUp(point);
    }
    const Message picked = levelChooser->OnMouseUp(point);
    if (picked.is("Command"))
    {
        // Returns at once, so the cells and the question do not get a release that has picked
        // another level.
        ISpyEditorKit::Out().SendToScreen(Message("EnableEditorMode", picked.getData()));
        return true;
    }
    for (std::vector<boost::shared_ptr<EditCell>>* cells : {&topCells, &otherCells})
    {
        // As with the keys, a copy is walked because the command runs inside the loop and may
        // change the field's lists.
        const std::vector<boost::shared_ptr<EditCell>> offered = *cells;
        for (const boost::shared_ptr<EditCell>& cell : offered)
        {
            const Message answer = cell->OnMouseUp(point);
            if (answer.is("Command"))
            {
                OnMessage(answer);
                break;
            }
        }
    }
    questionBox->OnMouseUp(point);
    return false;
}

void ISpyField::EditorMouseMove(const IPoint& point)
{
    EnsureEditorParts();
    levelChooser->UpdateHover(point);
    for (std::vector<boost::shared_ptr<EditCell>>* cells : {&topCells, &otherCells})
        for (const boost::shared_ptr<EditCell>& cell : *cells)
            cell->hover = cell->rect.Contains(point);
    // The window follows the pointer while it shows or while the selection is highlighted.
    const bool windowFollows = ISpyScene::showGeneralWindow || ISpyScene::showBlick;
    if (windowFollows && selectedIndex >= 0 && selectedIndex < static_cast<int>(editWindows.size()) &&
        editWindows[static_cast<size_t>(selectedIndex)])
        editWindows[static_cast<size_t>(selectedIndex)]->OnMouseMove(point);
    // Pointer movement reaches the scene part only when there is an editor object to work on; the
    // controls above do not need one.
    if (editor)
        editorMotion->OnMouseMove(*editor, point);
}

void ISpyField::EditorMouseDoubleClick(const IPoint& point)
{
    if (!IsEditorMode() || !ISpyScene::showGeneralWindow)
        return;
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(editWindows.size()) &&
        editWindows[static_cast<size_t>(selectedIndex)])
        editWindows[static_cast<size_t>(selectedIndex)]->OnMouseDoubleClick(point);
}

void ISpyField::EditorMouseWheel(int delta)
{
    EnsureEditorParts();
    // The object list scrolls only while it shows: the window on and an object selected.
    if (!ISpyScene::showGeneralWindow || selectedIndex < 0 || selectedIndex >= static_cast<int>(sceneObjects.size()))
        return;
    // The wheel moves the selection through the list's bound pointer. Comparing before and after
    // spares the editor a new selection when the index did not change.
    const int before = selectedIndex;
    caretList->OnMouseWheel(delta);
    if (selectedIndex != before)
        EditorSelect(selectedIndex);
}

void ISpyField::EditorUpdateControls(float dt)
{
    if (!IsEditorMode())
        return;
    EnsureEditorParts();
    if (ISpyScene::showGeneralWindow && selectedIndex >= 0 && selectedIndex < static_cast<int>(editWindows.size()) &&
        editWindows[static_cast<size_t>(selectedIndex)])
        editWindows[static_cast<size_t>(selectedIndex)]->Update(dt);
    // Runs even while the window is hidden, unlike the window's own update.
    caretList->Update(dt);
}

void ISpyField::EditorUpdateMotion(float dt)
{
    if (!IsEditorMode())
    {
        // The editor is off again: "DevMode" gets its earlier value back.
        devModeHold.reset();
        return;
    }
    EnsureEditorParts();
    editorMotion->Update(*editor, dt);
}

void ISpyField::EditorDraw()
{
    if (!IsEditorMode())
        return;
    EnsureEditorParts();
    // Drawn from back to front: the scene marks first, then cells, chooser, object list and
    // window.
    editorMotion->Draw(*editor);
    for (const boost::shared_ptr<EditCell>& cell : topCells)
        cell->Draw();
    levelChooser->Draw();
    // The object's cells, list and window only stand beside a selected object.
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(editWindows.size()) &&
        editWindows[static_cast<size_t>(selectedIndex)])
    {
        for (const boost::shared_ptr<EditCell>& cell : otherCells)
            cell->Draw();
        if (ISpyScene::showGeneralWindow)
        {
            caretList->Draw();
            editWindows[static_cast<size_t>(selectedIndex)]->Draw();
        }
    }
    // Drawn last so that it lies over all the other controls, in line with its being the first to
    // get a press.
    questionBox->Draw();
}
