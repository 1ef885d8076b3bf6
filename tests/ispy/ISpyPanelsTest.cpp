#include "ispy/ISpyPanels.h"

#include "Core/Message.h"
#include "ISpyTestKit.h"
#include "Core/InputSystemImpl.h"
#include "game/widgets/ScreenOverlays.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
// A font whose digits are all `width` pixels wide, under the money panel's font name.
void AddDigitFont(int width)
{
    Render::BitmapFontData data;
    data.name = "a_FuturaRound14_cyan";
    data.lineHeight = 20;
    data.ascent = 15;
    data.descent = 5;
    data.spaceWidth = width;
    data.textureWidth = 1024;
    data.textureHeight = 64;
    for (int code = '0'; code <= '9'; ++code)
    {
        Render::BitmapFontData::Character c;
        c.code = code;
        c.B = width;
        c.x = (code - '0') * width;
        c.height = 20;
        data.characters.push_back(c);
    }
    Render::AddFont(data);
}

using PanelsTest = ISpyTest::Fixture;

TEST_F(PanelsTest, TheMenuPanelAnswersItsButtonsHoverOnlyWhileItStands)
{
    AddTexture("ButtonMainMenuUp", 40, 40);
    AddTexture("ButtonMainMenuOver", 40, 40);
    AddTexture("ButtonMainMenuDown", 40, 40);
    TiXmlElement element("panel");
    TiXmlElement* button = element.InsertEndChild(TiXmlElement("button"))->ToElement();
    button->SetAttribute("name", "Match3Menu");
    button->SetAttribute("x", 960);
    button->SetAttribute("y", 730);
    ISpyMenuPanel panel;
    panel.Load(&element);
    const IPoint on(960, 730), off(500, 300);

    // Appearing and shown: the button's own state (0 away, 1 over, 2 pressed); a button takes
    // one change of state a frame.
    panel.MouseMove(off);
    panel.Update(0.01f);
    EXPECT_EQ(0, panel.GetHoverState(off));
    panel.MouseMove(on);
    panel.Update(0.01f);
    EXPECT_EQ(1, panel.GetHoverState(on));
    IPoint press = on;
    panel.MouseDown(press);
    panel.Update(0.01f);
    EXPECT_EQ(2, panel.GetHoverState(on));
    panel.MouseUp(on);
    panel.Update(0.01f);

    // Disappearing: 0 wherever the pointer is.
    panel.MouseMove(on);
    panel.Update(0.01f);
    ASSERT_EQ(1, panel.GetHoverState(on));
    panel.AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    EXPECT_TRUE(panel.GetAppearanceState() == 3 || panel.GetAppearanceState() == 4);
    EXPECT_EQ(0, panel.GetHoverState(on));

    // A panel without a button never asks for a hand.
    ISpyMenuPanel bare;
    TiXmlElement empty("panel");
    bare.Load(&empty);
    EXPECT_EQ(0, bare.GetHoverState(on));
}

TEST_F(PanelsTest, TheMoneyFigureSplitsIntoLettersCentredOnItsPlace)
{
    struct Case
    {
        int glyph;
        int money;
        std::vector<std::string> texts;
        std::vector<float> xs;
    };
    // x = place + (width before the letter + width up to its end) / 2 - whole width / 2, the
    // half of the whole width an integer: an odd width puts every letter half a pixel right.
    for (const Case& c : {Case{11, 7, {"7"}, {300.5f}}, Case{10, 7, {"7"}, {300.0f}},
                          Case{10, 125, {"1", "2", "5"}, {290.0f, 300.0f, 310.0f}},
                          Case{11, 40, {"4", "0"}, {294.5f, 305.5f}}, Case{10, 0, {"0"}, {300.0f}}})
    {
        Render::ClearFonts();
        AddDigitFont(c.glyph);
        // The figure is measured in the font of its text.
        Core::ResourceRegistry::Instance().AddText("t", TText("0", "font=a_FuturaRound14_cyan"));
        TiXmlElement element("panel");
        TiXmlElement* money = element.InsertEndChild(TiXmlElement("money"))->ToElement();
        money->SetAttribute("textId", "t");
        money->SetAttribute("x", 300);
        money->SetAttribute("y", 740);
        ISpyMoneyPanel panel;
        panel.Load(&element);
        EXPECT_EQ("a_FuturaRound14_cyan", panel.MoneyFont().GetName());
        panel.AddMoney(c.money);
        const std::vector<ISpyLetter> letters = panel.SplitTextToLetters();
        ASSERT_EQ(c.texts.size(), letters.size()) << c.money;
        for (size_t i = 0; i < letters.size(); ++i)
        {
            EXPECT_EQ(c.texts[i], letters[i].text) << c.money;
            EXPECT_FLOAT_EQ(c.xs[i], letters[i].position.x) << c.money << " letter " << i;
            EXPECT_FLOAT_EQ(740.0f, letters[i].position.y) << c.money;
        }
    }
}

