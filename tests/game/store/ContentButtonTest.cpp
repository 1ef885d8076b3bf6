#include "StoreTestKit.h"
#include "game/store/StoreFishPreview.h"
#include "game/tankscene/Tank.h"
#include "gui/EngineWidgetKit.h"
#include "resources/BitmapFont.h"
#include "support/FakeWindowSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace StoreTest;

namespace
{
class ContentButtonTest : public StoreFixture
{
  protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        // Tanks: the first free, then prices with rising ranks; the last entry repeats.
        info->tankTable = {{0, 6, 1}, {1500, 9, 3}, {4000, 12, 5}, {9000, 15, 7}};
        // Each test lists its own decorations.
        info->decorationDescriptions.clear();
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        StoreFixture::TearDown();
    }

    PlayerInfo& Player() { return *info->CurrentPlayerInfo(); }
    void SetRank(int rank) { info->setLocalInt("Rank", rank); }

    void AddDecoration(const std::string& name, const std::string& type, const std::string& theme,
                       const std::string& freeBanner = std::string(), int shellPrice = 0)
    {
        DecorationDescription d;
        d.name = name;
        d.type = type;
        d.theme = theme;
        d.price = 40;
        d.shellPrice = shellPrice;
        d.freeBanner = freeBanner;
        info->decorationDescriptions.push_back(d);
    }

    std::vector<std::string> samples;
};

TEST_F(ContentButtonTest, ContentsLieInTwoRowsOfSlots)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    Bookmark& tanks = *s.FindBookmark("Tank");
    // First slot (150, 300), slot step (120, 0), the second row 130 higher up the list.
    struct Place
    {
        int index;
        IPoint position;
    };
    const Place places[] = {{0, IPoint(150, 300)},
                            {1, IPoint(150, 170)},
                            {4, IPoint(390, 300)},
                            {5, IPoint(390, 170)},
                            {7, IPoint(510, 170)}};
    ASSERT_EQ(tanks.GetContentCount(), 8);
    for (const Place& p : places)
    {
        EXPECT_EQ(tanks.ContentPosition(p.index), p.position) << p.index;
        EXPECT_EQ(GameWidgets::RoundPoint(tanks.GetContent(p.index)->button->GetPosition()), p.position) << p.index;
    }
    EXPECT_EQ(tanks.list->GetItemCount(), 4);
    EXPECT_EQ(tanks.GetContent(0)->content.id, "1");
    EXPECT_EQ(tanks.GetContent(0)->button->GetName(), "TankContentButton0");
    // Three fish: the last slot holds one button.
    Bookmark& fish = *s.FindBookmark("Fish");
    EXPECT_EQ(fish.GetContentCount(), 3);
    EXPECT_EQ(fish.list->GetItemCount(), 2);
    EXPECT_EQ(fish.GetLastVisibleIndex(), 2);
    EXPECT_EQ(fish.GetContent(1)->content.nameTextId, "Tetra");
    // A fish sold for shells shows its shell price.
    EXPECT_EQ(fish.GetContent(2)->price->GetCurrentStartText()->text, " 3");
    EXPECT_EQ(fish.GetContent(0)->price->GetCurrentStartText()->text, " 100");
    // An empty bookmark: nothing visible, no slots.
    Bookmark& plants = *s.FindBookmark("Plant");
    EXPECT_EQ(plants.GetContentCount(), 0);
    EXPECT_EQ(plants.GetLastVisibleIndex(), -1);
    EXPECT_EQ(plants.GetContentIndex(0), -1);
}

