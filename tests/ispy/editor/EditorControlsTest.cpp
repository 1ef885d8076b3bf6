// The level editor's small controls: cells, value lists, the question box, the object list, the
// value kinds, the value box's caret editing, the property rows and the editor's item lists.
#include "Core/InputSystemImpl.h"
#include "Core/Utf8.h"
#include "EditorTestKit.h"
#include "gui/WidgetTestKit.h"
#include "ispy/ISpyField.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditItemList.h"
#include "ispy/editor/EditRow.h"
#include "platform/VirtualKeys.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "render/RenderDeviceInterface.h"
#include "resources/TextPrinting.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingRenderDevice.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <memory>
#include <tuple>

using EditorTest::Key;
using EditorTest::RecordingLink;
using EditorTest::RecordingWidget;

namespace
{
std::vector<std::string> Names(int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back("level" + std::to_string(i));
    return names;
}
} // namespace

TEST(EditCellListTest, ColumnsFollowTheItemCountAndCellsFillRowsLeftToRight)
{
    struct Case
    {
        int items, columns, rows;
    };
    for (const Case& c : {Case{24, 1, 24}, Case{25, 2, 13}, Case{26, 2, 13}})
    {
        EditCellList list("Select level", IRect(100, 700, 90, 20), 90);
        list.SetItems("level3", Names(c.items));
        ASSERT_EQ(static_cast<size_t>(c.items), list.cells.size());
        int maxColumn = 0, lowest = 700;
        for (const EditCell& cell : list.cells)
        {
            maxColumn = std::max(maxColumn, (cell.rect.x - 100) / 90);
            lowest = std::min(lowest, cell.rect.y);
            EXPECT_EQ(cell.command == "level3", cell.state);
        }
        EXPECT_EQ(c.columns, maxColumn + 1) << c.items;
        EXPECT_EQ(700 - 18 * c.rows, lowest) << c.items;
    }
    // Item 1 of two columns stands right of item 0 in the first row.
    EditCellList two("T", IRect(0, 100, 20, 15), 80);
    two.SetItems("", Names(26));
    EXPECT_EQ(IRect(80, 82, 80, 18), two.cells[1].rect);
    EXPECT_EQ(IRect(0, 64, 80, 18), two.cells[2].rect);
}

TEST(EditCellListTest, OpensOnTheHeaderAndAnswersThePickedValue)
{
    EditCellList list("Select level", IRect(100, 700, 90, 20), 90);
    list.SetItems("level0", Names(3));
    // Closed: the cells take nothing.
    EXPECT_FALSE(list.OnMouseDown(IPoint(110, 690)));
    EXPECT_TRUE(list.OnMouseDown(IPoint(110, 705)));
    EXPECT_TRUE(list.open);
    // A release over the header answers nothing and leaves it open.
    EXPECT_TRUE(list.OnMouseUp(IPoint(110, 705)).getPublisher().empty());
    EXPECT_TRUE(list.open);
    // A press on a cell and a release outside it fires nothing and closes.
    EXPECT_TRUE(list.OnMouseDown(IPoint(110, 665)));
    EXPECT_TRUE(list.OnMouseUp(IPoint(500, 500)).is("No"));
    EXPECT_FALSE(list.open);
    EXPECT_FALSE(list.cells[1].pressed);
    // Press and release on level1 picks it.
    list.OnMouseDown(IPoint(110, 705));
    list.OnMouseDown(IPoint(110, 665));
    const Message picked = list.OnMouseUp(IPoint(110, 665));
    EXPECT_TRUE(picked.is("Command", "level1"));
    EXPECT_EQ("level1", list.value);
    EXPECT_FALSE(list.cells[0].state);
    EXPECT_TRUE(list.cells[1].state);
}

