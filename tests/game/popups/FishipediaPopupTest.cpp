#include "Core/Script.h"
#include "PopupsTestKit.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/FishipediaPopupWidget.h"
#include "game/widgets/Button.h"
#include "support/LuaTestState.h"

#include <lua.hpp>

#include <cmath>

namespace
{
const float PI_F = 3.1415927f;

// Two rows of buttons (the second starts at x 100), a third row that no species reaches, a "Fish"
// element past the species and one for a species without a button.
const char* POPUPS = R"(<Popups>
  <FishipediaPopup>
    <background textureId="Back"/>
    <button name="Ok" textureBase="Btn" x="860" y="60"/>
    <row x="10" y="300" shift="140" textureBase="Row"/>
    <row x="100" y="140" textureBase="Row"/>
    <row x="0" y="0" textureBase="Row"/>
    <content x="30" y="40" fish_x="400" fish_y="100">
      <BackToContentBg texture="Plate" x="700" y="440"/>
      <BackToContent name="BackToContent" textureBase="Btn" x="780" y="470"/>
      <ClearRotate name="ClearRotate" textureBase="Btn" x="850" y="400"/>
      <Right name="Right" textureBase="Btn" x="860" y="220"/>
      <Left name="Left" textureBase="Btn" x="30" y="220"/>
      <FunFacts x="200" y="200" margin="14"/>
      <HSlider x="380" y="30" width="400"/>
      <VSlider x="810" y="70" height="300"/>
      <Text name="OriginContent" x="200" y="395" botMargin="12"/>
      <Text name="Size" x="200" y="330"/>
      <Text name="SizeContent" x="200" y="305"/>
      <Text name="FunFacts" x="200" y="240"/>
      <Text name="Unknown" x="1" y="1"/>
    </content>
    <Fish id="1" FunFactsNum="3"/>
    <Fish id="9" FunFactsNum="5"/>
    <image textureId="Deco" x="12" y="34"/>
  </FishipediaPopup>
</Popups>)";

class FishipediaPopupTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name :
             {"BtnUp", "BtnOver", "BtnDown", "Plate", "Deco", "FishipediaContentBackground",
              "FishipediaHSliderBackground", "FishipediaVSliderBackground", "FishipediaSliderButton"})
            AddTexture(name, 40, 40);
        AddTexture("Back", 960, 640);
        AddTexture("FishipediaContentFishBackground", 400, 300);
        // The grid button's face: its left half is see-through.
        AddTexture("RowUp", 128, 128, true);
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->AddNewPlayer("Ann");
        info->setActivePlayer("Ann");
        FishDescription species;
        species.animationId = "Fish_Test";
        species.size = 1.0f;
        species.stages.push_back(FishStage());
        info->fishDescriptions.assign(8, species);
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", POPUPS));
    }
    void TearDown() override
    {
        widget.reset();
        Fixture::TearDown();
    }

    // The store's fish list: one entry per rank given, ids in order unless given.
    void Store(const std::vector<int>& ranks, const std::vector<int>& ids = {})
    {
        std::string xml = "<Store><bookmark name=\"Decorations\"><contents><contentButton id=\"5\" minRank=\"0\"/>"
                          "</contents></bookmark><bookmark name=\"Fish\"><contents>";
        for (size_t i = 0; i < ranks.size(); ++i)
            xml += "<contentButton id=\"" + std::to_string(i < ids.size() ? ids[i] : int(i)) + "\" minRank=\"" +
                   std::to_string(ranks[i]) + "\"/>";
        xml += "</contents></bookmark></Store>";
        info->setGlobalString("StoreFilename", folder.Write("ISpyStore.xml", xml));
        widget.reset(
            new FishipediaPopupWidget("FishipediaPopup", Parse("<FishipediaPopupWidget name='FishipediaPopup'/>")));
    }

    void SetRank(int rank) { info->GetCurrentPlayer()->setInt("Rank", rank); }

    void Open()
    {
        Message init("FishipediaPopupLayer", "Init");
        init.getVariables().setString("name", "FishipediaPopup");
        init.getVariables().setString("callingLayerName", "TankLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        widget->AcceptMessage(init);
        widget->Update(1.0f);
    }

    void OpenPage(int id)
    {
        Message up("FishipediaRowButton", "Up");
        up.getVariables().setInt("id", id);
        widget->AcceptMessage(up);
    }

    // The species the left or right button leads to from a page; -1 when nothing moves.
    int Switch(const std::string& button)
    {
        widget->AcceptMessage(Message("FishipediaPopup" + button, "up"));
        FishipediaContentPage& page = widget->GetPage();
        return page.switching && page.nextModel ? static_cast<int>(page.nextModel->speciesIndex) : -1;
    }

    std::unique_ptr<FishipediaPopupWidget> widget;
};

