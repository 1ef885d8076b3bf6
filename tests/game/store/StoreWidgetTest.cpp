/*
 * Drives a StoreWidget through its screen with mouse, key and message input and checks its state,
 * the replies it queues and what it draws. Most cases build the store from file text, open it, run
 * frames until the opening is over and only then act, because a store that is still opening treats
 * presses differently. Results are read at three places: the messages the recording tank got, the
 * messages taken from the queue, and the calls the render device recorded. Sample names arrive
 * through a global hook into a list kept per test, and both that hook and the popup maker are
 * removed after each test.
 */
#include "StoreTestKit.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/TankBackground.h"
#include "game/tankscene/Tank.h"
#include "gui/EngineWidgetKit.h"
#include "render/Target.h"
#include "support/LogCapture.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <fstream>
#include <iterator>

using namespace StoreTest;

namespace ScreenTest
{
// Returned by reference, so a caller can assign the pointer as well as read it. It is null until
// someone does, and nothing here deletes the tank.
RecordingTank*& CurrentTank()
{
    static RecordingTank* tank = nullptr;
    return tank;
}
} // namespace ScreenTest

namespace
{
// A file that cannot be opened gives an empty string, not an error, because the stream iterator
// then starts at its end. Callers have to check for empty text themselves. Binary mode keeps the
// line ends as they are in the file.
std::string ReadFixtureText(const std::string& name)
{
    std::ifstream in(TestSupport::FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A buy popup that records what reaches it; its state is set by the test.
class RecordingPopup final : public Bookmark::BuyPopup
{
  public:
    int GetState() const override { return state; }
    void SetState(int s) override { state = s; }
    // Update does nothing, so the popup stays at POPUP_OPENING until the test or a SetState call
    // moves it on. The counter shows that an opening was asked for even if the state was
    // overwritten since.
    void Open(const Bookmark::ContentButtonPtr&, int) override
    {
        state = Bookmark::POPUP_OPENING;
        ++opens;
    }
    void Update(float) override {}
    void Draw() override {}
    bool MouseDown(const IPoint&) override { return false; }
    void MouseMove(const IPoint&) override {}
    bool MouseUp(const IPoint&) override { return false; }
    int GetHoverState(const IPoint&) override { return 0; }
    // Keeps the message as text, so a message "Close" with the argument "x" is compared as "Close
    // x".
    void AcceptMessage(const Message& message) override { got.push_back(ScreenTest::Describe(message)); }

    int state = Bookmark::POPUP_CLOSED;
    int opens = 0;
    std::vector<std::string> got;
};

class StoreWidgetTest : public StoreFixture
{
  protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The hook captures this fixture, so it must not outlive it; TearDown takes it out.
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        // The makers set by the tests capture a vector local to the test body, which is already
        // gone here. Clearing the maker keeps a later store from calling it.
        SetBuyPopupMaker(nullptr);
        StoreFixture::TearDown();
    }

    // The "CloseStore" replies queued so far, by their result.
    std::vector<std::string> Replies()
    {
        std::vector<std::string> out;
        // Taking empties the queue: messages of other publishers are dropped along with the
        // replies, and a second call sees only what was queued in between.
        for (const Message& m : TakeQueued())
            if (m.getPublisher() == "CloseStore")
                out.push_back(m.getVariables().getString("result"));
        return out;
    }

    std::vector<std::string> samples;
};

TEST_F(StoreWidgetTest, OpensOverAThirdOfASecondOfDarkeningAndReportsTheClosingInTwoSteps)
{
    TestSupport::LogCapture log;
    StoreWidget& s = BuildStore(FullStoreFile());
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_CLOSED);
    Open();
    EXPECT_TRUE(screen->IsStoreOpened());
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_OPENING);
    // The two runs bracket the end of the opening: after 0.28 s it must still be going on, after
    // 0.28 + 0.04 = 0.32 s it must be over.
    Frames(0.28f);
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_OPENING);
    Frames(0.04f);
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_OPEN);
    // The cast cuts off the fraction, so 76 accepts a dimming from 76/255 (0.298) to just under
    // 77/255 (0.302); 0.3 gives 76.5 and thus 76.
    EXPECT_EQ(static_cast<int>(s.GetDimming() * 255.0f), 76);

    // The darkening covers the screen at alpha 76.
    device.ClearRecord();
    s.DrawTankContent();
    bool dimmed = false;
    // The top byte of a draw's colour is its alpha. One draw with the right alpha is enough,
    // whatever else the store draws.
    for (const auto& draw : device.Draws())
        dimmed = dimmed || (draw.color >> 24) == 76u;
    EXPECT_TRUE(dimmed);
    EXPECT_TRUE(log.Contains("Store: open"));

    s.AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    // First step: the tank hears of the closing at once, while the screen still counts the store
    // as opened. The second step, the closed state on both the widget and the screen, comes only
    // after the frames below.
    EXPECT_EQ(TankGot("StoreClosing"), 1);
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_CLOSING);
    EXPECT_TRUE(screen->IsStoreOpened());
    Frames(0.35f);
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_CLOSED);
    EXPECT_FALSE(s.IsOpened());
    EXPECT_FALSE(screen->IsStoreOpened());
    EXPECT_TRUE(log.Contains("Store: closed"));
    // The list starts empty for each test, so its front is the very first sample played since
    // SetUp.
    EXPECT_EQ(samples.front(), "StoreOpen");
}

