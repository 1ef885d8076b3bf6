/*
 * Button widgets are driven through mouse calls, messages and timed updates, and the tests compare
 * what they send, what they play and which look they take. The fixture registers textures of known
 * sizes, from which the widgets built out of XML get their rectangles and radius. Sent messages
 * are read with TakeMessages, which also empties the log, so a later check sees only what came
 * after the last read; samples keeps growing through a test. The input system and the effect
 * source are global, so tests that change them must put them back. The last test swaps in its own
 * effects to record the order and alpha of drawing.
 */
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/RoundButton.h"
#include "gui/SmoothButton.h"

#include "Core/InputSystemImpl.h"
#include "gui/EffectHolder.h"
#include "WidgetTestKit.h"

#include <sstream>

using WidgetTest::Lines;

namespace
{
class ButtonsTest : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The input system is shared by the whole process, so a mouse button left down by another
        // test would change how presses are taken here.
        Core::GetInputSystem().Clear();
        // The four looks are separate textures of one size: comparing pointers tells the looks
        // apart, while the rectangle of 40 by 20 stays the same for all of them.
        normal = AddTexture("btn_normal", 40, 20);
        active = AddTexture("btn_active", 40, 20);
        pressedTexture = AddTexture("btn_pressed", 40, 20);
        deactive = AddTexture("btn_deactive", 40, 20);
        AddTexture("box_off", 32, 32);
        AddTexture("box_on", 32, 32);
        AddTexture("ball_core", 60, 60);
        AddTexture("ball_fill", 60, 60);
        AddTexture("ball_text", 30, 10);
    }
    void TearDown() override
    {
        // Cleared before the base fixture goes down, in the reverse of the SetUp order.
        Core::GetInputSystem().Clear();
        WidgetFixture::TearDown();
    }

    // Down and up at one point.
    template <class W> static void Click(W& widget, const IPoint& at)
    {
        // The result of the press is dropped, so callers learn whether it was taken only from the
        // messages, sounds and looks that follow.
        widget.MouseDown(at);
        widget.MouseUp(at);
    }

    // Kept so that tests can compare the texture of a look by pointer; the tests do not free them.
    Render::Texture* normal = nullptr;
    Render::Texture* active = nullptr;
    Render::Texture* pressedTexture = nullptr;
    Render::Texture* deactive = nullptr;
};

// Position (100, 100) and the 40 by 20 normal texture give a rectangle that reaches to (140, 120),
// so both (110, 105) and (120, 110) fall inside.
const char* const SMOOTH_XML = "<Button name=\"ok\"><position x=\"100\" y=\"100\"/>"
                               "<state normal=\"btn_normal\" active=\"btn_active\" pressed=\"btn_pressed\"/></Button>";
} // namespace

// The clicks fall at 0, 0.5 and 1.0 seconds. The first sends down and press, the second only down,
// and the third both again, because the two updates of 0.5 add up to the full second. The click
// sound is not held back: it plays three times for two presses.
TEST_F(ButtonsTest, SmoothButtonPressesAtMostOncePerSecond)
{
    GUI::SmoothButton button("ok", Parse(SMOOTH_XML));
    EXPECT_EQ(IRect(100, 100, 40, 20), button.getClientRect());
    const IPoint inside(110, 105);

    button.MouseMove(inside);
    Click(button, inside);
    // Released over the button: back from the pressed look to the hover look.
    EXPECT_EQ(button.GetFace().GetPending().back().texture, active);
    button.Update(0.5f);
    Click(button, inside);
    EXPECT_EQ(button.GetFace().GetPending().back().texture, active) << "a held-back press still leaves the look";
    button.Update(0.5f);
    Click(button, inside);
    EXPECT_EQ((Lines{"ok down", "ok press", "ok down", "ok down", "ok press"}), TakeMessages());
    EXPECT_EQ((Lines{"ButtonOnMouse", "ButtonClick", "ButtonClick", "ButtonClick"}), samples);

    // The log was emptied just above, so the empty result below belongs to this outside click
    // alone.
    button.MouseMove(IPoint(0, 0));
    EXPECT_FALSE(button.IsHovered());
    Click(button, IPoint(0, 0));
    EXPECT_TRUE(TakeMessages().empty()) << "a press outside is not taken";
}

