/*
 * Tests the drawing and pointer queries of the tank against recorders instead of a real picture.
 * Items added through AddRecording write their calls into the fixture's log, and the fixture's
 * device keeps the GL-level calls and draws, so a test sets up a scene, calls the tank and
 * compares the text that was recorded. Both records only grow until they are cleared, so a test
 * that looks at one step clears them just before it. The later tests also fill the shared info
 * object with purchases, fades and global settings, which has to happen before the message or
 * drawing call that reads them.
 */
#include "Core/math/SmoothChangable.h"
#include "game/fish/Fish.h"
#include "game/tank/DecorationPanel.h"
#include "game/tank/TankBackground.h"
#include "game/tankscene/Tank.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "game/tankscene/TankSceneTestKit.h"

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include <cmath>
#include <sstream>

using namespace TankSceneTest;

namespace
{
// Adds nothing to Fixture; it gives the tests below a suite name of their own.
class TankDrawTest : public Fixture
{
};
} // namespace

TEST_F(TankDrawTest, ItemsAreDrawnBackToFrontAndEqualDepthsKeepTheirListOrder)
{
    // Added as near, far, sameA, sameB, so insertion order cannot pass for depth order. A smaller
    // z is farther away: -900 comes first, then the two at -500, then -100. The pair at -500 keeps
    // its order only if the sort is stable.
    AddRecording("bubble", "near", -100.0f);
    AddRecording("tankCoin", "far", -900.0f);
    AddRecording("bubble", "sameA", -500.0f);
    AddRecording("xpStar", "sameB", -500.0f);
    tank->DrawItems();
    // Each item finishes its three calls before the next item starts, so a nearer recording item
    // also covers the extras of a farther one.
    EXPECT_EQ(log,
              (std::vector<std::string>{"far Draw", "far DrawExtras", "far DrawOverItems", "sameA Draw",
                                        "sameA DrawExtras", "sameA DrawOverItems", "sameB Draw", "sameB DrawExtras",
                                        "sameB DrawOverItems", "near Draw", "near DrawExtras", "near DrawOverItems"}));
    // The list itself is left in the drawing order, which the next save walks.
    std::vector<std::string> order;
    for (const BaseTankItemPtr& item : tank->GetItems())
        order.push_back(item->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"far", "sameA", "sameB", "near"}));
}

// A fish's panels (its balloons) are drawn after every item, above the items nearer than the fish.
TEST_F(TankDrawTest, TheFishPanelsAreDrawnAboveNearerItems)
{
    // Stands at z -500, between "far" at -900 and "near" at -100. It logs only the two calls
    // compared here, so its DrawExtras leaves no entry.
    struct PanelFish final : public Fish
    {
        explicit PanelFish(std::vector<std::string>* calls)
            : Fish(0, false, math::Vector3(100.0f, 100.0f, -500.0f), "male", "fish", "Guppy", 1.0f, 0.0f, 0,
                   boost::shared_ptr<GregariousGroup>(), "fish", "", false),
              log(calls)
        {
        }
        void Draw() override { log->push_back("fish Draw"); }
        void DrawOverItems() override { log->push_back("fish DrawOverItems"); }
        std::vector<std::string>* log;
    };
    AddRecording("bubble", "far", -900.0f);
    // The smart pointer takes ownership of the new fish; the fish itself only borrows the log.
    tank->AddItem(BaseTankItemPtr(new PanelFish(&log)));
    AddRecording("bubble", "near", -100.0f);
    tank->DrawItems();
    std::vector<std::string> fishAndNear;
    // Keeps both of the fish's entries but only the Draw of the other two items, so their
    // DrawExtras and DrawOverItems do not clutter the order being compared.
    for (const std::string& entry : log)
        if (entry.find("fish") == 0 || entry == "near Draw" || entry == "far Draw")
            fishAndNear.push_back(entry);
    // "near Draw" before "fish DrawOverItems" is the point of the test: sorted by depth alone, the
    // fish's panels would come before the nearer item.
    EXPECT_EQ((std::vector<std::string>{"far Draw", "fish Draw", "near Draw", "fish DrawOverItems"}), fishAndNear);
}

TEST_F(TankDrawTest, WithoutAWaterShaderTheTankDrawsDirectly)
{
    AddRecording("bubble", "only", -100.0f);
    tank->Draw();
    // The first entry being the item's own Draw shows that Draw reached the items although
    // GetWaterShader returns null.
    EXPECT_EQ(log.front(), "only Draw");
    EXPECT_EQ(tank->GetWaterShader(), nullptr);
}

