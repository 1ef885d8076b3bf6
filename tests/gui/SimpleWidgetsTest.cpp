/*
 * Drives the slider, panel, solid rectangle and static text widgets by hand, without a window:
 * each test parses a small XML element into a widget, feeds it mouse points or messages, and
 * checks its state. Output is read from records held by the base fixture: messages the widgets
 * sent, sample names they played, and draw calls that reached a recording device. The textures an
 * element names must be added before the element is parsed. Taking the messages empties their
 * queue, and tests that look at a single drawing clear the device record just before it.
 */
#include "gui/Layer.h"
#include "render/DrawFunctions.h"
#include "gui/Panel.h"
#include "gui/Slider.h"
#include "gui/SolidRect.h"
#include "gui/StaticText.h"

#include "WidgetTestKit.h"

using WidgetTest::Lines;

namespace
{
class SimpleWidgetsTest : public WidgetTest::WidgetFixture
{
  protected:
    // The base set-up comes first, since the textures are added through it. The 200 pixel track
    // makes one percent two pixels; on the 8 pixel track one pixel is 12.5 percent, which brings
    // rounding into view.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        AddTexture("track", 200, 10);
        AddTexture("track8", 8, 10);
        AddTexture("knob", 10, 10);
        AddTexture("knob_hot", 10, 10);
        AddTexture("knob_down", 10, 10);
    }
    // Builds a slider at (100, 50) whose track texture alone decides the range, so a test picks
    // the range by the texture name. The extra text goes in as further child elements just before
    // the closing tag, and must therefore be complete XML elements.
    std::unique_ptr<GUI::Slider> MakeSlider(const std::string& track, const std::string& extra = "")
    {
        return std::unique_ptr<GUI::Slider>(new GUI::Slider(
            "volume", Parse("<Slider><position x=\"100\" y=\"50\"/><state inactive=\"" + track +
                            "\" manipulator=\"knob\" manipulator_active=\"knob_hot\" manipulator_pressed=\"knob_down\"/>"
                            "<samples mouseDown=\"grab\" mouseUp=\"drop\"/>" +
                            extra + "</Slider>")));
    }
};
} // namespace

TEST_F(SimpleWidgetsTest, SliderDragReportsPercentsAndClampsAtTheEnds)
{
    auto slider = MakeSlider("track");
    // The range is the full track width; the knob's own 10 pixels are not taken off. At value 0
    // the knob therefore starts at the track's left edge and at 200 it begins where the track
    // ends.
    ASSERT_EQ(200, slider->GetRange());
    EXPECT_EQ(IRect(100, 50, 10, 10), slider->GetManipulatorRect());

    // The press must land on the knob, x 100 to 110, to start a drag. From then on the value
    // follows the distance from the pressed point: 155 - 105 = 50, which is 25 percent of 200.
    ASSERT_TRUE(slider->MouseDown(IPoint(105, 55)));
    slider->MouseMove(IPoint(155, 55));
    EXPECT_EQ(50, slider->GetValue());
    slider->MouseMove(IPoint(155, 55));
    // The distance of 395 is cut to the range of 200, and the move to x 0 gives -105, cut to 0.
    // The drag stays tied to the pressed point while the pointer is past an end, so coming back
    // needs no new press.
    slider->MouseMove(IPoint(500, 55));
    EXPECT_EQ(200, slider->GetValue());
    slider->MouseMove(IPoint(0, 55));
    EXPECT_EQ(0, slider->GetValue());
    slider->MouseMove(IPoint(505, 55));
    slider->MouseUp(IPoint(505, 55));
    // A line is publisher, command and data. Moves carry an empty command, hence the two spaces,
    // and the release carries "up". At 0 percent the line ends after the publisher with no number.
    EXPECT_EQ((Lines{"volume  25", "volume  25", "volume  100", "volume ", "volume  100", "volume up 100"}),
              TakeMessages())
        << "one message per move, also when the value did not change";
    EXPECT_EQ((Lines{"grab", "drop"}), samples);
}