TEST_F(ContentButtonTest, ACategoryListsOnlyItsThemeAndTheVisibleWindowEndsAtTheLastMatch)
{
    AddDecoration("Cactus", "beauty", "WildWest");
    AddDecoration("Castle", "beauty", "FairyTale");
    AddDecoration("Wagon", "beauty", "WildWest");
    AddDecoration("Fern", "plant", "");
    AddDecoration("Tower", "beauty", "FairyTale");
    AddDecoration("Saloon", "beauty", "WildWest");
    StoreWidget& s = BuildStore(FullStoreFile());
    Bookmark& beauty = *s.FindBookmark("Beauty");
    ASSERT_EQ(beauty.GetContentCount(), 5);
    ASSERT_EQ(beauty.categories.size(), 3u);
    EXPECT_EQ(beauty.categories[2].button->GetName(), "CatButton2");
    EXPECT_EQ(beauty.GetContent(0)->themeIcon, Core::ResourceRegistry::Instance().GetTexture("WestIcon", true));
    EXPECT_EQ(s.FindBookmark("Plant")->GetContentCount(), 1);
    // Category 0 ("all") is selected at first: every decoration is a slot.
    EXPECT_EQ(beauty.GetContentIndex(4), 4);

    Open("Beauty");
    Frames(0.4f);
    screen->AcceptMessage(Message("CatButton1", "up"));
    EXPECT_EQ(beauty.selectedTheme, "WildWest");
    EXPECT_TRUE(beauty.categories[1].button->IsInactive());
    EXPECT_FALSE(beauty.categories[0].button->IsInactive());
    const int expected[] = {0, 2, 4, -1, -1};
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(beauty.GetContentIndex(p), expected[p]) << p;
    EXPECT_EQ(beauty.list->GetItemCount(), 2);
    // The matching buttons take the places 0, 1, 2 of the two rows.
    EXPECT_EQ(GameWidgets::RoundPoint(beauty.GetContent(4)->button->GetPosition()), IPoint(270, 300));
    EXPECT_EQ(beauty.GetContent(4)->button->GetName(), "BeautyContentButton2");

    EXPECT_EQ(beauty.SelectCategory(1), 3);
    EXPECT_EQ(beauty.SelectCategory(7), 3);
    EXPECT_EQ(beauty.selectedTheme, "WildWest");
    screen->AcceptMessage(Message("ClearBookmarks"));
    EXPECT_EQ(beauty.selectedTheme, "");
    EXPECT_EQ(beauty.GetContentIndex(1), 1);
}

TEST_F(ContentButtonTest, ALockedItemShakesAtMostOnceASecondAndAnOwnedTankTicks)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Fish");
    Frames(0.4f);
    Bookmark& fish = *s.FindBookmark("Fish");
    Bookmark::ContentButton& tetra = *fish.GetContent(1);
    ASSERT_TRUE(tetra.IsLocked());
    tetra.button->Deactivate();
    const IPoint at = GameWidgets::RoundPoint(tetra.button->GetPosition());
    struct Step
    {
        float wait;
        float shakeAfterClick;
    };
    // The shake time starts at 1 s and only a click after more than 1 s restarts it.
    const Step steps[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.6f, 0.0f}};
    float before = tetra.lockShakeTime;
    EXPECT_FLOAT_EQ(before, 1.4f);
    for (const Step& step : steps)
    {
        Frames(step.wait);
        EXPECT_FALSE(tetra.MouseDown(at, "Fish"));
        EXPECT_NEAR(tetra.lockShakeTime, step.shakeAfterClick, 0.02f) << step.wait;
    }
    EXPECT_EQ(samples.back(), "LockClickStore");

    // The player's first tank is bought and free: owned, no rank needed; a click ticks it once.
    Player().tanks[0].bought = true;
    Bookmark& tanks = *s.FindBookmark("Tank");
    screen->AcceptMessage(Message("bookmarkTank", "up"));
    Frames(0.02f);
    Bookmark::ContentButton& first = *tanks.GetContent(0);
    EXPECT_EQ(first.content.minRank, -1);
    first.button->Deactivate();
    const IPoint tankAt = GameWidgets::RoundPoint(first.button->GetPosition());
    first.MouseDown(tankAt, "Tank");
    EXPECT_EQ(samples.back(), "ButtonDown");
    EXPECT_FLOAT_EQ(first.ownedTickTime, 0.0f);
    Frames(0.2f);
    first.MouseDown(tankAt, "Tank");
    EXPECT_NEAR(first.ownedTickTime, 0.2f, 0.02f);
    // The tick lasts a second without a background bookmark's own duration.
    Frames(0.9f);
    first.MouseDown(tankAt, "Tank");
    EXPECT_FLOAT_EQ(first.ownedTickTime, 0.0f);
}