TEST_F(TankDrawTest, DisappearingPassesReachOnlyTheirKinds)
{
    AddRecording("xpStar", "star", -100.0f);
    AddRecording("tankCoin", "coin", -100.0f);
    AddRecording("tankShell", "shell", -100.0f);
    // Three items of equal depth, one of each kind. The log follows the order of these three
    // calls, and each call adds exactly one entry, so no pass reaches another kind. The true
    // passed for the stars shows up as "/disappear" in their message.
    tank->DrawDisappearingXpStars(true);
    tank->DrawDisappearingTankCoins();
    tank->DrawDisappearingTankShells();
    EXPECT_EQ(log, (std::vector<std::string>{"star Message DrawDisappearingXpStars/disappear",
                                             "coin Message DrawDisappearingTankCoins",
                                             "shell Message DrawDisappearingTankCoins"}));
    // The direct calls above already logged the coin and the shell once each; without clearing,
    // the counts below would be one too high.
    log.clear();
    // The message form reaches each coin twice and each shell once.
    tank->AcceptMessage(Message("DrawDisappearingTankCoins"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "coin Message DrawDisappearingTankCoins"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "shell Message DrawDisappearingTankCoins"), 1);
}

TEST_F(TankDrawTest, APositionBehindACoveringItemIsNotVisible)
{
    auto coin = AddRecording("tankCoin", "coin", -800.0f);
    // The coin at -800 is nearer than the point at -900 but does not cover it yet, so depth alone
    // hides nothing.
    EXPECT_TRUE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -900.0f)));
    static_cast<RecordingItem*>(coin.get())->isOver = true;
    EXPECT_FALSE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -900.0f)));
    // The item hides a little more than what lies behind it: a point 5 in front of the coin's -800
    // is still hidden, while one 15 in front, at -785, is visible. The limit lies between the two.
    EXPECT_FALSE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -795.0f)));
    EXPECT_TRUE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -785.0f)));
}

TEST_F(TankDrawTest, WaterTargetsAreAsHighAsTheWindowsPictureAt4To3)
{
    // The expected width is the height times 4/3 without the fraction, whatever the window's
    // width: 1024 gives 1365.33, so 1365, and 1080 gives 1440 although the window is 1920 wide.
    struct Case
    {
        int logicalWidth, logicalHeight, width;
    } cases[] = {
        {1024, 768, 1024}, {1280, 1024, 1365}, {1600, 1200, 1600}, {1920, 1080, 1440}, {800, 600, 800},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logicalHeight);
        device.Reset(true, c.logicalWidth, c.logicalHeight);
        // Drops whatever Reset recorded, so the count and the indices below belong to
        // EnsureRenderTargets alone.
        device.ClearRecord();
        tank->EnsureRenderTargets(false);
        // The design screen stays 1024 x 768 outside a target: the size comes from the window.
        ASSERT_EQ(device.Count("CreateRenderTarget"), 2u);
        const size_t scene = static_cast<size_t>(device.IndexOf("CreateRenderTarget"));
        // Searches on from behind the first call. The count of two asserted above guarantees that
        // both searches find one. The two targets differ only in depth, which the scene has and
        // the effects target does not.
        const size_t effects = static_cast<size_t>(device.IndexOf("CreateRenderTarget", scene + 1));
        const std::string w = std::to_string(c.width), h = std::to_string(c.logicalHeight);
        // Width, height, alpha, multisampled, depth, samples (0: the device's own level).
        EXPECT_EQ(device.Calls()[scene].args, (std::vector<std::string>{w, h, "false", "true", "true", "0"}));
        EXPECT_EQ(device.Calls()[effects].args, (std::vector<std::string>{w, h, "false", "true", "false", "0"}));
    }
    // The targets of the last case, 800 by 600, are in place and the window has not changed, so
    // this call creates none.
    device.ClearRecord();
    tank->EnsureRenderTargets(true);
    EXPECT_EQ(device.Count("CreateRenderTarget"), 0u);
}