TEST_F(SimpleWidgetsTest, SliderTrackJumpMovesAtOnceWithoutUp)
{
    auto slider = MakeSlider("track");
    // The point is on the track (x 100 to 300) but off the knob, so the value jumps to 250 - 100 =
    // 150, measured from the track's left edge without regard to the knob's width. That is 75
    // percent, sent at once as the only message; the release still plays its sample.
    ASSERT_TRUE(slider->MouseDown(IPoint(250, 55)));
    EXPECT_EQ(150, slider->GetValue());
    EXPECT_TRUE(slider->HasJumped());
    slider->MouseMove(IPoint(260, 55));
    EXPECT_EQ(150, slider->GetValue()) << "a jump does not start a drag";
    slider->MouseUp(IPoint(260, 55));
    EXPECT_EQ((Lines{"volume  75"}), TakeMessages());
    EXPECT_EQ((Lines{"grab", "drop"}), samples);
    EXPECT_FALSE(slider->MouseDown(IPoint(250, 90))) << "off the track";
}

TEST_F(SimpleWidgetsTest, SliderSetPosAndGetPosRound)
{
    struct Case
    {
        const char* track;
        const char* setPos;
        int value;
        const char* answer;
        int percent;
    };
    // Percent to value and back on both tracks. On the 8 pixel track 13 percent is 1.04, kept as
    // value 1; going back, 1 of 8 is 12.5 percent, which GetPos answers as 13 while GetPercent
    // cuts it to 12. Text that is not a number counts as 0.
    const Case cases[] = {
        {"track", "50", 100, "50", 50},
        {"track", "junk", 0, "0", 0},
        {"track8", "13", 1, "13", 12},
        {"track8", "100", 8, "100", 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.track) + " " + c.setPos);
        auto slider = MakeSlider(c.track);
        slider->AcceptMessage(Message("SetPos", c.setPos));
        EXPECT_EQ(c.value, slider->GetValue());
        const Message answer = slider->QueryState(Message("GetPos"));
        EXPECT_EQ("volume", answer.getPublisher());
        EXPECT_EQ(c.answer, answer.getData());
        EXPECT_EQ(c.percent, slider->GetPercent());
        EXPECT_TRUE(TakeMessages().empty()) << "SetPos sends nothing";
    }
}

TEST_F(SimpleWidgetsTest, SliderLimitsAndZeroRange)
{
    // The limits are offsets from the slider's position and replace the track width as the range:
    // 120 - 20 = 100. The knob rests at 100 + 20 = 120 for value 0, and 50 percent puts it at 120
    // + 50 = 170.
    auto limited = MakeSlider("track", "<limitOffsets min=\"20\" max=\"120\"/>");
    EXPECT_EQ(100, limited->GetRange());
    EXPECT_EQ(IRect(120, 50, 10, 10), limited->GetManipulatorRect());
    limited->AcceptMessage(Message("SetPos", "50"));
    EXPECT_EQ(IRect(170, 50, 10, 10), limited->GetManipulatorRect());

    // Without a track texture or limits the range is 0, so a percentage has nothing to divide by.
    // The knob can still be dragged, and the move reports 0 percent; drawing must also cope with
    // the absent track.
    GUI::Slider bare("bare", Parse("<Slider><state manipulator=\"knob\"/></Slider>"));
    EXPECT_EQ(0, bare.GetRange());
    EXPECT_EQ("0", bare.QueryState(Message("GetPos")).getData()) << "no division by a zero range";
    bare.MouseDown(IPoint(5, 5));
    bare.MouseMove(IPoint(50, 5));
    EXPECT_EQ((Lines{"bare "}), TakeMessages());
    bare.Draw();
}