TEST_F(StoreWidgetTest, PressesWhileOpeningGoToTheTankScreenAndNotToTheTabs)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    // No frames are run after this, so the store stays in its opening state for all three mouse
    // events below.
    Open("Fish");
    Bookmark& tankTab = *s.FindBookmark("Tank");
    const IPoint tab = GameWidgets::RoundPoint(tankTab.tabButton->GetPosition());
    Mouse(tab.x, tab.y);
    screen->MouseMove(tab);
    screen->MouseDown(tab);
    screen->MouseUp(tab);
    EXPECT_EQ(TankGot("MouseDownStoreButton"), 1);
    EXPECT_EQ(TankGot("MouseMoveStoreButton"), 1);
    EXPECT_EQ(TankGot("MouseUpStoreButton"), 1);
    // Moves reach the tabs too; the press did not.
    EXPECT_EQ(tankTab.tabButton->GetState(), Button::STATE_OVER);
    Frames(0.4f);
    // Forgets the press counted during the opening; the 0 expected below is then about the second
    // press alone, which the tab has to take instead of the tank.
    tank->messages.clear();
    screen->MouseDown(tab);
    EXPECT_EQ(TankGot("MouseDownStoreButton"), 0);
    EXPECT_EQ(tankTab.tabButton->GetState(), Button::STATE_DOWN);
}

// The store lists its tabs as its press takes them: none takes a press while the store opens; once
// open, the tab listed at a point is the one a press there holds down, and the tab showing, which
// hands its presses to its cells, takes none.
TEST_F(StoreWidgetTest, TheListedTabsAreTheOnesAPressTakes)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Fish");
    // Gives the first name of the first listed control that takes presses and covers the point, or
    // an empty string if there is none.
    auto listedAt = [&](const IPoint& point)
    {
        std::vector<GUI::ListedControl> controls;
        screen->GetStore()->ListControls(controls);
        for (const GUI::ListedControl& control : controls)
            if (control.takesPress && control.hit(point))
                return control.names.front();
        return std::string();
    };
    EXPECT_EQ("", listedAt(GameWidgets::RoundPoint(s.FindBookmark("Tank")->tabButton->GetPosition())))
        << "the store still opens";
    Frames(0.4f);
    struct Case
    {
        const char* tab;
        const char* listed;
    };
    // Fish is the tab showing, so the empty name is its expected answer. The other three must be
    // found under their button names, which are "bookmark" and the tab's name.
    const Case cases[] = {
        {"Tank", "bookmarkTank"}, {"Fish", ""}, {"Beauty", "bookmarkBeauty"}, {"Plant", "bookmarkPlant"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tab);
        Bookmark& tab = *s.FindBookmark(c.tab);
        const IPoint at = GameWidgets::RoundPoint(tab.tabButton->GetPosition());
        EXPECT_EQ(c.listed, listedAt(at));
        Mouse(at.x, at.y);
        screen->MouseMove(at);
        Frames(0.4f);
        screen->MouseDown(at);
        // Ties the list to the real behaviour: a listed tab must be held down by the press, and
        // the unlisted one must not be.
        EXPECT_EQ(*c.listed != '\0', tab.tabButton->GetState() == Button::STATE_DOWN);
        screen->MouseUp(at);
        Frames(0.1f);
    }
}