TEST(EditCellTest, HotKeysAndTheQuestionBox)
{
    EditCell cell("Yes", IRect(0, 0, 50, 20), "#cell_button_type", "abracadabra");
    cell.hotKey = -112;
    EXPECT_TRUE(cell.AcceptMessage(Key(-113)).getPublisher().empty());
    const Message pressed = cell.AcceptMessage(Key(-112));
    EXPECT_TRUE(pressed.is("Command", "Yes"));
    EXPECT_TRUE(pressed.getVariables().getBool("press"));
    EXPECT_TRUE(cell.AcceptMessage(Message("KeyPress", std::string("x12"))).getPublisher().empty());

    RecordingLink link;
    EditQuestionDialog box;
    EXPECT_FALSE(box.OnMouseDown(IPoint(5, 5)));
    box.Show("DeleteObject", "Do you want delete object?", IRect(300, 200, 0, 0), Color(255, 200, 200, 255));
    ASSERT_EQ(2u, box.cells.size());
    const int w = box.box.width;
    EXPECT_EQ(IRect(w / 4 - 25, 10, 50, 20), box.cells[0].rect);
    EXPECT_EQ(IRect(w * 3 / 4 - 25, 10, 50, 20), box.cells[1].rect);
    // Without the editor's font the question has no width: the cells are set apart by hand.
    box.cells[0].rect = IRect(25, 10, 50, 20);
    box.cells[1].rect = IRect(125, 10, 50, 20);
    // The shown box takes every click, also one far away.
    EXPECT_TRUE(box.OnMouseDown(IPoint(0, 900)));
    box.OnMouseUp(IPoint(0, 900));
    EXPECT_TRUE(box.shown);
    // "Cancel" hides it and sends nothing; "Yes" sends the command to the screen.
    box.OnMouseDown(IPoint(450, 215));
    box.OnMouseUp(IPoint(450, 215));
    EXPECT_FALSE(box.shown);
    EXPECT_TRUE(link.screen.empty());
    box.Show("DeleteObject", "Do you want delete object?", IRect(300, 200, 0, 0), Color(255, 200, 200, 255));
    box.cells[1].rect = IRect(125, 10, 50, 20);
    box.OnMouseDown(IPoint(300 + w / 4, 215));
    box.OnMouseUp(IPoint(300 + w / 4, 215));
    EXPECT_FALSE(box.shown);
    ASSERT_EQ(std::vector<std::string>{"Command:DeleteObject"}, link.screen);
    EXPECT_TRUE(link.screenMessages[0].getVariables().getBool("press"));
}

TEST(EditQuestionDialogTest, TheBoxOpensAtTheMouseWholeOnTheScreen)
{
    // The Insert and Delete cells lie at the top edge: a box rising 100 px from there would show
    // its question above the screen. -1 stands for the right edge less the box's width.
    struct Case
    {
        IPoint mouse;
        IPoint expected;
    };
    for (const Case& c : {Case{IPoint(300, 200), IPoint(300, 200)}, Case{IPoint(38, 729), IPoint(38, 668)},
                          Case{IPoint(1024, 768), IPoint(-1, 668)}, Case{IPoint(-5, -8), IPoint(0, 0)}})
    {
        EditQuestionDialog box;
        box.Show("InsertObject", "Do you want create new object?", IRect(c.mouse.x, c.mouse.y, 0, 0),
                 Color(200, 200, 255, 255));
        const int x = c.expected.x < 0 ? 1024 - box.box.width : c.expected.x;
        EXPECT_EQ(IPoint(x, c.expected.y), IPoint(box.box.x, box.box.y)) << c.mouse.x << ", " << c.mouse.y;
        EXPECT_EQ(100, box.box.height);
        // The cells stay where the box puts them.
        EXPECT_EQ(IRect(box.box.width / 4 - 25, 10, 50, 20), box.cells[0].rect);
    }
}

