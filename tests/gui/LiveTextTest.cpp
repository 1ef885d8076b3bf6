/*
 * Checks that texts containing #store:Name# markers follow the game's variables, from a single
 * TText up to captions drawn by a layer loaded from XML. A change travels from
 * IGameInfo::SetVariable through the installed listener to the registered live texts, which become
 * dirty and are laid out again on their next use. Captions are copies of registry texts, and each
 * copy is live by itself. What was really drawn is decoded from the recorded vertices, so the
 * drawing tests need the fixed font. The listener and the game object are shared by the process,
 * so the fixture installs the one and resets the money in the other for each test.
 */
#include "Core/IGameInfo.h"
#include "Core/Script.h"
#include "Core/lua/BindGameInfo.h"
#include "GuiTestHelpers.h"
#include "WidgetTestKit.h"
#include "gui/CheckButton.h"
#include "gui/EngineWidgetRegistration.h"
#include "gui/Layer.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"
#include "gui/Widget.h"
#include "support/TempDir.h"

#include <cmath>

using WidgetTest::Lines;

namespace
{
// The texts the recording device was asked to draw, one per glyph run, read back from the glyphs'
// texture columns in the fixed font (glyph c starts at (c - '!') * 10 of 1024); a space has no
// glyph and shows as a 10-pixel gap.
Lines DrawnTexts(const TestSupport::RecordingRenderDevice& device)
{
    Lines out;
    for (const auto& draw : device.Draws())
    {
        // A glyph is two triangles, six vertices. Draws of other kinds or sizes are skipped, while
        // a triangle draw without vertices still counts as an empty run.
        if (draw.name != "DrawTriangles" || draw.vertices.size() % 6 != 0)
            continue;
        std::string run;
        float right = 0.0f;
        for (size_t i = 0; i < draw.vertices.size(); i += 6)
        {
            // The order of the corners does not matter: the smallest u and x of the six vertices
            // are the glyph's left edge in the texture and on the screen.
            float u = draw.vertices[i].u, x = draw.vertices[i].x;
            for (size_t k = 1; k < 6; ++k)
            {
                u = std::min(u, draw.vertices[i + k].u);
                x = std::min(x, draw.vertices[i + k].x);
            }
            // Neighbouring glyphs leave a gap of 0 and a space leaves 10: after a glyph at x = 0
            // the right edge is 10, so a next glyph at x = 20 means a space. The limit of 9.5
            // allows for rounding, and a wider gap still gives one space.
            if (i > 0 && x - right >= 9.5f)
                run += ' ';
            // Worked through for 'A': its column starts at 320 of 1024, so u is 0.3125, u * 1024 /
            // 10 is 32, and '!' (33) + 32 is 65. Rounding absorbs small offsets in u.
            run += char('!' + int(std::lround(u * 1024.0f / 10.0f)));
            right = x + 10.0f;
        }
        out.push_back(run);
    }
    return out;
}

// A clean registry and font, the live-text notifier installed, the engine's game object with the
// player's money at 5.
class LiveTextTest : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        InstallVariableListener();
        game = IGameInfo::Instance();
        game->SetVariable("local:Money", "5");
    }
    void TearDown() override
    {
        // The listener is a static of IGameInfo and would otherwise stay installed for whatever
        // test runs next.
        IGameInfo::SetVariableListener(nullptr);
        WidgetFixture::TearDown();
    }

    IGameInfo* game = nullptr;
};
} // namespace