TEST_F(ButtonsTest, SmoothButtonStatesAndQuery)
{
    GUI::SmoothButton button("ok", Parse("<Button><position x=\"0\" y=\"0\"/><noUseSound/>"
                                         "<state normal=\"btn_normal\" deactive=\"btn_deactive\"/></Button>"));
    // The answer names the state in its publisher and carries the value in the integer parameter,
    // 1 for enabled and 0 for disabled.
    const Message before = button.QueryState(Message("GetIsActive"));
    EXPECT_EQ("IsActive", before.getPublisher());
    EXPECT_EQ(1, before.getIntegerParam());
    button.AcceptMessage(Message("Disable"));
    EXPECT_EQ(deactive, button.GetFace().GetPending().back().texture);
    const Message answer = button.QueryState(Message("GetIsActive"));
    EXPECT_EQ("IsActive", answer.getPublisher());
    EXPECT_EQ(0, answer.getIntegerParam());
    EXPECT_EQ("", button.QueryState(Message("Other")).getPublisher());

    Click(button, IPoint(5, 5));
    EXPECT_TRUE(TakeMessages().empty()) << "a disabled button sends nothing";
    button.AcceptMessage(Message("Enable"));
    // No time passes between the refused click and this one, yet this one presses: a click on a
    // disabled button does not start the one-second wait.
    Click(button, IPoint(5, 5));
    EXPECT_EQ((Lines{"ok down", "ok press"}), TakeMessages());
    // The click after Enable did send its messages, so the silence comes from the XML element and
    // not from a press that failed.
    EXPECT_TRUE(samples.empty()) << "noUseSound";
}

TEST_F(ButtonsTest, SmoothButtonHitsOnlyOpaquePixels)
{
    AddTexture("half", 40, 20, true);
    // With the button at x 10, screen x 15 is texture column 5, which does not hit; 45 is column
    // 35, which does; 51 is column 41, past the width of 40.
    GUI::SmoothButton button("half", Parse("<Button><position x=\"10\" y=\"0\"/><state normal=\"half\"/></Button>"));
    EXPECT_FALSE(button.HitTest(IPoint(15, 5)));
    EXPECT_TRUE(button.HitTest(IPoint(45, 5)));
    EXPECT_FALSE(button.HitTest(IPoint(51, 5)));
}

TEST_F(ButtonsTest, RightButtonPressIsIgnoredByTexturedButtons)
{
    GUI::SmoothButton smooth("s", Parse(SMOOTH_XML));
    GUI::Button old("o", Parse("<OldButton><position x=\"100\" y=\"100\"/>"
                               "<state normal=\"btn_normal\" pressed=\"btn_pressed\"/></OldButton>"));
    GUI::RoundButton round("r", Parse("<RoundButton><position x=\"100\" y=\"100\"/><ball core=\"ball_core\"/>"
                                      "</RoundButton>"));
    // MouseDown is not told which mouse button went down, so the widgets have to find that out
    // from the input system; the state must be set before the presses.
    Core::GetInputSystem().OnRightButtonDown();
    const IPoint at(120, 110);
    // Hovered first, as in the other round button test that presses, so that the refusal cannot
    // come from the pointer being elsewhere. The point (130, 130) is the centre of the 60-pixel
    // ball.
    round.MouseMove(IPoint(130, 130));
    EXPECT_FALSE(smooth.MouseDown(at));
    EXPECT_FALSE(old.MouseDown(at));
    EXPECT_FALSE(round.MouseDown(IPoint(130, 130)));
    Core::GetInputSystem().OnRightButtonUp();
    EXPECT_TRUE(TakeMessages().empty());
}

