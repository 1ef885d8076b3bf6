/*
 * Plays the player selection dialog by sending it the messages its buttons would send, and checks
 * the rows, the top popup and the players kept in info. Tests add players first, then Open shows
 * the list with the active player selected; rename, new and delete each put a further popup on
 * top, and its accept message changes info. The script tests replace the switching function with a
 * stub in the shared Lua state. The last test uses real mouse calls instead, to check where the
 * rows are hit.
 */
#include "Core/Script.h"
#include "PopupsTestKit.h"
#include "game/popups/ChangePlayerPopupWidget.h"
#include "support/LuaTestState.h"

#include <lua.hpp>

#include <algorithm>

namespace
{
// The list shows five rows at a time, the first at (200, 300). The further popups are linked by
// name: the name given in renamePopup, for example, is that of the RenamePopup element below. Both
// name boxes are called NewName, so AcceptName can serve either popup.
const char* POPUPS = R"(<Popups>
  <ChangePlayerPopup maxActiveNames="5" firstRowShown="0">
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="100" y="40"/>
    <button name="Cancel" textureBase="Btn" x="300" y="40"/>
    <backgroundTop textureId="Back" x="0" y="0"/>
    <backgroundBottom textureId="Back" x="0" y="0"/>
    <stripe textureId="Stripe" x="200" y="300"/>
    <topNamePos x="200" y="300"/>
    <playerName font="Fixed" scale="1"/>
    <selectedPlayerName font="Fixed" scale="1.2"/>
    <scrollUpButton textureId="Scroll" x="380" y="300"/>
    <scrollDownButton textureId="Scroll" x="380" y="100"/>
    <renamePopup name="RenamePopup"/>
    <deletePopup name="DeletePopup"/>
    <newPopup name="NewPopup"/>
    <cannotDeletePopup name="CannotDeletePopup"/>
    <textExist textId="NameExists" x="10" y="10"/>
  </ChangePlayerPopup>
  <RenamePopup><background textureId="Back"/><EditBox name="NewName" textId="Title" x="10" y="10" limit="40"/></RenamePopup>
  <NewPopup><background textureId="Back"/><EditBox name="NewName" textId="Title" x="10" y="10" limit="40"/></NewPopup>
  <DeletePopup><background textureId="Back"/></DeletePopup>
  <CannotDeletePopup><background textureId="Back"/></CannotDeletePopup>
</Popups>)";

class ChangePlayerPopupTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name :
             {"Back", "BtnUp", "BtnOver", "BtnDown", "ScrollUp", "ScrollOver", "ScrollDown", "ScrollInactive"})
            AddTexture(name, 400, 300);
        // The stripe's height of 30 is also the distance between rows that the tests below expect.
        AddTexture("Stripe", 200, 30);
        Core::ResourceRegistry::Instance().AddText("Title", TText("", "font=Fixed"));
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->SetUserFolder(folder.Path() + "/");
        // The popup file is written and its path stored before the widget is built and opened, so
        // the layout is in place whenever the widget asks for it.
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", POPUPS));
        widget.reset(new ChangePlayerPopupWidget("players", Parse("<ChangePlayerPopupWidget name='players'/>")));
    }

    // The active name has to be one of the players known by then. Call this before Open, as the
    // tests expect the list to hold these players in the order given.
    void AddPlayers(std::initializer_list<const char*> names, const char* active)
    {
        for (const char* name : names)
            info->AddNewPlayer(name);
        info->setActivePlayer(active);
    }

    void Open()
    {
        Message init("ChangePlayerPopupLayer", "Init");
        init.getVariables().setString("name", "ChangePlayerPopup");
        init.getVariables().setString("callingLayerName", "TankLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        widget->AcceptMessage(init);
        // A full second gives the opening time to end before a test presses anything.
        widget->Update(1.0f);
    }

    // Gives an empty string when no popup is open, so a comparison fails cleanly instead of
    // reading through null.
    std::string TopName() const { return widget->GetTopPopup() ? widget->GetTopPopup()->GetName() : ""; }

    // Types into the top popup's name box as a pre-filled name would arrive, then accepts it.
    void AcceptName(const std::string& page, const std::string& text)
    {
        Message set("NewName", "SetText");
        set.getVariables().setString("text", text);
        widget->AcceptMessage(set);
        // The message name is built from the popup's name, for example "NewPopupAcceptName", so
        // page must match the popup on top.
        widget->AcceptMessage(Message(page + "AcceptName", "up"));
    }

    std::unique_ptr<ChangePlayerPopupWidget> widget;
};