TEST_F(SimpleWidgetsTest, VerticalSliderUsesHeight)
{
    AddTexture("vtrack", 10, 120);
    // In vertical mode the range comes from the track's height, 120, and only the y distance
    // counts: 65 - 5 = 60.
    GUI::Slider slider("v", Parse("<Slider vertical=\"true\"><position x=\"0\" y=\"0\"/>"
                                  "<state inactive=\"vtrack\" manipulator=\"knob\"/></Slider>"));
    EXPECT_TRUE(slider.IsVertical());
    EXPECT_EQ(120, slider.GetRange());
    ASSERT_TRUE(slider.MouseDown(IPoint(5, 5)));
    slider.MouseMove(IPoint(5, 65));
    EXPECT_EQ(60, slider.GetValue());
}

TEST_F(SimpleWidgetsTest, PanelTakesPressesOnOpaquePixelsOnly)
{
    AddTexture("half", 40, 20, true);
    AddTexture("full", 30, 30);
    // The element gives no width or height, so the panel takes them from its texture. A press is
    // looked up in the texture relative to the panel: x 105 is texture column 5, in the clear
    // half, and x 130 is column 30, in the opaque half.
    GUI::Panel panel("p", Parse("<Panel><position x=\"100\" y=\"100\"/><texture name=\"half\"/></Panel>"));
    EXPECT_EQ(IRect(100, 100, 40, 20), panel.getClientRect());
    EXPECT_FALSE(panel.MouseDown(IPoint(105, 105))) << "transparent left half";
    EXPECT_TRUE(panel.MouseDown(IPoint(130, 105)));
    panel.MouseUp(IPoint(130, 105));

    // Changing the texture also changes the client rectangle, and hit testing uses the new
    // picture: the point refused before is now accepted.
    panel.AcceptMessage(Message("SetTexture", "full"));
    EXPECT_EQ(IRect(100, 100, 30, 30), panel.getClientRect());
    EXPECT_TRUE(panel.MouseDown(IPoint(105, 105)));
    panel.AcceptMessage(Message("SetTextureFlippedHor", 1));
    EXPECT_TRUE(panel.IsFlippedHorizontally());
    panel.Draw();

    // The rectangle alone is not enough to take a press: (5, 5) lies inside 50 x 50 but there is
    // no pixel to test.
    GUI::Panel empty("e", Parse("<Panel><position x=\"0\" y=\"0\" width=\"50\" height=\"50\"/></Panel>"));
    EXPECT_FALSE(empty.MouseDown(IPoint(5, 5))) << "no texture, no input";
    empty.Draw();
}

TEST_F(SimpleWidgetsTest, StaticTextNeverTakesAPressAndKeepsItsStyle)
{
    // The text must be in the registry before the widget is parsed. A text found by id still
    // belongs to the registry, so the widget only points at it, while a text written inline or
    // made by CreateText is owned by the widget.
    Core::ResourceRegistry::Instance().AddText("Hello", TText("Registry text"));
    GUI::StaticText fromId("t", Parse("<Text><text id=\"Hello\"/></Text>"));
    EXPECT_FALSE(fromId.OwnsText());
    EXPECT_EQ("Registry text", fromId.GetText()->GetSourceText());
    EXPECT_FALSE(fromId.MouseDown(IPoint(0, 0)));

    GUI::StaticText text("t", Parse("<Text><position x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>"
                                    "<text font=\"Fixed\" align=\"left\">Plain</text></Text>"));
    EXPECT_TRUE(text.OwnsText());
    EXPECT_FALSE(text.MouseDown(IPoint(10, 10))) << "presses pass to the widgets below";
    EXPECT_EQ(0, text.GetSavedStyle().align);

    text.AcceptMessage(Message("CreateText", "{color=255;0;0;255}Red{}"));
    ASSERT_NE(nullptr, text.GetText());
    EXPECT_TRUE(text.OwnsText());
    // This pointer is good only until the SetText message below, which replaces the created text;
    // its style and words have to be checked before that.
    const TText* created = text.GetText();
    ASSERT_FALSE(created->GetLines().empty());
    ASSERT_FALSE(created->GetLines()[0].GetWords().empty());
    const TextStyle& word = created->GetLines()[0].GetWords()[0].Style();
    EXPECT_NE(Color(255, 255, 255, 255), word.color) << "the markup's colour stays";
    EXPECT_EQ(0, created->Style().align) << "defaults take the saved style";

    text.AcceptMessage(Message("SetText", "Hello"));
    EXPECT_FALSE(text.OwnsText()) << "the created text is freed";
    EXPECT_EQ("Registry text", text.GetText()->GetSourceText());
    text.Draw();
}

