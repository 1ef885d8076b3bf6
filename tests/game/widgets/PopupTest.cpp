/*
 * Opens popups from fixture files in a popup group widget and checks what they show, which input
 * they take and which reply they send. The usual round starts with an Init message and an update
 * that finishes the growing. Input then makes the popup's buttons queue messages, and handing
 * those back to the widget closes the popup and queues a "Close" reply with its result and texts.
 * Nothing closes on a button's own click until that message is delivered. The later tests drive
 * the popup's edit box alone, including the static state by which it claims keys from the key map.
 */
#include "game/widgets/Popup.h"

#include "GameWidgetsTestKit.h"
#include "SourcePaths.h"
#include "game/data/GameInfo.h"
#include "game/widgets/Button.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/PopupGroupWidget.h"
#include "gui/Layer.h"
#include "gui/Services.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cmath>

namespace
{
using WidgetTest::Lines;

// Builds stacks of more than one popup, as the screens' subclasses do.
class StackedPopups : public PopupGroupWidget
{
  public:
    using PopupGroupWidget::PopupGroupWidget;
    // Puts a popup on top of the stack directly, without an Init message and without loading
    // anything from the popup file.
    void PushExtra(const std::string& popupName) { _popups.emplace_back(new Popup(popupName, false)); }
    // The point of the screen where a point of the full-size popup is drawn now.
    IPoint Drawn(const IPoint& point) const
    {
        // Applies the growing scale about its fixed centre. With the centre at x = 512 and a scale
        // of 0.5, a full-size point at 612 is drawn at 562. At scale 1 each point maps to itself.
        // Rounding instead of cutting off keeps the result on the nearest pixel on both sides of
        // the centre.
        const float scale = _scaleSpline.getGlobalFrame(_progress);
        return IPoint(static_cast<int>(std::lround(_scaleCenter.x + (point.x - _scaleCenter.x) * scale)),
                      static_cast<int>(std::lround(_scaleCenter.y + (point.y - _scaleCenter.y) * scale)));
    }
};

// What lies under the popups in their layer (the tank under the tank screen's popups).
class PressCounter : public GUI::Widget
{
  public:
    PressCounter() : GUI::Widget("under") {}
    bool MouseDown(const IPoint&) override
    {
        // Accepts each press it is given, so the count equals the number of presses that got past
        // the popups above it.
        ++presses;
        return true;
    }
    int presses = 0;
};

class PopupTest : public GameWidgetsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* face : {"btnUp", "btnOver", "btnDown"})
            AddTexture(face, 100, 40);
        AddTexture("popupBack", 400, 260);
        AddTexture("StarXP", 10, 10);
        AddTexture("Gold", 12, 12);
        for (const char* face : {"CheckBoxOver", "CheckBoxUp", "CheckBoxCheck"})
            AddTexture(face, 34, 34);
        game.setGlobalString("PopupsFilename", TestSupport::FixturePath("game/widgets/popups/DEzeDuzari.xml"));
        widget.reset(new StackedPopups("popups", Parse("<PopupGroupWidget name='popups'/>")));
    }

    void Open(const std::string& name)
    {
        // The last three variables are parameters that the demo popup refers to: its third text,
        // the texture of its second picture and that picture's position. The calling layer's name
        // matches no layer in these tests.
        Message init("PopupGroupLayer", "Init");
        init.getVariables().setString("name", name);
        init.getVariables().setString("callingLayerName", "NoSuchLayer");
        init.getVariables().setString("callingWidgetName", "caller");
        init.getVariables().setString("TitleParam", "Title");
        init.getVariables().setString("Star", "Gold");
        init.getVariables().setFPoint("StarPos", FPoint(5.0f, 6.0f));
        widget->AcceptMessage(init);
        // One second is enough to finish the growing, and the queue is emptied after it, so a test
        // sees only the messages it causes itself.
        widget->Update(1.0f);
        TakeQueued();
    }

    // The replies ("Close") among the queued messages.
    std::vector<Message> Replies()
    {
        std::vector<Message> out;
        // Taking the queue drops the messages that are not replies too. A test that needs the
        // button clicks has to call TakeQueued itself before it asks for replies.
        for (const Message& m : TakeQueued())
            if (m.is("Close"))
                out.push_back(m);
        return out;
    }

    // Hands the popup its buttons' messages back, as the layer's script does.
    void Deliver(const std::vector<Message>& messages)
    {
        for (const Message& m : messages)
            widget->AcceptMessage(m);
    }

    // Members are destroyed in reverse order, so declaring the game state first keeps it alive
    // until the widget is gone.
    GameWidgetsTest::TestGameInfo game;
    std::unique_ptr<StackedPopups> widget;
};