TEST_F(FishipediaPopupTest, TheGridHoldsAButtonPerSpeciesAtMostSixARowInStoreOrder)
{
    // Nine store entries for eight species; the seventh names a species past the last.
    Store({0, 0, 1, 1, 2, 2, 3, 3, 4}, {0, 1, 2, 3, 4, 5, 12, 7, 6});
    const auto& buttons = widget->GetRowButtons();
    ASSERT_EQ(8u, buttons.size());
    const int ids[] = {0, 1, 2, 3, 4, 5, 7, 7};
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(ids[i], buttons[i]->speciesId) << i;
    EXPECT_EQ(FPoint(10.0f, 300.0f), buttons[0]->gridPosition);
    EXPECT_EQ(FPoint(710.0f, 300.0f), buttons[5]->gridPosition);
    // The second row starts again, with the default shift of 100.
    EXPECT_EQ(FPoint(100.0f, 140.0f), buttons[6]->gridPosition);
    EXPECT_EQ(FPoint(200.0f, 140.0f), buttons[7]->gridPosition);
    EXPECT_EQ(3, buttons[1]->funFactCount);
    EXPECT_EQ(0, buttons[0]->funFactCount);
    ASSERT_EQ(1u, widget->GetImages().size());
    EXPECT_FLOAT_EQ(12.0f, widget->GetImages()[0].x);
    EXPECT_FLOAT_EQ(34.0f, widget->GetImages()[0].y);
}

TEST_F(FishipediaPopupTest, LocksFollowTheRankWhenThePopupOpensOnly)
{
    Store({0, 1, 2, 3, 4, 5, 6, 7});
    SetRank(2);
    Open();
    ASSERT_TRUE(widget->IsShown());
    std::vector<bool> locked;
    for (const auto& button : widget->GetRowButtons())
        locked.push_back(button->locked);
    EXPECT_EQ(std::vector<bool>({false, false, false, true, true, true, true, true}), locked);
    // A rank gained while open unlocks nothing; a second "Init" is ignored.
    SetRank(7);
    Open();
    EXPECT_TRUE(widget->GetRowButtons()[3]->locked);
    widget->AcceptMessage(Message("FishipediaPopupOk", "up"));
    ASSERT_FALSE(widget->IsShown());
    Open();
    EXPECT_FALSE(widget->GetRowButtons()[7]->locked);
}

TEST_F(FishipediaPopupTest, LeftAndRightSkipLockedFishAndWrap)
{
    struct Case
    {
        int rank;
        int from;
        const char* button;
        int to;
    };
    // Ranks 0..7 for the eight species.
    const Case cases[] = {
        {0, 0, "Right", -1}, {0, 0, "Left", -1}, // only the first fish: nothing moves
        {3, 3, "Right", 0},  {3, 0, "Left", 3},  // the last unlocked wraps to the first and back
        {3, 1, "Right", 2},  {3, 2, "Left", 1},  // plain steps
        {7, 7, "Right", 0},  {7, 0, "Left", 7},  // all unlocked: the ends wrap
    };
    for (const Case& c : cases)
    {
        Store({0, 1, 2, 3, 4, 5, 6, 7});
        SetRank(c.rank);
        Open();
        OpenPage(c.from);
        samples.clear();
        EXPECT_EQ(c.to, Switch(c.button)) << "rank " << c.rank << " from " << c.from << " " << c.button;
        EXPECT_EQ(c.to < 0 ? 0u : 1u, CountSamples("PanelMove")) << "rank " << c.rank << " from " << c.from;
    }
}