TEST(EditQuestionDialogTest, TheQuestionIsCentredOnTheBox)
{
    TestSupport::RecordingRenderDevice device;
    Render::device = &device;
    WidgetTest::AddFixedFont("EditorFont2");
    EditQuestionDialog box;
    const std::string question = "Do you want delete object?";
    box.Show("DeleteObject", question, IRect(300, 200, 0, 0), Color(255, 200, 200, 255));
    const int width = Render::GetStringWidth(question, "EditorFont2");
    ASSERT_GT(width, 100);
    EXPECT_EQ(width + 10, box.box.width);
    box.Draw();
    // The question is the draw with the most glyphs; its middle is the box's.
    const TestSupport::RecordingRenderDevice::Draw* text = nullptr;
    for (const auto& draw : device.Draws())
        if (!text || draw.vertices.size() > text->vertices.size())
            text = &draw;
    ASSERT_TRUE(text && text->vertices.size() >= 6 * 20);
    float left = 1e9f, right = -1e9f;
    for (const Render::Vertex& v : text->vertices)
    {
        left = std::min(left, v.x + text->world.m[12]);
        right = std::max(right, v.x + text->world.m[12]);
    }
    EXPECT_NEAR(300.0f + box.box.width / 2.0f, (left + right) / 2.0f, 6.0f);
    EXPECT_GE(left, 300.0f);
    EXPECT_LE(right, 300.0f + box.box.width);
    Render::ClearFonts();
    Render::device = nullptr;
}

TEST(CaretListTest, ClicksSelectShownObjectsAndTheListFollowsTheSelection)
{
    TestSupport::RecordingRenderDevice device;
    Render::device = &device;
    ISpySpriteList objects;
    for (int i = 0; i < 25; ++i)
        objects.push_back(boost::make_shared<ISpySprite>(DisplayObject2DPtr(), nullptr, 1));
    int selected = 0;
    CaretList list;
    list.Bind(&objects, &selected);
    // Row 2 from the top lies at y 70 + 180 - 40.
    EXPECT_TRUE(list.OnMouseDown(IPoint(20, 215)));
    EXPECT_EQ(2, selected);
    EXPECT_FALSE(list.OnMouseDown(IPoint(300, 215)));
    selected = 24;
    list.Update(0.0f);
    EXPECT_EQ(10, list.firstVisible);
    list.Update(0.0f);
    EXPECT_EQ(15, list.firstVisible);
    list.AcceptMessage(Message("CaretDown"));
    EXPECT_EQ(15, list.firstVisible);
    selected = 0;
    list.Update(0.0f);
    list.Update(0.0f);
    EXPECT_EQ(0, list.firstVisible);
    // A row that shows no object selects nothing.
    ISpySpriteList few(objects.begin(), objects.begin() + 3);
    CaretList small;
    small.Bind(&few, &selected);
    selected = 1;
    EXPECT_TRUE(small.OnMouseDown(IPoint(20, 70 + 180 - 20 * 5 + 5)));
    EXPECT_EQ(1, selected);
    objects.clear();
    few.clear();
    Render::device = nullptr;
}

TEST(EditorAttributeTest, ValueKinds)
{
    struct Case
    {
        const char* type;
        const char* value;
        int state;
    };
    for (const Case& c :
         {Case{"float", "-1.5", 2}, Case{"float", ".5", 2}, Case{"float", "-", 2}, Case{"float", "", 2},
          Case{"float", "1.2.3", 0}, Case{"float", "1-2", 0}, Case{"float", "1e5", 0}, Case{"int", "-12", 2},
          Case{"int", "1.0", 0}, Case{"int", "+3", 0}, Case{"string", "anything at all", 2}, Case{"selectable", "", 2},
          Case{"texture", "no_such_texture", 0}, Case{"effect", "NoSuchEffect", 0}})
    {
        ISpyEditorAttribute attribute("a", c.type, c.value);
        EXPECT_EQ(c.state, attribute.Check()) << c.type << " " << c.value;
    }
    ISpyEditorAttribute optional("picture", "texture", "");
    optional.optional = true;
    EXPECT_EQ(2, optional.Check());
    EXPECT_TRUE(optional.SetValue("missing"));
    EXPECT_EQ(0, optional.state);
}

