#include "game/screen/TankNamePanel.h"

#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/screen/ChooseTankPanel.h"
#include "game/screen/MoneyPanel.h"
#include "game/screen/ScreenTestKit.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/TextPrinter.h"
#include "gui/EngineWidgetKit.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using namespace ScreenTest;

namespace
{
const char* NAME_PANEL =
    "<panel name=\"tankName\" stateName=\"Tank\" x=\"400\" y=\"700\"><rect x=\"512\" y=\"720\" width=\"300\" "
    "height=\"80\"/><myTanksButton textureIdBase=\"myTanks\" x=\"-80\" y=\"0\"/><background textureId=\"NameBack\" "
    "x=\"0\" y=\"0\"/><fishInfo textId=\"TankFishCount\" textureId=\"FishIcon\" x=\"600\" y=\"700\"/><name "
    "textId=\"TankNameText\" x=\"100\" "
    "y=\"30\"><MaskRect x=\"0\" y=\"0\" width=\"120\" height=\"30\"/></name><renamePopup name=\"RenameTankPopup\"/>"
    "<progressBar x=\"420\" y=\"690\"/><Thumbs id=\"CupsBase\" x=\"630\" y=\"690\"><thumb id=\"Cup1\" x=\"0\" "
    "y=\"0\"/><thumb id=\"Cup2\" x=\"20\" y=\"0\"/><thumb id=\"Cup3\" x=\"40\" y=\"0\"/></Thumbs><smile "
    "textureId=\"Smile\" x=\"480\" y=\"700\"/><smileText x=\"480\" y=\"720\"/><chooseTankPanel x=\"300\" y=\"500\">"
    "<list name=\"tankList\" activeStatesNumber=\"2\"><shift x=\"100\" y=\"0\"/><clippingRect x=\"0\" y=\"0\" "
    "width=\"250\" height=\"150\"/></list><tankButton textureIdBase=\"tank\"/></chooseTankPanel>"
    "<chooseTankPanelClippingRect x=\"300\" y=\"500\" width=\"400\" height=\"200\"/></panel>";

// The tank name panel of the "Tank" regime over the player's one tank, whose cups are won at
// beauty 10, 20 and 30; the tank layer is on the screen.
class TankNamePanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        for (const char* base : {"myTanks", "tank", ""})
            for (const char* face : {"Up", "Over", "Down", "Inactive"})
                AddTexture(std::string(base) + face, 40, 40);
        for (const char* id : {"NameBack", "FishIcon", "CupsBase", "Cup1", "Cup2", "Cup3", "Smile"})
            AddTexture(id, 20, 20);
        SetThresholds(10, 20, 30);
        Tank().name = "Lagoon";
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        MoneyPanel::SetFlyTextMaker(nullptr);
        Core::GetScreenImpl().RemoveLayer("Popup");
        Core::GetScreenImpl().RemoveLayer("TankLayer");
        ScreenFixture::TearDown();
    }

    TankInfo& Tank() const { return *info->GetCurrentPlayer()->GetCurrentTankInfo(); }
    void SetThresholds(int a, int b, int c)
    {
        Tank().cupThresholds[0] = 0;
        Tank().cupThresholds[1] = a;
        Tank().cupThresholds[2] = b;
        Tank().cupThresholds[3] = c;
    }
    // The tank's items: fish of beauty 1 each, then one decoration carrying the rest.
    void SetBeauty(int beauty, int fish = 0)
    {
        Tank().items.clear();
        for (int i = 0; i < fish; ++i)
        {
            auto item = boost::make_shared<TankInfo::ItemInfo>();
            item->type = "fish";
            item->pulchritude = 1;
            Tank().items.push_back(item);
        }
        auto decoration = boost::make_shared<TankInfo::ItemInfo>();
        decoration->type = "beauty";
        decoration->pulchritude = beauty - fish;
        Tank().items.push_back(decoration);
    }

    TankNamePanel& Make()
    {
        Build(NAME_PANEL);
        Core::GetScreenImpl().pushLayer("TankLayer");
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        panel = PanelOf<TankNamePanel>();
        EXPECT_NE(panel, nullptr);
        TakeQueued();
        return *panel;
    }

    TankNamePanel* panel = nullptr;
    Lines samples;
};