TEST_F(StoreWidgetTest, TheReplyTellsHowTheStoreWasClosedAndAClickBesideItKeepsTheLastOne)
{
    struct Case
    {
        Message close;
        std::string result;
    };
    const Case cases[] = {{Message("CloseStoreButton", "up"), "Cancel"}, {Message("StoreOk", "up"), "Ok"}};
    // One store serves all cases and the click after them, since that last part relies on the
    // result left by the case before it.
    StoreWidget& s = BuildStore(FullStoreFile());
    for (const Case& c : cases)
    {
        Open();
        Frames(0.4f);
        // Throws away what the opening queued, so that the exact comparison below sees the replies
        // of this closing only.
        TakeQueued();
        screen->AcceptMessage(c.close);
        EXPECT_EQ(s.GetState(), StoreWidget::STATE_CLOSING) << c.result;
        Frames(0.4f);
        // The whole list is compared, so a second reply for the same closing would fail as well as
        // a wrong one.
        EXPECT_EQ(Replies(), std::vector<std::string>{c.result});
        EXPECT_EQ(samples.back(), "StoreClose");
    }
    // Below the store body (900 x 600 from (20, 30)) nothing is hit: the store closes with the kept reply.
    Open();
    Frames(0.4f);
    TakeQueued();
    // The point is within the body's width, 20 to 920, but its y of 700 is past the lower edge at
    // 30 + 600 = 630.
    Mouse(500, 700);
    screen->MouseDown(IPoint(500, 700));
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_CLOSING);
    Frames(0.4f);
    // "Ok" comes from the last case of the loop. A click beside the store sets no result of its
    // own.
    EXPECT_EQ(Replies(), std::vector<std::string>{"Ok"});
}

TEST_F(StoreWidgetTest, TabsSitInFileOrderAndOpenRequestsChooseOrKeepTheShownOne)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    struct Tab
    {
        const char* name;
        FPoint place;
        IPoint button;
    };
    // First (40, 20), step (110, 2), button shift (50.5, 20): halves round away from zero.
    const Tab tabs[] = {{"Tank", FPoint(40, 20), IPoint(91, 40)},
                        {"Fish", FPoint(150, 22), IPoint(201, 42)},
                        {"Beauty", FPoint(260, 24), IPoint(311, 44)},
                        {"Plant", FPoint(370, 26), IPoint(421, 46)}};
    for (const Tab& t : tabs)
    {
        Bookmark* b = s.FindBookmark(t.name);
        ASSERT_NE(b, nullptr) << t.name;
        EXPECT_EQ(b->tabPos, t.place) << t.name;
        EXPECT_EQ(b->tabButton->GetName(), std::string("bookmark") + t.name);
        EXPECT_EQ(GameWidgets::RoundPoint(b->tabButton->GetPosition()), t.button) << t.name;
    }
    // A tab is current before the first open request, so there is one to show even if no request
    // ever names a tab.
    EXPECT_EQ(s.GetCurrentBookmark(), "Fish");
    Open("Beauty");
    EXPECT_EQ(s.GetCurrentBookmark(), "Beauty");
    EXPECT_TRUE(s.FindBookmark("Beauty")->active);
    EXPECT_FALSE(s.FindBookmark("Fish")->active);
    Frames(0.4f);
    screen->AcceptMessage(Message("bookmarkTank", "up"));
    EXPECT_EQ(s.GetCurrentBookmark(), "Tank");
    EXPECT_EQ(samples.back(), "TabButton");
    s.AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    Frames(0.4f);
    // "Previous" is not the name of a tab: it asks for the one shown last, and that choice has to
    // survive the store being closed in between.
    Open("Previous");
    EXPECT_EQ(s.GetCurrentBookmark(), "Tank");

    // A name that no bookmark has leaves the shown one (it was looked up unchecked).
    TestSupport::LogCapture log;
    Open("Aquariums");
    EXPECT_EQ(s.GetCurrentBookmark(), "Tank");
    EXPECT_TRUE(log.Contains("no bookmark \"Aquariums\""));
    // The same rule for a tab button's message: the part after "bookmark" matches no tab, so the
    // current one stays.
    screen->AcceptMessage(Message("bookmarkNowhere", "up"));
    EXPECT_EQ(s.GetCurrentBookmark(), "Tank");
}