// The developer's tuning: over the fish bookmark, the wheel with K held makes every fish swim 1.1
// times faster a step up and 1.1 times slower a step down, and only with developer mode on.
TEST_F(ContentButtonTest, TheWheelWithKHeldTunesTheFishSpeedForADeveloper)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Fish");
    Frames(0.4f);
    Bookmark& fish = *s.FindBookmark("Fish");
    ASSERT_TRUE(fish.active);
    for (int i = 0; i < fish.GetContentCount(); ++i)
        if (!fish.GetContent(i)->fishPreview)
            fish.GetContent(i)->fishPreview.reset(new StoreFishPreview(-1, "none"));
    TestSupport::FakeWindowSystem windows;
    struct Case
    {
        bool devMode;
        bool k;
        int steps;
        float scale;
    };
    const Case cases[] = {
        {false, true, 2, 1.0f}, {true, false, 2, 1.0f}, {true, true, 2, 1.21f}, {true, true, -1, 1.1f}};
    for (const Case& c : cases)
    {
        info->setGlobalBool("devMode", c.devMode);
        windows.SetKeyDown('K', c.k);
        fish.MouseWheel(c.steps);
        for (int i = 0; i < fish.GetContentCount(); ++i)
            EXPECT_NEAR(fish.GetContent(i)->fishPreview->speedScale, c.scale, 1e-5f) << c.devMode << c.k << c.steps;
    }
    info->setGlobalBool("devMode", false);
}

TEST_F(ContentButtonTest, TheTankBookmarkOffersEightTanksAndRecordsTheOnesTheRankReaches)
{
    SetRank(3);
    const size_t before = Player().tanks.size();
    StoreWidget& s = BuildStore(FullStoreFile());
    Bookmark& tanks = *s.FindBookmark("Tank");
    EXPECT_EQ(tanks.GetContentCount(), 8);
    // Ranks 1 and 3 are reached: the first two tanks have records; the third (rank 5) has none.
    EXPECT_EQ(Player().tanks.size(), std::max<size_t>(before, 2));
    EXPECT_EQ(tanks.GetContent(2)->content.minRank, 5);
    EXPECT_EQ(tanks.GetContent(1)->content.price, 1500);
    Player().tanks[1].bought = true;
    SetRank(5);
    Open("Tank");
    Frames(0.02f);
    // A bought tank with a price keeps its rank; the tank of rank 5 now has its record.
    EXPECT_EQ(tanks.GetContent(1)->content.minRank, 3);
    EXPECT_EQ(Player().tanks.size(), 3u);
    // More records than buttons: one button more per frame.
    while (Player().tanks.size() < 10)
        Player().AddNewTank();
    Frames(0.01f);
    EXPECT_EQ(tanks.GetContentCount(), 9);
    Frames(0.01f);
    EXPECT_EQ(tanks.GetContentCount(), 10);
    EXPECT_EQ(tanks.list->GetItemCount(), 5);
}

TEST_F(ContentButtonTest, AFreeDecorationShowsTheFreeTextsUntilThePlayerHasTakenIt)
{
    AddDecoration("Chest", "plant", "", "FreeChest");
    AddDecoration("Pearl", "beauty", "", "", 5);
    // A plant for shells has no shell-price look of its own: the coin look with its shell value.
    AddDecoration("Kelp", "plant", "", "", 4);
    StoreWidget& s = BuildStore(FullStoreFile());
    EXPECT_EQ(s.FindBookmark("Plant")->GetContent(1)->price->GetCurrentStartText()->text, " 4");
    Bookmark::ContentButton& chest = *s.FindBookmark("Plant")->GetContent(0);
    EXPECT_TRUE(chest.isFree);
    EXPECT_TRUE(chest.price->IsFree());
    Bookmark::ContentButton& pearl = *s.FindBookmark("Beauty")->GetContent(0);
    EXPECT_FALSE(pearl.isFree);
    EXPECT_EQ(pearl.price->GetCurrentStartText()->text, " 5");
    Open("Plant");
    Frames(0.02f);
    EXPECT_TRUE(chest.price->IsFree());
    info->setLocalBool("FreeItemIsGetChest", true);
    Frames(0.02f);
    EXPECT_FALSE(chest.isFree);
    EXPECT_FALSE(chest.price->IsFree());
    EXPECT_EQ(chest.price->GetCurrentStartText()->text, " 40");
}
} // namespace

