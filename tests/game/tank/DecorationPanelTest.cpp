/*
 * Exercises the panel that resizes, mirrors and sells one decoration. The panel is built from an
 * XML description and brought on screen by a state message followed by updates. Mouse calls and
 * button messages then change a size index, a mirror flag and a sell request, which getters read
 * back. The panel also answers through the global message queue, so tests that look at the queue
 * empty it first, and the open panel is a static pointer that has to be cleared again.
 */
#include "game/tank/DecorationPanel.h"

#include "Core/MessageManager.h"
#include "TankTestKit.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
class DecorationPanelTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        AddTexture("PanelPicture", 200, 60);
        for (const char* base : {"Plus", "Minus", "Rotate", "Sell"})
            for (const char* face : {"Up", "Over", "Down", "Inactive"})
                AddTexture(std::string(base) + face, 20, 20);
        document.Parse(
            "<decorationPanel><rect x='0' y='0' width='200' height='60'/><background textureId='PanelPicture'/>"
            "<plusButton x='30' y='30' textureIdBase='Plus'/><minusButton x='60' y='30' textureIdBase='Minus'/>"
            "<rotateButton x='90' y='30' textureIdBase='Rotate'/><sellButton x='120' y='30' "
            "textureIdBase='Sell'/></decorationPanel>");
        panel.reset(new DecorationPanel(0, 0.7f, 1.4f));
        // The 7 becomes the ending of the button names, as in "PlusButton7", and 1.1 is the
        // starting size between the limits 0.7 and 1.4.
        panel->Init(document.RootElement(), 7, 1.1f, false);
    }
    void Show()
    {
        panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
        // Two seconds of updates let the appearance run to its end, so the panel counts as shown.
        for (int i = 0; i < 20; ++i)
            panel->Update(0.1f);
    }
    // The names of every queued message, oldest first; the queue is emptied.
    static std::vector<std::string> TakeQueuedNames()
    {
        std::vector<std::string> names;
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        while (queue.HasMessages())
            names.push_back(queue.PopMessage().getPublisher());
        return names;
    }

    // Members are destroyed in reverse order, so the panel goes before the document it was built
    // from.
    TiXmlDocument document;
    std::unique_ptr<DecorationPanel> panel;
};

TEST_F(DecorationPanelTest, SizeIndexFollowsTheLimits)
{
    // The index counts steps of 0.05: 1.1 / 0.05 = 22, and the limits 0.7 and 1.4 give 14 and 28.
    EXPECT_EQ(22, panel->GetSizeIndex());
    EXPECT_FLOAT_EQ(1.1f, panel->GetSize());
    EXPECT_EQ(14, panel->GetMinIndex());
    EXPECT_EQ(28, panel->GetMaxIndex());
    // A turn far past the limit stops at the lowest index, and the next turn counts from there: 14
    // + 3 = 17.
    panel->MouseWheel(-100);
    EXPECT_EQ(14, panel->GetSizeIndex());
    panel->MouseWheel(3);
    EXPECT_EQ(17, panel->GetSizeIndex());
    for (int i = 0; i < 10; ++i)
        panel->Update(0.1f);
    // Index 17 stands for 17 * 0.05 = 0.85, which the size has reached after a second of updates.
    EXPECT_NEAR(0.85f, panel->GetSize(), 1e-4f);
}

TEST_F(DecorationPanelTest, HeldPlusRepeatsEveryTenthOfASecondUpToTheMaximum)
{
    panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
    for (int i = 0; i < 20; ++i)
        panel->Update(0.1f);
    // Buttons stand relative to the rectangle's corner, which Init moves by half the picture.
    IPoint onPlus(panel->GetRect().x + 30, panel->GetRect().y + 30);
    // A real press is needed as well as the message, since the repeating goes on while the button
    // is held.
    ASSERT_TRUE(panel->MouseDown(onPlus));
    // The message alone makes the first step at once, from 22 to 23; the repeats come on top of
    // it.
    panel->AcceptMessage(Message("PlusButton7", "down"));
    EXPECT_EQ(23, panel->GetSizeIndex());
    // Ten updates of 0.035 make 0.35 seconds, enough for three repeats: 23 + 3 = 26.
    for (int i = 0; i < 10; ++i)
        panel->Update(0.035f);
    EXPECT_EQ(26, panel->GetSizeIndex()) << "steps at 0.1, 0.2 and 0.3 s";
    // Two more seconds would allow twenty further steps, but the index stops at its maximum of 28.
    for (int i = 0; i < 20; ++i)
        panel->Update(0.1f);
    EXPECT_EQ(28, panel->GetSizeIndex());
}