TEST_F(SimpleWidgetsTest, SolidRectFillsItsRectangleUntextured)
{
    GUI::SolidRect rect("r", Parse("<SolidRect visible=\"true\"><color r=\"10\" g=\"20\"/>"
                                   "<rectangle x=\"5\" y=\"6\" width=\"30\" height=\"40\"/></SolidRect>"));
    EXPECT_EQ(IRect(5, 6, 30, 40), rect.getClientRect());
    // The element leaves out b and a, and both default to 255.
    EXPECT_EQ(Color(10, 20, 255, 255), rect.getColor());
    EXPECT_TRUE(rect.getStatic());
    EXPECT_FALSE(rect.MouseDown(IPoint(10, 10))) << "static";
    rect.Draw();
    const auto calls = device.CallNames();
    const auto first = std::find(calls.begin(), calls.end(), "UnbindTextures");
    ASSERT_NE(calls.end(), first);
    EXPECT_EQ(1u, device.Draws().size());
}

// A caption's glyphs take the colour of everything around them: a layer drawn at half alpha (as
// in a fade) and a tinted parent widget show their text at that alpha, not at its own.
TEST_F(SimpleWidgetsTest, TextTakesTheTintOfItsLayerAndParent)
{
    struct Case
    {
        const char* what;
        Color layerColor;
        Color parentColor;
        uint32_t alpha;
    };
    // Layer and parent alphas multiply as shares of 255: 128 * 128 / 255 is about 64. The check
    // allows a difference of 1 for rounding along the way.
    const Case cases[] = {
        {"untinted", Color(255, 255, 255, 255), Color(255, 255, 255, 255), 255},
        {"layer at half alpha", Color(255, 255, 255, 128), Color(255, 255, 255, 255), 128},
        {"parent at half alpha", Color(255, 255, 255, 255), Color(255, 255, 255, 128), 128},
        {"both", Color(255, 255, 255, 128), Color(255, 255, 255, 128), 64},
    };
    for (const Case& c : cases)
    {
        Layer layer;
        layer.color = c.layerColor;
        GUI::Widget* parent = new GUI::Widget("parent");
        parent->setColor(c.parentColor);
        GUI::StaticText* text = new GUI::StaticText(
            "t", Parse("<Text><text font=\"Fixed\" align=\"left\">Hi</text></Text>"));
        parent->AddChild(text);
        layer.AddWidget(parent);
        layer.AddWidget(text);
        device.ClearRecord();
        layer.Draw(1.0f, 0.0f);
        // Keeps the last triangle draw of the frame, taken to be the caption's glyphs. It points
        // into the device's record, so the record must not be cleared before the checks are done.
        const TestSupport::RecordingRenderDevice::Draw* glyphs = nullptr;
        for (const auto& draw : device.Draws())
        {
            if (draw.name == "DrawTriangles")
                glyphs = &draw;
        }
        ASSERT_NE(nullptr, glyphs) << c.what;
        ASSERT_FALSE(glyphs->vertices.empty()) << c.what;
        EXPECT_NEAR(c.alpha, glyphs->vertices[0].color >> 24, 1u) << c.what;
        // Each tint pushed while drawing must have been popped again, or it would also colour
        // whatever is drawn next.
        EXPECT_EQ(0u, Render::GetColorStackDepth()) << c.what;
    }
}