TEST_F(TankDrawTest, TheMouseIsOverTheFirstItemThatSaysSoAndTheHoverIsTheHighestAnswer)
{
    auto a = boost::static_pointer_cast<RecordingItem>(AddRecording("bubble", "a", -100.0f));
    auto b = boost::static_pointer_cast<RecordingItem>(AddRecording("tankCoin", "b", -200.0f));
    auto c = boost::static_pointer_cast<RecordingItem>(AddRecording("xpStar", "c", -300.0f));
    const IPoint point(400, 300);
    EXPECT_FALSE(tank->IsMouseOver(point));
    EXPECT_EQ(tank->GetHoverState(point), 0);
    c->isOver = true;
    EXPECT_TRUE(tank->IsMouseOver(point));
    struct Case
    {
        // The highest answer stands first, second and last in turn, so taking the first or the
        // last nonzero answer would fail: 0, 2, 1 must give 2.
        int a, b, c, expected;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 2, 1, 2}, {1, 0, 3, 3}};
    for (const Case& k : cases)
    {
        a->hoverState = k.a;
        b->hoverState = k.b;
        c->hoverState = k.c;
        EXPECT_EQ(tank->GetHoverState(point), k.expected) << k.a << k.b << k.c;
    }
}

// The tank asks its items in list order and stops at the first over the point; the open
// decoration panel's hover counts with the items' (a shown panel's button answers 1), a closed one
// does not.
TEST_F(TankDrawTest, TheMouseOverAsksTheItemsInOrderAndTheOpenPanelsHoverCounts)
{
    // Notes its name each time it is asked and then answers as a plain RecordingItem, so the list
    // shows how far the tank went.
    struct Asked final : public RecordingItem
    {
        Asked(const std::string& name, float z, std::vector<std::string>* log) : RecordingItem("bubble", name, z, log)
        {
        }
        bool IsMouseOver(const IPoint& point) override
        {
            asked->push_back(GetName());
            return RecordingItem::IsMouseOver(point);
        }
        std::vector<std::string>* asked = nullptr;
    };
    std::vector<std::string> asked;
    std::vector<boost::shared_ptr<Asked>> items;
    for (const char* name : {"a", "b", "c"})
    {
        items.push_back(boost::make_shared<Asked>(name, -100.0f, &log));
        // Set before the item joins the tank, because IsMouseOver writes through this pointer
        // without checking it.
        items.back()->asked = &asked;
        tank->AddItem(items.back());
    }
    // Both b and c lie under the point, but b answers first, so c must be missing from the list; a
    // is asked and says no.
    items[1]->isOver = true;
    items[2]->isOver = true;
    EXPECT_TRUE(tank->IsMouseOver(IPoint(10, 10)));
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));

    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    registry.RegisterTexture("PanelPicture", boost::make_shared<Render::Texture>(200, 60, uint8_t(255)),
                             "PanelPicture", "test");
    // Makes sixteen pictures, PlusUp to SellInactive. The XML below gives only the base of each
    // name, so they are registered before Init reads it.
    for (const char* base : {"Plus", "Minus", "Rotate", "Sell"})
        for (const char* face : {"Up", "Over", "Down", "Inactive"})
            registry.RegisterTexture(std::string(base) + face, boost::make_shared<Render::Texture>(20, 20, uint8_t(255)),
                                     std::string(base) + face, "test");
    TiXmlDocument document;
    document.Parse("<decorationPanel><rect x='0' y='0' width='200' height='60'/><background textureId='PanelPicture'/>"
                   "<plusButton x='30' y='30' textureIdBase='Plus'/><minusButton x='60' y='30' textureIdBase='Minus'/>"
                   "<rotateButton x='90' y='30' textureIdBase='Rotate'/><sellButton x='120' y='30' "
                   "textureIdBase='Sell'/></decorationPanel>");
    DecorationPanel panel(0, 0.7f, 1.4f);
    panel.Init(document.RootElement(), 7, 1.0f, false);
    panel.AcceptMessage(Message("Set_STATE_APPEARANCE"));
    // Twenty steps of 0.1 add up to two seconds, enough for the panel to reach STATE_SHOWN, which
    // is asserted before its buttons are used.
    for (int i = 0; i < 20; ++i)
        panel.Update(0.1f);
    ASSERT_EQ(Panel::STATE_SHOWN, panel.GetAppearanceState());
    // The button's 30, 30 counts from the panel's corner, so the panel's own place is added to get
    // a screen point.
    const IPoint onPlus(panel.GetRect().x + 30, panel.GetRect().y + 30);
    panel.MouseMove(onPlus);
    ASSERT_EQ(1, panel.GetHoverState(onPlus));
    // The panel itself already answers 1 here, yet the tank answers 0, because the panel has not
    // been set as the open one.
    EXPECT_EQ(0, tank->GetHoverState(onPlus));
    DecorationPanel::SetOpenPanel(&panel);
    EXPECT_EQ(1, tank->GetHoverState(onPlus));
    items[0]->hoverState = 2;
    EXPECT_EQ(2, tank->GetHoverState(onPlus));
    items[0]->hoverState = 0;
    // The open panel is kept by the class, not by the tank, and this panel is a local, so the
    // pointer is taken back before the panel goes out of scope. With the item's hover at 0 again,
    // the tank must answer 0.
    DecorationPanel::SetOpenPanel(nullptr);
    EXPECT_EQ(0, tank->GetHoverState(onPlus));
}