// The shell row stands from the second stage on, and never in the gold rush or the diver's levels.
TEST_F(PanelsTest, TheShellRowShowsFromTheSecondStageOutsideGoldRushAndDiver)
{
    Render::Texture* off = AddTexture("ISpyShell_Inactive", 20, 20);
    TiXmlElement element("panel");
    TiXmlElement* shells = element.InsertEndChild(TiXmlElement("shells"))->ToElement();
    shells->SetAttribute("count", 3);
    shells->SetAttribute("x", 215);
    shells->SetAttribute("y", 736);
    ISpyFieldPtr scene = MakeField();
    struct Case
    {
        int stage;
        int mode;
        size_t slots;
    };
    for (const Case& c : {Case{2, 0, 3}, Case{1, 0, 0}, Case{2, 2, 0}, Case{2, 3, 0}, Case{5, 4, 3}, Case{3, 5, 3}})
    {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", mode " + std::to_string(c.mode));
        ISpyMoneyPanel panel;
        panel.Load(&element);
        panel.SetStage(c.stage);
        scene->mode = c.mode;
        device.ClearRecord();
        panel.DrawContent();
        size_t drawn = 0;
        for (const auto& draw : device.Draws())
            drawn += draw.texture == off;
        EXPECT_EQ(c.slots, drawn);
    }
}
} // namespace

namespace
{
// Records the tooltip requests and the tooltip's frames instead of showing a tooltip.
struct TooltipRecorder : ScreenOverlays
{
    std::vector<std::string>* requests;
    std::vector<float>* updates;
    TooltipRecorder(std::vector<std::string>* requests_, std::vector<float>* updates_)
        : requests(requests_), updates(updates_)
    {
    }
    void UpdateAchievements(float) override {}
    void DrawAchievements() override {}
    bool AchievementMouseDown(const IPoint&) override { return false; }
    void AchievementMouseUp(const IPoint&) override {}
    void ShowTooltip(const std::string& id, const std::string& textId, float showDelay) override
    {
        requests->push_back(id + " " + textId + " " + std::to_string(showDelay));
    }
    void UpdateTooltip(float dt) override { updates->push_back(dt); }
    void HideTooltip() override {}
    void DrawTooltip() override {}
};

// The shell row's tooltip is asked for every frame the pointer lies strictly inside the 70 x 20
// rectangle at the row's place, also on the first stage where the row is not drawn; the tooltip
// runs every frame.
TEST_F(PanelsTest, TheShellRowsTooltipIsAskedForStrictlyInsideItsRectangle)
{
    std::vector<std::string> requests;
    std::vector<float> updates;
    ScreenOverlays::Set(std::unique_ptr<ScreenOverlays>(new TooltipRecorder(&requests, &updates)));
    TiXmlElement element("panel");
    TiXmlElement* shells = element.InsertEndChild(TiXmlElement("shells"))->ToElement();
    shells->SetAttribute("x", 300);
    shells->SetAttribute("y", 600);
    struct Case
    {
        int x, y;
        int stage;
        bool asked;
    };
    const Case cases[] = {{301, 601, 2, true},  {369, 619, 2, true},  {335, 610, 1, true},  {300, 610, 2, false},
                          {370, 610, 2, false}, {335, 600, 2, false}, {335, 620, 2, false}, {215, 740, 2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        ISpyMoneyPanel panel;
        panel.Load(&element);
        panel.SetStage(c.stage);
        Core::GetInputSystem().SetMousePos(c.x, c.y);
        requests.clear();
        updates.clear();
        panel.Update(0.25f);
        EXPECT_EQ(c.asked ? std::vector<std::string>{"ISpyShells ISpyShellsTooltip " + std::to_string(0.2f)}
                          : std::vector<std::string>{},
                  requests);
        EXPECT_EQ(std::vector<float>{0.25f}, updates);
    }
    ScreenOverlays::Set(nullptr);
}
} // namespace