namespace
{
// The largest u and v of the last draw made with the texture.
std::pair<float, float> LastUvExtent(const TestSupport::RecordingRenderDevice& device, const Render::Texture* texture)
{
    // Stays at -1 when no draw used the texture, which no expected coordinate can match. Each
    // matching draw starts again from 0, so the last one decides.
    std::pair<float, float> extent(-1.0f, -1.0f);
    for (const auto& draw : device.Draws())
    {
        if (draw.texture != texture || draw.vertices.empty())
            continue;
        extent = std::make_pair(0.0f, 0.0f);
        for (const Render::Vertex& v : draw.vertices)
            extent = std::make_pair(std::max(extent.first, v.u), std::max(extent.second, v.v));
    }
    return extent;
}

// A 200 x 20 picture in a 256 x 32 image: coordinates are shares of the picture, scaled once to the image.
Render::Texture* AddPaddedTexture(Render::Texture* texture)
{
    // The image is put back after the described size is set, so that the texture works out its
    // picture size with both known.
    const Render::Image copy = texture->GetImage();
    texture->SetDescribedSize(200, 20);
    texture->SetImage(copy);
    return texture;
}
} // namespace

// The fill shows its share of the picture, wherever the picture lies in a larger image.
TEST_F(SimpleWidgetsTest, SliderFillOfAPaddedImageShowsItsShareOfThePicture)
{
    struct Case
    {
        bool vertical;
        const char* setPos;
        float u, v;
    };
    // The picture covers 200/256 = 0.78125 of the image's width and 20/32 = 0.625 of its height.
    // At 50 percent the fill ends at u 0.390625; scaling to the image twice would give about
    // 0.305. The vertical case cuts v instead, 0.25 * 0.625 = 0.15625, and leaves u whole.
    const Case cases[] = {
        {false, "50", 0.5f * 200.0f / 256.0f, 20.0f / 32.0f},
        {false, "100", 200.0f / 256.0f, 20.0f / 32.0f},
        {true, "25", 200.0f / 256.0f, 0.25f * 20.0f / 32.0f},
    };
    AddTexture("htrack", 200, 10);
    AddTexture("vtrack20", 10, 20);
    Render::Texture* fill = AddPaddedTexture(AddTexture("fill", 256, 32));
    ASSERT_EQ(200, fill->GetBitmapRect().width);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setPos);
        GUI::Slider slider("s", Parse(std::string("<Slider vertical=\"") + (c.vertical ? "true" : "false") +
                                      "\"><position x=\"10\" y=\"20\"/><state inactive=\"" +
                                      (c.vertical ? "vtrack20" : "htrack") +
                                      "\" active=\"fill\" manipulator=\"knob\"/></Slider>"));
        slider.AcceptMessage(Message("SetPos", c.setPos));
        device.ClearRecord();
        slider.Draw();
        const std::pair<float, float> uv = LastUvExtent(device, fill);
        EXPECT_NEAR(c.u, uv.first, 1e-4f);
        EXPECT_NEAR(c.v, uv.second, 1e-4f);
    }
}

// A panel turned left to right shows the whole picture of a padded image, not a part of it.
TEST_F(SimpleWidgetsTest, FlippedPanelOfAPaddedImageShowsTheWholePicture)
{
    AddPaddedTexture(AddTexture("padded", 256, 32));
    GUI::Panel panel("p", Parse("<Panel><position x=\"0\" y=\"0\"/><texture name=\"padded\" flippedHor=\"true\"/></Panel>"));
    ASSERT_TRUE(panel.IsFlippedHorizontally());
    device.ClearRecord();
    panel.Draw();
    // Turning the picture swaps which side has the largest u but not its value, so the maximum is
    // still the picture's edge at 0.78125 and not the image's edge at 1.
    const std::pair<float, float> uv =
        LastUvExtent(device, Core::ResourceRegistry::Instance().GetTexture("padded", false));
    EXPECT_NEAR(200.0f / 256.0f, uv.first, 1e-4f);
    EXPECT_NEAR(20.0f / 32.0f, uv.second, 1e-4f);
}