TEST_F(TankNamePanelTest, TheNameOpensTheRenamePopupAndTheAnswerRenamesTheTank)
{
    Make();
    // The name's mask is centred on the label at (500, 730): 440..560 x 715..745, edges excluded.
    IPoint edge(440, 730);
    EXPECT_FALSE(panel->MouseDown(edge));
    EXPECT_TRUE(TakeQueued().empty());
    IPoint inside(450, 730);
    EXPECT_TRUE(panel->MouseDown(inside));
    const std::vector<Message> queued = TakeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(Describe(queued[0]), "PopupGroupLayer Init");
    EXPECT_EQ(queued[0].getVariables().getString("name"), "RenameTankPopup");
    EXPECT_EQ(queued[0].getVariables().getString("NewName"), "Lagoon");
    EXPECT_EQ(queued[0].getVariables().getString("callingWidgetName"), "TankWidget");

    struct Answer
    {
        const char* result;
        const char* typed;
        const char* name;
    };
    const std::vector<Answer> answers = {{"Ok", "Coral Reef  ", "Coral Reef"},
                                         {"Cancel", "Kelp", "Coral Reef"},
                                         {"Ok", "   ", "Coral Reef"},
                                         {"Ok", " Deep", " Deep"}};
    for (const Answer& a : answers)
    {
        Message close("Close", "RenameTankPopup");
        close.getVariables().setString("result", a.result);
        close.getVariables().setString("NewName", a.typed);
        screen->AcceptMessage(close);
        EXPECT_EQ(Tank().name, a.name) << a.result << " [" << a.typed << "]";
    }
}

// Over the fish count, the beauty (bar or smile) and the cups the panel asks for their tooltips,
// pointing below what they explain, with the values their texts show.
TEST_F(TankNamePanelTest, TheFishBeautyAndCupTooltipsFollowTheLastMousePosition)
{
    Lines asked;
    RecordingTooltips::Install(asked);
    SetBeauty(5, 2);
    Make();
    panel->AcceptMessage(Message("CalculateParameters", "NotEcho"));
    struct Case
    {
        IPoint at;
        Lines expected;
    };
    const Case cases[] = {
        // The fish label at (600, 700): within 36 of (600, 720).
        {IPoint(610, 740), {"at TooltipFishIcon 600 680 1 0.2 "}},
        {IPoint(600, 757), Lines()},
        // The smile's picture with its corner at (480, 700); beauty 5 of the first cup's 10.
        {IPoint(485, 705), {"at TankPulchTooltip1 490 695 1 0.2 "}},
        // The cups' base at (630, 690).
        {IPoint(645, 705), {"at TooltipCup 633 693 1 0.2 "}},
        {IPoint(100, 100), Lines()},
    };
    // The my-tanks button lies elsewhere; the real pointer goes where the panel hears it.
    for (const Case& c : cases)
    {
        Mouse(c.at.x, c.at.y);
        panel->MouseMove(c.at);
        asked.clear();
        Run(0.01f);
        EXPECT_EQ(asked, c.expected) << c.at.x << " " << c.at.y;
    }
    EXPECT_EQ(IGameInfo::Instance()->GetVariable("temp:CurFishes", ""), "2");
    EXPECT_EQ(IGameInfo::Instance()->GetVariable("temp:PulchCurrent", ""), "5");
    EXPECT_EQ(IGameInfo::Instance()->GetVariable("temp:PulchMax", ""), "10");

    // Past the first cup's threshold the beauty tooltip names the reached beauty.
    SetBeauty(12, 2);
    panel->AcceptMessage(Message("CalculateParameters", "NotEcho"));
    Mouse(485, 705);
    panel->MouseMove(IPoint(485, 705));
    asked.clear();
    Run(0.01f);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].substr(0, 21), "at TankPulchTooltip2 ");
}

// A font of glyphs `width` wide and a line high for the printable ASCII characters.
void AddBoxFont(const std::string& name, int width, int lineHeight)
{
    Render::BitmapFontData data;
    data.name = name;
    data.lineHeight = lineHeight;
    data.ascent = lineHeight * 3 / 4;
    data.descent = lineHeight - data.ascent;
    data.spaceWidth = width;
    data.textureWidth = 1024;
    data.textureHeight = 64;
    for (int code = 33; code < 127; ++code)
    {
        Render::BitmapFontData::Character c;
        c.code = code;
        c.B = width;
        c.x = (width * (code - 33)) % 1024;
        c.height = lineHeight;
        data.characters.push_back(c);
    }
    Render::AddFont(data);
}

