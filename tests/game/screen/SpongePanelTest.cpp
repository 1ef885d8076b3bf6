/*
 * Drives the sponge panel with screen messages, mouse positions and simulated frames, then checks
 * the dirt blots, the tank's pollution, the recorded sounds and the messages sent to the tank.
 * Tests start with BuildWith, which sets the pollution, builds the panel from generated XML, shows
 * it and stores it in `sponge` for the checks and helpers to read. Wiping happens while the screen
 * draws, so a stroke is a series of Frame calls after the "tankSponge" button message has switched
 * the sponge on. Layouts are random, so tests that repeat or survey them seed the generator
 * immediately before PlacePollution.
 */
#include "game/screen/SpongePanel.h"

#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/screen/ScreenTestKit.h"
#include "gui/EngineWidgetKit.h"
#include "platform/Random.h"
#include "SourcePaths.h"

#include <map>
#include <numeric>

using namespace ScreenTest;

namespace
{
// The trailing slash matters, because file names are appended to this directly.
const std::string FIXTURES = std::string(BRINEMOOR_FIXTURES_DIR) + "/game/screen/";

struct BlotKind
{
    std::string textureId;
    float weight;
    // The pixel count a blot starts with, written by hand: it has to match the picture, as 20 x 20
    // gives 400 and 200 x 20 gives 4000.
    int opaquePixels;
};

// `extra` lands inside the opening panel tag, so it can carry attributes but not child elements.
std::string SpongeElement(const std::vector<BlotKind>& kinds, const std::string& extra = "")
{
    std::string blots;
    for (const BlotKind& kind : kinds)
        blots += "<blot textureId=\"" + kind.textureId + "\" weight=\"" + std::to_string(kind.weight) +
                 "\" opaquePixels=\"" + std::to_string(kind.opaquePixels) + "\"/>";
    // Several tests rely on these numbers: blots lie between y 200 and 700, ten wiped pixels earn
    // a star, 80 percent cleared ends a blot, and (470, 26) is the corner of the panel's own
    // rectangle.
    return "<panel name=\"sponge\" stateName=\"Tank\" x=\"500\" y=\"56\" minYToPlaceBlot=\"200\" "
           "maxYToPlaceBlot=\"700\" timeOfDisappearance=\"0.5\" allClearedPercent=\"80\" " +
           extra +
           "><rect x=\"470\" y=\"26\" width=\"60\" height=\"60\"/><sponge textureId=\"Sponge\" angle=\"0\"/>"
           "<spongeRotated path=\"" +
           FIXTURES + "footprint.png\"/><xpStar opaquePixelsWeight=\"10\"/><bigDirt textureId=\"BigDirt\"/>" + blots +
           "<button name=\"tankSponge\" textureIdBase=\"sponge\" x=\"0\" y=\"0\"/></panel>";
}

// The sponge panel of the "Tank" regime over blot pictures of 20 x 20 (weight 10), 40 x 20
// (weight 20) and 200 x 20 pixels, with a footprint of 5 x 5 pixels.
class SpongePanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        // Records sample names instead of playing them. The lambda captures this fixture, so
        // TearDown has to remove it before the fixture is destroyed.
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        // The face names are joined to the button's textureIdBase, giving "spongeUp", "spongeOver"
        // and so on.
        for (const char* face : {"Up", "Over", "Down", "Inactive"})
            AddTexture(std::string("sponge") + face, 40, 40);
        AddTexture("Sponge", 64, 48);
        AddTexture("BigDirt", 1024, 768);
        // The 8 x 8 given here is not the blot size; the wiping test reads pixels far beyond it,
        // from the picture that SetPath names.
        for (const auto& blot : std::map<std::string, std::string>{
                 {"Blot10", "blot10.png"}, {"Blot20", "blot20.png"}, {"BlotWide", "blotwide.png"}})
            AddTexture(blot.first, 8, 8)->SetPath(FIXTURES + blot.second);
        // Pollution is measured against this maximum, so 35 gives a ratio of 0.35.
        IGameInfo::Instance()->setGlobalFloat("maxPollution", 100.0f);
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // Tank() without checking it.
        ASSERT_NE(Tank(), nullptr);
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        ScreenFixture::TearDown();
    }

    TankInfo* Tank() const { return info->GetCurrentPlayer()->GetCurrentTankInfo(); }

    // The pollution goes in before the panel is shown, because the blots found afterwards are laid
    // out from it: 80 with a kind of weight 10 gives eight.
    SpongePanel& BuildWith(const std::vector<BlotKind>& kinds, float pollution)
    {
        Tank()->pollution = pollution;
        Build(SpongeElement(kinds));
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        sponge = PanelOf<SpongePanel>();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_NE(sponge, nullptr);
        // Drops what building and showing the panel sent, so that TankGot counts only messages
        // caused by the test itself.
        tank->messages.clear();
        return *sponge;
    }

    // One frame as the screen runs it: the dirt drawn (and wiped) at the mouse, then the update.
    void Frame(int x, int y, float dt = 0.01f)
    {
        Mouse(x, y);
        screen->Draw();
        screen->Update(dt);
    }

    // Sorted because vector comparison depends on order: a 20 placed before a 10 must still equal
    // {10, 20}.
    std::vector<float> Weights() const
    {
        std::vector<float> weights;
        for (const DirtBlot& blot : sponge->GetBlots())
            weights.push_back(blot.weight);
        std::sort(weights.begin(), weights.end());
        return weights;
    }

    int TankGot(const std::string& name) const
    {
        return static_cast<int>(
            std::count_if(tank->messages.begin(), tank->messages.end(), [&](const Message& m) { return m.is(name); }));
    }

    // Null until BuildWith finds the panel, and replaced by each further BuildWith.
    SpongePanel* sponge = nullptr;
    Lines samples;
};

