#include "game/screen/ChooseTankPanel.h"

#include "Core/math/MathUtils.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/screen/ScreenTestKit.h"
#include "game/widgets/SmoothScrollableList.h"
#include "gui/EngineWidgetKit.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "support/LogCapture.h"

using namespace ScreenTest;

namespace
{
std::string ChooserElement(int thumbs = 3)
{
    std::string cups;
    for (int i = 1; i <= thumbs; ++i)
        cups += "<thumb id=\"Cup" + std::to_string(i) + "\" x=\"10\" y=\"10\"/>";
    return "<panel name=\"chooseTank\" stateName=\"Tank\" x=\"300\" y=\"300\"><rect x=\"500\" y=\"400\" width=\"400\" "
           "height=\"200\"/><list name=\"tankList\" activeStatesNumber=\"2\" easeA=\"0.5\" easeB=\"0.5\" "
           "easeDuration=\"0.3\"><firstScrollingObjectPos x=\"50\" y=\"120\"/><shift x=\"100\" y=\"0\"/>"
           "<clippingRect x=\"0\" y=\"0\" width=\"250\" height=\"150\"/><scrollLeftButton x=\"-20\" y=\"60\" "
           "textureIdBase=\"arrow\"/><scrollRightButton x=\"270\" y=\"60\" textureIdBase=\"arrow\"/></list>"
           "<tankButtonsShiftY x=\"0\" y=\"-70\"/><myTanksButtonPos x=\"10\" y=\"200\"/><hideButton x=\"380\" "
           "y=\"180\" textureIdBase=\"hide\"/><bottom textureId=\"ChooserBottom\" x=\"0\" y=\"0\"/><buy "
           "textureIdBase=\"buy\" x=\"0\" y=\"-20\"/><buyAnimation effectId=\"BuyGlow\" x=\"0\" y=\"0\"/><tankButton "
           "textureIdBase=\"tank\" textIdUp=\"ChooserNumber\" textIdOver=\"ChooserNumber\" "
           "textIdDown=\"ChooserNumber\"/><unavaliableTank textureId=\"Locked\"/><Thumbs>" +
           cups + "</Thumbs></panel>";
}

// The tank chooser of the "Tank" regime over a player with three bought tanks, the first
// current, and a tank table whose fifth tank needs rank 4.
class ChooseTankPanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        for (const char* base : {"arrow", "hide", "tank", "buy"})
            for (const char* face : {"Up", "Over", "Down", "Inactive"})
                AddTexture(std::string(base) + face, 40, 40);
        for (const char* id : {"ChooserBottom", "Locked", "Cup1", "Cup2", "Cup3", "Cup4"})
            AddTexture(id, 20, 20);
        Player().tanks.clear();
        for (int i = 0; i < 3; ++i)
        {
            Player().AddNewTank();
            Player().tanks.back().bought = true;
        }
        Player().SetCurrentTankNumber(1);
        info->tankTable.assign(6, TankUpgrade());
        info->tankTable[4].minRank = 4;
        info->setLocalInt("Rank", 1);
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        ScreenFixture::TearDown();
    }

    PlayerInfo& Player() const { return *info->GetCurrentPlayer(); }

    ChooseTankPanel& Make(int thumbs = 3)
    {
        Build(RecordingElement("seen", "stateName=\"Tank\"") + ChooserElement(thumbs));
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        chooser = PanelOf<ChooseTankPanel>();
        EXPECT_NE(chooser, nullptr);
        Events().clear();
        TakeQueued();
        return *chooser;
    }

    Lines Seen() const
    {
        Lines out;
        for (const std::string& line : Only(Events(), "seen "))
            if (line != "seen Update")
                out.push_back(line.substr(5));
        return out;
    }

    ChooseTankPanel* chooser = nullptr;
    Lines samples;
};