TEST_F(StoreWidgetTest, BookmarksGetTheStoreMessagesOnlyWhileOpenAndNeverThePollutionOnes)
{
    // These pointers only watch. Each popup is handed over in a BuyPopupPtr, so they are good only
    // as long as the store keeps its popups.
    std::vector<RecordingPopup*> popups;
    SetBuyPopupMaker(
        [&popups](const TiXmlElement*, const std::string&, const IPoint&)
        {
            RecordingPopup* popup = new RecordingPopup();
            popup->state = Bookmark::POPUP_OPEN;
            popups.push_back(popup);
            return Bookmark::BuyPopupPtr(popup);
        });
    std::string file = FullStoreFile();
    // Replacing zero characters inserts the text just before the closing tag, so the popup element
    // becomes the last child of the common part.
    file.replace(file.find("</common>"), 0, "<popupFish name=\"StoreBuyFishPopup\"/>");
    StoreWidget& s = BuildStore(file);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(s.FindBookmark("Fish")->buyPopupName, "StoreBuyFishPopup");
    // A tab without a popup element has the name "none" and reports its popup as closed, so its
    // state can be asked for without checking first.
    EXPECT_EQ(s.FindBookmark("Tank")->buyPopupName, "none");
    EXPECT_EQ(s.FindBookmark("Tank")->GetBuyPopupState(), Bookmark::POPUP_CLOSED);
    RecordingPopup& popup = *popups.front();

    // The store has not been opened yet. The popup is already open by its own state, so an empty
    // record shows that it is the store that holds the message back.
    s.AcceptMessage(Message("Close", "Earlier"));
    EXPECT_TRUE(popup.got.empty());
    Open("Fish");
    // Set again after the opening, and the record emptied, so that what is compared below comes
    // from the three messages alone.
    popup.state = Bookmark::POPUP_OPEN;
    popup.got.clear();
    for (const char* name : {"DrawPollution", "UpdateStoreButton", "Close"})
        s.AcceptMessage(Message(name, "x"));
    EXPECT_EQ(popup.got, std::vector<std::string>{"Close x"});
}

// Escape reaches the store as a player's key does: the tank layer hands the key to its widgets,
// and the tank screen to the open store. The key's character (27) closes the store as its close
// button does; its key-down (-27) and other keys do not; an open buy popup holds the store open.
// Looking at the popup's state opens no popup.
TEST_F(StoreWidgetTest, EscapeClosesTheOpenStoreAsItsCloseButtonDoesAndOpensNoBuyPopup)
{
    std::vector<RecordingPopup*> popups;
    // The maker has to be in place before BuildStore, because the popups are made while the store
    // is built; the count checked after it relies on this.
    SetBuyPopupMaker(
        [&popups](const TiXmlElement*, const std::string&, const IPoint&)
        {
            RecordingPopup* popup = new RecordingPopup();
            popups.push_back(popup);
            return Bookmark::BuyPopupPtr(popup);
        });
    std::string file = FullStoreFile();
    file.replace(file.find("</common>"), 0, "<popupFish name=\"StoreBuyFishPopup\"/>");
    StoreWidget& s = BuildStore(file);
    ASSERT_EQ(popups.size(), 1u);
    Layer* layer = Core::GetGUIManager().getLayer("TankLayer");
    ASSERT_NE(layer, nullptr);
    struct Case
    {
        int popupState;
        std::vector<int> keys;
        bool closes;
    };
    // The first two rows separate the two halves of a key press: -27 alone leaves the store open,
    // and adding 27 closes it. The last two show that a popup blocks the key while it is closing
    // too, not just while it is fully open.
    const Case cases[] = {
        {Bookmark::POPUP_CLOSED, {-27, 27}, true}, {Bookmark::POPUP_CLOSED, {-27}, false},
        {Bookmark::POPUP_CLOSED, {13, 65}, false}, {Bookmark::POPUP_OPEN, {27}, false},
        {Bookmark::POPUP_CLOSING, {27}, false},
    };
    for (const Case& c : cases)
    {
        Open("Fish");
        Frames(0.4f);
        ASSERT_EQ(s.GetState(), StoreWidget::STATE_OPEN);
        // Set only after the opening is over, so that each case starts from the same open store
        // and differs in the popup's state and the keys alone.
        popups.front()->state = c.popupState;
        TakeQueued();
        for (int key : c.keys)
            layer->KeyPress(key);
        EXPECT_EQ(s.GetState(), c.closes ? StoreWidget::STATE_CLOSING : StoreWidget::STATE_OPEN) << c.keys.back();
        EXPECT_EQ(popups.front()->opens, 0) << c.keys.back();
        popups.front()->state = Bookmark::POPUP_CLOSED;
        // Brings every case to the same end. Where the key did nothing, this closes the store;
        // where the key has already started the closing, the second request must not add another
        // reply, so exactly one "Cancel" is expected either way.
        s.AcceptMessage(Message("CloseStoreButton", "up"));
        Frames(0.4f);
        EXPECT_EQ(Replies(), std::vector<std::string>{"Cancel"});
        EXPECT_FALSE(s.IsOpened());
    }
    // A closed store takes no key.
    layer->KeyPress(27);
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_CLOSED);
}

