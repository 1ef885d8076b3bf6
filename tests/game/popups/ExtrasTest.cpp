#include "PopupsTestKit.h"
#include "game/popups/ExtrasWidget.h"
#include "game/tank/Bubble.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/SystemInfo.h"
#include "render/Texture.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace
{
class ExtrasTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("ExtrasWater", 256, 64);
        AddTexture("Bubble", 100, 100);
        AddTexture("CreditsIcon", 40, 40);
        AddTexture("CreditsTitle", 80, 20);
        widget.reset(new ExtrasWidget("ExtrasWidget", Parse(R"(<ExtrasWidget name="ExtrasWidget">
          <Water level="600" amplitude="6" period="3" waves="2"/>
          <ExtrasButton name="ExtrasCredits" texture="Credits" x="200" y="300">
            <bubble x="0" y="0" bubbleTex="Bubble"/><icon x="30" y="30"/><title x="10" y="-30"/>
          </ExtrasButton>
          <ExtrasButton name="ExtrasMusic" texture="Credits" link="Soundtrack" x="500" y="300">
            <bubble x="0" y="0" bubbleTex="Bubble"/><icon x="30" y="30"/><title x="10" y="-30"/>
          </ExtrasButton>
        </ExtrasWidget>)")));
    }
    void TearDown() override
    {
        widget.reset();
        Fixture::TearDown();
    }

    // The queued presses and ups (the button base also tells of over and down).
    std::vector<std::string> TakeClicks()
    {
        std::vector<std::string> clicks;
        for (const std::string& line : TakeMessages())
            if (line.find(" press") != std::string::npos || line.find(" up") != std::string::npos)
                clicks.push_back(line);
        return clicks;
    }

    void Click(const IPoint& point)
    {
        widget->MouseMove(point);
        widget->MouseDown(point);
        widget->MouseUp(point);
    }

    std::unique_ptr<ExtrasWidget> widget;
};

// One page holds every "ExtrasButton"; a click on a bubble queues its press and up for the
// screen's scripts, a click beside it nothing.
TEST_F(ExtrasTest, ButtonsOfTheElementQueueTheirMessagesWhenClicked)
{
    ASSERT_EQ(1u, widget->GetPages().size());
    ASSERT_EQ(2u, widget->GetPages()[0]->buttons.size());
    EXPECT_EQ("Soundtrack", widget->GetPages()[0]->buttons[1]->GetLink());
    widget->Update(0.01f);
    TakeMessages();
    Click(IPoint(250, 350));
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"ExtrasCredits press", "ExtrasCredits up"}));
    Click(IPoint(420, 350));
    EXPECT_TRUE(TakeClicks().empty());
    Click(IPoint(550, 350));
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"ExtrasMusic press", "ExtrasMusic up"}));
    widget->Draw();
}