TEST_F(ChooseTankPanelTest, AllTanksBoughtAddsOneForSaleAndTheListEndsWithIt)
{
    Make();
    // The first update after the load added the fourth tank, not bought.
    ASSERT_EQ(Player().tanks.size(), 4u);
    EXPECT_FALSE(Player().tanks[3].bought);
    ASSERT_EQ(chooser->GetSlots().size(), 4u);
    Run(0.1f);
    EXPECT_EQ(Player().tanks.size(), 4u) << "one tank for sale is enough";
    // Tanks 0 and 1 share column 0, tank 1 on the second row; tank 2 starts column 1.
    const auto& slots = chooser->GetSlots();
    const FPoint p0 = slots[0].button->GetPosition(), p1 = slots[1].button->GetPosition(),
                 p2 = slots[2].button->GetPosition();
    EXPECT_FLOAT_EQ(p1.x, p0.x);
    EXPECT_FLOAT_EQ(p1.y, p0.y - 70.0f);
    EXPECT_FLOAT_EQ(p2.y, p0.y);
    EXPECT_EQ(slots[1].button->GetName(), "tankButton1");
    EXPECT_EQ(chooser->GetList()->GetItemCount(), 2);
    // The current tank's button cannot be chosen again.
    EXPECT_TRUE(slots[0].button->IsInactive());
    EXPECT_FALSE(slots[1].button->IsInactive());
}

TEST_F(ChooseTankPanelTest, ClicksSwitchOfferOrDoNothingByTankAndRank)
{
    Make();
    // A locked tank: only its button is reset.
    info->setLocalInt("Rank", 0);
    info->tankTable[1].minRank = 2;
    screen->AcceptMessage(Message("tankButton1", "up"));
    EXPECT_EQ(Player().GetCurrentTankId(), 0);
    EXPECT_TRUE(TakeQueued().empty());
    EXPECT_FALSE(Has(Seen(), "LoadTank"));
    info->setLocalInt("Rank", 1);
    info->tankTable[1].minRank = 0;

    // The unbought tank opens the store's offer for it; the chooser stays open.
    screen->AcceptMessage(Message("tankButton3", "up"));
    const std::vector<Message> queued = TakeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(Describe(queued[0]), "StoreLayer Open");
    EXPECT_EQ(queued[0].getVariables().getString("bookmark"), "Tank");
    EXPECT_EQ(queued[0].getVariables().getString("popup"), "StoreBuyTankPopup");
    EXPECT_EQ(queued[0].getVariables().getInt("tankIndex"), 3);
    EXPECT_TRUE(info->TutorialWasShow("MyTanks"));
    EXPECT_EQ(chooser->GetAppearanceState(), Panel::STATE_SHOWN);

    // A bought tank: saved, blocked, released, switched, loaded; the chooser closes.
    Events().clear();
    screen->AcceptMessage(Message("tankButton2", "up"));
    EXPECT_EQ(Player().GetCurrentTankId(), 2);
    // The screen keeps some of them for itself and hands others on to the tank or the panels.
    for (const char* sent : {"SaveTankInfo", "BlockDirtUpdate", "ReleaseResource", "LoadTank", "ActivateMyTanksButton"})
        EXPECT_TRUE(Has(Seen(), sent) || Has(Events(), std::string("tank ") + sent)) << sent;
    EXPECT_TRUE(Has(samples, "PanelMove"));
    EXPECT_EQ(chooser->GetAppearanceState(), Panel::STATE_DISAPPEARANCE);
    EXPECT_TRUE(chooser->GetSlots()[2].button->IsInactive());
}

// A locked tank under the pointer names the rank it needs after 0.35 s; another locked tank of
// the same rank names it at once.
TEST_F(ChooseTankPanelTest, ALockedTankShowsTheRankItNeedsAfterItsDelay)
{
    Lines asked;
    RecordingTooltips::Install(asked);
    Make();
    info->tankTable[1].minRank = 3;
    info->tankTable[2].minRank = 3;
    const auto& slots = chooser->GetSlots();
    const auto pointOn = [](UsualButton& button)
    {
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (button.HitTest(IPoint(x, y)))
                    return IPoint(x, y);
        return IPoint(-1, -1);
    };
    const IPoint on1 = pointOn(*slots[1].button);
    ASSERT_NE(on1.x, -1);
    Mouse(on1.x, on1.y);
    Run(0.3f);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(IGameInfo::Instance()->GetVariable("temp:ChooseMove", ""), "");
    Run(0.06f);
    ASSERT_FALSE(asked.empty());
    const FPoint at = slots[1].button->GetPosition();
    EXPECT_EQ(asked.back(), "at TooltipChooseMoveTank " + std::to_string(math::Round(at.x)) + " " +
                                std::to_string(math::Round(at.y) - 40) + " 1 0.2 TankChoose");
    EXPECT_EQ(IGameInfo::Instance()->GetVariable("temp:ChooseMove", ""), "3");

    const IPoint on2 = pointOn(*slots[2].button);
    ASSERT_NE(on2.x, -1);
    Mouse(on2.x, on2.y);
    asked.clear();
    Run(0.01f);
    EXPECT_EQ(asked.size(), 1u);
}