TEST_F(PopupTest, PopupFileGivesTheElementsOfThePopupWithTheirDefaults)
{
    Open("DemoPopup");
    Popup* popup = widget->GetTopPopup();
    ASSERT_NE(nullptr, popup);
    // The popup is centred by the size of its 400 x 260 background.
    EXPECT_EQ(FPoint((GUI::ScreenWidth() - 400) / 2.0f, (GUI::ScreenHeight() - 260) / 2.0f), popup->GetPosition());
    ASSERT_EQ(3u, popup->GetTextCount());
    EXPECT_EQ("Title", popup->GetTextId(2));
    ASSERT_EQ(2u, popup->GetPictureCount());
    // Comparing pointers shows that the picture uses the registry's own texture. The second
    // picture got its name, "Gold", from the Star variable of the Init message.
    EXPECT_EQ(Core::ResourceRegistry::Instance().GetTexture("StarXP", false), popup->GetPictureTexture(0));
    EXPECT_EQ(Core::ResourceRegistry::Instance().GetTexture("Gold", false), popup->GetPictureTexture(1));
    EXPECT_EQ(FPoint(5.0f, 6.0f), popup->GetPicturePosition(1));
    Lines buttons;
    for (const auto& button : popup->GetButtons())
        buttons.push_back(button->GetName() + " " + std::to_string(button->GetHotKey()));
    // The number is the hot key: 13 is Enter, which works Ok, and 0 stands for buttons without
    // one.
    EXPECT_EQ((Lines{"DemoPopupOk 13", "DemoPopupCancel 0", "DemoPopupCommon 0"}), buttons);
    ASSERT_EQ(1u, popup->GetEditBoxes().size());
    EXPECT_TRUE(popup->GetEditBoxes()[0]->IsFocused());
}