TEST_F(SpongePanelTest, TheLayoutOfSeededDrawsAddsUpTheWeightsAndNeverOverlaps)
{
    // With kinds of 10 and 20 and a pollution of 35, a 10 drawn while less than 20 remains is
    // replaced by a 20: only these three layouts can come out.
    const std::vector<std::vector<float>> allowed = {{10, 10, 20}, {10, 20}, {20, 20}};
    // From 35, two 10s or one 20 leave 15, where either draw becomes a 20. A 10 followed by a 20
    // leaves 5, and the layout stops there. The placed weights therefore sum to 40 or 30, not
    // exactly 35.
    std::set<std::vector<float>> seen;
    BuildWith({{"Blot10", 10, 400}, {"Blot20", 20, 800}}, 35.0f);
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        Platform::SeedRandom(seed * 104729u);
        sponge->PlacePollution();
        const std::vector<float> weights = Weights();
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), weights), allowed.end()) << "seed " << seed;
        seen.insert(weights);
        const std::vector<DirtBlot>& blots = sponge->GetBlots();
        float total = 0.0f;
        for (size_t i = 0; i < blots.size(); ++i)
        {
            total += blots[i].initialPixels;
            EXPECT_GE(blots[i].position.y, 200.0f);
            EXPECT_LE(blots[i].position.y + blots[i].height, 700.0f);
            EXPECT_GE(blots[i].position.x, 0.0f);
            EXPECT_LE(blots[i].position.x + blots[i].width, 1024.0f);
            // Compares each blot with the earlier ones only, so every pair is tested once.
            for (size_t j = 0; j < i; ++j)
            {
                const IRect a(int(blots[i].position.x), int(blots[i].position.y), blots[i].width, blots[i].height);
                const IRect b(int(blots[j].position.x), int(blots[j].position.y), blots[j].width, blots[j].height);
                // The inner condition is true when the rectangles are apart on some axis, and the
                // conditional turns that into "overlap". Touching edges count as apart: a blot at
                // x 100 and 20 wide does not overlap one at x 120.
                EXPECT_FALSE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                     b.y + b.height <= a.y
                                 ? false
                                 : true)
                    << "seed " << seed << ": blots " << i << " and " << j << " overlap";
            }
        }
        EXPECT_FLOAT_EQ(sponge->GetTotalDirt(), total);
        // The ratio is 35 of 100, whatever the placed weights sum to.
        EXPECT_FLOAT_EQ(sponge->GetPollutionRatio(), 0.35f);
        EXPECT_FALSE(sponge->IsDirtBlocked());
    }
    // Every allowed layout must turn up within the forty seeds, so a layout that always favours
    // one kind fails too.
    EXPECT_EQ(seen.size(), 3u);
    // The same seed gives the same layout.
    Platform::SeedRandom(7);
    sponge->PlacePollution();
    // A copy, because the next PlacePollution replaces the blots.
    const FPoint first = sponge->GetBlots().front().position;
    Platform::SeedRandom(7);
    sponge->PlacePollution();
    EXPECT_FLOAT_EQ(sponge->GetBlots().front().position.x, first.x);
    EXPECT_FLOAT_EQ(sponge->GetBlots().front().position.y, first.y);
}