// The signal attribute decides what makes a button send. With "input" the down and up follow the
// mouse button and a release clicks even outside; with "both" the release must be inside to click;
// with "output" entering sends down and leaving sends up, without any mouse button.
TEST_F(ButtonsTest, ButtonSignalModes)
{
    // One mouse call of a case; the steps run in order on the same button.
    struct Step
    {
        char kind; // 'm' move, 'd' down, 'u' up
        IPoint at;
    };
    const IPoint in(110, 110), out(0, 0);
    struct Case
    {
        const char* name;
        const char* signal;
        std::vector<Step> steps;
        Lines messages;
    };
    // In the "output" click case, the move sends "down", so the press itself adds nothing, and the
    // release then sends "up" and the click. In the last case there is no move before the press,
    // which shows that "input" needs no hover.
    const Case cases[] = {
        {"input: click inside", "input", {{'m', in}, {'d', in}, {'u', in}}, {"b down", "b up", "b press @menu"}},
        {"input: released outside still clicks",
         "input",
         {{'m', in}, {'d', in}, {'m', out}, {'u', out}},
         {"b down", "b up", "b press @menu"}},
        {"both: released outside does not click",
         "both",
         {{'m', in}, {'d', in}, {'m', out}, {'u', out}},
         {"b down", "b up"}},
        {"both: click inside", "both", {{'m', in}, {'d', in}, {'u', in}}, {"b down", "b up", "b press @menu"}},
        {"output: hover sends down and up", "output", {{'m', in}, {'m', out}}, {"b down", "b up"}},
        {"output: release while over sends up then the click",
         "output",
         {{'m', in}, {'d', in}, {'u', in}},
         {"b down", "b up", "b press @menu"}},
        {"unknown signal is input", "sideways", {{'d', in}, {'m', out}, {'u', out}}, {"b down", "b up", "b press @menu"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new button for each case, so that no hover or pressed state is carried over.
        GUI::Button button("b", Parse(std::string("<OldButton signal=\"") + c.signal +
                                      "\"><position x=\"100\" y=\"100\"/><sample over=\"over\" press=\"click\"/>"
                                      "<state normal=\"btn_normal\" pressed=\"btn_pressed\"/></OldButton>"));
        // The layer name is what appears as "@menu" after the press; the down and up lines do not
        // carry it.
        button.SetLayerName("menu");
        for (const Step& step : c.steps)
        {
            if (step.kind == 'm')
                button.MouseMove(step.at);
            else if (step.kind == 'd')
                button.MouseDown(step.at);
            else
                button.MouseUp(step.at);
        }
        EXPECT_EQ(c.messages, TakeMessages());
        // Each path has to end in the normal state, also when the release came outside, or the
        // next press would start from a wrong state.
        EXPECT_EQ(GUI::Button::STATE_NORMAL, button.GetState());
    }
}

TEST_F(ButtonsTest, ButtonStatesCustomMessageAndSounds)
{
    // Unlike the buttons of the signal table, this one has an active texture, which changes the
    // state a press may start from.
    GUI::Button button("b", Parse("<OldButton><position x=\"100\" y=\"100\"/><sample over=\"over\" press=\"click\"/>"
                                  "<state normal=\"btn_normal\" active=\"btn_active\" pressed=\"btn_pressed\" "
                                  "deactive=\"btn_deactive\"/></OldButton>"));
    const IPoint in(110, 110);
    button.MouseMove(in);
    Click(button, in);
    EXPECT_TRUE(TakeMessages().empty()) << "with an active look a press starts from the active state";

    // Hover and click alone sent nothing; after this message the same click at the same point goes
    // through.
    button.AcceptMessage(Message("Active", 1));
    EXPECT_EQ(GUI::Button::STATE_ACTIVE, button.GetState());
    // The custom text takes the place of the word "press" in the click message; down and up are
    // unchanged.
    button.AcceptMessage(Message("SetCustomMessage", "buy"));
    Click(button, in);
    EXPECT_EQ((Lines{"b down", "b up", "b buy"}), TakeMessages());
    // Two clicks but one click sound: the first, which sent no message, was silent too.
    EXPECT_EQ((Lines{"over", "click"}), samples);

    button.AcceptMessage(Message("Disable"));
    EXPECT_EQ(GUI::Button::STATE_DISABLED, button.GetState());
    button.AcceptMessage(Message("Active", 1));
    EXPECT_EQ(GUI::Button::STATE_DISABLED, button.GetState()) << "a disabled button stays disabled";
    Click(button, in);
    EXPECT_TRUE(TakeMessages().empty());
    button.AcceptMessage(Message("Enable"));
    // Enable leads to the normal state, not back to the active state the button had before it was
    // disabled.
    EXPECT_EQ(GUI::Button::STATE_NORMAL, button.GetState());
}

TEST_F(ButtonsTest, ButtonClientRectHitsByRectangle)
{
    AddTexture("half", 40, 20, true);
    // Without a clientRect the texture's pixels decide: column 5 does not hit and column 30 does.
    GUI::Button masked("m", Parse("<OldButton><position x=\"0\" y=\"0\"/><state normal=\"half\"/></OldButton>"));
    EXPECT_FALSE(masked.HitTest(IPoint(5, 5)));
    EXPECT_TRUE(masked.HitTest(IPoint(30, 5)));
    // With a clientRect the pixels no longer count, and both answers turn round: x 5 lies within 2
    // to 12, x 30 outside. The rectangle starts at (2, 2), but the position stays (0, 0).
    GUI::Button rect("r", Parse("<OldButton><position x=\"0\" y=\"0\"/><state normal=\"half\"/>"
                                "<clientRect x=\"2\" y=\"2\" width=\"10\" height=\"10\"/></OldButton>"));
    EXPECT_TRUE(rect.HitTest(IPoint(5, 5)));
    EXPECT_FALSE(rect.HitTest(IPoint(30, 5)));
    EXPECT_EQ(IPoint(0, 0), rect.getPosition());
}

TEST_F(ButtonsTest, CheckButtonTogglesAndAnswersItsState)
{
    GUI::CheckButton box("music", Parse("<CheckBox><position x=\"0\" y=\"0\"/><state off=\"box_off\" on=\"box_on\"/>"
                                        "</CheckBox>"));
    EXPECT_EQ(IRect(0, 0, 32, 32), box.getClientRect());
    EXPECT_FALSE(box.MouseDown(IPoint(1, 1))) << "inside the 2-pixel margin";
    EXPECT_TRUE(box.MouseDown(IPoint(3, 3)));
    EXPECT_TRUE(box.MouseDown(IPoint(3, 3))) << "held: no second toggle";
    // The release ends the hold, so the following click toggles again. Three presses thus give two
    // changes, On and then Off.
    box.MouseUp(IPoint(3, 3));
    Click(box, IPoint(10, 10));
    EXPECT_EQ((Lines{"music Change", "music On", "music Change", "music Off"}), TakeMessages());

    // Any text may arrive here: "5" switches the box on and is reported back as "1", while "junk"
    // switches it off and is reported as "0".
    box.AcceptMessage(Message("SetState", "5"));
    EXPECT_TRUE(box.GetState());
    const Message answer = box.QueryState(Message("GetState"));
    EXPECT_EQ("music", answer.getPublisher());
    EXPECT_EQ("1", answer.getData());
    box.AcceptMessage(Message("SetState", "junk"));
    EXPECT_EQ("0", box.QueryState(Message("GetState")).getData());
    EXPECT_EQ("", box.QueryState(Message("Other")).getPublisher());
    box.AcceptMessage(Message("Switch"));
    EXPECT_TRUE(box.GetState());
    EXPECT_TRUE(TakeMessages().empty()) << "SetState and Switch send nothing";
    EXPECT_TRUE(samples.empty());

    // No position and no textures are given, so the startup state does not depend on them.
    GUI::CheckButton on("c", Parse("<CheckBox startupState=\"true\"/>"));
    EXPECT_TRUE(on.GetState());
}

TEST_F(ButtonsTest, RoundButtonBouncesAfterAClick)
{
    GUI::RoundButton button("ball", Parse("<RoundButton><position x=\"100\" y=\"100\"/><pressOffset x=\"4\" y=\"-6\"/>"
                                          "<ball core=\"ball_core\" core2=\"ball_fill\" text=\"ball_text\"/>"
                                          "</RoundButton>"));
    // Half the width of the 60-pixel core texture; with the position (100, 100) the centre is
    // (130, 130).
    EXPECT_EQ(30, button.GetRadius());
    EXPECT_TRUE(button.IsInside(IPoint(130, 130)));
    // The point is 29 pixels from the centre on both axes, about 41 in a straight line, which is
    // more than the radius of 30.
    EXPECT_FALSE(button.IsInside(IPoint(101, 101))) << "corner of the square, outside the circle";

    const IPoint centre(130, 130);
    button.MouseMove(centre);
    Click(button, centre);
    EXPECT_EQ((Lines{"ball down", "ball press"}), TakeMessages());
    EXPECT_EQ((Lines{"RoundButtonOnMouse", "RoundButtonClick"}), samples);
    // Stops the test if no bounce began, since the timed checks below would mean nothing.
    ASSERT_TRUE(button.IsAnimating());
    // Four steps of 0.05 make 0.2 seconds, the outward half of the bounce: the offset reaches the
    // pressOffset of the XML and the alpha is full.
    for (int i = 0; i < 4; ++i)
        button.Update(0.05f);
    EXPECT_FLOAT_EQ(4.0f, button.GetPressOffsetX());
    EXPECT_FLOAT_EQ(-6.0f, button.GetPressOffsetY());
    EXPECT_EQ(255, button.GetPressAlpha());
    // Another 0.2 seconds bring the offset and alpha back to zero and end the animation.
    for (int i = 0; i < 4; ++i)
        button.Update(0.05f);
    EXPECT_FALSE(button.IsAnimating());
    EXPECT_EQ(0.0f, button.GetPressOffsetX());
    EXPECT_EQ(0, button.GetPressAlpha());

    // Held for 0.3 s, then released: back to rest within 0.2 s of the release.
    button.MouseDown(centre);
    // Six steps make 0.3 seconds, longer than the outward half, so the full offset must be held
    // while the mouse button is down instead of bouncing back.
    for (int i = 0; i < 6; ++i)
        button.Update(0.05f);
    EXPECT_FLOAT_EQ(4.0f, button.GetPressOffsetX());
    button.MouseUp(centre);
    for (int i = 0; i < 4; ++i)
        button.Update(0.05f);
    EXPECT_EQ(0.0f, button.GetPressOffsetX());
}

TEST_F(ButtonsTest, RoundButtonBlendFactorShowsTheUpperPartOfTheFill)
{
    GUI::RoundButton button("ball", Parse("<RoundButton><position x=\"0\" y=\"0\"/>"
                                          "<ball core=\"ball_core\" core2=\"ball_fill\"/></RoundButton>"));
    // The parameter is a byte scale: 128 of 255 gives a fill of about 0.502.
    button.AcceptMessage(Message("BlendFactor", 128));
    EXPECT_FLOAT_EQ(128.0f / 255.0f, button.GetFillFactor());
    button.AcceptMessage(Message("Active", 0));
    button.MouseMove(IPoint(30, 30));
    EXPECT_FALSE(button.IsHovered()) << "an inactive round button does not hover";
    // Drawn while inactive and partly filled; the check asks only that something reaches the
    // device.
    button.Draw();
    EXPECT_FALSE(device.Draws().empty());
}

namespace
{
// Effects that write how they are drawn: their name, the alpha factor they draw with (or "plain")
// and the alpha of the current colour.
class DrawnEffect final : public EffectBase
{
  public:
    explicit DrawnEffect(std::vector<std::string>* log) : _log(log) {}
    void Reset() override {}
    void Update(float) override {}
    void Draw(EffectBatch*) override { Write("plain"); }
    void DrawWithAlphaFactor(EffectBatch*) override
    {
        // A stream prints 0.5 as "0.5" and 1 as "1", the forms the expected lines use;
        // std::to_string would add trailing zeros.
        std::ostringstream factor;
        factor << _alpha;
        Write(factor.str());
    }
    void SetAlpha(float alpha) override { _alpha = alpha; }
    void Finish() override {}
    bool HasEndlessSystem() const override { return true; }

  private:
    void Write(const std::string& how)
    {
        // The colour is ARGB, so the shift by 24 leaves the alpha byte, 255 when opaque.
        _log->push_back(name + " " + how + " " + std::to_string(Render::device->GetCurrentColorARGB() >> 24));
    }
    // Points into the effect source, which must outlive the effects it made.
    std::vector<std::string>* _log;
    float _alpha = 1.0f;
};

class DrawnEffectSource final : public EffectSourceInterface
{
  public:
    std::unique_ptr<EffectBase> CreateEffect(const std::string& name) override
    {
        auto effect = std::make_unique<DrawnEffect>(&log);
        effect->name = name;
        return effect;
    }
    // The effects above ignore the batch they are drawn with, so none is needed.
    boost::shared_ptr<EffectBatch> CreateBatch() override { return nullptr; }
    std::vector<std::string> log;
};
} // namespace

// The glow fades the active magic in and out with the hover; the plain magic always shows whole.
TEST_F(ButtonsTest, RoundButtonGlowFadesOnlyTheActiveMagic)
{
    // Declared outside the inner block so that the button is destroyed first, while the source and
    // its log still exist.
    DrawnEffectSource source;
    SetEffectSource(&source);
    {
        GUI::RoundButton button("ball", Parse("<RoundButton><position x=\"100\" y=\"100\"/>"
                                              "<ball core=\"ball_core\" magic=\"plain\" activeMagic=\"glow\"/>"
                                              "</RoundButton>"));
        button.Draw();
        EXPECT_EQ((Lines{"plain plain 255", "glow 0 255"}), source.log) << "not hovered: no glow";
        source.log.clear();
        button.MouseMove(IPoint(130, 130));
        // 0.1 seconds of hover give a glow of 0.5, so a full fade takes 0.2. The further 0.2 below
        // would lead to 1.5, but the factor stops at 1. The colour's alpha stays 255 throughout:
        // the fade goes through the effect's own factor.
        button.Update(0.1f);
        button.Draw();
        EXPECT_EQ((Lines{"plain plain 255", "glow 0.5 255"}), source.log);
        source.log.clear();
        button.Update(0.2f);
        button.Draw();
        EXPECT_EQ((Lines{"plain plain 255", "glow 1 255"}), source.log);
    }
    // The observer lets go of the effects before the local source, to whose log they point, goes
    // out of scope.
    Core::GetEffectObserver().Clear();
    SetEffectSource(nullptr);
}