TEST_F(StoreWidgetTest, ADoubleClickInTheOpenStoreGivesASecondPressReleasedOnceTheButtonIsUp)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    // A closed store must ignore the double click, or a release would be left pending with no
    // press to match it.
    s.MouseDoubleClick(IPoint(300, 300));
    EXPECT_FALSE(s.IsReleasePending());
    Open();
    Frames(0.4f);
    Mouse(300, 300);
    // The store turns the double click into another press: the input system reports the left
    // button as down although no button-down event was sent here.
    screen->MouseDoubleClick(IPoint(300, 300));
    EXPECT_TRUE(s.IsReleasePending());
    EXPECT_TRUE(Core::GetInputSystem().IsLeftButtonDown());
    Frames(0.1f);
    EXPECT_TRUE(s.IsReleasePending());
    // The button going up does not end the pending release by itself; the test runs one more short
    // frame, in which the store sees the button up and lets go.
    Core::GetInputSystem().OnLeftButtonUp();
    Frames(0.01f);
    EXPECT_FALSE(s.IsReleasePending());
    EXPECT_FALSE(Core::GetInputSystem().IsLeftButtonDown());
}

TEST_F(StoreWidgetTest, ClosingWithPurchasesInFlightHandsEachKindToTheTankOnce)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Fish");
    Frames(0.4f);
    ASSERT_FALSE(info->GetDecorationDescriptions().empty());
    static const bool noPanel = false;
    const DecorationDescription& d = info->GetDecorationDescriptions().front();
    // First kind of purchase: a decoration, held in state that belongs to Tank itself and not to
    // the store.
    Tank::GetPendingPurchase().decoration.reset(
        new BeautyMover(d, "", math::Vector3(0.0f, 0.0f, 0.0f), true, d.type, d.name, 1.0f, false, noPanel));
    // Second kind: a tank. The slots are shared_ptr<void>, so the type of each is known only by
    // its index: the background in 0, its changing scale in 1. Swapping them would not be noticed
    // by the compiler.
    info->newTankAppearance[0] = boost::make_shared<TankBackground>("WildWest", true);
    info->newTankAppearance[1] = boost::make_shared<SmoothChangable<float>>(1.0f, 0.5f, 0.5f, 0.5f, false);
    s.AcceptMessage(Message("AddStoreShiftForTank"));
    Frames(0.1f);
    s.DrawTankContent();
    screen->AcceptMessage(Message("StoreOk", "up"));
    // Asking to close hands nothing over yet; the messages are expected only once the closing has
    // run its frames.
    EXPECT_EQ(TankGot("StoreBuyButtonPressed"), 0);
    Frames(0.4f);
    // The recording tank takes nothing over, so both kinds are still set at the end: one message each.
    std::vector<std::string> types;
    for (const Message& m : tank->messages)
        if (m.getPublisher() == "StoreBuyButtonPressed")
            types.push_back(m.getVariables().getString("type"));
    EXPECT_EQ(types, (std::vector<std::string>{"none", "none"}));
    // The pending purchase is static and would be carried into the next test, so it is overwritten
    // with an empty one.
    Tank::GetPendingPurchase() = Tank::PendingPurchase();
    for (boost::shared_ptr<void>& slot : info->newTankAppearance)
        slot.reset();
}