TEST(ExEditBoxTest, CaretEditing)
{
    TestSupport::FakeWindowSystem windows;
    RecordingLink link;
    ExEditBox box("default", nullptr);
    auto type = [&](int key) { box.AcceptMessage(Key(key)); };
    // A blank into an empty box is dropped; after a character it is kept.
    type(32);
    EXPECT_EQ("", box.GetText());
    type('a');
    type(32);
    type('b');
    EXPECT_EQ("a b", box.GetText());
    EXPECT_EQ(3, box.Caret());
    type(-39);
    EXPECT_EQ(3, box.Caret());
    type(-46);
    EXPECT_EQ("a b", box.GetText());
    type(-36);
    type(-37);
    EXPECT_EQ(0, box.Caret());
    type(8);
    EXPECT_EQ("a b", box.GetText());
    type(-46);
    EXPECT_EQ(" b", box.GetText());
    type(-35);
    type(8);
    EXPECT_EQ(" ", box.GetText());
    // Multi-byte characters are one caret step each.
    type(0xE9);
    EXPECT_EQ(" \xC3\xA9", box.GetText());
    type(-37);
    type(-37);
    type('x');
    EXPECT_EQ("x \xC3\xA9", box.GetText());
    // Enter typed queues "Ok".
    type(13);
    EXPECT_EQ(std::vector<std::string>{"Ok:press"}, link.queued);
    // The length limit (20 without a template) stops typing.
    for (int i = 0; i < 30; ++i)
        type('z');
    EXPECT_EQ(20, Utf8::Length(box.GetText()));
}

TEST(EditRowTest, EnterCommitsEscapeResetsAndTheClipboardCopiesAndPastes)
{
    TestSupport::FakeWindowSystem windows;
    RecordingLink link;
    EditRow row(ISpyEditorAttribute("x", "int", "12"), IPoint(0, -20));
    EXPECT_EQ(IRect(100, -20, 100, 20), row.rect);
    EXPECT_TRUE(row.MouseDown(IPoint(150, -10)));
    row.AcceptMessage(Key(-35));
    row.AcceptMessage(Key('5'));
    EXPECT_EQ("12", row.attribute.value);
    EXPECT_EQ("125", row.BoxText());
    row.AcceptMessage(Key(-13));
    EXPECT_EQ("125", row.attribute.value);
    row.AcceptMessage(Key('x'));
    row.AcceptMessage(Key(-13));
    EXPECT_EQ("125x", row.attribute.value);
    EXPECT_EQ(0, row.attribute.state);
    row.AcceptMessage(Key(8));
    row.AcceptMessage(Key(-27));
    EXPECT_EQ("125x", row.BoxText());
    // Ctrl+C copies the value, Ctrl+V takes the clipboard as value and box text.
    windows.SetKeyDown(Platform::VK_CONTROL, true);
    row.AcceptMessage(Key(-67));
    EXPECT_EQ("125x", link.clipboard);
    link.clipboard = "77";
    row.AcceptMessage(Key(-86));
    EXPECT_EQ("77", row.attribute.value);
    EXPECT_EQ("77", row.BoxText());
    // Pasted control characters do not reach the value.
    link.clipboard = "8\n9";
    row.AcceptMessage(Key(-86));
    EXPECT_EQ("89", row.attribute.value);
    windows.SetKeyDown(Platform::VK_CONTROL, false);
    // Rows that do not have the keyboard take no keys; "SetEValue" reaches the named row only.
    row.SetFocused(false);
    row.AcceptMessage(Key('1'));
    EXPECT_EQ("89", row.BoxText());
    Message set("SetEValue", std::string("only_general"));
    set.getVariables().setString("name", "y");
    set.getVariables().setString("value", "5");
    row.AcceptMessage(set);
    EXPECT_EQ("89", row.attribute.value);
    set.getVariables().setString("name", "x");
    row.AcceptMessage(set);
    EXPECT_EQ("5", row.attribute.value);
    EXPECT_EQ("5", row.BoxText());
}