TEST_F(FishipediaPopupTest, ASwitchEndsOnTheNextFishWithItsPage)
{
    Store({0, 0, 0});
    Open();
    OpenPage(0);
    FishipediaContentPage& page = widget->GetPage();
    EXPECT_TRUE(page.shown);
    EXPECT_FALSE(page.rowsEnabled);
    EXPECT_TRUE(widget->GetRowButtons()[0]->selected);
    // A row button's "Up" while the page is up opens nothing else.
    OpenPage(2);
    EXPECT_EQ(0u, page.currentId);
    ASSERT_EQ(1, Switch("Right"));
    widget->Update(0.3f);
    EXPECT_TRUE(widget->GetRowButtons()[1]->selected);
    EXPECT_TRUE(page.switching);
    widget->Update(0.5f);
    EXPECT_FALSE(page.switching);
    EXPECT_EQ(1u, page.currentId);
    EXPECT_EQ(&widget->GetRowButtons()[1]->fish, page.currentModel);
    EXPECT_FALSE(widget->GetRowButtons()[0]->selected);
    EXPECT_TRUE(widget->GetRowButtons()[1]->selected);
    // Back to the grid: at progress 0 the fish is deselected and the rows take clicks again.
    widget->AcceptMessage(Message("FishipediaPopupBackToContent", "up"));
    widget->Update(1.0f);
    EXPECT_FLOAT_EQ(0.0f, page.progress);
    EXPECT_TRUE(page.rowsEnabled);
    EXPECT_FALSE(widget->GetRowButtons()[1]->selected);
    EXPECT_EQ(nullptr, page.currentModel);
    // The grid shows the fish at its own button again, not where the page had it.
    widget->Update(0.1f);
    const FishipediaFishModel& fish = widget->GetRowButtons()[1]->fish;
    EXPECT_FLOAT_EQ(0.0f, fish.drawShift.x);
    EXPECT_FLOAT_EQ(0.0f, fish.drawShift.y);
}

TEST_F(FishipediaPopupTest, SlidersTurnTheModelOnceRoundAndClearRotateFacesTheViewer)
{
    Store({0});
    Open();
    OpenPage(0);
    FishipediaContentPage& page = widget->GetPage();
    page.hValue = 0.0f;
    page.vValue = page.height;
    widget->AcceptMessage(Message("FishipediaPopupClearRotate", "up"));
    EXPECT_NEAR(0.0f, page.Yaw(), 1e-5f);
    EXPECT_NEAR(0.06f * PI_F, page.Pitch(), 1e-5f);
    page.vValue = 0.0f;
    EXPECT_NEAR(0.3f * PI_F, page.Pitch(), 1e-5f);
    page.vValue = page.height;
    EXPECT_NEAR(-0.5f * PI_F, page.Pitch(), 1e-5f);
    // The whole horizontal range is one turn: both ends face the same way.
    page.hValue = 0.0f;
    const float start = page.Yaw();
    page.hValue = page.width;
    EXPECT_NEAR(std::cos(start), std::cos(page.Yaw()), 1e-4f);
    EXPECT_NEAR(std::sin(start), std::sin(page.Yaw()), 1e-4f);
    page.hValue = page.width / 2.0f;
    EXPECT_NEAR(std::fabs(page.Yaw() - start), PI_F, 1e-4f);
}

TEST_F(FishipediaPopupTest, AnOriginTextThatRunsIntoTheSizeHeadingPushesTheTextsBelowDown)
{
    Store({0});
    FishipediaContentPage& page = widget->GetPage();
    page.originContent.text = TText("one", "font=Fixed");
    const float h = static_cast<float>(page.originContent.text.GetSize().y);
    ASSERT_GT(h, 0.0f);
    page.sizeContent.text = TText("one", "font=Fixed");
    struct Case
    {
        float gap;
        float sizePush;
    };
    // The layout's bottom margin is 12; the size text's default 10.
    for (const Case c : {Case{40.0f, 0.0f}, Case{12.0f, 0.0f}, Case{5.0f, 7.0f}, Case{-3.0f, 15.0f}})
    {
        page.size.position.y = page.originContent.position.y - h - c.gap;
        EXPECT_FLOAT_EQ(c.sizePush, page.SizePushDown(page.originContent.text)) << c.gap;
    }
    // With the size texts pushed by 7, the fun facts keep 10 below them.
    page.funFacts.position.y = page.sizeContent.position.y - h - 20.0f;
    EXPECT_FLOAT_EQ(0.0f, page.FunFactsPushDown(0.0f, page.sizeContent.text));
    EXPECT_FLOAT_EQ(0.0f, page.FunFactsPushDown(10.0f, page.sizeContent.text));
    EXPECT_FLOAT_EQ(7.0f, page.FunFactsPushDown(17.0f, page.sizeContent.text));
}