// A link with "Soundtrack" or "Wallpapers" in it names a folder of the game: the folder inside
// the game's data folder, found as the game's data names are ("\" between parts, any letter case),
// is handed to the desktop's opener, here a recorder; such a link that is a web address opens that
// page. The same word with a capital in the middle is a name of the link table. A folder link that
// leads out of the game's folder or to nothing opens nothing and the player is told, and so is
// one whose opener could not be started, with a line that says which.
TEST_F(ExtrasTest, AFolderLinkHandsTheGamesOwnFolderToTheOpener)
{
    std::vector<std::string> opened;
    bool starts = true;
    Platform::SetDesktopOpener(
        [&opened, &starts](const std::string& argument)
        {
            opened.push_back(argument);
            return starts;
        });
    std::filesystem::create_directories(folder.File("game/Soundtrack"));
    std::filesystem::create_directories(folder.File("game/extras/wallpapers"));
    std::filesystem::create_directories(folder.File("Wallpapers"));
    char real[PATH_MAX];
    ASSERT_NE(nullptr, ::realpath(folder.File("game").c_str(), real));
    const std::string game = real;
    info->SetDataFolder(folder.File("game") + "/");
    info->links = {{"SoundTrack", "https://example.org/music"}};
    const char* const refused = "is no folder of the game; not opened";
    const char* const notStarted = "could not be opened: the desktop's opener (xdg-open) did not start";
    struct Case
    {
        const char* link;
        std::string opens;   // what the opener is handed; empty: nothing
        bool starts;         // whether the opener starts
        const char* warning; // the end of the line that tells why nothing opened; null: it opened
    };
    const Case cases[] = {
        {"Soundtrack", game + "/Soundtrack", true, nullptr},
        {"soundtrack", game + "/Soundtrack", true, nullptr},
        {"extras\\wallpapers", game + "/extras/wallpapers", true, nullptr},
        {"Extras\\Wallpapers", game + "/extras/wallpapers", true, nullptr},
        {"https://example.org/soundtrack", "https://example.org/soundtrack", true, nullptr},
        {"SoundTrack", "https://example.org/music", true, nullptr},
        {"../Wallpapers", "", true, refused},
        {"Wallpapers", "", true, refused},
        {"Soundtrack", game + "/Soundtrack", false, notStarted},
        {"https://example.org/soundtrack", "https://example.org/soundtrack", false, "could not be opened"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.link) + (c.starts ? "" : ", the opener does not start"));
        ExtrasWidget screen("ExtrasWidget", Parse(std::string(R"(<ExtrasWidget name="ExtrasWidget">
          <Water level="600" amplitude="6" period="3" waves="2"/>
          <ExtrasButton name="ExtrasFolder" texture="Credits" link=")") + c.link + R"(" x="500" y="300">
            <bubble x="0" y="0" bubbleTex="Bubble"/><icon x="30" y="30"/><title x="10" y="-30"/>
          </ExtrasButton></ExtrasWidget>)"));
        screen.Update(0.01f);
        TestSupport::LogCapture log;
        opened.clear();
        starts = c.starts;
        screen.MouseMove(IPoint(550, 350));
        screen.MouseDown(IPoint(550, 350));
        screen.MouseUp(IPoint(550, 350));
        EXPECT_EQ(c.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opens}, opened);
        EXPECT_EQ(c.warning != nullptr, log.Contains("Told the player: LinkNotOpened")) << log.All();
        if (c.warning)
        {
            EXPECT_TRUE(log.Contains(std::string("Link \"") + c.link + "\" " + c.warning)) << log.All();
        }
        if (c.warning != refused)
        {
            EXPECT_FALSE(log.Contains(refused)) << log.All();
        }
    }
    Platform::SetDesktopOpener(nullptr);
}

// The water's texture coordinates scroll past 1, so its picture repeats instead of stretching
// its last column.
TEST_F(ExtrasTest, TheWaterPictureWraps)
{
    Render::Texture* water = GameWidgets::GetTexture("ExtrasWater");
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE(water->IsClamp());
}

// Entering the over state grows a button to 1.05 in about 0.18 s; leaving it shrinks it back.
TEST_F(ExtrasTest, AHoveredButtonGrowsAndShrinksBackWhenLeft)
{
    const auto& button = widget->GetPages()[0]->buttons[0];
    widget->Update(0.01f);
    widget->MouseMove(IPoint(250, 350));
    for (int i = 0; i < 10; ++i)
        widget->Update(0.03f);
    EXPECT_NEAR(1.05f, button->GetScale(), 1e-4f);
    widget->MouseMove(IPoint(20, 20));
    for (int i = 0; i < 10; ++i)
        widget->Update(0.03f);
    EXPECT_NEAR(1.0f, button->GetScale(), 1e-4f);
}