// A background card: where the device has a second texture stage its mask cuts the picture to the
// card's shape (the mask on stage 0, the picture modulated on stage 1); without one the picture is
// drawn alone.
TEST_F(ContentButtonTest, ABackgroundCardIsCutByItsMaskWhereTheDeviceHasASecondStage)
{
    BackgroundDescription reef;
    reef.price = 300;
    reef.previewTextureId = "ReefPreview";
    reef.iconTextureIdBase = "ReefFrame";
    info->backgrounds["reef"] = reef;
    info->purchasableBackgrounds = {"reef"};
    const Render::Texture* mask = AddTexture("SlotBackgroundBackground", 100, 100);
    const Render::Texture* picture = AddTexture("ReefPreview", 64, 64);
    BuildStore(StoreFileText(BookmarkElement(StoreKind::BACKGROUND), StoreKind::BACKGROUND));
    Open(StoreKind::BACKGROUND);
    Frames(0.5f);
    const auto binds = [this](const Render::Texture* texture)
    {
        std::vector<std::string> found;
        for (const auto& call : device.Calls())
            if (call.name == "BindTexture" && call.args[0] == TestSupport::RecordingRenderDevice::Arg(texture))
                found.push_back(call.args[1] + "/" + call.args[2]);
        return found;
    };
    const struct
    {
        bool multitexturing;
        std::vector<std::string> maskBinds, pictureBinds;
    } cases[] = {{true, {"0/0"}, {"1/512"}}, {false, {}, {"0/0"}}};
    for (const auto& c : cases)
    {
        IGameInfo::Instance()->setGlobalBool("UseMultitexturing", c.multitexturing);
        device.ClearRecord();
        screen->Draw();
        EXPECT_EQ(binds(mask), c.maskBinds) << "multitexturing " << c.multitexturing;
        EXPECT_EQ(binds(picture), c.pictureBinds) << "multitexturing " << c.multitexturing;
    }
    IGameInfo::Instance()->setGlobalBool("UseMultitexturing", false);
}

// A mouse move of at least the fish reaction distance over the fish bookmark sets every fish to
// follow the cursor for 3 s, the time their preview counts down; a shorter move sets nothing.
TEST_F(ContentButtonTest, ABigMouseMoveOverTheFishMakesEveryFishFollowTheCursor)
{
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Fish");
    Frames(0.4f);
    Bookmark& fish = *s.FindBookmark("Fish");
    ASSERT_TRUE(fish.active);
    ASSERT_GT(fish.GetContentCount(), 1);
    for (int i = 0; i < fish.GetContentCount(); ++i)
        fish.GetContent(i)->fishPreview.reset(new StoreFishPreview(-1, "none"));
    const struct
    {
        IPoint from, to;
        float seconds;
    } cases[] = {{IPoint(300, 300), IPoint(399, 300), 0.0f},
                 {IPoint(300, 300), IPoint(400, 300), 3.0f},
                 {IPoint(300, 300), IPoint(360, 380), 3.0f},
                 {IPoint(300, 300), IPoint(350, 350), 0.0f}};
    for (const auto& c : cases)
    {
        fish.MouseMove(c.from);
        for (int i = 0; i < fish.GetContentCount(); ++i)
            fish.GetContent(i)->fishPreview->mouseActivityTime = 0.0f;
        fish.MouseMove(c.to);
        for (int i = 0; i < fish.GetContentCount(); ++i)
            EXPECT_FLOAT_EQ(fish.GetContent(i)->fishPreview->mouseActivityTime, c.seconds)
                << c.to.x << "," << c.to.y << " fish " << i;
    }
}

// Opening the store reads the decoration and plant lists again only for a developer who has
// switched the developer edit on: devMode alone, or the switch alone, keeps the lists as they are.
TEST_F(ContentButtonTest, OpeningRebuildsTheDecorationListsOnlyWithDevModeAndTheDeveloperSwitch)
{
    AddDecoration("Chest", "beauty", "");
    AddDecoration("Kelp", "plant", "");
    StoreWidget& s = BuildStore(FullStoreFile());
    const struct
    {
        bool devMode, editSwitch, rebuilt;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        const Bookmark::ContentButtonPtr beauty = s.FindBookmark("Beauty")->GetContent(0);
        const Bookmark::ContentButtonPtr plant = s.FindBookmark("Plant")->GetContent(0);
        ASSERT_TRUE(beauty && plant);
        info->setGlobalBool("devMode", c.devMode);
        Tank::SetDeveloperEdit(c.editSwitch);
        Open("Fish");
        EXPECT_EQ(s.FindBookmark("Beauty")->GetContent(0) != beauty, c.rebuilt) << c.devMode << c.editSwitch;
        EXPECT_EQ(s.FindBookmark("Plant")->GetContent(0) != plant, c.rebuilt) << c.devMode << c.editSwitch;
        s.AcceptMessage(Message("CloseStoreButton", "up"));
        Frames(0.4f);
    }
    info->setGlobalBool("devMode", false);
    Tank::SetDeveloperEdit(false);
}