// Panels files that would make the layout draw for ever: it ends, with what fits.
TEST_F(SpongePanelTest, LayoutsOfUnusableKindsEnd)
{
    struct Case
    {
        const char* what;
        std::vector<BlotKind> kinds;
        float maxPollution;
        float pollution;
        size_t blots;
    };
    // The heavy and light pair needs no seed: with 60 left, less than 95, a drawn 10 is also
    // replaced by the heavy kind, so one blot comes out either way.
    const std::vector<Case> cases = {
        {"no blot kinds", {}, 100.0f, 80.0f, 0},
        {"a kind lighter than one", {{"Blot10", 0.5f, 400}}, 100.0f, 80.0f, 0},
        {"no kind lighter than the maximum", {{"Blot20", 120.0f, 800}}, 100.0f, 100.0f, 0},
        {"a heavy kind beside a light one", {{"Blot10", 10, 400}, {"Blot20", 95.0f, 800}}, 100.0f, 60.0f, 1},
        {"no maximum", {{"Blot10", 10, 400}}, 0.0f, 80.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        IGameInfo::Instance()->setGlobalFloat("maxPollution", c.maxPollution);
        // Removes the previous case's panel, so that PanelOf finds the one built for this case.
        Core::GetGUIManager().ClearLayers();
        BuildWith(c.kinds, c.pollution);
        EXPECT_EQ(sponge->GetBlots().size(), c.blots);
        // The film's strength is a number, not a division by a zero maximum.
        EXPECT_TRUE(std::isfinite(sponge->GetPollutionRatio()));
        Frame(300, 300);
    }
}

// The wipe reaches the design screen only; on a wider back buffer the blots stay inside it.
TEST_F(SpongePanelTest, BlotsLieWhereTheSpongeReachesOnAWideBackBuffer)
{
    // Set before the build, because showing the panel already lays out blots.
    device.SetScreenSize(1920, 768);
    BuildWith({{"Blot10", 10, 400}}, 100.0f);
    for (unsigned seed = 1; seed <= 10; ++seed)
    {
        Platform::SeedRandom(seed * 7919u);
        sponge->PlacePollution();
        // Pollution 100 at weight 10 makes ten blots. Without this check an empty layout would
        // pass the loop below unnoticed.
        ASSERT_EQ(sponge->GetBlots().size(), 10u);
        for (const DirtBlot& blot : sponge->GetBlots())
            EXPECT_LE(blot.position.x + blot.width, 1024.0f) << "seed " << seed;
    }
}

TEST_F(SpongePanelTest, ShowPollutionLaysOutOnlyAtNoneOrSixtyAndMore)
{
    BuildWith({{"Blot10", 10, 400}}, 80.0f);
    ASSERT_EQ(sponge->GetBlots().size(), 8u);
    // Just under sixty, so the message leaves the eight existing blots as they are.
    Tank()->pollution = 59.9f;
    screen->AcceptMessage(Message("ShowPollution"));
    EXPECT_EQ(sponge->GetBlots().size(), 8u);
    screen->AcceptMessage(Message("BlockDirtUpdate"));
    EXPECT_TRUE(sponge->IsDirtBlocked());
    // Zero does cause a new layout: it empties the list and also lifts the block set above.
    Tank()->pollution = 0.0f;
    screen->AcceptMessage(Message("ShowPollution"));
    EXPECT_TRUE(sponge->GetBlots().empty());
    EXPECT_FALSE(sponge->IsDirtBlocked());
    // Nothing to clean: no celebration.
    Run(1.0f);
    EXPECT_TRUE(samples.empty());
    // The first dirty tank needs 60 at least.
    Tank()->pollution = 50.0f;
    screen->AcceptMessage(Message("ShowFirstPollution"));
    EXPECT_TRUE(sponge->GetBlots().empty());
    // The tank's 50 of 100 would give 0.5; the ratio stays at zero because this message ignored
    // it.
    EXPECT_FLOAT_EQ(sponge->GetPollutionRatio(), 0.0f);
}

TEST_F(SpongePanelTest, AFastStrokeWipesEveryThirtyPixelsAndAtItsEnd)
{
    BuildWith({{"BlotWide", 60, 4000}}, 60.0f);
    ASSERT_EQ(sponge->GetBlots().size(), 1u);
    const DirtBlot blot = sponge->GetBlots().front();
    // Starts far enough inside the 200 x 20 blot that the whole stroke, up to 115 pixels from its
    // left edge plus half a footprint, stays on it.
    const int x0 = int(std::lround(blot.position.x)) + 20, y = int(std::lround(blot.position.y)) + 10;
    // Without the sponge the mouse wipes nothing.
    Frame(x0, y);
    EXPECT_FLOAT_EQ(sponge->GetBlots().front().remainingPixels, 4000.0f);
    screen->AcceptMessage(Message("tankSponge", "down"));
    ASSERT_TRUE(sponge->IsSpongeMode());
    EXPECT_EQ(screen->GetCursorMode(), "SpongePanel");
    Frame(x0, y);
    EXPECT_FLOAT_EQ(sponge->GetBlots().front().remainingPixels, 4000.0f - 25.0f);
    // 95 pixels in one frame: wipes at 30, 60, 90 and 95.
    Frame(x0 + 95, y);
    // One footprint from the first frame and four from the stroke, 25 pixels each. Those at 90 and
    // 95 touch without overlapping, so none counts twice.
    EXPECT_FLOAT_EQ(sponge->GetBlots().front().remainingPixels, 4000.0f - 5 * 25.0f);
    EXPECT_FLOAT_EQ(sponge->GetCleaned(), 125.0f);
    // Only the alpha of the footprint's pixels went to zero.
    const Render::Image& image = sponge->GetBlots().front().texture->GetImage();
    // Four bytes a pixel with alpha last. The footprint reaches two pixels to each side of its
    // centre, so column 52 is wiped and column 53 is not; column 65 lies between two wipes.
    auto alpha = [&](int u, int v) { return image.pixels[(size_t(v) * image.width + u) * 4 + 3]; };
    EXPECT_EQ(alpha(20 + 30, 10), 0);
    EXPECT_EQ(alpha(20 + 30 + 2, 10 + 2), 0);
    EXPECT_EQ(alpha(20 + 30 + 3, 10), 255);
    EXPECT_EQ(alpha(20 + 45, 10), 255);
    // The pollution follows the share left, from the placed pollution.
    EXPECT_NEAR(Tank()->pollution, 60.0f * (4000.0f - 125.0f) / 4000.0f, 1e-3f);
    // 125 pixels at 10 a star: one star per update, the rest waits.
    EXPECT_EQ(TankGot("AddStar"), 2);
    // The first update turns 25 into 15, the second turns 15 + 100 into 105.
    EXPECT_FLOAT_EQ(sponge->GetStarPixels(), 105.0f);
    Run(0.03f);
    EXPECT_EQ(TankGot("AddStar"), 5);
    for (const Message& m : tank->messages)
    {
        if (m.is("AddStar"))
        {
            EXPECT_EQ(m.getIntegerParam(), 2);
        }
    }
}

TEST_F(SpongePanelTest, WipingEveryBlotCelebratesOnceAndGivesTheCursorBack)
{
    BuildWith({{"Blot10", 10, 400}}, 60.0f);
    ASSERT_EQ(sponge->GetBlots().size(), 6u);
    screen->AcceptMessage(Message("tankSponge", "down"));
    // A sweep over each blot that leaves three columns in twenty: below the fifth that ends a blot.
    const std::vector<DirtBlot> blots = sponge->GetBlots();
    // Rows 2, 7, 12 and 17 cover the full height; columns 0, 6, 12 and 18 miss only 3, 9 and 15,
    // leaving 3 x 20 = 60 of 400 pixels. The 96 frames take under 0.1 seconds, so no blot vanishes
    // before the checks.
    for (const DirtBlot& blot : blots)
        for (int v = 2; v < 20; v += 5)
            for (int u = 0; u < 20; u += 6)
                Frame(int(std::lround(blot.position.x)) + u, int(std::lround(blot.position.y)) + v, 0.001f);
    EXPECT_FALSE(Has(samples, "TankClean"));
    ASSERT_EQ(sponge->GetBlots().size(), 6u);
    for (const DirtBlot& blot : sponge->GetBlots())
    {
        EXPECT_FLOAT_EQ(blot.remainingPixels, 60.0f);
        EXPECT_LE(blot.fade, 1.0f) << "every blot fades";
    }
    EXPECT_NEAR(Tank()->pollution, 60.0f * 0.15f, 1e-3f);
    // They go one second later; the tank is clean.
    for (int i = 0; i < 110; ++i)
        Frame(10, 10);
    EXPECT_TRUE(sponge->GetBlots().empty());
    EXPECT_EQ(Only(samples, "TankClean"), (Lines{"TankClean"}));
    EXPECT_TRUE(sponge->IsAllCleanAnnounced());
    // Falls from 9 to zero although the last 15 percent of the pixels were never wiped.
    EXPECT_FLOAT_EQ(Tank()->pollution, 0.0f);
    for (int i = 0; i < 100; ++i)
        Frame(10, 10);
    EXPECT_EQ(Only(samples, "TankClean"), (Lines{"TankClean"})) << "once";
    EXPECT_FALSE(sponge->IsSpongeMode());
    EXPECT_EQ(TankGot("ActivateCursorMode"), 1);
    EXPECT_GE(sponge->GetDisappearanceProgress(), 1.0f);
}

TEST_F(SpongePanelTest, TheSpongeButtonAnotherToolAndThePanelRectangleSwitchTheSponge)
{
    BuildWith({{"Blot10", 10, 400}}, 0.0f);
    Mouse(300, 400);
    screen->AcceptMessage(Message("tankSponge", "down"));
    EXPECT_TRUE(sponge->IsSpongeMode());
    // The sponge starts small when picked up and reaches full size within the 0.3 seconds run
    // below.
    EXPECT_FLOAT_EQ(sponge->GetSpongeScale(), 0.5882353f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(sponge->GetSpongeScale(), 1.0f);
    EXPECT_FLOAT_EQ(sponge->GetSpongePosition().x, 300.0f);
    screen->AcceptMessage(Message("SetCursorMode", "FoodPanel"));
    EXPECT_FALSE(sponge->IsSpongeMode());
    screen->AcceptMessage(Message("SpongePanelRestore"));
    EXPECT_TRUE(sponge->IsSpongeMode());
    Run(0.6f);
    // A press on the panel's own rectangle puts the sponge back, unless the right button is held.
    Core::GetInputSystem().OnRightButtonDown();
    IPoint at(470, 26);
    ASSERT_EQ(sponge->GetAppearanceState(), Panel::STATE_SHOWN);
    EXPECT_FALSE(sponge->MouseDown(at));
    EXPECT_TRUE(sponge->IsSpongeMode());
    Core::GetInputSystem().OnRightButtonUp();
    EXPECT_TRUE(sponge->MouseDown(at));
    EXPECT_FALSE(sponge->IsSpongeMode());
    // Developer keys need the developer mode.
    Tank()->pollution = 0.0f;
    screen->AcceptMessage(Message("KeyPress", "112"));
    EXPECT_TRUE(sponge->GetBlots().empty());
    IGameInfo::Instance()->setGlobalBool("devMode", true);
    sponge->AcceptMessage(Message("KeyPress", "112"));
    // The key fills the tank to the maximum of 100, ten blots of weight 10, although its pollution
    // was zero.
    EXPECT_EQ(sponge->GetBlots().size(), 10u);
    sponge->AcceptMessage(Message("KeyPress", "99"));
    EXPECT_TRUE(sponge->GetBlots().empty());
}
} // namespace

namespace
{
// The stroke line is sampled every eleventh mouse move; a stroke along the sponge's own x axis
// keeps the line and takes its side from the vertical movement.
TEST_F(SpongePanelTest, TheStrokeLineIsSampledEveryEleventhMove)
{
    BuildWith({{"Blot10", 10, 400}}, 0.0f);
    for (int i = 0; i < 11; ++i)
        sponge->MouseMove(IPoint(100, 100));
    // Eleven moves leave the line at its initial values; the call after them takes the sample, and
    // the count starts again.
    EXPECT_FLOAT_EQ(sponge->GetStrokeSlope(), 0.0f);
    EXPECT_FLOAT_EQ(sponge->GetStrokeSide(), 0.0f);
    sponge->MouseMove(IPoint(100, 100));
    EXPECT_FLOAT_EQ(sponge->GetStrokeSlope(), -1.0f) << "from (-1, -1) to (100, 100)";
    EXPECT_FLOAT_EQ(sponge->GetStrokeSide(), -1.0f);
    for (int i = 0; i < 11; ++i)
        sponge->MouseMove(IPoint(150, 100));
    // Puts the pointer at y 130 while the reported moves stay level at y 100, so the slope is kept
    // and only the side changes sign.
    Mouse(150, 130);
    sponge->MouseMove(IPoint(150, 100));
    EXPECT_FLOAT_EQ(sponge->GetStrokeSlope(), -1.0f);
    EXPECT_FLOAT_EQ(sponge->GetStrokeSide(), 1.0f);
}
} // namespace