// A font of ten digits, each 10 pixels wide, on lines 20 pixels high.
void AddDigitFont(const std::string& name)
{
    Render::BitmapFontData data;
    data.name = name;
    data.lineHeight = 20;
    data.ascent = 15;
    data.descent = 5;
    data.spaceWidth = 10;
    data.textureWidth = 128;
    data.textureHeight = 32;
    for (int d = 0; d < 10; ++d)
    {
        Render::BitmapFontData::Character c;
        c.code = '0' + d;
        c.B = 10;
        c.x = 10 * d;
        c.height = 20;
        data.characters.push_back(c);
    }
    Render::AddFont(data);
}

// The middle of what the draws from `from` on printed, in screen coordinates.
FPoint PrintedMiddle(const TestSupport::RecordingRenderDevice& device, size_t from, size_t to)
{
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (size_t i = from; i < to; ++i)
    {
        const auto& draw = device.Draws()[i];
        if (draw.name != "DrawTriangles")
            continue;
        for (const Render::Vertex& v : draw.vertices)
        {
            const math::Vector3 p = math::Vector3(v.x, v.y, 0.0f).TransformCoord(draw.world);
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return FPoint((x0 + x1) / 2.0f, (y0 + y1) / 2.0f);
}

// A tank button shows its number centred on it in the style of its face's text id; a locked
// tank's button is not drawn, presses with "LockClick" and shows the rank it needs centred 13
// pixels from its middle.
TEST_F(ChooseTankPanelTest, TheNumbersAndALockedTanksRankAreCentredAndALockedTankClicksLocked)
{
    AddDigitFont("Floraless13_blue");
    AddDigitFont("Digits");
    Core::ResourceRegistry::Instance().AddText("ChooserNumber", TText("", "font=Digits align=center valign=center"));
    info->tankTable[1].minRank = 12;
    Make();
    const auto& slots = chooser->GetSlots();
    for (int i : {0, 1})
    {
        // Draw the chooser and find the text of slot i: the number of an open tank, the rank of a locked one.
        device.ClearRecord();
        IPoint offset(0, 0);
        chooser->Draw(offset, 1.0f);
        const FPoint at = slots[size_t(i)].button->GetPosition();
        const IPoint n(math::Round(at.x), math::Round(at.y));
        // Each slot prints one text of two glyphs at most; find the one nearest the slot.
        bool found = false;
        for (size_t d = 0; d < device.Draws().size() && !found; ++d)
        {
            if (device.Draws()[d].name != "DrawTriangles")
                continue;
            const FPoint middle = PrintedMiddle(device, d, d + 1);
            const FPoint expected = i == 0 ? at : FPoint(float(n.x), float(n.y - 13));
            if (std::fabs(middle.x - expected.x) <= 1.0f && std::fabs(middle.y - expected.y) <= 1.0f)
                found = true;
        }
        EXPECT_TRUE(found) << "slot " << i;
    }
    EXPECT_EQ(slots[0].button->GetDownSound(), "ButtonDown");
    EXPECT_EQ(slots[1].button->GetDownSound(), "LockClick");
    Render::ClearFonts();
}

TEST_F(ChooseTankPanelTest, SetCurrentTankReloadsEvenTheCurrentOne)
{
    Make();
    Message set("ChooseTankPanel", "SetCurrentTank");
    set.getVariables().setInt("tankNumber", 1);
    screen->AcceptMessage(set);
    EXPECT_EQ(Player().GetCurrentTankId(), 0);
    const Lines seen = Seen();
    EXPECT_TRUE(Has(seen, "SaveTankInfo"));
    EXPECT_TRUE(Has(seen, "LoadTank"));
}

TEST_F(ChooseTankPanelTest, AFourthCupBadgeIsSkippedWithALogLine)
{
    TestSupport::LogCapture log;
    Make(4);
    EXPECT_TRUE(log.Contains("more than three \"thumb\" elements"));
    chooser->AcceptMessage(Message("InitChooseButtons"));
    IPoint offset(0, 0);
    chooser->Draw(offset, 1.0f);
    EXPECT_EQ(chooser->GetCupLevels().size(), chooser->GetSlots().size());
}
} // namespace
