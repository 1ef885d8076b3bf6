#include "game/popups/DesignPanel.h"

#include "Core/InputSystemImpl.h"
#include "PopupsTestKit.h"
#include "game/data/Achievement.h"
#include "game/data/PlayerStatistics.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <cstring>

namespace
{

const char* DECORATIONS =
    "<Decorations>"
    "<Decor_Box t='beauty' price='100' minRank='0'><baseTex texId='BoxPicture'/>"
    "<States><State t='idle'><item t='static' texId='BoxPicture'/></State></States>"
    "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Box>"
    "<Decor_Shell t='beauty' price='50' minRank='0'><baseTex texId='BoxPicture'/>"
    "<States><State t='idle'><item t='static' texId='BoxPicture'/></State></States>"
    "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Shell>"
    "</Decorations>";

const char* PANEL = R"(<Design x="0" y="0" decorationsNubmerTextId="Count">
  <bottom textureId="PanelBottom" x="0" y="0"/>
  <top textureId="PanelTop" x="0" y="150"/>
  <caption textureId="PanelTop" x="512" y="160"/>
  <closeButton x="980" y="120" textureIdBase="Close"/>
  <scrollingObjectMaxSize x="80" y="80"/>
  <list name="inventory" activeStatesNumber="6" easeA="0.3" easeB="0.3" easeDuration="0.3">
    <firstScrollingObjectPos x="100" y="75"/><shift x="100" y="0"/>
    <clippingRect x="0" y="0" width="1024" height="150"/>
  </list>
</Design>)";

class DesignPanelTest : public PopupsTest::TankFixture
{
  protected:
    void SetUp() override
    {
        TankFixture::SetUp();
        AddTexture("BoxPicture", 100, 80);
        AddTexture("PanelBottom", 1024, 150);
        AddTexture("PanelTop", 1024, 20);
        for (const char* face : {"CloseUp", "CloseOver", "CloseDown"})
            AddTexture(face, 30, 30);
        _buffer.assign(DECORATIONS, DECORATIONS + std::strlen(DECORATIONS) + 1);
        _document.parse<0>(_buffer.data());
        info->decorationsRoot = _document.first_node();
        for (const char* name : {"Decor_Box", "Decor_Shell"})
        {
            DecorationDescription description;
            description.name = name;
            description.type = "beauty";
            info->decorationDescriptions.push_back(description);
        }
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->AddNewPlayer("Ann");
        info->setActivePlayer("Ann");
        // Switching players told the tank screen already.
        tank.clear();
    }
    void TearDown() override
    {
        panel.reset();
        TankFixture::TearDown();
    }

    void Inventory(std::initializer_list<const char*> names)
    {
        auto& records = info->CurrentPlayerInfo()->itemInfosBuffer;
        records.clear();
        for (const char* name : names)
        {
            TankInfo::ItemInfoPtr record(new TankInfo::ItemInfo);
            record->name = name;
            record->type = "beauty";
            records.push_back(record);
        }
    }

    std::string InventoryNames() const
    {
        std::string names;
        for (const auto& record : info->CurrentPlayerInfo()->itemInfosBuffer)
            names += record->name == "Decor_Box" ? "B" : "S";
        return names;
    }

    void MakePanel()
    {
        panel.reset(new DesignPanel());
        panel->Load(Parse(PANEL));
        panel->Update(1.0f);
    }

    IPoint SlotPoint(int slot) const { return GameWidgets::RoundPoint(panel->GetStrip()->GetSlotPosition(slot)); }

    std::vector<std::string> TankNames()
    {
        std::vector<std::string> names;
        for (const Message& m : tank)
            names.push_back(m.getPublisher() + " " + m.getData());
        tank.clear();
        return names;
    }

    std::unique_ptr<DesignPanel> panel;

  private:
    std::vector<char> _buffer;
    rapidxml::xml_document<char> _document;
};