// The background answers after the items: over nothing else the mouse is over it when it says so,
// and a hand cursor it asks for wins over items that answer 0 (and loses to a higher answer).
TEST_F(TankDrawTest, TheBackgroundAnswersTheMouseOverAndItsHandCursorWins)
{
    // A background whose two answers are set from the test, separately from each other.
    struct Answering final : public TankBackground
    {
        Answering() : TankBackground("Reef", false) {}
        bool IsMouseOver(const IPoint&) override { return over; }
        int GetHoverState(const IPoint&) override { return hover; }
        bool over = false;
        int hover = 0;
    };
    DefineRecordingScripts({"FishBuyNewBackground"});
    auto background = boost::make_shared<Answering>();
    // The tank takes a background as its own when a bought one has flown in.
    info->newBackground = background;
    info->newBackgroundFade = boost::make_shared<SmoothChangable<float>>(0.0f, 1.0f, 0.5f, 0.5f, true);
    info->newBackgroundFade->ChangeTo(1.0f);
    Message bought("StoreBuyButtonPressed");
    bought.getVariables().setString("type", "background");
    tank->AcceptMessage(bought);
    tank->Update(1.1f);
    // One update of 1.1 is enough for the tank to take the background over. It holds the same
    // object, so changing the flags below changes what the tank is told.
    ASSERT_EQ(background, tank->GetBackground());
    auto item = boost::static_pointer_cast<RecordingItem>(AddRecording("bubble", "item", -100.0f));
    const IPoint point(400, 300);
    EXPECT_FALSE(tank->IsMouseOver(point));
    background->over = true;
    EXPECT_TRUE(tank->IsMouseOver(point));
    // Being over the background does not by itself change the cursor; only its hover answer does.
    EXPECT_EQ(0, tank->GetHoverState(point));
    background->hover = 1;
    EXPECT_EQ(1, tank->GetHoverState(point));
    item->hoverState = 2;
    EXPECT_EQ(2, tank->GetHoverState(point));
}