// The drawn page moves its size texts and its fun facts by the push-downs of the texts it shows:
// a two-line origin text pushes further than a one-line one.
TEST_F(FishipediaPopupTest, TheDrawnPageMovesTheTextsBelowByTheirPushDowns)
{
    Store({0});
    OpenPage(0);
    FishipediaContentPage& page = widget->GetPage();
    page.sizeContent.text = TText("one", "font=Fixed");
    const float line = static_cast<float>(TText("one", "font=Fixed").GetSize().y);
    ASSERT_GT(line, 0.0f);
    // The size heading 5 below the end of a one-line origin text, the fun facts 3 below the size text.
    page.size.position.y = page.originContent.position.y - line - 5.0f;
    page.funFacts.position.y = page.sizeContent.position.y - line - 3.0f;
    const float margin = page.originContent.bottomMargin;
    const float sizeMargin = page.sizeContent.bottomMargin;
    float lastPush = 0.0f;
    for (const char* origin : {"one", "one\ntwo"})
    {
        page.originContent.text = TText(origin, "font=Fixed");
        const float height = static_cast<float>(page.originContent.text.GetSize().y);
        const struct
        {
            const char* origin;
            float sizePush;
        } c{origin, margin - 5.0f + (height - line)};
        EXPECT_GT(c.sizePush, lastPush) << "a longer origin text pushes further";
        lastPush = c.sizePush;
        const float funPush = sizeMargin - (3.0f - c.sizePush);
        ASSERT_GT(c.sizePush, 0.0f);
        ASSERT_GT(funPush, 0.0f);
        device.ClearRecord();
        page.Draw(1.0f);
        const std::string sizeShift = TestSupport::RecordingRenderDevice::Arg(math::Vector3(0.0f, -c.sizePush, 0.0f));
        const std::string funShift = TestSupport::RecordingRenderDevice::Arg(math::Vector3(0.0f, -funPush, 0.0f));
        int sizeAt = -1;
        int funAt = -1;
        const auto& calls = device.Calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == "Translate" && !calls[i].args.empty())
            {
                if (sizeAt < 0 && calls[i].args[0] == sizeShift)
                    sizeAt = int(i);
                else if (sizeAt >= 0 && funAt < 0 && calls[i].args[0] == funShift)
                    funAt = int(i);
            }
        EXPECT_GE(sizeAt, 0) << c.origin << ": the size texts move down by " << c.sizePush;
        EXPECT_GT(funAt, sizeAt) << c.origin << ": then the fun facts by " << funPush;
    }
}

TEST_F(FishipediaPopupTest, APressOutsideEverythingClosesThroughTheBaseAndAddsNoOk)
{
    PopupsTest::TankStandIn::Received() = nullptr;
    Store({0});
    Open();
    ASSERT_TRUE(widget->IsShown());
    TakeMessages();
    // The board covers 32..992 by 64..704; below it nothing takes the press: the base's Cancel
    // closes the popup, which is then not open, so the press is not taken and no Ok follows.
    EXPECT_FALSE(widget->MouseDown(IPoint(500, 20)));
    EXPECT_FALSE(widget->IsShown());
    const std::vector<std::string> queued = TakeMessages();
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ("Close FishipediaPopup", queued[0]);
    // A press on the open board's empty part is taken, and sends nothing.
    Open();
    TakeMessages();
    EXPECT_TRUE(widget->MouseDown(IPoint(500, 600)));
    EXPECT_TRUE(widget->IsShown());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FishipediaPopupTest, TheFishAreaTurnsTheModelOnlyOnAPage)
{
    Store({0, 0});
    Open();
    FishipediaContentPage& page = widget->GetPage();
    // The fish area is at the board's corner (32, 64) + (400, 100): on the grid it is not a drag.
    widget->MouseDown(IPoint(600, 300));
    EXPECT_FALSE(page.rotateByDrag);
    widget->MouseUp(IPoint(600, 300));
    OpenPage(1);
    widget->MouseMove(IPoint(600, 300));
    widget->MouseDown(IPoint(600, 300));
    EXPECT_TRUE(page.rotateByDrag);
    const float before = page.hValue;
    widget->MouseMove(IPoint(600, 300));
    widget->MouseMove(IPoint(630, 300));
    EXPECT_FLOAT_EQ(before + 30.0f, page.hValue);
    widget->MouseUp(IPoint(630, 300));
    EXPECT_FALSE(page.rotateByDrag);
}