TEST_F(DesignPanelTest, EqualNeighboursStackInOneSlotWithACountLabel)
{
    Inventory({"Decor_Box", "Decor_Box", "Decor_Box", "Decor_Shell", "Decor_Box"});
    MakePanel();
    const auto& slots = panel->GetStrip()->GetSlots();
    ASSERT_EQ(3u, slots.size());
    EXPECT_EQ(3u, slots[0].items.size());
    EXPECT_EQ(1u, slots[1].items.size());
    IPoint offset;
    panel->Draw(offset, 1.0f);
    auto first = boost::dynamic_pointer_cast<DesignPanel::DecorationBookmarkElement>(slots[0].items.front());
    auto second = boost::dynamic_pointer_cast<DesignPanel::DecorationBookmarkElement>(slots[1].items.front());
    EXPECT_EQ("x3", first->GetLabel().text);
    EXPECT_EQ("", second->GetLabel().text);
    // 100 x 80 fitted into 80 x 80.
    EXPECT_FLOAT_EQ(0.8f, first->baseScale);
    // Every record knows the object made from it.
    const auto& records = info->CurrentPlayerInfo()->itemInfosBuffer;
    EXPECT_EQ(second->GetDecoration()->GetUniqueId(), (*std::next(records.begin(), 3))->uniqueId);
}

TEST_F(DesignPanelTest, PickUpDropDragOutAndCloseKeepTheInventoryAndTheCounts)
{
    Inventory({"Decor_Box", "Decor_Box", "Decor_Shell"});
    MakePanel();
    panel->AcceptMessage(Message("designMode", "up"));
    TakeMessages();

    // Pick up the top bookmark of the stacked slot: its record leaves the inventory.
    IPoint press = SlotPoint(0);
    ASSERT_TRUE(panel->MouseDown(press));
    ASSERT_TRUE(panel->GetDragged());
    EXPECT_EQ("BS", InventoryNames());
    EXPECT_EQ(1u, CountSamples("InventoryTakeItem"));
    EXPECT_EQ(WidgetTest::Lines{"DecorationDraggingStarted NoText"}, TakeMessages());

    // The first move tells the tank's tutorial; a drop on the panel files the record after the
    // first one of its name and saves the tank.
    panel->MouseMove(IPoint(press.x + 200, press.y));
    EXPECT_EQ((std::vector<std::string>{"FinishTutorial Inventar"}), TankNames());
    panel->MouseUp(IPoint(press.x + 200, press.y));
    EXPECT_FALSE(panel->GetDragged());
    EXPECT_EQ("BBS", InventoryNames());
    EXPECT_EQ((std::vector<std::string>{"SaveTankInfo no_turn"}), TankNames());
    EXPECT_EQ(WidgetTest::Lines{"DecorationDraggingFinished "}, TakeMessages());
    EXPECT_EQ(1u, CountSamples("InventoryPutItem"));

    // Drag the shell out above the panel: the tank is asked at once, before the release.
    panel->Update(1.0f);
    const int shellSlot = static_cast<int>(panel->GetStrip()->GetSlots().size()) - 1;
    press = SlotPoint(shellSlot);
    ASSERT_TRUE(panel->MouseDown(press));
    TakeMessages();
    panel->MouseMove(IPoint(press.x, 400));
    EXPECT_FALSE(panel->GetDragged());
    ASSERT_TRUE(panel->GetHandedOver());
    EXPECT_EQ(WidgetTest::Lines{"ReturnDecorationToTank "}, TakeMessages());
    EXPECT_EQ("BB", InventoryNames());
    BeautyMoverPtr shell = panel->TakeInventoryItem();
    ASSERT_TRUE(shell);
    EXPECT_EQ("Decor_Shell", shell->GetName());
    EXPECT_TRUE(shell->IsIn3DMode());
    EXPECT_FALSE(panel->GetHandedOver());

    // Closing: the shell was taken out, nothing new came in.
    panel->AcceptMessage(Message("closeDesignMode", "up"));
    PlayerInfo* player = info->CurrentPlayerInfo();
    EXPECT_EQ(1, player->getInt("numOfTakeItem", -1));
    EXPECT_EQ(0, player->getInt("numOfGetItem", -1));
    EXPECT_EQ((std::vector<std::string>{"SetWidgetState Tank", "OnCloseDesignMode "}), TankNames());
}

TEST_F(DesignPanelTest, ClosingAfterTheCapacityDroppedAsksTheQuestion)
{
    Inventory({"Decor_Box"});
    MakePanel();
    panel->AcceptMessage(Message("designMode", "up"));
    info->CurrentPlayerInfo()->setInt("FishesBeforeDesign", 6);
    TakeMessages();
    panel->AcceptMessage(Message("closeDesignMode", "up"));
    EXPECT_EQ(WidgetTest::Lines{"InitQuestion QuestionSellBeauty_invent"}, TakeMessages());
    EXPECT_TRUE(TankNames().empty());
}