// A bought background and a bought tank in flight are drawn each at the point of the store's path
// for their progress, scaled by the progress, the background's first.
TEST_F(TankDrawTest, TheAppearingPicturesAreDrawnAlongTheirPathsScaledByTheirProgress)
{
    DefineRecordingScripts({"FishBuyNewBackground"});
    // Announces a purchase of the given type. The picture, fade and path for that type are put
    // into info before each call.
    auto start = [&](const char* type)
    {
        Message bought("StoreBuyButtonPressed");
        bought.getVariables().setString("type", type);
        tank->AcceptMessage(bought);
    };
    info->newBackground = boost::make_shared<TankBackground>("Reef", false);
    info->newBackgroundFade = boost::make_shared<SmoothChangable<float>>(0.0f, 1.0f, 0.5f, 0.5f, true);
    info->newBackgroundFade->ChangeTo(1.0f);
    for (const FPoint& p : {FPoint(0.0f, 0.0f), FPoint(200.0f, 100.0f), FPoint(400.0f, 400.0f)})
        info->newBackgroundPath.addKey(p);
    // Called once the last key is in, before the path is asked for points.
    info->newBackgroundPath.CalculateGradient(false);
    // A pointer of the test's own, so the progress can be read after the update without going
    // through info.
    const auto backgroundFade = info->newBackgroundFade;
    start("background");
    info->newTankAppearance[0] = boost::make_shared<TankBackground>("WildWest", false);
    // The third argument is 2.0 against the background's 0.5, so one update leaves the two at
    // different progress and a swapped fade or path shows in the result. Slot 0 of
    // newTankAppearance holds the picture and slot 1 this fade.
    const auto tankFade = boost::make_shared<SmoothChangable<float>>(0.0f, 1.0f, 2.0f, 0.5f, true);
    tankFade->ChangeTo(1.0f);
    info->newTankAppearance[1] = tankFade;
    for (const FPoint& p : {FPoint(900.0f, 700.0f), FPoint(600.0f, 300.0f)})
        info->newTankAppearancePath.addKey(p);
    info->newTankAppearancePath.CalculateGradient(false);
    start("tank");
    tank->Update(0.2f);
    const float b = backgroundFade->GetValue(), t = tankFade->GetValue();
    ASSERT_GT(b, 0.0f);
    // Strictly between 0 and 1, so the background is really in flight and neither end of its path
    // can pass for the right point.
    ASSERT_LT(b, 1.0f);
    ASSERT_GT(t, 0.0f);
    ASSERT_NE(b, t);
    device.ClearRecord();
    tank->DrawAppearingBackground();
    std::vector<std::string> steps;
    // Keeps the matrix calls only. Scale is collected although none is expected, so a scaling done
    // that way would fail the comparison too.
    for (const auto& call : device.Calls())
        if (call.name == "PushMatrix" || call.name == "PopMatrix" || call.name == "Translate" ||
            call.name == "Scale" || call.name == "ScaleUniform")
        {
            std::string step = call.name;
            for (const std::string& arg : call.args)
                step += " " + arg;
            steps.push_back(step);
        }
    // Default stream formatting, six significant digits; it has to match the way the device writes
    // its arguments, as the steps are compared as text.
    auto format = [](float v)
    {
        std::ostringstream text;
        text << v;
        return text.str();
    };
    const FPoint bAt = info->newBackgroundPath.getGlobalFrame(b), tAt = info->newTankAppearancePath.getGlobalFrame(t);
    auto translate = [&](const FPoint& p) { return "Translate (" + format(p.x) + "," + format(p.y) + ",0)"; };
    // Translate comes before ScaleUniform, so the scale does not shrink the offset, and each
    // picture has its own push and pop, so the second does not inherit the first one's place.
    EXPECT_EQ((std::vector<std::string>{"PushMatrix", translate(bAt), "ScaleUniform " + format(b), "PopMatrix",
                                        "PushMatrix", translate(tAt), "ScaleUniform " + format(t), "PopMatrix"}),
              steps);
}

// The developer's overlay: the tank's pollution and the highest allowed, right-aligned at the
// screen's right edge, only in developer mode.
TEST_F(TankDrawTest, DeveloperModeShowsThePollutionRightAlignedAtTheEdge)
{
    // Shown as 40, not 41: the fraction is cut off, not rounded.
    Record().pollution = 40.7f;
    info->setGlobalFloat("maxPollution", 77.0f);
    for (bool devMode : {false, true})
    {
        SCOPED_TRACE(devMode);
        info->setGlobalBool("devMode", devMode);
        device.ClearRecord();
        tank->DrawOverlay();
        // One draw a text, two triangles a glyph; the fixed font's glyphs lie side by side in its
        // sheet, 10 pixels each from '!'.
        std::vector<std::string> texts;
        std::vector<float> rightEdges, tops;
        for (const auto& draw : device.Draws())
        {
            std::string text;
            float right = -1e9f, top = -1e9f;
            // Six vertices make one glyph.
            for (size_t q = 0; q + 5 < draw.vertices.size(); q += 6)
            {
                float u = 1.0f;
                for (size_t k = q; k < q + 6; ++k)
                {
                    // The smallest u is the glyph's left edge in the sheet, 1024 pixels wide. For
                    // 'p', 79 places after '!', it is 790 / 1024; times 1024 / 10 that gives 79
                    // again, and rounding takes up any small float error.
                    u = std::min(u, draw.vertices[k].u);
                    right = std::max(right, draw.vertices[k].x);
                    top = std::max(top, draw.vertices[k].y);
                }
                text += static_cast<char>('!' + static_cast<int>(std::lround(u * 1024.0f / 10.0f)));
            }
            // The text's place is in the world matrix.
            texts.push_back(text);
            // m[12] and m[13] are the matrix's shift in x and y; added to the farthest vertex they
            // give the text's edge on the screen.
            rightEdges.push_back(draw.world.m[12] + right);
            tops.push_back(draw.world.m[13] + top);
        }
        if (!devMode)
        {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        // The spaces print nothing.
        ASSERT_EQ((std::vector<std::string>{"pollution:40", "maxPollution:77"}), texts);
        for (float right : rightEdges)
            EXPECT_NEAR(1024.0f, right, 1.0f);
        // 20 apart: at y 620 and 640.
        EXPECT_NEAR(20.0f, std::fabs(tops[1] - tops[0]), 0.5f);
    }
    info->setGlobalBool("devMode", false);
}