// The row's copy and paste through the window system's clipboard (SDL under the test display).
TEST(EditRowTest, ClipboardThroughSdl)
{
    Platform::SdlWindowSystem sdl;
    if (!sdl.IsAvailable())
        GTEST_SKIP() << "no display";
    struct SdlClipboard final : ISpyEditorKit::Link
    {
        explicit SdlClipboard(Platform::SdlWindowSystem& s) : system(s) { ISpyEditorKit::SetLink(this); }
        ~SdlClipboard() override { ISpyEditorKit::SetLink(nullptr); }
        bool SetClipboard(const std::string& text) override { return system.SetClipboardText(text); }
        bool GetClipboard(std::string& text) override
        {
            text = system.GetClipboardText();
            return true;
        }
        Platform::SdlWindowSystem& system;
    } link(sdl);
    TestSupport::FakeWindowSystem keys;
    keys.SetKeyDown(Platform::VK_CONTROL, true);
    EditRow from(ISpyEditorAttribute("name", "string", "Seashell \xC3\xA9"), IPoint(0, -20));
    from.SetFocused(true);
    from.AcceptMessage(Key(-67));
    if (sdl.GetClipboardText() != "Seashell \xC3\xA9")
        GTEST_SKIP() << "the display has no clipboard";
    EditRow to(ISpyEditorAttribute("name", "string", "old"), IPoint(0, -40));
    to.SetFocused(true);
    to.AcceptMessage(Key(-86));
    EXPECT_EQ("Seashell \xC3\xA9", to.attribute.value);
    EXPECT_EQ("Seashell \xC3\xA9", to.BoxText());
}

TEST(EditItemListTest, ClicksSelectRowsAndReportActivation)
{
    RecordingLink link;
    RecordingWidget owner("owner");
    std::vector<std::string> items = {"a", "b", "c"};
    EditItemList list("Items", IPoint(100, 500), Color(130, 130, 130, 255), &owner, 10, 200, true);
    list.Bind(&items);
    // Row 1 spans y 460..480; a point 19 px above the first row still gives row 0.
    EXPECT_TRUE(list.MouseDown(IPoint(150, 470)));
    EXPECT_EQ(1, list.GetSelected());
    EXPECT_EQ(std::vector<std::string>{"Activate:" + list.GetId()}, owner.received);
    EXPECT_TRUE(list.MouseDown(IPoint(150, 519)));
    EXPECT_EQ(0, list.GetSelected());
    // Below the last entry: the last one, not active.
    owner.received.clear();
    EXPECT_TRUE(list.MouseDown(IPoint(150, 300)));
    EXPECT_EQ(2, list.Selected());
    EXPECT_FALSE(list.IsActive());
    EXPECT_TRUE(owner.received.empty());
    // Beside the rows: not handled, inactive.
    EXPECT_FALSE(list.MouseDown(IPoint(50, 470)));
    EXPECT_EQ(-1, list.GetSelected());
    // Two lists of one caption still differ.
    EditItemList other("Items", IPoint(0, 0), Color(), &owner, 1, 10, false);
    EXPECT_NE(list.GetId(), other.GetId());
}

namespace
{
// The first listed control that takes a press at the point, "" for none.
std::string ListedAt(const std::vector<GUI::ListedControl>& controls, const IPoint& point)
{
    for (const GUI::ListedControl& control : controls)
        if (control.takesPress && control.hit(point))
            return control.names.front();
    return "";
}
} // namespace