TEST_F(DesignPanelTest, TankDecorationDroppedOnASlotMirroredTheOtherWayIsMirroredToMatch)
{
    Inventory({"Decor_Box"});
    info->CurrentPlayerInfo()->itemInfosBuffer.front()->mirrored = true;
    MakePanel();
    DecorationDescription description = info->decorationDescriptions.front();
    const bool noPanel = false;
    BeautyMoverPtr fromTank(new BeautyMover(description, "", math::Vector3(0.0f, 0.0f, 0.0f), false, "beauty",
                                            "Decor_Box", 1.0f, false, noPanel));
    panel->PutInventoryItem(fromTank);
    EXPECT_TRUE(panel->GetMirrorMatch());
    EXPECT_TRUE(panel->GetStrip()->IsInsertMode());
    panel->MouseUp(IPoint(500, 75));
    EXPECT_TRUE(fromTank->IsMirrored());
    ASSERT_EQ(2u, info->CurrentPlayerInfo()->itemInfosBuffer.size());
    EXPECT_TRUE(info->CurrentPlayerInfo()->itemInfosBuffer.back()->mirrored);
}

TEST_F(DesignPanelTest, FreeItemsAreAppendedAndARefusedInsertionTakesTheRecordBack)
{
    Inventory({"Decor_Box"});
    MakePanel();
    Message gift("AddFreeItem");
    gift.getVariables().setString("item_name", "Decor_Shell");
    gift.getVariables().setString("item_type", "beauty");
    gift.getVariables().setInt("item_unique", 7);
    panel->AcceptMessage(gift);
    EXPECT_EQ("BS", InventoryNames());
    EXPECT_EQ(2u, panel->GetStrip()->GetSlots().size());
    EXPECT_EQ(1u, CountSamples("InventoryPutItem"));

    // The shell goes out to the tank; the tank cannot place it and gives it back with "No".
    panel->Update(1.0f);
    IPoint press = SlotPoint(1);
    ASSERT_TRUE(panel->MouseDown(press));
    panel->MouseUp(IPoint(press.x, 500));
    ASSERT_TRUE(panel->GetHandedOver());
    EXPECT_EQ("B", InventoryNames());
    // Meanwhile the shell's record came back (a saved tank item): the refusal removes it.
    Inventory({"Decor_Box", "Decor_Shell", "Decor_Shell"});
    TakeMessages();
    TankNames();
    panel->AcceptMessage(Message("InsertSavedItem", "No"));
    EXPECT_EQ(WidgetTest::Lines{"ReturnDecorationToTank "}, TakeMessages());
    EXPECT_EQ((std::vector<std::string>{"SaveTankInfo no_turn"}), TankNames());
    EXPECT_EQ("BS", InventoryNames());
    // Once the tank took it ("Yes") a later refusal has no decoration: only the strip is rebuilt.
    panel->AcceptMessage(Message("InsertSavedItem", "Yes"));
    panel->AcceptMessage(Message("InsertSavedItem", "No"));
    EXPECT_EQ("BS", InventoryNames());
}
} // namespace

namespace
{
// The tank screen hands the tank its design panel as a plain panel; the tank takes it as its
// inventory, without which a decoration dragged between them is lost.
TEST(DesignPanelLink, TheDesignPanelIsTheTanksInventory)
{
    PanelPtr panel(new DesignPanel);
    EXPECT_TRUE(boost::dynamic_pointer_cast<TankInventory>(panel));
}
} // namespace

namespace
{
// A decoration that counts the resource uploads and releases that reach it.
class ResourceRecorder : public BeautyMover
{
  public:
    explicit ResourceRecorder(const DecorationDescription& decoration)
        : BeautyMover(decoration, "", math::Vector3(0.0f, 0.0f, 0.0f), false, "beauty", decoration.name, 1.0f, false,
                      kNoPanel)
    {
    }
    void UploadResources() override { ++uploaded; }
    void ReleaseResources() override { ++released; }

    int uploaded = 0;
    int released = 0;

  private:
    static const bool kNoPanel;
};
const bool ResourceRecorder::kNoPanel = false;
} // namespace