// With seven players and five places the first row shown can be at most 7 - 5 = 2. The third press
// down therefore has nothing left to scroll, and rows 2 to 6 stay visible.
TEST_F(ChangePlayerPopupTest, SevenPlayersScrollByOneRowUntilTheLastIsShown)
{
    AddPlayers({"Ann", "Bob", "Cid", "Dan", "Eve", "Fay", "Gus"}, "Dan");
    Open();
    ASSERT_EQ(7u, widget->GetRows().size());
    EXPECT_EQ(3, widget->GetSelectedRow());
    EXPECT_FALSE(widget->CanScrollUp());
    EXPECT_TRUE(widget->CanScrollDown());
    for (int i = 0; i < 3; ++i)
        widget->AcceptMessage(Message("scrollDownChangePlayerPopup", "up"));
    EXPECT_EQ(2, widget->GetFirstRowShown());
    std::string shown;
    for (const auto& row : widget->GetRows())
        if (row.visible)
            shown += row.name.substr(0, 1);
    EXPECT_EQ("CDEFG", shown);
    EXPECT_FALSE(widget->CanScrollDown());
    EXPECT_TRUE(widget->CanScrollUp());
    // Row 2 is printed where the first row's name goes.
    EXPECT_FLOAT_EQ(300.0f, widget->GetRows()[2].namePosition.y);
    // A row lies at 300 - 30 * (row - first row shown), so row 0, two above the window, is at 300
    // + 60 = 360 even though it is not visible.
    EXPECT_FLOAT_EQ(360.0f, widget->GetRows()[0].namePosition.y);
    widget->Draw();
}

TEST_F(ChangePlayerPopupTest, TheActivePlayerCannotBeDeletedAnotherIsAfterTheQuestion)
{
    AddPlayers({"Ann", "Bob"}, "Ann");
    Open();
    // No row was clicked yet: opening selected the active player, so this asks to delete Ann.
    widget->AcceptMessage(Message("ChangePlayerPopupDelete", "up"));
    EXPECT_EQ("CannotDeletePopup", TopName());
    widget->AcceptMessage(Message("ClosePopup"));
    EXPECT_EQ("ChangePlayerPopup", TopName());

    // A row's button carries the player's name, so its release arrives as a message with that
    // name.
    widget->AcceptMessage(Message("Bob", "up"));
    EXPECT_EQ(1, widget->GetSelectedRow());
    widget->AcceptMessage(Message("ChangePlayerPopupDelete", "up"));
    EXPECT_EQ("DeletePopup", TopName());
    widget->AcceptMessage(Message("DeletePopupDeletePlayer", "up"));
    EXPECT_FALSE(info->isPlayerExist("Bob"));
    ASSERT_EQ(1u, widget->GetRows().size());
    // The deleted row 1 was the selected one; the selection has to move to a row that still
    // exists.
    EXPECT_EQ(0, widget->GetSelectedRow());
    // One sound for each popup opened: the list, the refusal and the question. Coming back to the
    // list adds none.
    EXPECT_EQ(3u, CountSamples("PanelMoveIn"));
}

TEST_F(ChangePlayerPopupTest, RenameToItsOwnNameClosesToAnotherPlayersNameWarnsUntilAKeyIsPressed)
{
    AddPlayers({"Ann", "Bob"}, "Ann");
    Open();
    widget->AcceptMessage(Message("ChangePlayerPopupRename", "up"));
    ASSERT_EQ("RenamePopup", TopName());
    EXPECT_EQ("Ann", widget->GetTopPopup()->GetEditText("NewName"));
    AcceptName("RenamePopup", "Bob");
    // The name is taken by another player, so the popup stays and nothing is renamed; the next key
    // clears the warning.
    EXPECT_TRUE(widget->IsWarningWanted());
    widget->AcceptMessage(Message("KeyPress", "65"));
    EXPECT_FALSE(widget->IsWarningWanted());
    AcceptName("RenamePopup", "Ann");
    // Keeping the own name is not a clash: the popup starts to close and the player stays.
    EXPECT_FALSE(widget->GetTopPopup()->IsOpening());
    EXPECT_TRUE(info->isPlayerExist("Ann"));

    widget->AcceptMessage(Message("ClosePopup"));
    widget->AcceptMessage(Message("ChangePlayerPopupRename", "up"));
    // The two spaces are typed on purpose: a run of spaces is reduced to one before the name is
    // stored.
    AcceptName("RenamePopup", "Anna  Maria");
    EXPECT_TRUE(info->isPlayerExist("Anna Maria"));
    EXPECT_FALSE(info->isPlayerExist("Ann"));
    EXPECT_EQ("Anna Maria", widget->GetRows()[0].name);
}