// A list names its rows as a click takes them: at every point the listed row is the one the click
// selects (none where it selects none, below the last row and beside them).
TEST(EditItemListTest, ListedRowsAreTheRowsAClickSelects)
{
    RecordingLink link;
    RecordingWidget owner("owner");
    std::vector<std::string> items = {"a", "b", "c"};
    EditItemList list("Items", IPoint(100, 500), Color(130, 130, 130, 255), &owner, 10, 200, true);
    list.Bind(&items);
    std::vector<GUI::ListedControl> controls;
    list.ListRows(FPoint(), true, controls);
    ASSERT_EQ(3u, controls.size());
    const IPoint points[] = {IPoint(150, 470), IPoint(150, 519), IPoint(101, 499), IPoint(299, 441), IPoint(150, 440),
                             IPoint(150, 300), IPoint(50, 470),  IPoint(300, 470), IPoint(100, 470)};
    for (const IPoint& point : points)
    {
        SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
        list.MouseDown(point);
        const int row = list.GetSelected();
        EXPECT_EQ(row < 0 ? std::string() : "row" + std::to_string(row), ListedAt(controls, point));
    }
    // Listed from a widget whose handlers take the layer's points less its origin.
    std::vector<GUI::ListedControl> moved;
    list.ListRows(FPoint(10.0f, 20.0f), true, moved);
    EXPECT_EQ("row1", ListedAt(moved, IPoint(160, 490)));
    EXPECT_EQ("", ListedAt(moved, IPoint(105, 470)));
}

// The editor's lists take no press while a layer over them keeps the presses; a cell is listed by
// its command, then its caption, over the rectangle its press takes.
TEST(ComboboxTest, ListedControlsFollowTheLayersInputAndTheCellsRectangles)
{
    RecordingLink link;
    RecordingWidget parent("parent");
    ComboboxEditable names("Combobox2", nullptr);
    Message open("Init");
    open.getVariables().setWidget("parent", &parent);
    names.AcceptMessage(open);
    for (const char* entry : {"a", "b"})
        names.AcceptMessage(Message("AddItem", std::string(entry)));
    for (bool takesInput : {true, false})
    {
        GUI::ControlsContext context;
        context.layerTakesInput = takesInput;
        std::vector<GUI::ListedControl> controls;
        names.ListControls(context, controls);
        ASSERT_FALSE(controls.empty());
        for (const GUI::ListedControl& control : controls)
            EXPECT_EQ(takesInput, control.takesPress) << control.names.front();
    }

    EditCell cell("Save and exit", IRect(10, 20, 50, 20), "#cell_button_type", "");
    cell.command = "cell_save_exit";
    const GUI::ListedControl listed = cell.Listed(FPoint(100.0f, 0.0f), true);
    EXPECT_EQ((std::vector<std::string>{"cell_save_exit", "Save and exit"}), listed.names);
    const IPoint points[] = {IPoint(10, 20), IPoint(59, 39), IPoint(60, 30),
                             IPoint(9, 30),  IPoint(30, 40), IPoint(30, 19)};
    for (const IPoint& point : points)
    {
        SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
        EditCell probe = cell;
        EXPECT_EQ(probe.OnMouseDown(point), listed.hit(IPoint(point.x + 100, point.y)));
    }
}