// The strip's decorations are tank items: their pause and resume are the upload and the release
// of their pictures.
TEST_F(DesignPanelTest, OpeningUploadsAndRetiringReleasesTheFirstDecorationOfEverySlot)
{
    Inventory({"Decor_Box", "Decor_Box", "Decor_Shell"});
    MakePanel();
    const DecorationDescription& description = info->decorationDescriptions.front();
    boost::shared_ptr<ResourceRecorder> bottom(new ResourceRecorder(description));
    boost::shared_ptr<ResourceRecorder> top(new ResourceRecorder(description));
    const IPoint box(80, 80);
    panel->GetStrip()->AddSlot(boost::make_shared<DesignPanel::DecorationBookmarkElement>(bottom, box, "Count"), true);
    panel->GetStrip()->AddSlot(boost::make_shared<DesignPanel::DecorationBookmarkElement>(top, box, "Count"), false);
    TestSupport::LogCapture log;
    panel->AcceptMessage(Message("designMode", "up"));
    EXPECT_EQ(1, bottom->uploaded);
    EXPECT_EQ(0, bottom->released);
    EXPECT_TRUE(log.Contains("Design panel: 3 decorations of the strip paused"));
    // The regime's panels have gone: the tank screen tells the panel to let go.
    panel->AcceptMessage(Message("ReleaseResources"));
    EXPECT_EQ(1, bottom->uploaded);
    EXPECT_EQ(1, bottom->released);
    EXPECT_TRUE(log.Contains("Design panel: 3 decorations of the strip resumed"));
    // Only the bottom item of a stack takes them.
    EXPECT_EQ(0, top->uploaded);
    EXPECT_EQ(0, top->released);
}

// Every bookmark counts towards achievement 18; a reached stage is logged in the player's
// statistics, after the lines already there.
TEST_F(DesignPanelTest, BookmarksCountTowardsTheInventoryAchievementAndStagesAreLogged)
{
    TiXmlElement element("Achievement");
    element.SetAttribute("hasStage", 1);
    element.SetAttribute("intermediate", 2);
    element.SetAttribute("advanced", 4);
    element.SetAttribute("expert", 100);
    element.SetAttribute("progress", 0);
    AchievementPtr record(new Achievement());
    record->Read(18, &element);
    info->CurrentPlayerInfo()->achievements[18] = record;
    DataStore& statistics = PlayerStatistics::Global().values;
    statistics.setString("Achievements", "get coins_1");
    const std::string savedLog = info->getLocalString("Achievements", "");

    Inventory({"Decor_Box", "Decor_Box", "Decor_Shell"});
    MakePanel();
    EXPECT_EQ(3, record->GetProgress());
    EXPECT_EQ("get coins_1, move items to inventory_1", statistics.getString("Achievements", ""));
    // Fewer bookmarks never take progress back; one more than the progress adds one.
    Inventory({"Decor_Box"});
    panel->RebuildStrip();
    panel->Update(0.1f);
    EXPECT_EQ(3, record->GetProgress());
    Inventory({"Decor_Box", "Decor_Shell", "Decor_Box", "Decor_Shell"});
    panel->RebuildStrip();
    panel->Update(0.1f);
    EXPECT_EQ(4, record->GetProgress());
    EXPECT_EQ("get coins_1, move items to inventory_1, move items to inventory_2",
              statistics.getString("Achievements", ""));
    EXPECT_EQ(savedLog, info->getLocalString("Achievements", "")) << "the saved profile is not the log";
    statistics.setString("Achievements", "");
}

// The tank refuses a decoration it took from the strip: the decoration goes back to where its
// drag in the tank began.
TEST_F(DesignPanelTest, ARefusedInsertionPutsTheDecorationBackAtItsPendingPosition)
{
    Inventory({"Decor_Box"});
    MakePanel();
    IPoint press = SlotPoint(0);
    ASSERT_TRUE(panel->MouseDown(press));
    panel->MouseUp(IPoint(press.x, 500));
    ASSERT_TRUE(panel->GetHandedOver());
    const BeautyMoverPtr decoration = panel->GetHandedOver()->GetDecoration();
    decoration->SetPosition(math::Vector3(10.0f, 20.0f, 30.0f));
    decoration->SetState(BeautyMover::STATE_DRAGGING);
    decoration->SetPosition(math::Vector3(200.0f, 300.0f, 40.0f));
    panel->AcceptMessage(Message("InsertSavedItem", "No"));
    const math::Vector3 at = decoration->GetPosition();
    EXPECT_FLOAT_EQ(10.0f, at.x);
    EXPECT_FLOAT_EQ(20.0f, at.y);
    EXPECT_FLOAT_EQ(30.0f, at.z);
}