// The fish count and the name take their look from their text ids' styles: the panel prints each
// in its text's font, placed by its alignment at the label's point (here the count centred both
// ways on its point, the name's left edge at its point and its line centred on it); while the
// shine runs a bright band of 10 x 10 cells sweeps over the smile, drawn over the smile itself.
TEST_F(TankNamePanelTest, TheSmileShinesWithABandAndTheLabelsTakeTheStylesOfTheirTexts)
{
    AddBoxFont("CountFont", 8, 16);
    AddBoxFont("NameFont", 12, 24);
    Core::ResourceRegistry::Instance().AddText("TankFishCount",
                                               TText("", "font=CountFont align=center valign=center"));
    Core::ResourceRegistry::Instance().AddText("TankNameText", TText("", "font=NameFont align=left valign=center"));
    Make();
    ASSERT_NE(panel->GetFishInfoLabel(), nullptr);
    ASSERT_NE(panel->GetNameLabel(), nullptr);
    // The boxes of the glyphs drawn in each font (told apart by their height): left, right, top, bottom.
    device.ClearRecord();
    IPoint origin(0, 0);
    panel->Draw(origin, 1.0f);
    std::map<int, std::array<float, 4>> printed;
    for (const auto& draw : device.Draws())
    {
        if (draw.name != "DrawTriangles" || draw.vertices.empty())
            continue;
        std::array<float, 4> box = {1e9f, -1e9f, 1e9f, -1e9f};
        for (const Render::Vertex& v : draw.vertices)
        {
            const math::Vector3 p = math::Vector3(v.x, v.y, 0.0f).TransformCoord(draw.world);
            box = {std::min(box[0], p.x), std::max(box[1], p.x), std::min(box[2], p.y), std::max(box[3], p.y)};
        }
        printed[int(std::lround(box[3] - box[2]))] = box;
    }
    ASSERT_EQ(printed.count(16), 1u) << "the fish count printed in its text's font";
    ASSERT_EQ(printed.count(24), 1u) << "the name printed in its text's font";
    // The fishInfo point of the panels file; the count's text begins with a space 8 wide.
    const FPoint count(600.0f, 700.0f);
    EXPECT_EQ(panel->FishText().substr(0, 1), " ");
    const std::array<float, 4>& c = printed[16];
    EXPECT_NEAR((c[0] - 8.0f + c[1]) / 2.0f, count.x, 0.5f) << "the count centred on its point";
    EXPECT_NEAR((c[2] + c[3]) / 2.0f, count.y, 0.5f) << "the count's line centred on its point";
    const IPoint name = panel->GetNamePos();
    const std::array<float, 4>& n = printed[24];
    EXPECT_NEAR(n[0], float(name.x), 0.5f) << "the name's left edge at its point";
    EXPECT_NEAR((n[2] + n[3]) / 2.0f, float(name.y), 0.5f) << "the name's line centred on its point";

    Render::Texture* smile = Core::ResourceRegistry::Instance().GetTexture("Smile", false);
    ASSERT_NE(smile, nullptr);
    const auto smileDraws = [&]()
    {
        device.ClearRecord();
        IPoint offset(0, 0);
        panel->Draw(offset, 1.0f);
        size_t drawn = 0;
        for (const auto& draw : device.Draws())
            drawn += draw.texture == smile ? 1 : 0;
        return drawn;
    };
    ASSERT_LT(panel->GetShineTimer(), 0.0f);
    EXPECT_EQ(smileDraws(), 1u);
    while (panel->GetShineTimer() <= 0.0f)
        Run(0.05f);
    EXPECT_EQ(smileDraws(), 101u);
    Render::ClearFonts();
}

TEST_F(TankNamePanelTest, TheFishTextCountsAgainstTheLimitOfTheCupLevel)
{
    SetBeauty(25, 5);
    Make();
    EXPECT_EQ(Tank().cupLevel, 2);
    EXPECT_EQ(panel->FishText(), " 5/9");
    EXPECT_EQ(panel->GetCupStage(), 2) << "a shown tank starts with its cups, without a ceremony";
    EXPECT_NEAR(panel->BarTarget(), 0.5f, 1e-6f);
}

TEST_F(TankNamePanelTest, AFullBarRunsTheCupCeremonyWhileTheTankIsOnTop)
{
    SetBeauty(9);
    Make();
    EXPECT_NEAR(panel->BarTarget(), 0.9f, 1e-6f);
    Run(2.0f);
    EXPECT_EQ(panel->GetCupAnimState(), 0) << "just short of the first cup";
    SetBeauty(10);
    screen->AcceptMessage(Message("CalculateParameters"));
    EXPECT_FLOAT_EQ(panel->GetBarDelay(), -1.0f) << "a gain holds the bar a second";
    Run(1.7f);
    ASSERT_EQ(panel->GetCupAnimState(), 1);
    // A popup on top: the ceremony waits.
    Core::GetGUIManager().LoadLayers(
        dir.Write("popup.xml", "<Layers><Layer name=\"Popup\"><Controls/></Layer></Layers>"));
    Core::GetScreenImpl().pushLayer("Popup");
    Run(2.0f);
    EXPECT_EQ(panel->GetCupAnimState(), 1);
    Core::GetScreenImpl().RemoveLayer("Popup");
    Run(0.6f);
    EXPECT_EQ(panel->GetCupAnimState(), 2);
    Run(1.1f);
    EXPECT_EQ(panel->GetCupStage(), 1);
    EXPECT_TRUE(Has(samples, "ThumbInPanel"));
    EXPECT_TRUE(Tank().IsCupComplete(1));
    EXPECT_TRUE(info->TutorialWasShow("Beauty"));
    Run(3.0f);
    EXPECT_EQ(panel->GetCupAnimState(), 0);
    EXPECT_NEAR(panel->BarTarget(), 0.0f, 1e-6f);

    // The beauty falls: the cup goes, and comes back at once once the beauty returns.
    SetBeauty(5);
    screen->AcceptMessage(Message("CalculateParameters", "NotEcho"));
    Run(0.05f);
    EXPECT_EQ(panel->GetCupStage(), 0);
    SetBeauty(10);
    screen->AcceptMessage(Message("CalculateParameters", "NotEcho"));
    Run(1.0f);
    EXPECT_EQ(panel->GetCupAnimState(), 2) << "a cup won before skips the wait";
}