TEST(EditItemListTest, TypingInsertAndDelete)
{
    RecordingLink link;
    RecordingWidget owner("owner");
    std::vector<std::string> items;
    EditItemList list("Group", IPoint(100, 500), Color(), &owner, 2, 200, true);
    list.Bind(&items);
    // Insert on an empty list inserts at 0; delete without a selection does nothing.
    list.AcceptMessage(Message("Command", std::string("cell_delete")));
    list.AcceptMessage(Message("Command", std::string("cell_insert")));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("OnInsertItem:Group", owner.received.back());
    EXPECT_EQ(0, owner.messages.back().getIntegerParam());
    list.AcceptMessage(Message("Activate", list.GetId()));
    list.AcceptMessage(Key('x'));
    EXPECT_EQ("x", items[0]);
    list.AcceptMessage(Message("Command", std::string("cell_insert")));
    list.AcceptMessage(Message("Command", std::string("cell_insert")));
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(2, list.Selected());
    // Two visible rows: the selection is the last visible one.
    EXPECT_EQ(1, list.FirstVisible());
    list.AcceptMessage(Key('y'));
    EXPECT_EQ((std::vector<std::string>{"x", "", "y"}), items);
    list.AcceptMessage(Message("Command", std::string("cell_delete")));
    EXPECT_EQ("OnDeleteItem:Group", owner.received.back());
    EXPECT_EQ((std::vector<std::string>{"x", ""}), items);
    // Every message is queued again for the layer's handler.
    EXPECT_EQ(2u, link.Count(link.queued, "Command:cell_delete"));
    // An inactive list takes no typing.
    list.AcceptMessage(Message("Activate", std::string("another")));
    list.AcceptMessage(Key('q'));
    EXPECT_EQ((std::vector<std::string>{"x", ""}), items);
}

TEST(EditItemListTest, SharedListCellsAreLoadedOnce)
{
    SharedEditListCells().clear();
    std::string xml = "<EditList><cell x=\"1\" y=\"2\" width=\"3\" height=\"4\" command=\"cell_insert\" key=\"-45\"/>"
                      "</EditList>";
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back(0);
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    LoadEditListCells(document.first_node());
    LoadEditListCells(document.first_node());
    ASSERT_EQ(1u, SharedEditListCells().size());
    // One hot key inserts one row, even with two editor layers built.
    RecordingLink link;
    std::vector<std::string> items = {"a"};
    EditItemList list("Items", IPoint(0, 100), Color(), nullptr, 5, 100, true);
    list.Bind(&items);
    list.AcceptMessage(Key(-45));
    EXPECT_EQ(2u, items.size());
    SharedEditListCells().clear();
}

TEST(ComboboxTest, PicksAnswerTheParentAndSaveSendsTheNames)
{
    RecordingLink link;
    RecordingWidget parent("parent");
    Combobox pick("Combobox1", nullptr);
    Message init("Init");
    init.getVariables().setString("command", "group");
    init.getVariables().setWidget("parent", &parent);
    pick.AcceptMessage(init);
    pick.AcceptMessage(Message("AddItem", std::string("")));
    pick.AcceptMessage(Message("AddItem", std::string("shells")));
    const IPoint at = pick.List().Position();
    EXPECT_FALSE(pick.MouseDown(IPoint(at.x + 10, at.y - 30)));
    ASSERT_EQ(std::vector<std::string>{"OnSelectInCombobox:group"}, parent.received);
    EXPECT_EQ("shells", parent.messages[0].getVariables().getString("value"));
    EXPECT_EQ(std::vector<std::string>{"PopLayer"}, link.queued);
    // Outside every entry nothing is queued.
    link.queued.clear();
    pick.MouseDown(IPoint(at.x + 10, at.y - 300));
    EXPECT_TRUE(link.queued.empty());

    ComboboxEditable names("Combobox2", nullptr);
    Message open("Init");
    open.getVariables().setWidget("parent", &parent);
    names.AcceptMessage(open);
    for (const char* entry : {"a", "", "b"})
        names.AcceptMessage(Message("AddItem", std::string(entry)));
    parent.received.clear();
    names.AcceptMessage(Message("Save"));
    EXPECT_EQ((std::vector<std::string>{"NamesClear", "NamesAdd:a", "NamesAdd:b", "NamesEnd"}), parent.received);
}