// A name from the edit box (typed, or pre-filled from a saved game) must not be able to change a
// path once it becomes part of a file name.
TEST_F(ChangePlayerPopupTest, NamesLoseSeparatorsAndControlCharactersBeforeTheyReachTheGameState)
{
    AddPlayers({"Ann"}, "Ann");
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // Separators are removed and the rest is kept: "../../outside" loses its two slashes and
    // leaves four dots in front, which no longer form a path step. In the last case the tab and
    // the character 1 go, leaving "tabhere".
    const Case cases[] = {
        {"../../outside", "....outside"},
        {"C:\\Windows\\x", "CWindowsx"},
        {"sub/dir", "subdir"},
        {"tab\there\x01", "tabhere"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Open();
        widget->AcceptMessage(Message("ChangePlayerPopupNew", "up"));
        ASSERT_EQ("NewPopup", TopName());
        AcceptName("NewPopup", c.typed);
        EXPECT_TRUE(info->isPlayerExist(c.stored));
        EXPECT_FALSE(info->isPlayerExist(c.typed));
        EXPECT_FALSE(widget->IsShown());
        // Empties the queue so that nothing posted in this round reaches the next. The widget is
        // built anew as well, while the players stay in info and the list grows by one each round.
        TakeMessages();
        widget.reset(new ChangePlayerPopupWidget("players", Parse("<ChangePlayerPopupWidget name='players'/>")));
    }
    // Only dots or only separators leave no name: nothing is created.
    const int before = info->getNumberOfPlayers();
    // The first two typed names add no player and the third adds one, hence the count of before +
    // 1.
    for (const char* typed : {"..", "///", "  "})
    {
        Open();
        widget->AcceptMessage(Message("ChangePlayerPopupNew", "up"));
        AcceptName("NewPopup", typed);
        widget.reset(new ChangePlayerPopupWidget("players", Parse("<ChangePlayerPopupWidget name='players'/>")));
    }
    EXPECT_EQ(before + 1, info->getNumberOfPlayers()) << "\"  \" collapses to one space, which is a name the game accepts";
    // Goes over every stored name, including those of the earlier cases; npos means that none of
    // the listed characters was found.
    for (int i = 0; i < info->getNumberOfPlayers(); ++i)
        EXPECT_EQ(std::string::npos, info->getPlayerName(i).find_first_of("/\\:\t\x01")) << info->getPlayerName(i);
}

TEST_F(ChangePlayerPopupTest, OkSwitchesThroughTheScriptsOnlyForAnotherPlayer)
{
    AddPlayers({"Ann", "Bob"}, "Ann");
    TestSupport::EnsureLuaState();
    lua_State* L = CurrentLuaState();
    ASSERT_EQ(0, luaL_dostring(L, "switched = 'none' function SwitchPlayersCrossFade(name) switched = name end"));
    // The text is copied before the pop because Lua's pointer is only good while the value is on
    // the stack. The global must hold a string, which is why it starts as 'none' and not as nil.
    const auto switched = [L]()
    {
        lua_getglobal(L, "switched");
        const std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    };
    Open();
    // Ann is both selected and active, so Ok just closes the dialog and the stub keeps its first
    // value.
    widget->AcceptMessage(Message("ChangePlayerPopupOk", "up"));
    EXPECT_FALSE(widget->IsShown());
    EXPECT_EQ("none", switched());
    Open();
    widget->AcceptMessage(Message("Bob", "up"));
    widget->AcceptMessage(Message("ChangePlayerPopupOk", "up"));
    EXPECT_EQ("Bob", switched());
    EXPECT_FALSE(widget->IsShown());
}
} // namespace

// The rows' buttons stand at (0, 0) and are drawn on their stripes: a click on the second row's
// stripe (the page centred at 312, 234; stripes 30 apart from 534 down) presses that row's button
// and no other, and its release selects the row.
TEST_F(ChangePlayerPopupTest, AClickOnARowsStripePressesThatRowAndSelectsIt)
{
    AddPlayers({"Ann", "Bob", "Cid"}, "Ann");
    Open();
    // A button learns where it is hit when it is drawn.
    widget->Draw();
    TakeMessages();
    // The page centre plus the first name's place gives (312 + 200, 234 + 300) = (512, 534); the
    // second stripe lies 30 lower, at 504.
    const IPoint second(512, 504);
    widget->MouseMove(second);
    widget->MouseDown(second);
    widget->MouseUp(second);
    const std::vector<std::string> posted = TakeMessages();
    EXPECT_NE(posted.end(), std::find(posted.begin(), posted.end(), "Bob up"));
    EXPECT_EQ(posted.end(), std::find(posted.begin(), posted.end(), "Ann up"));
    EXPECT_EQ(posted.end(), std::find(posted.begin(), posted.end(), "Cid up"));
    // TakeMessages removed the posted release from the queue, so the test hands it to the widget
    // itself.
    widget->AcceptMessage(Message("Bob", "up"));
    EXPECT_EQ(1, widget->GetSelectedRow());
}