TEST_F(TankNamePanelTest, ABeautyChangeFliesFromTheSmileTextPointWithoutIconAfterHalfASecond)
{
    std::vector<MadeFlyText> made;
    RecordFlyTexts(made);
    SetBeauty(3);
    Make();
    made.clear();

    SetBeauty(7);
    screen->AcceptMessage(Message("CalculateParameters"));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].amount, 4);
    EXPECT_FLOAT_EQ(made[0].start.x, 480.0f) << "from the element's smileText point";
    EXPECT_FLOAT_EQ(made[0].start.y, 720.0f);
    EXPECT_FLOAT_EQ(made[0].direction.x, 0.0f);
    EXPECT_FLOAT_EQ(made[0].direction.y, 0.0f);
    EXPECT_EQ(made[0].icon, "") << "beauty flies without a coin or shell";
    EXPECT_FLOAT_EQ(made[0].delay, 0.5f);
    EXPECT_TRUE(made[0].coins) << "in the money letters";
    EXPECT_EQ(panel->GetFlyTextCount(), 1u);

    Message raised("AddSmileText");
    raised.getVariables().setFPoint("Position", FPoint(10.0f, 20.0f));
    raised.getVariables().setInt("Value", -2);
    raised.getVariables().setInt("height", 30);
    panel->AcceptMessage(raised);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].amount, -2);
    EXPECT_FLOAT_EQ(made[1].direction.y, 30.0f);
    EXPECT_EQ(panel->GetFlyTextCount(), 2u);

    // The panel drops finished texts, and a quiet recalculation drops them all.
    panel->UpdateContent(1.1f);
    EXPECT_EQ(panel->GetFlyTextCount(), 0u);
    panel->AcceptMessage(raised);
    EXPECT_EQ(panel->GetFlyTextCount(), 1u);
    screen->AcceptMessage(Message("CalculateParameters", "NotEcho"));
    EXPECT_EQ(panel->GetFlyTextCount(), 0u);
    EXPECT_EQ(made.size(), 3u);
}

// Tank data with zero thresholds, and a profile without the ideal-tanks record: the panel goes
// on with a full bar, and cup 3 is won without the achievement.
TEST_F(TankNamePanelTest, ZeroThresholdsAndAMissingAchievementDoNotStopThePanel)
{
    SetThresholds(0, 0, 0);
    SetBeauty(0);
    Make();
    EXPECT_EQ(Tank().cupLevel, 3);
    EXPECT_EQ(panel->GetCupStage(), 3);
    EXPECT_FLOAT_EQ(panel->BarTarget(), 1.0f);
    Run(0.5f);
    EXPECT_EQ(panel->GetCupStage(), 3) << "a zero threshold is never fallen below";

    SetThresholds(10, 0, 0);
    screen->AcceptMessage(Message("ResetPulchritude"));
    EXPECT_EQ(panel->GetCupStage(), 3);
    EXPECT_TRUE(std::isfinite(panel->BarTarget()));
    Tank().cupThresholds[1] = 0;
    Tank().cupThresholds[2] = 5;
    Tank().cupThresholds[3] = 5;
    screen->AcceptMessage(Message("ResetPulchritude"));
    // Stage 1 over a step of size 5 from 0.
    Run(0.5f);
    EXPECT_TRUE(std::isfinite(panel->BarTarget()));

    info->GetCurrentPlayer()->achievements.erase(31);
    SetThresholds(1, 2, 3);
    SetBeauty(2);
    screen->AcceptMessage(Message("ResetPulchritude"));
    ASSERT_EQ(panel->GetCupStage(), 2);
    SetBeauty(3);
    screen->AcceptMessage(Message("CalculateParameters"));
    Run(6.0f);
    EXPECT_EQ(panel->GetCupStage(), 3);
    EXPECT_TRUE(Tank().IsCupComplete(3));
}
} // namespace