TEST_F(DecorationPanelTest, MirrorAndSellMessages)
{
    // Both this message and the release of the rotate button flip the flag, so the second one
    // undoes the first.
    panel->AcceptMessage(Message("Mirror"));
    EXPECT_TRUE(panel->IsMirrored());
    panel->AcceptMessage(Message("RotateButton7", "up"));
    EXPECT_FALSE(panel->IsMirrored());
    panel->AcceptMessage(Message("RotateButton8", "up"));
    EXPECT_FALSE(panel->IsMirrored()) << "another decoration's button";
    EXPECT_FALSE(panel->TakeSellRequest());
    panel->AcceptMessage(Message("SellButton7", "up"));
    // Taking the request also clears it, so one click sells at most once.
    EXPECT_TRUE(panel->TakeSellRequest());
    EXPECT_FALSE(panel->TakeSellRequest());
}
// A release closes the shown panel unless the press went to one of its buttons.
TEST_F(DecorationPanelTest, APressOutsideItsButtonsClosesThePanelOnTheRelease)
{
    struct Case
    {
        const char* what;
        IPoint press; // from the rectangle's corner
        bool stays;
    };
    // The third point, 175 px across, is still on the 200 px picture but right of the sell button
    // at 120. It shows that being on the panel is not enough to keep it open.
    for (const Case& c : {Case{"on plus", IPoint(30, 30), true}, Case{"on sell", IPoint(120, 30), true},
                          Case{"on the picture between buttons", IPoint(175, 30), false},
                          Case{"beside the panel", IPoint(400, 300), false}})
    {
        SCOPED_TRACE(c.what);
        // A case may close the panel, so each one starts with a new panel that is shown again.
        panel.reset(new DecorationPanel(0, 0.7f, 1.4f));
        panel->Init(document.RootElement(), 7, 1.1f, false);
        Show();
        DecorationPanel::SetOpenPanel(panel.get());
        ASSERT_EQ(Panel::STATE_SHOWN, panel->GetAppearanceState());
        IPoint at(panel->GetRect().x + c.press.x, panel->GetRect().y + c.press.y);
        panel->MouseMove(at);
        panel->MouseDown(at);
        panel->MouseUp(at);
        EXPECT_EQ(c.stays, panel->GetAppearanceState() == Panel::STATE_SHOWN);
        EXPECT_EQ(c.stays, DecorationPanel::GetOpenPanel() == panel.get());
        // The pointer is static and would otherwise still name this panel after the next case
        // replaces it.
        DecorationPanel::SetOpenPanel(nullptr);
        TakeQueuedNames();
    }
}

TEST_F(DecorationPanelTest, TheMoverTurnsSeeThroughOnceWhileThePointerIsOnThePicture)
{
    Show();
    // Showing the panel may queue messages of its own, and these must not mix with the ones from
    // the mouse moves.
    TakeQueuedNames();
    panel->SetPosition(FPoint(300.0f, 200.0f));
    const IPoint corner(300 + panel->GetRect().x, 200 + panel->GetRect().y);
    const IPoint off(corner.x - 50, corner.y - 50);
    const IPoint on(corner.x + 175, corner.y + 30);
    // The pointer enters, moves twice inside, leaves, moves outside and enters again. Just the
    // three crossings may send something, so seven moves give three messages.
    for (const IPoint& p : {off, on, IPoint(on.x + 1, on.y), on, off, IPoint(off.x - 1, off.y), on})
        panel->MouseMove(p);
    std::vector<std::string> transparency;
    // The prefix is 22 characters long, up to and including "Tra" or "Vis", which leaves other
    // queued messages out of the comparison.
    for (const std::string& name : TakeQueuedNames())
        if (name.compare(0, 22, "MakeDecoartinoMoverTra") == 0 || name.compare(0, 22, "MakeDecoartinoMoverVis") == 0)
            transparency.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"MakeDecoartinoMoverTransparent", "MakeDecoartinoMoverVisible",
                                        "MakeDecoartinoMoverTransparent"}),
              transparency);
}
} // namespace