TEST_F(PopupTest, EditionButtonsFollowTheProgramsEdition)
{
    struct Case
    {
        bool collectors;
        Lines buttons;
    } cases[] = {
        {false, {"DemoPopupOk", "DemoPopupCancel", "DemoPopupCommon"}},
        {true, {"DemoPopupOk", "DemoPopupCancel", "DemoPopupCollectors"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.collectors);
        // A full GameInfo made here takes over from the fixture's simpler object as the state the
        // popup reads, so the popup file has to be named again.
        GameInfo program;
        program.setGlobalString("PopupsFilename", TestSupport::FixturePath("game/widgets/popups/DEzeDuzari.xml"));
        program.collectorsEdition = c.collectors;
        // A global value of the setting's name is not the edition.
        program.setGlobalBool("isCollectorsEdition", !c.collectors);
        widget.reset(new StackedPopups("popups", Parse("<PopupGroupWidget name='popups'/>")));
        Open("DemoPopup");
        Popup* popup = widget->GetTopPopup();
        ASSERT_NE(nullptr, popup);
        Lines buttons;
        for (const auto& button : popup->GetButtons())
            buttons.push_back(button->GetName());
        EXPECT_EQ(c.buttons, buttons);
        // The widget goes before the game state of this round, which ends with the loop body.
        widget.reset();
    }
}

TEST_F(PopupTest, EnterOnTheOkButtonRepliesOkWithTheEditTexts)
{
    Open("DemoPopup");
    // 104 is the letter h, typed into the box that has the focus since opening. Enter then works
    // the Ok button through its hot key, with the same "press" and "up" as a click.
    widget->AcceptMessage(Message("KeyPress", "104"));
    widget->AcceptMessage(Message("KeyPress", "13"));
    std::vector<Message> clicks = TakeQueued();
    Lines names;
    for (const Message& m : clicks)
        names.push_back(m.getPublisher() + " " + m.getData());
    EXPECT_EQ((Lines{"DemoPopupOk press", "DemoPopupOk up"}), names);
    // Only now does the popup close: the button queued its click, and the widget acts on it when
    // the message comes back.
    Deliver(clicks);
    const std::vector<Message> replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ("DemoPopup", replies[0].getData());
    EXPECT_EQ("Ok", replies[0].getVariables().getString("result"));
    // Edit texts travel in the reply under the name of their box.
    EXPECT_EQ("h", replies[0].getVariables().getString("Note"));
    EXPECT_FALSE(widget->IsShown());

    // Closed, the widget ignores its popup's buttons.
    Deliver({Message("DemoPopupOk", "up"), Message("Escape"), Message("ClosePopup")});
    EXPECT_TRUE(Replies().empty());
    // A closed widget keeps its popup on the stack and merely stops answering; the ClosePopup sent
    // above did not remove it.
    EXPECT_EQ(1u, widget->GetPopups().size());
}

TEST_F(PopupTest, ClickOutsideThePopupIsItsCancel)
{
    Open("DemoPopup");
    // The widget returns false for a press beside the popup, although it acts on it by cancelling.
    EXPECT_FALSE(widget->MouseDown(IPoint(5, 5)));
    const std::vector<Message> replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ("Cancel", replies[0].getVariables().getString("result"));
    // A Cancel reply leaves the edit texts out altogether, so the caller finds no Note variable,
    // not even an empty one.
    EXPECT_FALSE(replies[0].getVariables().findName("Note"));
}

// A popup opened again grows in as it did the first time, also when its layer was taken off the
// screen at its answer, before it had shrunk away (no update brought its progress down).
TEST_F(PopupTest, APopupOpenedAgainGrowsInFromNothing)
{
    Open("DemoPopup");
    ASSERT_FALSE(widget->GetProgress() < 1.0f);
    // No update runs between this answer and the next Init, so the progress still stands at its
    // full value when the popup is opened again. Unless Init set it back to 0, the popup would
    // appear at full size at once.
    widget->AcceptMessage(Message("DemoPopupCancel", "up"));
    ASSERT_FALSE(widget->IsShown());
    Message again("PopupGroupLayer", "Init");
    again.getVariables().setString("name", "DemoPopup");
    widget->AcceptMessage(again);
    EXPECT_EQ(0.0f, widget->GetProgress());
    widget->Update(0.1f);
    EXPECT_GT(widget->GetProgress(), 0.0f);
    EXPECT_LT(widget->GetProgress(), 1.0f);
}

// The tank screen's rename popup shares its layer with the tank. While it is shown no press
// reaches the tank: not one on its Ok while it still grows in (the Ok drawn under the pointer is
// the one pressed), nor one on its back, nor one beside it (which cancels it). Closed, the
// tank gets its presses again.
TEST_F(PopupTest, PressesOnAShownPopupStayWithItAndHitWhatIsDrawn)
{
    Layer layer;
    PressCounter* tank = new PressCounter();
    StackedPopups* popups = new StackedPopups("tankPopups", Parse("<PopupGroupWidget name='tankPopups'/>"));
    // The tank goes in first and the popups after it, so the popups lie above it and meet a press
    // first.
    layer.AddWidget(tank);
    layer.AddWidget(popups);
    const auto open = [&]() {
        Message init("PopupGroupLayer", "Init");
        init.getVariables().setString("name", "TankPanelRenamePopup");
        init.getVariables().setString("callingLayerName", "NoSuchLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        init.getVariables().setString("NewName", "Tank 1");
        popups->AcceptMessage(init);
    };
    open();
    // A short update leaves the popup partly grown, so the Ok is drawn away from its full-size
    // place.
    popups->Update(0.05f);
    popups->Draw();
    ASSERT_LT(popups->GetProgress(), 0.5f);
    // A point of the full-size Ok, away from its edges.
    Button& ok = *popups->GetTopPopup()->GetButtons()[0];
    IPoint onOk(-1, -1);
    // Searches in full-size coordinates for a spot where both (x, y) and (x + 20, y + 10) hit the
    // button, then takes the point midway between them. That point is well inside the Ok, so
    // rounding in Drawn cannot push it over an edge.
    for (int y = 0; y < 768 && onOk.x < 0; y += 2)
        for (int x = 0; x < 1024 && onOk.x < 0; x += 2)
            if (ok.HitTest(IPoint(x, y)) && ok.HitTest(IPoint(x + 20, y + 10)))
                onOk = IPoint(x + 10, y + 5);
    ASSERT_GE(onOk.x, 0);
    const IPoint drawnOk = popups->Drawn(onOk);
    // If both points were the same, the press would prove nothing about the scaling.
    ASSERT_FALSE(onOk == drawnOk);
    TakeQueued();
    EXPECT_TRUE(layer.MouseDown(drawnOk));
    layer.MouseUp(drawnOk);
    EXPECT_EQ(0, tank->presses);
    const std::vector<Message> clicks = TakeQueued();
    bool okUp = false;
    for (const Message& m : clicks)
        okUp = okUp || m.is("TankPanelRenamePopupOk", "up");
    EXPECT_TRUE(okUp);
    for (const Message& m : clicks)
        popups->AcceptMessage(m);
    std::vector<Message> replies;
    for (const Message& m : TakeQueued())
        if (m.is("Close"))
            replies.push_back(m);
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ("Ok", replies[0].getVariables().getString("result"));
    // Nobody typed this name: it came in with the Init message, filled the edit box and went out
    // again with the reply.
    EXPECT_EQ("Tank 1", replies[0].getVariables().getString("NewName"));
    EXPECT_FALSE(popups->IsShown());
    // The same point that cancels an open popup now reaches the tank, because the popups are
    // closed.
    layer.MouseDown(IPoint(5, 5));
    EXPECT_EQ(1, tank->presses);

    // Open at full size: a press on its back, and one beside it, stay with the popup.
    open();
    popups->Update(1.0f);
    popups->Draw();
    const FPoint corner = popups->GetTopPopup()->GetPosition();
    EXPECT_TRUE(layer.MouseDown(IPoint(static_cast<int>(corner.x) + 30, static_cast<int>(corner.y) + 200)));
    EXPECT_TRUE(popups->IsShown());
    // The press closes the popup but is still used up by it. The layer reports it as handled and
    // the tank's count stays at 1.
    EXPECT_TRUE(layer.MouseDown(IPoint(5, 5)));
    EXPECT_FALSE(popups->IsShown());
    EXPECT_EQ(1, tank->presses);
}

TEST_F(PopupTest, CheckBoxSwitchesItsGlobalAndTellsTheScripts)
{
    Open("DemoPopup");
    // Half of 400 x 260 added to the corner gives the popup's centre, where the check box lies.
    const FPoint at = widget->GetTopPopup()->GetPosition() + FPoint(200.0f, 130.0f);
    const IPoint centre(static_cast<int>(at.x), static_cast<int>(at.y));
    // A drawn frame places the check box with its popup.
    widget->Draw();
    widget->MouseMove(centre);
    EXPECT_EQ(1, widget->GetHoverState(centre));
    EXPECT_TRUE(widget->MouseDown(centre));
    widget->MouseUp(centre);
    std::vector<Message> clicks = TakeQueued();
    // The global switches when the click message is delivered, and the widget then announces the
    // change in a message that carries the global's name.
    Deliver(clicks);
    EXPECT_TRUE(game.getGlobalBool("MusicOn", false));
    Lines names;
    for (const Message& m : TakeQueued())
        names.push_back(m.getPublisher() + " " + m.getData());
    EXPECT_EQ((Lines{"SwitchCheckbox MusicOn"}), names);
    Deliver(clicks);
    // Delivering the same clicks again switches the global back. Each check passes the opposite of
    // the expected value as the fallback, so a global that was never stored would fail it.
    EXPECT_FALSE(game.getGlobalBool("MusicOn", true));
}

TEST_F(PopupTest, NewPlayerNamePopupRefusesEmptyNamesCancelAndPathCharacters)
{
    Open("NewPlayerNamePopup");
    EXPECT_EQ(FPoint(100.0f, 50.0f), widget->GetTopPopup()->GetPosition());
    // With an empty name neither Ok, Cancel nor Escape closes the popup, and neither does a press
    // beside it. The player has to give a name first.
    Deliver({Message("NewPlayerNamePopupOk", "up"), Message("NewPlayerNamePopupCancel", "up"), Message("Escape")});
    EXPECT_FALSE(widget->MouseDown(IPoint(1000, 700)));
    Deliver(TakeQueued());
    EXPECT_TRUE(Replies().empty());
    EXPECT_TRUE(widget->IsShown());

    // The codes spell ../Z\e:d. The slash, the backslash and the colon are refused as they are
    // typed, while dots are allowed.
    for (const char* key : {"46", "46", "47", "90", "92", "101", "58", "100"})
        widget->AcceptMessage(Message("KeyPress", key));
    EXPECT_EQ("..Zed", widget->GetTopPopup()->GetEditText("NewName"));
    Deliver({Message("NewPlayerNamePopupOk", "up")});
    const std::vector<Message> replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ("..Zed", replies[0].getVariables().getString("NewName"));
}

// The demo's game-mode popup asks for a choice and ignores a Cancel: every button its popup file
// gives must take the popup away with a reply, or a player meets a button that does nothing.
TEST_F(PopupTest, EveryButtonOfTheDemosGameModePopupClosesIt)
{
    game.setGlobalString("PopupsFilename", std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/DEzeDuzari.xml");
    AddTexture("PopupBackground", 400, 260);
    for (const char* face : {"PopupButtonUp", "PopupButtonOver", "PopupButtonDown"})
        AddTexture(face, 100, 40);
    Open("GameModePopup");
    ASSERT_NE(nullptr, widget->GetTopPopup());
    Lines names;
    for (const auto& button : widget->GetTopPopup()->GetButtons())
        names.push_back(button->GetName());
    // Without any buttons the loop below would pass without checking a thing.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // Each button needs a fresh widget, because the one before it has closed its popup.
        widget.reset(new StackedPopups("popups", Parse("<PopupGroupWidget name='popups'/>")));
        Open("GameModePopup");
        Deliver({Message(name, "up")});
        const std::vector<Message> replies = Replies();
        ASSERT_EQ(1u, replies.size());
        EXPECT_EQ("Ok", replies[0].getVariables().getString("result"));
    }
}

// A popup file may give a name popup no "NewName" box: its Ok must still take the popup away,
// with a line naming the popup, or the player meets an Ok that does nothing.
TEST_F(PopupTest, NamePopupWithoutItsNameBoxClosesOnOkWithALogLine)
{
    game.setGlobalString("PopupsFilename", TestSupport::FixturePath("game/widgets/popups/NoNameBox.xml"));
    for (const std::string name : {"NewPlayerNamePopup", "TankPanelRenamePopup"})
    {
        SCOPED_TRACE(name);
        widget.reset(new StackedPopups("popups", Parse("<PopupGroupWidget name='popups'/>")));
        Open(name);
        ASSERT_NE(nullptr, widget->GetTopPopup());
        // Capturing starts after the popup is open, so the line counted below belongs to the Ok
        // and not to the loading.
        TestSupport::LogCapture log;
        Deliver({Message(name + "Ok", "up")});
        const std::vector<Message> replies = Replies();
        ASSERT_EQ(1u, replies.size());
        EXPECT_EQ(name, replies[0].getData());
        EXPECT_EQ("Ok", replies[0].getVariables().getString("result"));
        EXPECT_FALSE(widget->IsShown());
        EXPECT_EQ(1u, log.Count("Popup '" + name + "' has no \"NewName\" edit box"));
    }
}

TEST_F(PopupTest, NameSetFromOutsideLosesItsPathCharactersInTheReply)
{
    Open("NewPlayerNamePopup");
    // SetText puts the text into the box without passing the filter for typed keys, so the
    // characters have to come out when the reply is made. Without / and : the text
    // "../../etc/pass:wd" becomes "....etcpasswd".
    Message set("NewName", "SetText");
    set.getVariables().setString("text", "../../etc/pass:wd");
    widget->AcceptMessage(set);
    Deliver({Message("NewPlayerNamePopupOk", "up")});
    const std::vector<Message> replies = Replies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ("....etcpasswd", replies[0].getVariables().getString("NewName"));
    // A name of two dots alone comes back empty, whereas dots with other characters behind them
    // are kept, as the reply above shows.
    EXPECT_EQ("", SanitizeTypedName(".."));
    EXPECT_EQ("", SanitizeTypedName("/"));
}

TEST_F(PopupTest, EmptyStackAfterTheLastClosePopupIgnoresInputAndMessages)
{
    Open("DemoPopup");
    // Two popups and two ClosePopup messages leave the shown widget with an empty stack, which
    // each call below has to survive.
    widget->PushExtra("Second");
    Deliver({Message("ClosePopup"), Message("ClosePopup")});
    ASSERT_TRUE(widget->GetPopups().empty());
    EXPECT_FALSE(widget->MouseDown(IPoint(5, 5)));
    widget->MouseMove(IPoint(5, 5));
    widget->MouseUp(IPoint(5, 5));
    widget->Update(0.1f);
    widget->Draw();
    EXPECT_EQ(0, widget->GetHoverState(IPoint(5, 5)));
    Deliver({Message("Escape"), Message("DemoPopupOk", "up"), Message("ClosePopup"), Message("KeyPress", "13")});
    // The queue has not been read since Open, so this also shows that neither ClosePopup sent a
    // reply.
    EXPECT_TRUE(Replies().empty());
}

TEST_F(PopupTest, OkOfAStackedPopupClosesOnlyTheTopOne)
{
    Open("DemoPopup");
    widget->PushExtra("Second");
    // The reply belongs to the whole stack: with another popup below, an Ok on the top one sends
    // none and the widget stays shown.
    Deliver({Message("SecondOk", "up")});
    EXPECT_TRUE(Replies().empty());
    EXPECT_TRUE(widget->IsShown());
    EXPECT_FALSE(widget->GetTopPopup()->IsOpening());
}

TEST_F(PopupTest, MissingFileElementOrBrokenTextLeaveAnEmptyPopupAndALogLine)
{
    TestSupport::LogCapture log;
    Popup missing("NotThere", false);
    // A failed load still leaves the popup initialised, only without elements, so it can be shown
    // and asked about its parts.
    EXPECT_FALSE(missing.Load(Message("NotThere", "Init")));
    EXPECT_TRUE(missing.IsInitialised());
    EXPECT_TRUE(missing.GetButtons().empty());
    Popup broken("DemoPopup", false);
    EXPECT_FALSE(broken.LoadFromText("<Popups><DemoPopup><button", Message()));
    // One line comes from the missing element and one from the text that breaks off inside a tag;
    // both end in the same report.
    EXPECT_EQ(2u, log.Count("is not in the popup file"));
    // The third case fails one step earlier, at a file that cannot be found, and Load returns
    // false for it as well.
    game.setGlobalString("PopupsFilename", "no-such-popups.xml");
    Popup noFile("DemoPopup", false);
    EXPECT_FALSE(noFile.Load(Message()));
}

TEST_F(PopupTest, PositionsFarBeyondTheScreenStillHitTest)
{
    // Positions are taken as written; the hit test must stay defined however large they are.
    for (const char* x : {"1.7e24", "-3e38", "nan"})
    {
        SCOPED_TRACE(x);
        Popup popup("P", false);
        popup.LoadFromText(std::string("<Popups><P x='") + x + "' y='" + x + "'><background x='" + x +
                               "' y='0' texture='StarXP'/></P></Popups>",
                           Message());
        EXPECT_FALSE(popup.HitTest(IPoint(5, 5)));
    }
}

class EditBoxTest : public GameWidgetsTest::Fixture
{
  protected:
    HandEditBox Box(const std::string& attributes)
    {
        // The text style "Left" comes from the fixture and uses the font of 10-pixel glyphs, which
        // makes the width limits below easy to count.
        HandEditBox box(Parse("<EditBox name='box' textId='Left' " + attributes + "/>"));
        box.SetFocus(true);
        return box;
    }
    static void Type(HandEditBox& box, std::initializer_list<int> codes)
    {
        // Key codes travel as decimal text, so 'a' is sent as "97" and a negative code keeps its
        // sign.
        for (int code : codes)
            box.AcceptMessage(Message("KeyPress", std::to_string(code)));
    }
};

TEST_F(EditBoxTest, BackspaceRemovesOneWholeCharacter)
{
    HandEditBox box = Box("limit='10'");
    Message set("box", "SetText");
    // The text is a, é and € in UTF-8, taking 1, 2 and 3 bytes. A backspace that removed single
    // bytes would leave a broken character behind. The last two backspaces show that an empty box
    // stays empty.
    set.getVariables().setString("text", "a\xc3\xa9\xe2\x82\xac");
    box.AcceptMessage(set);
    Type(box, {8});
    EXPECT_EQ("a\xc3\xa9", box.GetText());
    Type(box, {8});
    EXPECT_EQ("a", box.GetText());
    Type(box, {8, 8});
    EXPECT_EQ("", box.GetText());
}

TEST_F(EditBoxTest, TypingKeepsTheLimitsAndRefusesWhatItCannotShow)
{
    HandEditBox box = Box("limit='3' limitWidth='0'");
    // A space is refused at the start but taken after a letter, and Enter adds nothing. With "a b"
    // the limit of 3 is reached, so c and d are dropped. A limitWidth of 0 does not restrict the
    // text.
    Type(box, {32, 13, 'a', 32, 'b', 'c', 'd'});
    EXPECT_EQ("a b", box.GetText());
    HandEditBox narrow = Box("limit='20' limitWidth='40'");
    // Three glyphs take 30 pixels; a fourth would bring the text to the full 40 and is refused.
    // The last codes include one past the end of Unicode, a lone surrogate and a negative number,
    // none of which has a valid UTF-8 form.
    Type(narrow, {'a', 'b', 'c', 'd', 'e', 0xe9, 0x110000, 0xd800, -5});
    EXPECT_EQ("abc", narrow.GetText());
    HandEditBox unfocused = Box("limit='5'");
    unfocused.SetFocus(false);
    Type(unfocused, {'a'});
    EXPECT_EQ("", unfocused.GetText());
    unfocused.AcceptMessage(Message("other", "ClearText"));
    Message set("box", "SetText");
    // The limits apply to typing only: 16 characters go into a box limited to 5, and it takes them
    // without the focus.
    set.getVariables().setString("text", "longer than five");
    unfocused.AcceptMessage(set);
    EXPECT_EQ("longer than five", unfocused.GetText());
    unfocused.AcceptMessage(Message("box", "ClearText"));
    EXPECT_EQ("", unfocused.GetText());
}
// The key map's scripts wait for the keys of a name being typed: a focused box drawn in the
// frame before takes letters, digits and the space; other keys and other frames keep them.
TEST_F(EditBoxTest, KeysOfANameBeingTypedAreTheBoxsNotTheKeyMaps)
{
    HandEditBox focused = Box("limit='10'");
    HandEditBox unfocused = Box("limit='10'");
    unfocused.SetFocus(false);
    struct Frame
    {
        HandEditBox* drawn;
        bool typing;
    };
    // Typing and not typing alternate, so a state left over from the frame before would show up.
    // The null entry is a frame in which no box is drawn.
    const Frame frames[] = {{&focused, true}, {&unfocused, false}, {nullptr, false}, {&focused, true}};
    for (const Frame& frame : frames)
    {
        if (frame.drawn)
            frame.drawn->Draw();
        // What Draw noted takes effect here: TakesKey answers for the frame just ended, not for
        // the one being drawn.
        HandEditBox::EndFrame();
        for (int key : {'P', 'Y', 'E', '7', ' '})
            EXPECT_EQ(HandEditBox::TakesKey(key), frame.typing) << key;
        for (int key : {13, 27, 37})
            EXPECT_FALSE(HandEditBox::TakesKey(key)) << key;
    }
    // The state is static and outlives the boxes. The last frame left it claiming keys, so one
    // more frame without a drawn box clears it for the tests that follow.
    HandEditBox::EndFrame();
}
} // namespace