// A bought tank flies along its path at its scale's progress: from the path's first key (the
// card, moved by the store's place) when the scale starts to grow, to its last key once the
// scale has arrived, although the scale itself runs from 1.0 to 64/13.
TEST_F(StoreWidgetTest, ABoughtTankFliesFromItsCardToTheMiddleAtItsScalesProgress)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Tank");
    Frames(0.4f);
    info->newTankAppearance[0] = boost::make_shared<TankBackground>("WildWest", true);
    info->newTankAppearance[1] = boost::make_shared<SmoothChangable<float>>(1.0f, 0.8f, 0.5f, 0.5f, true);
    info->newTankAppearancePath.Clear();
    // The key is relative to the store. The message below adds the store's place (20, 30), which
    // gives the (120, 130) expected at the start.
    info->newTankAppearancePath.addKey(FPoint(100.0f, 100.0f));
    info->newTankAppearancePath.addKey(FPoint(512.0f, 384.0f));
    info->newTankAppearancePath.addKey(FPoint(512.0f, 384.0f));
    info->newTankAppearancePath.CalculateGradient(false);
    // Has to follow the adding of the keys, since it moves the path that is there. The later keys
    // are already in screen coordinates and must stay: the end is expected at exactly (512, 384).
    s.AcceptMessage(Message("AddStoreShiftForTank"));
    const struct
    {
        float seconds;
        math::Vector3 at;
    } cases[] = {{0.0f, math::Vector3(120.0f, 130.0f, 0.0f)}, {1.0f, math::Vector3(512.0f, 384.0f, 0.0f)}};
    // The cases share one flight and must stay in this order. The first draws before any frame has
    // passed; the second runs 1 s, longer than the 0.8 s the scale takes.
    for (const auto& c : cases)
    {
        if (c.seconds > 0.0f)
            Frames(c.seconds);
        device.ClearRecord();
        s.DrawTankContent();
        bool found = false;
        // Translations are compared in the recorder's text form, and any one of them may match, as
        // the store makes others for its own parts.
        for (const TestSupport::RecordingRenderDevice::Call& call : device.Calls())
            found = found || (call.name == "Translate" && call.args.size() == 1 &&
                              call.args[0] == TestSupport::RecordingRenderDevice::Arg(c.at));
        EXPECT_TRUE(found) << c.seconds;
    }
    for (boost::shared_ptr<void>& slot : info->newTankAppearance)
        slot.reset();
}

// A recording device whose render targets exist (kept until it goes).
class TargetMakingDevice final : public TestSupport::RecordingRenderDevice
{
  public:
    Render::Target* CreateRenderTarget(int width, int height, bool, bool, bool, int) override
    {
        targets.emplace_back(new Render::Target(width, height));
        return targets.back().get();
    }
    // Only clears the caller's pointer. The target itself belongs to the list below, so deleting
    // it here would free it twice.
    void DeleteRenderTarget(Render::Target*& target) override { target = nullptr; }
    std::vector<std::unique_ptr<Render::Target>> targets;
};

