#include "ispy/ISpyPanels.h"

#include "Core/Message.h"
#include "ISpyTestKit.h"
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