TEST_F(LiveTextTest, CaptionIsACopyOfTheRegistryTextOfTheId)
{
    Core::ResourceRegistry::Instance().AddText("Coins", TText("#local:Money# coins"));
    Core::ResourceRegistry::Instance().AddText("#Odd", TText("kept hash"));
    struct Case
    {
        const char* id;
        const char* source;
    };
    // One leading '#' of the id is dropped before the lookup, so "#Coins" and "Coins" find the
    // same text and "##Odd" finds the one stored as "#Odd". An unknown or empty id gives an empty
    // caption, not an error.
    const Case cases[] = {
        {"#Coins", "#local:Money# coins"},
        {"Coins", "#local:Money# coins"},
        {"##Odd", "kept hash"}, // only one '#' is dropped
        {"Missing", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        GUI::Widget widget("w");
        widget.SetTextById(c.id);
        EXPECT_EQ(c.source, widget.getText().GetSourceText());
        // A different address shows that the widget holds its own text and not a reference into
        // the registry.
        EXPECT_NE(&Core::ResourceRegistry::Instance().GetText(c.id), &widget.getText());
    }

    GUI::Widget widget("w");
    widget.SetTextById("#Coins");
    EXPECT_TRUE(widget.getText().IsRegistered()) << "the copy is a live text of its own";
    EXPECT_EQ("5 coins", widget.getText().ToString());
    game->SetVariable("local:Money", "7");
    EXPECT_EQ("7 coins", widget.getText().ToString());
    // The registry's original is live as well and follows the same change independently of the
    // copy.
    EXPECT_EQ("7 coins", Core::ResourceRegistry::Instance().GetTextPtr("Coins")->ToString());
}

TEST_F(LiveTextTest, NotifierHandsTheValueToEveryLiveText)
{
    TText money("#local:Money# coins");
    TText name("#local:Name#!");
    TText plain("no values");
    TiXmlDocument document;
    document.Parse("<text>#local:Money# in the bank</text>");
    TText laidOutLater(*document.RootElement()); // dirty until its first use
    ASSERT_EQ("5 coins", money.ToString());
    ASSERT_TRUE(laidOutLater.IsDirty());

    // Just the notifier is called here, without SetVariable, so the 7 comes from the call's own
    // argument.
    NotifyVariableListeners("local:Money", "7");
    EXPECT_TRUE(money.IsDirty());
    EXPECT_FALSE(name.IsDirty()) << "a text that does not show the value stays laid out";
    EXPECT_FALSE(plain.IsDirty());
    EXPECT_EQ("7 coins", money.ToString());
    EXPECT_EQ("7 in the bank", laidOutLater.ToString()) << "a dirty text keeps the value it was handed";

    // Several values set directly in the stores, then every live text asked again.
    static_cast<DefaultGameInfo*>(game)->GetLocalStore().setString("Money", "9");
    static_cast<DefaultGameInfo*>(game)->GetLocalStore().setString("Name", "Ann");
    // Writing to the store directly bypasses the listener, so the text keeps its laid-out value
    // until it is invalidated.
    EXPECT_EQ("7 coins", money.ToString()) << "nothing told the text yet";
    InvalidateLiveTexts();
    EXPECT_EQ("9 coins", money.ToString());
    EXPECT_EQ("Ann!", name.ToString());
    // A text without markers has nothing to ask for, so even the general invalidation leaves it
    // laid out.
    EXPECT_FALSE(plain.IsDirty());

    static_cast<DefaultGameInfo*>(game)->GetLocalStore().setString("Money", "11");
    NotifyVariableListeners();
    EXPECT_EQ("11 coins", money.ToString()) << "without a name and value every text is invalidated";
    EXPECT_EQ("11 in the bank", laidOutLater.ToString());
}

TEST_F(LiveTextTest, SetVariableReachesCaptionsOnlyThroughTheInstalledListener)
{
    Core::ResourceRegistry::Instance().AddText("Coins", TText("#local:Money# coins"));
    GUI::Widget widget("w");
    widget.SetTextById("Coins");
    ASSERT_EQ("5 coins", widget.getText().ToString());

    IGameInfo::SetVariableListener(nullptr);
    game->SetVariable("local:Money", "6");
    EXPECT_EQ("5 coins", widget.getText().ToString()) << "without the listener the caption keeps its value";

    InstallVariableListener();
    game->SetVariable("local:Money", "8");
    EXPECT_EQ("8 coins", widget.getText().ToString());
    game->SetVariable("local:Other", "1");
    // The ToString() call above cleaned the text, so a dirty flag here could come only from the
    // unrelated variable.
    EXPECT_FALSE(widget.getText().IsDirty());
}

TEST_F(LiveTextTest, ButtonCaptionsAreTheWidgetText)
{
    Core::ResourceRegistry::Instance().AddText("Coins", TText("#local:Money# coins", "font=Fixed"));
    // This text is stored with the '#' as part of its id, because the pressed caption looks its id
    // up unchanged, unlike the normal caption.
    Core::ResourceRegistry::Instance().AddText("#Pressed", TText("pressed #local:Money#"));
    GUI::SmoothButton smooth("s", Parse("<Button><text id=\"#Coins\"/><textPressed id=\"#Pressed\"/></Button>"));
    GUI::CheckButton check("c", Parse("<CheckBox><text font=\"Fixed\">#local:Money# coins</text></CheckBox>"));
    EXPECT_EQ("5 coins", smooth.getText().ToString());
    EXPECT_EQ("5 coins", check.getText().ToString());

    game->SetVariable("local:Money", "42");
    // Both buttons were laid out with 5 before the change, so the 42 in the recorded glyphs shows
    // that drawing itself lays a dirty caption out again.
    device.ClearRecord();
    smooth.Draw();
    check.Draw();
    EXPECT_EQ((Lines{"42 coins", "42 coins"}), DrawnTexts(device));

    // The pressed caption's id is taken as written: "#Pressed" is a text of its own.
    AddTexture("up", 16, 16);
    AddTexture("down", 16, 16);
    GUI::SmoothButton pressing("p", Parse("<Button><state normal=\"up\" pressed=\"down\"/><text id=\"#Coins\"/>"
                                          "<textPressed id=\"#Pressed\"/></Button>"));
    ASSERT_TRUE(pressing.MouseDown(IPoint(1, 1)));
    // back() needs a non-empty list, so this check has to be fatal.
    ASSERT_FALSE(pressing.GetFace().GetPending().empty());
    TText* pressedCaption = pressing.GetFace().GetPending().back().drawable;
    ASSERT_NE(nullptr, pressedCaption);
    EXPECT_EQ("pressed 42", pressedCaption->ToString());
}

// The exit runs in a child process, because std::exit destroys static objects and would end the
// test program. A crash while the registry's live texts unregister would change the exit code and
// fail the test. It uses no fixture, so no listener is installed here.
TEST(LiveTextExitTest, TextTableWithLiveTextsEndsWithTheProgram)
{
    // The registry goes with the program's static objects; its live texts unregister as they go.
    EXPECT_EXIT(
        {
            Core::ResourceRegistry::Instance().AddText("Coins", TText("#local:Money# coins"));
            Core::ResourceRegistry::Instance().AddText("Plain", TText("coins"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace
{
// The purse layer of the fixture folder: a static text of its own, a static text of the registry,
// a button and a check box, all showing the player's money.
class LiveTextLayerTest : public LiveTextTest
{
  protected:
    void SetUp() override
    {
        LiveTextTest::SetUp();
        RegisterEngineWidgets();
        GuiTest::EnsureLua();
        // The Lua state is shared by the tests of one process, so the class is bound once, while
        // the global game object is set anew for each test.
        static bool isBound = false;
        if (!isBound)
        {
            LuaC::BindGameInfo(MainLuaState());
            isBound = true;
        }
        LuaC::BindGameInfoGlobal(MainLuaState());
        Core::GetGUIManager().ClearLayers();
        // The text table must come before the layers, since a caption copies its registry text
        // when its id is set. If a fatal check fails in SetUp, the test body is skipped but
        // TearDown still runs.
        ASSERT_TRUE(Core::ResourceRegistry::Instance().LoadTextTableXml(Fixture("texts.xml"), false));
        Core::GetGUIManager().LoadLayers(Fixture("layers.xml"));
        layer = Core::GetGUIManager().getLayer("Purse");
        ASSERT_NE(nullptr, layer);
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        LiveTextTest::TearDown();
    }
    static std::string Fixture(const std::string& name) { return TestSupport::FixturePath("gui/livetext/" + name); }
    // A StaticText is read through its own GetText(), other widgets through getText(). The
    // const_cast is needed because ToString() may lay the text out and so is not const. The name
    // must exist in the layer, as the pointer is not checked.
    std::string Shown(const std::string& widget) const
    {
        GUI::Widget* found = layer->getWidget(widget);
        if (auto* text = dynamic_cast<GUI::StaticText*>(found))
            return const_cast<TText*>(text->GetText())->ToString();
        return found->getText().ToString();
    }
    Lines DrawLayer()
    {
        device.ClearRecord();
        layer->Draw();
        return DrawnTexts(device);
    }

    Layer* layer = nullptr;
};
} // namespace

TEST_F(LiveTextLayerTest, ScriptSettingTheMoneyChangesEveryDrawnCaption)
{
    // Drawing once with 5 gives each caption a laid-out state, so the second drawing shows that
    // the script's change replaced it.
    EXPECT_EQ((Lines{"5 coins", "5 coins", "5 coins", "5 coins"}), DrawLayer());

    LuaDoFile(Fixture("earn.lua"));
    EXPECT_EQ("120", luabind::object_cast<std::string>(GuiTest::Global("moneyShown")));
    EXPECT_EQ((Lines{"120 coins", "120 coins", "120 coins", "120 coins"}), DrawLayer());
    for (const char* widget : {"purse", "price", "buy", "keep"})
    {
        SCOPED_TRACE(widget);
        EXPECT_EQ("120 coins", Shown(widget));
    }
}