// A bought background flies along its path at its scale's progress, and the full-screen preview
// drawn into its picture fades by that progress: halfway through the scale's change the picture
// stands at the middle key of its three and the preview is half transparent, although the eased
// scale (1.0 to 64/19) has then passed two thirds of its way.
TEST_F(StoreWidgetTest, ABoughtBackgroundFliesAndItsPreviewFadesAtItsScalesProgress)
{
    BackgroundDescription reef;
    reef.price = 300;
    reef.previewTextureId = "ReefPreview";
    info->backgrounds["reef"] = reef;
    const Render::Texture* preview = AddTexture("ReefPreview", 64, 64);
    AddTexture("BackgroundPreviewBackground", 100, 100);
    info->quality = 1;
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Background");
    Frames(0.4f);
    TargetMakingDevice targets;
    // The making device is in place just while the background is built, so that the background
    // gets a real target. Everything drawn later goes to the fixture's own recorder, where the
    // test looks for it.
    Render::device = &targets;
    info->newBackground = boost::make_shared<TankBackground>("reef", true);
    Render::device = &device;
    ASSERT_NE(info->newBackground->GetRenderTarget(), nullptr);
    info->newBackgroundFade = boost::make_shared<SmoothChangable<float>>(1.0f, 0.8f, 0.5f, 0.5f, true);
    info->newBackgroundPath.Clear();
    // With three keys the path has two stretches, so a progress of 0.5 falls on the middle key.
    for (const FPoint& key : {FPoint(100.0f, 100.0f), FPoint(300.0f, 250.0f), FPoint(512.0f, 384.0f)})
        info->newBackgroundPath.addKey(key);
    info->newBackgroundPath.CalculateGradient(false);
    s.AcceptMessage(Message("AddStoreShiftForBackground"));
    device.ClearRecord();
    // Half of the scale's 0.8 s.
    Frames(0.4f);
    ASSERT_NEAR(info->newBackgroundFade->GetProgress(), 0.5f, 0.01f);
    ASSERT_GT(info->newBackgroundFade->GetValue(), 2.0f);
    // The preview of the last update, at the progress of that moment.
    int alpha = -1;
    // The last matching draw wins, so earlier frames do not count. If the preview was never drawn,
    // alpha stays -1 and the check fails.
    for (const auto& draw : device.Draws())
        if (draw.texture == preview)
            alpha = int(draw.color >> 24);
    // Tells progress from value: at two thirds of the way the alpha would be near 85 or 170, far
    // outside 128 plus or minus 3.
    EXPECT_NEAR(alpha, 128, 3) << "the preview's alpha halfway";
    // The flight: a translation to the path's middle key.
    device.ClearRecord();
    s.DrawTankContent();
    std::string translations;
    bool found = false;
    for (const TestSupport::RecordingRenderDevice::Call& call : device.Calls())
    {
        math::Vector3 at;
        // Reads the numbers back from the recorded text, because the position needs a tolerance
        // here. Calls that are not a translation by one vector are skipped.
        if (call.name != "Translate" || call.args.size() != 1 ||
            std::sscanf(call.args[0].c_str(), "(%f,%f,%f)", &at.x, &at.y, &at.z) != 3)
            continue;
        translations += call.args[0] + " ";
        found = found || (std::fabs(at.x - 300.0f) <= 1.5f && std::fabs(at.y - 250.0f) <= 1.5f);
    }
    EXPECT_TRUE(found) << translations;
    // The background's render target belongs to the local making device, so the background has to
    // go before that device does.
    info->newBackground.reset();
    info->newBackgroundFade.reset();
}

TEST_F(StoreWidgetTest, AStoreFileWithMissingPartsIsLoggedAndTheRestStillWorks)
{
    TestSupport::LogCapture log;
    const std::string broken = ReadFixtureText("game/store/BrokenStore.xml");
    // A fixture that could not be read comes back as empty text, which would otherwise pass for a
    // very broken store.
    ASSERT_FALSE(broken.empty());
    StoreWidget& s = BuildStore(broken);
    EXPECT_TRUE(log.Contains("has no element bottom"));
    EXPECT_TRUE(log.Contains("has no element lock"));
    EXPECT_TRUE(log.Contains("bookmark 1 has no name"));
    EXPECT_TRUE(log.Contains("the start bookmark \"Shells\" is not in the file"));
    EXPECT_NE(s.FindBookmark("Fish"), nullptr);
    Open("Fish");
    Frames(0.4f);
    // In the full store this point lies inside the body. Here the press closes the store as one
    // beside it does, which is why the state is closed after the frames below.
    screen->MouseDown(IPoint(500, 300));
    screen->MouseUp(IPoint(500, 300));
    screen->Draw();
    Frames(0.4f);
    EXPECT_EQ(s.GetState(), StoreWidget::STATE_CLOSED);

    // No file at all: an empty store that still opens and closes.
    IGameInfo::Instance()->setGlobalString("StoreFilename", dir.Path() + "/Missing.xml");
    // The file name is a global string, so it has to be changed before this message makes the
    // store read its file again.
    s.AcceptMessage(Message("Store", "ReloadPanel"));
    EXPECT_TRUE(log.Contains("Missing.xml could not be read"));
    EXPECT_TRUE(s.GetBookmarks().empty());
}
} // namespace