// The row buttons' script calls, recorded as "data id;".
class FishipediaRowButtonTest : public FishipediaPopupTest
{
  protected:
    void SetUp() override
    {
        FishipediaPopupTest::SetUp();
        TestSupport::EnsureLuaState();
        L = CurrentLuaState();
        ASSERT_EQ(0, luaL_dostring(L, "calls = '' function FishipediaPopupLayerFunc(m) calls = calls .. "
                                      "m:getData() .. ' ' .. m:getVariables():getInt('id') .. ';' end"));
    }
    std::string Calls()
    {
        lua_getglobal(L, "calls");
        const std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        luaL_dostring(L, "calls = ''");
        return value;
    }
    lua_State* L = nullptr;
};

TEST_F(FishipediaRowButtonTest, AnUnlockedButtonSendsOverDownAndUpEvenWhenReleasedOutside)
{
    Store({0, 5});
    Open();
    FishipediaRowButton& button = *widget->GetRowButtons()[0];
    // The button stands at the board's corner (32, 64) + (10, 300); its left half is clear.
    const IPoint inside(32 + 10 + 100, 64 + 300 + 64);
    const IPoint clear(32 + 10 + 20, 64 + 300 + 64);
    widget->MouseMove(clear);
    EXPECT_FALSE(button.hovered);
    widget->MouseMove(inside);
    EXPECT_TRUE(button.hovered);
    EXPECT_TRUE(button.fish.active);
    EXPECT_TRUE(widget->MouseDown(inside));
    EXPECT_EQ(2, widget->GetHoverState(inside));
    widget->MouseUp(IPoint(900, 700));
    EXPECT_EQ("Over 0;Down 0;Up 0;", Calls());
}

TEST_F(FishipediaRowButtonTest, LeavingOntoAClearPixelCancelsThePressWithoutUp)
{
    Store({0});
    Open();
    const IPoint inside(32 + 10 + 100, 64 + 300 + 64);
    widget->MouseMove(inside);
    widget->MouseDown(inside);
    widget->MouseMove(IPoint(32 + 10 + 20, 64 + 300 + 64));
    widget->MouseUp(inside);
    EXPECT_EQ("Over 0;Down 0;", Calls());
}

TEST_F(FishipediaRowButtonTest, ALockedButtonSendsNothingAndShakesItsPadlockForASecond)
{
    Store({0, 5});
    Open();
    FishipediaRowButton& button = *widget->GetRowButtons()[1];
    ASSERT_TRUE(button.locked);
    const IPoint inside(32 + 150 + 100, 64 + 300 + 64);
    widget->MouseMove(inside);
    samples.clear();
    widget->MouseDown(inside);
    widget->MouseUp(inside);
    EXPECT_EQ("", Calls());
    EXPECT_EQ(1u, CountSamples("LockClickStore"));
    EXPECT_EQ(0, widget->GetHoverState(inside));
    EXPECT_FLOAT_EQ(0.0f, button.GetShakeProgress());
    EXPECT_NEAR(4.5f * 16.0f / 5.0f, std::fabs(button.ShakeRotation(0.33f)), 1e-4f);
    for (int i = 0; i < 12; ++i)
        widget->Update(0.1f);
    EXPECT_GE(button.GetShakeProgress(), 1.0f);
    EXPECT_FLOAT_EQ(0.0f, button.ShakeRotation(button.GetShakeProgress()));
    // No page for a locked fish: the row button sent no "Up".
    EXPECT_FALSE(widget->GetPage().shown);
}
} // namespace
