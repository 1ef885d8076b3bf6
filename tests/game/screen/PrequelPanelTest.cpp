/*
 * Exercises the panel that advertises other games: rotating its buttons on a timer, and opening a
 * game's address on a click. The file always offers three buttons, but the panel keeps those that
 * have an entry in info->links, so each test sets the links before BuildPanel. A replaced opener
 * records addresses instead of launching anything, and time passes only through explicit updates.
 */
#include "game/screen/PrequelPanel.h"

#include "game/screen/ScreenTestKit.h"
#include "platform/SystemInfo.h"

using namespace ScreenTest;

namespace
{
class PrequelPanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        for (const char* base : {"A", "B", "C"})
            for (const char* face : {"Up", "Over", "Down", "Inactive"})
                AddTexture(std::string(base) + face, 40, 40);
        // Captures this fixture, hence the reset in TearDown. Returning true reports the address
        // as opened.
        PrequelPanel::SetOpener(
            [this](const std::string& url)
            {
                opened.push_back(url);
                return true;
            });
    }
    void TearDown() override
    {
        PrequelPanel::SetOpener(nullptr);
        ScreenFixture::TearDown();
    }

    PrequelPanel* BuildPanel()
    {
        Build("<panel name=\"prequel\" stateName=\"MainMenu\" x=\"0\" y=\"0\">"
              "<button name=\"gameA\" textureIdBase=\"A\" x=\"100\" y=\"100\"/>"
              "<button name=\"gameB\" textureIdBase=\"B\" x=\"100\" y=\"100\"/>"
              "<button name=\"gameC\" textureIdBase=\"C\" x=\"100\" y=\"100\"/>"
              "<center_panel x=\"100\" y=\"100\"/></panel>");
        return PanelOf<PrequelPanel>();
    }

    std::vector<std::string> opened;
};

TEST_F(PrequelPanelTest, ThreeGamesRotateNeverToTheSameAndWaitSevenToFifteenSeconds)
{
    info->links = {{"gameA", "https://a.example/"}, {"gameB", "https://b.example/"}, {"gameC", "http://c.example/"}};
    PrequelPanel* panel = BuildPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetButtonCount(), 3u);
    // A negative timer is a wait that counts up to zero, here five seconds for the first game.
    EXPECT_FLOAT_EQ(panel->GetTimer(), -5.0f);
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        while (panel->GetTimer() < 0.0f)
            panel->Update(0.05f);
        const int before = panel->GetCurrent();
        // GetNext is zero or more while a change is under way and negative once the new game has
        // taken over.
        while (panel->GetNext() >= 0)
            panel->Update(0.05f);
        EXPECT_NE(panel->GetCurrent(), before);
        while (panel->GetTimer() >= 0.0f)
            panel->Update(0.05f);
        EXPECT_GE(panel->GetTimer(), -15.0f);
        // The allowance of 0.05 is one update step, which may already have shortened a
        // seven-second wait.
        EXPECT_LE(panel->GetTimer(), -7.0f + 0.05f);
    }
}

TEST_F(PrequelPanelTest, OneGameComesBackAndAClickOpensItsAddressOnce)
{
    info->links = {{"gameB", "https://b.example/page"}};
    PrequelPanel* panel = BuildPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetButtonCount(), 1u);
    screen->AcceptMessage(Message("gameB", "up"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://b.example/page"}));
    EXPECT_TRUE(info->getLocalBool("PrequelClicked", false));
    // The click ends the current wait at once instead of letting it run out.
    EXPECT_EQ(panel->GetTimer(), 0.0f);
    for (int i = 0; i < 30; ++i)
        panel->Update(0.05f);
    // The index counts the kept buttons, so gameB is 0 although it stands second in the file.
    EXPECT_EQ(panel->GetCurrent(), 0);
}

TEST_F(PrequelPanelTest, OnlyWebAddressesFromTheLinksFileReachTheOpener)
{
    const char* unsafe[] = {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "ftp://x.example/",
                            "HTTP-like text"};
    for (const char* link : unsafe)
    {
        info->links = {{"gameA", link}};
        PrequelPanel* panel = BuildPanel();
        ASSERT_NE(panel, nullptr);
        // A refused link still gets a button that can be clicked; the refusal shows in the opener
        // not being called and the click not being remembered.
        screen->AcceptMessage(Message("gameA", "up"));
        EXPECT_TRUE(opened.empty()) << link;
        EXPECT_FALSE(info->getLocalBool("PrequelClicked", false)) << link;
        Core::GetGUIManager().ClearLayers();
    }
    // The program's own opener refuses them as well, and never goes through a shell.
    EXPECT_FALSE(Platform::OpenUrl("file:///etc/passwd"));
    // A web prefix is not enough: an address with a line break in it is refused too.
    EXPECT_FALSE(Platform::OpenUrl("https://a.example/\nrm -rf ~"));
}

TEST_F(PrequelPanelTest, WithoutConfiguredLinksThePanelDoesNothing)
{
    info->links.clear();
    PrequelPanel* panel = BuildPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetButtonCount(), 0u);
    // Twice the initial five-second wait, so a rotation would have come due with no buttons to
    // show.
    panel->Update(10.0f);
    // The point where BuildPanel places the buttons, so a leftover one would be hit.
    IPoint at(100, 100);
    EXPECT_FALSE(panel->MouseDown(at));
    EXPECT_FALSE(panel->HitTest(at));
    screen->AcceptMessage(Message("gameA", "up"));
    EXPECT_TRUE(opened.empty());
}
} // namespace