namespace
{
// A font of 10 x 20 glyphs for the printable ASCII characters, standing on the line's foot.
void AddBoxFont(const std::string& name)
{
    Render::BitmapFontData data;
    data.name = name;
    data.lineHeight = 20;
    data.ascent = 15;
    data.descent = 5;
    data.spaceWidth = 10;
    data.textureWidth = 1024;
    data.textureHeight = 32;
    for (int code = 33; code < 127; ++code)
    {
        Render::BitmapFontData::Character c;
        c.code = code;
        c.B = 10;
        c.x = 10 * (code - 33);
        c.height = 20;
        data.characters.push_back(c);
    }
    Render::AddFont(data);
}

// The screen box of one recorded draw's vertices: left, right, top, bottom.
std::array<float, 4> DrawnBox(const TestSupport::RecordingRenderDevice::Draw& draw)
{
    std::array<float, 4> box = {1e9f, -1e9f, 1e9f, -1e9f};
    for (const Render::Vertex& v : draw.vertices)
    {
        const math::Vector3 p = math::Vector3(v.x, v.y, 0.0f).TransformCoord(draw.world);
        box = {std::min(box[0], p.x), std::max(box[1], p.x), std::min(box[2], p.y), std::max(box[3], p.y)};
    }
    return box;
}
} // namespace

// A developer holding K over the fish bookmark sees every fish's kind and swim speed, one line a
// fish, printed with the contents in the store's frame: the i-th line's right edge at x 1024 and
// its foot at y 500 - 20 i of the store; without devMode or without the key, nothing.
TEST_F(ContentButtonTest, ADeveloperHoldingKSeesEveryFishsSwimSpeed)
{
    AddBoxFont("SpeedLines");
    StoreWidget& s = BuildStore(FullStoreFile());
    Open("Fish");
    Frames(0.4f);
    Bookmark& fish = *s.FindBookmark("Fish");
    for (int i = 0; i < fish.GetContentCount(); ++i)
    {
        fish.GetContent(i)->fishPreview.reset(new StoreFishPreview(-1, "kind" + std::to_string(i)));
        fish.GetContent(i)->fishPreview->speedMultiplier = 0.5f + float(i);
    }
    TestSupport::FakeWindowSystem windows;
    const struct
    {
        bool devMode, k;
        size_t lines;
    } cases[] = {{false, true, 0}, {true, false, 0}, {true, true, size_t(fish.GetContentCount())}};
    for (const auto& c : cases)
    {
        info->setGlobalBool("devMode", c.devMode);
        windows.SetKeyDown('K', c.k);
        const std::vector<std::string> lines = fish.FishSpeedLines();
        ASSERT_EQ(lines.size(), c.lines) << c.devMode << c.k;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], "kind" + std::to_string(i) + ": " + std::to_string(i) + ".500");
        // What the store's draw prints: a line of glyphs ends at the store's x 1024 for each fish.
        Render::BindFont("SpeedLines");
        device.ClearRecord();
        screen->Draw();
        const FPoint corner = fish.shift;
        ASSERT_NE(corner.x, 0.0f);
        ASSERT_NE(corner.y, 0.0f);
        std::vector<std::array<float, 4>> printed;
        for (const auto& draw : device.Draws())
            if (draw.name == "DrawTriangles" && !draw.vertices.empty())
            {
                const std::array<float, 4> box = DrawnBox(draw);
                if (std::fabs(box[1] - (1024.0f + corner.x)) <= 0.5f)
                    printed.push_back(box);
            }
        ASSERT_EQ(printed.size(), c.lines) << c.devMode << c.k;
        for (size_t i = 0; i < printed.size(); ++i)
            EXPECT_NEAR(printed[i][3], 500.0f - 20.0f * float(i) + corner.y, 0.5f) << "line " << i;
    }
    // Another bookmark shows nothing.
    EXPECT_TRUE(s.FindBookmark("Beauty")->FishSpeedLines().empty());
    info->setGlobalBool("devMode", false);
    Render::ClearFonts();
}