namespace
{
uint32_t Argb(int r, int g, int b, int a)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// The fills and outlines a drawing makes, in order: "fill" or "line", the colour, the blend mode.
std::vector<std::tuple<std::string, uint32_t, int>> Shapes(const TestSupport::RecordingRenderDevice& device)
{
    std::vector<std::tuple<std::string, uint32_t, int>> shapes;
    for (const auto& draw : device.Draws())
    {
        if (draw.vertices.empty() || draw.texture)
            continue;
        if (draw.name == "DrawLine")
        {
            const auto line = std::make_tuple(std::string("line"), draw.vertices[0].color, draw.blendMode);
            if (shapes.empty() || shapes.back() != line)
                shapes.push_back(line);
        }
        else if (draw.vertices.size() <= 6)
            shapes.emplace_back("fill", draw.vertices[0].color, draw.blendMode);
    }
    return shapes;
}
} // namespace

// The editor's own colours: the pick list's green header, the object list's green card with its
// chosen row lit and framed in red, and the lists' grey with an outline added over it.
TEST(EditorColoursTest, ListsDrawInTheEditorsColours)
{
    TestSupport::RecordingRenderDevice device;
    Render::device = &device;
    using Shape = std::tuple<std::string, uint32_t, int>;

    EditCellList chooser("Select level", IRect(830, 740, 90, 20), 90);
    chooser.Draw();
    EXPECT_EQ(std::vector<Shape>{Shape("fill", Argb(0, 200, 0, 155), 0)}, Shapes(device));

    device.ClearRecord();
    ISpySpriteList objects;
    for (int i = 0; i < 3; ++i)
        objects.push_back(boost::make_shared<ISpySprite>(DisplayObject2DPtr(), nullptr, 1));
    int selected = 1;
    CaretList list;
    list.Bind(&objects, &selected);
    list.Draw();
    EXPECT_EQ((std::vector<Shape>{Shape("fill", Argb(155, 255, 0, 240), 0), Shape("line", Argb(50, 255, 50, 255), 0),
                                  Shape("fill", Argb(155, 255, 0, 240), 2), Shape("line", Argb(255, 30, 30, 255), 0)}),
              Shapes(device));

    device.ClearRecord();
    std::vector<std::string> items = {"a", "b"};
    EditItemList grey("Group", IPoint(302, 310), Color(130, 130, 130, 255), nullptr, 10, 200, true);
    grey.Bind(&items);
    grey.Draw();
    const std::vector<Shape> shapes = Shapes(device);
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_EQ(Shape("fill", Argb(130, 130, 130, 255), 0), shapes[0]);
    EXPECT_EQ(Shape("line", Argb(130, 130, 130, 255), 2), shapes[1]);
    Render::device = nullptr;
}

// A red (invalid) or orange (doubtful) row tints its label area beside the box, whatever the
// width of the value column: the tint never runs under the value.
TEST(EditRowTest, TheInvalidTintCoversTheLabelAreaOnly)
{
    TestSupport::RecordingRenderDevice device;
    Render::device = &device;
    struct Case
    {
        int state, width;
        uint32_t colour;
    };
    for (const Case& c : {Case{0, 100, Argb(255, 30, 30, 180)}, Case{0, 180, Argb(255, 30, 30, 180)},
                          Case{1, 180, Argb(255, 150, 60, 180)}})
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " width " << c.width);
        device.ClearRecord();
        EditRow row(ISpyEditorAttribute("x", "int", "12"), IPoint(0, -20));
        row.SetWidth(c.width);
        row.attribute.state = c.state;
        row.Draw();
        const TestSupport::RecordingRenderDevice::Draw* tint = nullptr;
        for (const auto& draw : device.Draws())
            if (!draw.texture && !draw.vertices.empty() && draw.vertices[0].color == c.colour)
                tint = &draw;
        ASSERT_TRUE(tint);
        float left = 1e9f, right = -1e9f;
        for (const Render::Vertex& v : tint->vertices)
        {
            left = std::min(left, v.x + tint->world.m[12]);
            right = std::max(right, v.x + tint->world.m[12]);
        }
        EXPECT_FLOAT_EQ(static_cast<float>(row.rect.x - 100), left);
        EXPECT_FLOAT_EQ(static_cast<float>(row.rect.x), right);
    }
    Render::device = nullptr;
}