// Bubbles come in pairs once the timer passes 0.25 s and go in the frame their top reaches the
// water level.
TEST_F(ExtrasTest, BubblesRiseInPairsAndVanishAtTheWaterLevel)
{
    widget->Update(0.25f);
    EXPECT_EQ(0u, widget->GetBubbleCount());
    widget->Update(0.01f);
    EXPECT_EQ(2u, widget->GetBubbleCount());
    size_t most = 0;
    for (int i = 0; i < 3000; ++i)
    {
        widget->Update(0.01f);
        most = std::max(most, widget->GetBubbleCount());
    }
    // Spawned 2 per 0.26 s for 30 s, yet only those on their way up remain.
    EXPECT_GT(most, 2u);
    EXPECT_LT(widget->GetBubbleCount(), 200u);
    widget->Draw();
}

// The extras screen has a single page: the arrows slide that page in again and it stays current.
TEST_F(ExtrasTest, ArrowsOnASinglePageSlideItInAgain)
{
    widget->AcceptMessage(Message("RightArrow", "press"));
    EXPECT_EQ(0, widget->GetCurrentPage());
    EXPECT_FALSE(widget->GetPages()[0]->settled);
    // Clicks wait for the slide.
    EXPECT_FALSE(widget->MouseDown(IPoint(250, 350)));
    widget->AcceptMessage(Message("LeftArrow", "press"));
    for (int i = 0; i < 10; ++i)
        widget->Update(0.1f);
    EXPECT_TRUE(widget->GetPages()[0]->settled);
    widget->AcceptMessage(Message("LeftArrow", "press"));
    EXPECT_EQ(0, widget->GetCurrentPage());
}
} // namespace

namespace
{
// Points at and below the static line stay; above it they sway, the more the higher; a static
// line at the top of the picture keeps the whole plant still.
TEST_F(ExtrasTest, PlantsSwayOnlyAboveTheirStaticLine)
{
    AddTexture("Weed", 40, 100);
    ExtrasWidget::Plant plant(
        Parse("<Plant x='10' y='0' textureId='Weed' maxShift='8' meshW='1' meshH='4' bottomStaticLine='25'/>"));
    ExtrasWidget::Plant still(
        Parse("<Plant x='10' y='0' textureId='Weed' maxShift='8' meshW='1' meshH='4' bottomStaticLine='100'/>"));
    float topMost = 0.0f;
    for (int i = 0; i < 50; ++i)
    {
        plant.Update(0.05f);
        still.Update(0.05f);
        for (unsigned c = 0; c <= 1; ++c)
            for (unsigned r = 0; r <= 4; ++r)
            {
                EXPECT_EQ(0.0f, still.GetShift(c, r).x);
                EXPECT_EQ(0.0f, still.GetShift(c, r).y);
            }
        // Rows 0 and 1 (y 0 and 25) are at or below the line.
        for (unsigned r = 0; r <= 1; ++r)
        {
            EXPECT_EQ(0.0f, plant.GetShift(0, r).x);
            EXPECT_EQ(0.0f, plant.GetShift(0, r).y);
        }
        topMost = std::max(topMost, std::fabs(plant.GetShift(0, 4).x));
        EXPECT_LE(std::fabs(plant.GetShift(0, 4).x), 8.0f + 1e-4f);
    }
    EXPECT_GT(topMost, 0.0f);
    plant.Draw();
}
} // namespace

namespace
{
// The developer keys act only while "devMode" is on: J switches the player's journey flag.
TEST_F(ExtrasTest, DeveloperKeysActOnlyInDeveloperMode)
{
    folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
    info->SetDataFolder(folder.Path() + "/");
    info->SetUserFolder(folder.Path() + "/");
    info->AddNewPlayer("Ann");
    info->setActivePlayer("Ann");
    widget->AcceptMessage(Message("KeyPress", "74"));
    EXPECT_EQ(0, info->CurrentPlayerInfo()->getInt("Match3:Journey", 0));
    info->setGlobalBool("devMode", true);
    widget->AcceptMessage(Message("KeyPress", "106"));
    EXPECT_EQ(1, info->CurrentPlayerInfo()->getInt("Match3:Journey", 0));
    widget->AcceptMessage(Message("KeyPress", "74"));
    EXPECT_EQ(0, info->CurrentPlayerInfo()->getInt("Match3:Journey", 0));
}
} // namespace
