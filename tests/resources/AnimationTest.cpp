/*
 * Checks animations built from XML descriptions: how time turns into frames, how frames map to
 * texture rectangles or textures, and what gets drawn. The fixture registers two grid textures,
 * and small helpers turn attribute strings into animations and step them. The first update only
 * starts the clock, so tests begin with an update of zero seconds before they measure anything.
 * Other frame sources, a folder of images and a sheet, are written to a temporary folder first,
 * and broken or empty descriptions have to stay harmless.
 */
#include "resources/Animation.h"

#include "ImageFixtures.h"
#include "RegistryFixtures.h"
#include "render/DrawFunctions.h"
#include "render/Texture.h"
#include "resources/TextureSheet.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <string>
#include <vector>

using Render::Animation;

namespace
{
// One element parsed from text; the buffer outlives the nodes.
class ParsedElement
{
  public:
    explicit ParsedElement(const std::string& xml) : _buffer(xml.begin(), xml.end())
    {
        // The parser needs a terminating zero. It is added before parsing because growing the
        // vector later could move the text the nodes point into.
        _buffer.push_back('\0');
        // The parser works in place: it changes the buffer, and names and values in the nodes
        // point into it. That is why the text is copied into a vector of its own.
        _document.parse<0>(_buffer.data());
    }
    rapidxml::xml_node<char>* Get() { return _document.first_node(); }

  private:
    // Declared before the document, so it is destroyed after it.
    std::vector<char> _buffer;
    rapidxml::xml_document<char> _document;
};

class AnimationTest : public RegistryTest
{
  protected:
    void SetUp() override
    {
        // The base class goes first, as the registry is used right below.
        RegistryTest::SetUp();
        // A grid texture: four 64 x 64 frames side by side, and an 8-frame sheet of 2 rows.
        _grid = boost::make_shared<Render::Texture>(256, 64, 255);
        Registry().RegisterTexture("strip", _grid, "strip.png", "Test");
        Registry().RegisterTexture("sheet", boost::make_shared<Render::Texture>(256, 128, 255), "sheet.png", "Test");
    }

    Animation Make(const std::string& xml)
    {
        ParsedElement element(xml);
        // The parsed text is gone once this returns, so the animation must have copied whatever it
        // needs from the element.
        return Animation(element.Get());
    }

    // A grid animation over frames 0 .. count - 1 with the given playback attributes.
    Animation Grid(int count, const std::string& playback, const std::string& frames = "")
    {
        // Writes "last" out as count - 1, because a count on its own leaves the range at frame 0.
        // Further attributes such as "first" are added to the same element.
        return Make(R"(<animation id="a" texture="strip"><frames width="64" height="64" count=")" +
                    std::to_string(count) + "\" last=\"" + std::to_string(count - 1) + "\" " + frames + "/><playback " +
                    playback + "/></animation>");
    }

    std::vector<int> Steps(Animation& animation, int updates, float dt)
    {
        // The list starts with the frame before any update, so it holds one entry more than there
        // are updates.
        std::vector<int> frames{animation.GetCurrentFrame()};
        for (int i = 0; i < updates; ++i)
        {
            animation.Update(dt);
            frames.push_back(animation.GetCurrentFrame());
        }
        return frames;
    }

    TexturePtr _grid;
};

TEST_F(AnimationTest, PlaybackFlagsWalkTheFrameRange)
{
    struct Case
    {
        const char* name;
        const char* playback;
        const char* frames;
        std::vector<int> expected;
        bool playingAfter;
    };
    // Frames 0 to 3 unless the frames element narrows the range; the first update only starts the clock.
    const Case cases[] = {
        {"0 forward once", R"(fps="10")", "", {0, 0, 1, 2, 3, 3, 3}, false},
        {"1 backward once", R"(fps="10" forward="false")", "", {3, 3, 2, 1, 0, 0, 0}, false},
        {"2 forward and back", R"(fps="10" pingpong="true")", "", {0, 0, 1, 2, 3, 2, 1, 0, 0, 0}, false},
        {"3 backward and forward", R"(fps="10" pingpong="1" forward="0")", "", {3, 3, 2, 1, 0, 1, 2, 3, 3}, false},
        {"4 loop", R"(fps="10" loop="true")", "", {0, 0, 1, 2, 3, 0, 1, 2, 3, 0}, true},
        {"5 backward loop", R"(fps="10" loop="true" forward="false")", "", {3, 3, 2, 1, 0, 3, 2, 1}, true},
        {"6 ping-pong", R"(fps="10" loop="true" pingpong="true")", "", {0, 0, 1, 2, 3, 2, 1, 0, 1, 2}, true},
        {"7 ping-pong backward",
         R"(fps="10" loop="true" pingpong="true" forward="false")",
         "",
         {3, 3, 2, 1, 0, 1, 2, 3, 2},
         true},
        {"4 loop over 2 to 5", R"(fps="10" loop="true")", R"(first="2")", {2, 2, 3, 4, 5, 2, 3, 4, 5, 2}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only the last case narrows the range. It asks for 6 frames, so "last" is 5 and first="2"
        // gives the range 2 to 5.
        const bool isNarrow = c.frames[0] != 0;
        Animation animation = Grid(isNarrow ? 6 : 4, c.playback, c.frames);
        // One update fewer than expected entries, since the starting frame is already one of them.
        const std::vector<int> steps = Steps(animation, int(c.expected.size()) - 1, 0.1f);
        EXPECT_EQ(c.expected, steps);
        EXPECT_EQ(c.playingAfter, animation.IsPlaying());
    }
}

TEST_F(AnimationTest, LoopSetsWrappedOnTheUpdateThatWraps)
{
    Animation animation = Grid(6, R"(fps="10" loop="true")", R"(first="2")");
    // Starts the clock, so that each of the five updates below moves exactly one frame.
    animation.Update(0.0f);
    std::vector<bool> wrapped;
    for (int i = 0; i < 5; ++i)
    {
        animation.Update(0.1f);
        wrapped.push_back(animation.IsWrapped());
    }
    // From frame 2 the updates reach 3, 4 and 5, the fourth goes back to 2 and sets the flag, and
    // the fifth reaches 3 and clears it. The flag must therefore be read after each update.
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), wrapped);
}

TEST_F(AnimationTest, LongUpdateUsesUpTheTimeAndStops)
{
    Animation animation = Grid(3, R"(fps="10")");
    animation.Update(0.0f);
    EXPECT_EQ(0, animation.GetCurrentFrame());
    // 0.25 seconds hold two whole frame times of 0.1, so one update goes from frame 0 to 2 and
    // carries 0.05 over.
    animation.Update(0.25f);
    EXPECT_EQ(2, animation.GetCurrentFrame());
    // Reaching the last frame does not end playback; it ends when that frame's own time has run
    // out.
    EXPECT_TRUE(animation.IsPlaying());
    // 0.05 carried over and 0.1 more complete the last frame's time, so playback stops there and
    // the frame stays.
    animation.Update(0.1f);
    EXPECT_EQ(2, animation.GetCurrentFrame());
    EXPECT_FALSE(animation.IsPlaying());

    // Starting over returns to the first frame and sets the time to -1.
    animation.Play(true);
    EXPECT_EQ(0, animation.GetCurrentFrame());
    EXPECT_FLOAT_EQ(-1.0f, animation.GetTime());
}

TEST_F(AnimationTest, WithoutFpsUpdateReturnsAndKeepsTheFrame)
{
    // No "fps": the frame time stays 0 and a step would never use up the time.
    Animation animation = Grid(4, R"(loop="true")");
    EXPECT_FLOAT_EQ(0.0f, animation.GetFrameTime());
    for (int i = 0; i < 3; ++i)
        animation.Update(0.5f);
    EXPECT_EQ(0, animation.GetCurrentFrame());
    // A picture that cannot advance is still drawn, once.
    animation.Draw(IPoint(0, 0));
    EXPECT_EQ(1u, _device.Draws().size());

    // A negative or an absurdly high rate is no better.
    for (const char* fps : {"-5", "1e38"})
    {
        SCOPED_TRACE(fps);
        // -5 gives a negative frame time that can never be used up. 1e38 gives one so small that
        // 1000 seconds would take about 1e41 single steps.
        Animation odd = Grid(4, std::string("loop=\"true\" fps=\"") + fps + "\"");
        odd.Update(0.0f);
        odd.Update(1000.0f);
        // Only two things matter here: the update returns, and the frame stays inside 0 to 3.
        // Which frame it is stays open.
        EXPECT_GE(odd.GetCurrentFrame(), 0);
        EXPECT_LE(odd.GetCurrentFrame(), 3);
    }
}

TEST_F(AnimationTest, GridRectangleOfFrames)
{
    Animation strip = Grid(4, R"(fps="10")");
    // Frame 3 starts at pixel 192 of 256, which is 0.75, and ends at the right edge. The single
    // row fills the whole height.
    strip.SetCurrentFrame(3);
    EXPECT_FLOAT_EQ(0.75f, strip.GetFrameRect().xStart);
    EXPECT_FLOAT_EQ(1.0f, strip.GetFrameRect().xEnd);
    EXPECT_FLOAT_EQ(0.0f, strip.GetFrameRect().yStart);
    EXPECT_FLOAT_EQ(1.0f, strip.GetFrameRect().yEnd);

    // Rows count from the top of the picture, v from its bottom: frame 5 of 4 per row is row 1, column 1.
    Animation sheet = Make(R"(<animation id="b" texture="sheet"><frames width="64" height="64" count="8" last="7"/>
                              </animation>)");
    // Frame 0 lies in the top row of two, so its v runs from 0.5 to 1.
    EXPECT_FLOAT_EQ(0.0f, sheet.GetFrameRect().xStart);
    EXPECT_FLOAT_EQ(0.5f, sheet.GetFrameRect().yStart);
    EXPECT_FLOAT_EQ(1.0f, sheet.GetFrameRect().yEnd);
    sheet.SetCurrentFrame(5);
    // Frame 5 is in column 5 - 4 = 1, which spans pixels 64 to 128 of 256, and in the lower row,
    // whose v runs from 0 to 0.5.
    EXPECT_FLOAT_EQ(0.25f, sheet.GetFrameRect().xStart);
    EXPECT_FLOAT_EQ(0.5f, sheet.GetFrameRect().xEnd);
    EXPECT_FLOAT_EQ(0.0f, sheet.GetFrameRect().yStart);
    EXPECT_FLOAT_EQ(0.5f, sheet.GetFrameRect().yEnd);
}

TEST_F(AnimationTest, FrameRangeRulesAndSetCurrentFrameWrap)
{
    Animation animation = Grid(6, R"(fps="10")", R"(first="2")");
    EXPECT_EQ(2, animation.GetFirstFrame());
    EXPECT_EQ(5, animation.GetLastFrame());
    // Wrapping counts from the first frame over the range's length of 4: 9 is 7 past frame 2, 7
    // leaves 3, and 2 + 3 = 5.
    animation.SetCurrentFrame(9);
    EXPECT_EQ(5, animation.GetCurrentFrame());
    // Numbers below the range wrap from its end: 0 is two before frame 2, which gives the second
    // frame from the end, 4.
    animation.SetCurrentFrame(0);
    EXPECT_EQ(4, animation.GetCurrentFrame());

    // "count" without "last" keeps the range 0 to 0.
    Animation single = Make(R"(<animation id="c" texture="strip"><frames width="64" height="64" count="8"/>
                               <playback fps="10" loop="true"/></animation>)");
    EXPECT_EQ(0, single.GetLastFrame());
    single.Update(0.0f);
    // Three frame times pass, but a range of one frame loops onto itself.
    single.Update(0.3f);
    EXPECT_EQ(0, single.GetCurrentFrame());

    // Out-of-range values fall back to the ends.
    Animation clamped = Grid(4, R"(fps="10")", R"(first="9")");
    // 9 lies beyond the last frame, so the range starts at 0 again.
    EXPECT_EQ(0, clamped.GetFirstFrame());
    Animation lastLow = Make(R"(<animation id="d" texture="strip"><frames width="64" height="64" count="4" last="-1"/>
                                </animation>)");
    // A negative "last" falls back to the end of the four frames, not to 0.
    EXPECT_EQ(3, lastLow.GetLastFrame());
}

TEST_F(AnimationTest, EmptyRangeNeitherHangsNorMoves)
{
    // No source at all: no frames, last frame -1.
    Animation empty = Make(R"(<animation id="e"><frames last="3"/><playback fps="10" loop="true"/></animation>)");
    // Asking for last="3" creates no frames; the count comes from the source, and there is none.
    EXPECT_EQ(0, empty.GetFrameCount());
    empty.Update(0.0f);
    // The range has length 0 here, so neither stepping through the time nor wrapping a frame
    // number may loop over it or divide by it.
    empty.Update(1.0f);
    empty.SetCurrentFrame(7);
    empty.Draw(IPoint(0, 0));
    EXPECT_TRUE(_device.Draws().empty());
    EXPECT_EQ(0, empty.Bind(0, 0));
    EXPECT_FALSE(empty.IsTransparentAt(1, 1));
}

TEST_F(AnimationTest, BlendModeWeights)
{
    struct Case
    {
        int mode;
        float p;
        float current;
        float next;
    };
    // Mode 1 fades evenly over the frame time. Modes 2 and 4 show one frame and then switch to an
    // equal mix late in the frame, mode 4 later than mode 2: at 0.8 it still shows one. Mode 3
    // gives both frames 0.707 at the middle, so the weights add up to more than 1. The unknown
    // mode 9 behaves like mode 0 and does not blend.
    const Case cases[] = {
        {0, 0.5f, 1.0f, 0.0f},
        {1, 0.25f, 0.75f, 0.25f},
        {2, 0.75f, 0.5f, 0.5f},
        {2, 0.4f, 1.0f, 0.0f},
        {3, 0.5f, 0.70710677f, 0.70710677f},
        {4, 0.9f, 0.5f, 0.5f},
        {4, 0.8f, 1.0f, 0.0f},
        {9, 0.5f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " p " << c.p);
        // Every case expects a current weight of at least 0.5, so a mode that sets nothing cannot
        // pass by accident.
        float current = 0, next = 0;
        Animation::BlendWeights(c.mode, c.p, current, next);
        EXPECT_NEAR(c.current, current, 1e-5f);
        EXPECT_NEAR(c.next, next, 1e-5f);
    }
}

TEST_F(AnimationTest, CrossFadeDrawsBothFramesAtHalfAlpha)
{
    Animation animation = Make(R"(<animation id="f" texture="strip" alphaBlend="2"><frames width="64" height="64"
                                  count="4" last="3"/><playback fps="10" loop="true"/></animation>)");
    animation.Update(0.0f);
    // 0.075 of a frame time of 0.1 is late enough for mode 2 to mix both frames equally.
    animation.Update(0.075f); // p = 0.75
    animation.Draw(IPoint(10, 20));
    ASSERT_EQ(2u, _device.Draws().size());
    // Alpha is the top byte of the colour. Half of 255 is 127.5, so the check allows for rounding
    // either way.
    for (const auto& draw : _device.Draws())
        EXPECT_NEAR(128, int(draw.vertices[0].color >> 24), 1);
    // The second draw shows frame 1 of the strip.
    EXPECT_FLOAT_EQ(0.0f, _device.Draws()[0].vertices[0].u);
    EXPECT_FLOAT_EQ(0.25f, _device.Draws()[1].vertices[0].u);
    // Fading must take back every colour it pushed, or later draws would inherit the half alpha.
    EXPECT_EQ(0u, Render::GetColorStackDepth());

    // Clears the two draws above, so the count of one belongs to the next draw alone.
    _device.ClearRecord();
    animation.SetTime(0.04f); // p = 0.4: the current frame only, opaque
    animation.Draw();
    ASSERT_EQ(1u, _device.Draws().size());
    EXPECT_EQ(255, int(_device.Draws()[0].vertices[0].color >> 24));
}

TEST_F(AnimationTest, MirroredFrameRunsRightToLeft)
{
    Animation animation = Make(R"(<animation id="g" texture="strip"><frames width="50" height="64" count="4" last="3"/>
                                  </animation>)");
    animation.SetMirrored(true);
    animation.Draw(IPoint(100, 0));
    ASSERT_EQ(1u, _device.Draws().size());
    const auto& vertices = _device.Draws()[0].vertices;
    // The frame is 50 wide and drawn at x = 100. Mirroring swaps the horizontal ends, so the first
    // vertex sits at 150 and the second at 100, while the picture covers the same area.
    EXPECT_FLOAT_EQ(150.0f, vertices[0].x);
    EXPECT_FLOAT_EQ(100.0f, vertices[1].x);

    _device.ClearRecord();
    animation.SetMirrored(false);
    // Called without a position, it draws where the last positioned draw was, at x = 100.
    animation.Draw();
    EXPECT_FLOAT_EQ(100.0f, _device.Draws()[0].vertices[0].x);
    EXPECT_FLOAT_EQ(150.0f, _device.Draws()[0].vertices[1].x);
}

TEST_F(AnimationTest, FrameListPlaysInNumberOrder)
{
    TestSupport::TempDir dir;
    // One small image of 8 x 4 serves for all files, as only names, order and size matter here.
    const std::string png = ImageFixtures::PngBytes(8, 4, 6, ImageFixtures::Flat(8, 4, 4, {1, 2, 3, 255}));
    // Written out of order, with one name that does not match the base name. Sorting as text would
    // put walk10 before walk2, so the expected order needs the number to be compared as a number.
    for (const char* name : {"walk10.png", "walk2.png", "walk1.png", "other.png"})
        dir.Write(std::string("walk/") + name, png);
    Animation animation = Make(R"(<animation id="w" group="Walk" path=")" + dir.File("walk") +
                               R"(" basename="walk"><playback fps="10" loop="true"/></animation>)");
    ASSERT_EQ(3, animation.GetFrameCount());
    std::vector<std::string> order;
    for (Render::Texture* texture : animation.GetFrameTextures())
        order.push_back(texture->GetPath().substr(texture->GetPath().rfind('/') + 1));
    EXPECT_EQ((std::vector<std::string>{"walk1.png", "walk2.png", "walk10.png"}), order);
    // The size comes from the first frame's file.
    EXPECT_EQ(8, animation.GetFrameWidth());
    EXPECT_EQ(4, animation.GetFrameHeight());
    // Without a "frames" element the range covers the whole list, here 0 to 2.
    EXPECT_EQ(2, animation.GetLastFrame());
    // Registered in the group, not uploaded.
    EXPECT_TRUE(Registry().Textures().Has(dir.File("walk/walk2.png")));

    animation.Update(0.0f);
    animation.Update(0.1f);
    // In a frame list each frame is a texture of its own, so after one step the second one is
    // current.
    EXPECT_EQ(animation.GetFrameTextures()[1], animation.GetCurrentTexture());
}

TEST_F(AnimationTest, CloneSharesTexturesAndPlaysOnItsOwn)
{
    Animation animation = Grid(4, R"(fps="10" loop="true")");
    AnimationPtr copy = animation.Clone();
    // Only the copy is updated: 0.2 seconds at 10 fps take it to frame 2, while the source stays
    // at 0.
    copy->Update(0.0f);
    copy->Update(0.2f);
    EXPECT_EQ(2, copy->GetCurrentFrame());
    EXPECT_EQ(0, animation.GetCurrentFrame());
    EXPECT_EQ(animation.GetGridTexture(), copy->GetGridTexture());
}

TEST_F(AnimationTest, DescriptionSectionRegistersAndClones)
{
    TestSupport::TempDir dir;
    const std::string file = dir.Write("res.xml", R"(<Resources><Animations group="Fish">
        <animation id="coin" texture="strip"><frames width="64" height="64" count="4" last="3"/>
        <playback fps="12"/></animation></Animations></Resources>)");
    Registry().LoadDescriptionFile(file);
    const auto* entry = Registry().Animations().Find("coin");
    ASSERT_NE(nullptr, entry);
    // The group comes from the enclosing section, not from the animation element.
    EXPECT_EQ("Fish", entry->group);
    // An animation that names no path is registered with the word "None" instead of an empty text.
    EXPECT_EQ("None", entry->path);
    AnimationPtr first = Registry().GetAnimation("coin");
    AnimationPtr second = Registry().GetAnimation("coin");
    ASSERT_TRUE(first && second);
    // Each request returns an object of its own, so two users of the same animation do not move
    // each other's frames.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NEAR(1.0f / 12.0f, first->GetFrameTime(), 1e-6f);
}
} // namespace

// A sheet named by "sheetId" gives the frames; "first_frame" and "last_frame" cut a range out of
// it (a value outside the sheet falls back to its end), and the "frames" element counts from the
// range's start.
TEST_F(AnimationTest, ASheetRangePlaysItsOwnFramesAndCountsFromItsStart)
{
    TestSupport::TempDir dir;
    std::string frames = R"(<Frames frameWidth="2" frameHeight="2" atlasWidth="0">)";
    // Six frames of 2 x 2 in one row, at x = 0, 2, 4 and so on up to 10.
    for (int i = 0; i < 6; ++i)
        frames += "<frame path=\"f" + std::to_string(i) + ".png\" x=\"" + std::to_string(2 * i) +
                  "\" y=\"0\" width=\"2\" height=\"2\" innerX=\"0\" innerY=\"0\"/>";
    dir.Write("atlas.xml", frames + "</Frames>");
    // The image named here is never written, so the frame list has to come from the XML alone.
    Registry().LoadDescriptionFile(dir.Write("resources.xml", "<Resources><Sheets><sheet path=\"" + dir.Path() +
                                                                  "/atlas.png\" xml=\"" + dir.Path() +
                                                                  "/atlas.xml\" id=\"six\"/></Sheets></Resources>"));
    // The sheet element names no group, and the sheet is found under "Common".
    Render::TextureSheet* sheet = Registry().GetSheet("six", "Common");
    ASSERT_NE(nullptr, sheet);
    ASSERT_EQ(6, sheet->GetFrameCount());

    const struct
    {
        const char* attributes;
        const char* children;
        // The count is the number of frames cut from the sheet, and narrowing by the "frames"
        // element does not reduce it. First and last are numbers within the whole sheet.
        int count, first, last;
        int asked, shown; // SetCurrentFrame(asked) shows frame `shown`
    } cases[] = {
        {"", "", 6, 0, 5, 7, 1},
        {R"(first_frame="2" last_frame="4")", "", 3, 2, 4, 1, 3},
        {R"(first_frame="2" last_frame="4")", R"(<frames last="1"/>)", 3, 2, 3, 0, 2},
        {R"(first_frame="2" last_frame="4")", R"(<frames first="1" last="9"/>)", 3, 3, 4, 5, 3},
        {R"(first_frame="9" last_frame="-1")", "", 6, 0, 5, 4, 4},
        {R"(first_frame="3")", "", 6, 0, 5, 4, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.attributes) + c.children);
        Animation animation = Make(std::string(R"(<animation id="s" group="Common" sheetId="six" )") + c.attributes + ">" +
                                   c.children + R"(<playback fps="10" loop="true"/></animation>)");
        EXPECT_EQ(c.count, animation.GetFrameCount());
        EXPECT_EQ(c.first, animation.GetFirstFrame());
        EXPECT_EQ(c.last, animation.GetLastFrame());
        // Playback starts on the range's first frame, not on the sheet's.
        EXPECT_EQ(c.first, animation.GetCurrentFrame());
        EXPECT_EQ(sheet->GetFrame(c.first), animation.GetCurrentTexture());
        EXPECT_EQ(2, animation.GetFrameWidth());
        animation.SetCurrentFrame(c.asked);
        EXPECT_EQ(c.shown, animation.GetCurrentFrame());
        EXPECT_EQ(sheet->GetFrame(c.shown), animation.GetCurrentTexture());
    }
}

// A sheet the registry does not have leaves the animation without a frame: it draws, binds and
// hits nothing.
TEST_F(AnimationTest, AMissingSheetDrawsAndHitsNothing)
{
    Animation animation = Make(R"(<animation id="s" sheetId="absent"><playback fps="10"/></animation>)");
    EXPECT_EQ(nullptr, animation.GetCurrentTexture());
    EXPECT_EQ(0, animation.Bind(0, 0));
    EXPECT_FALSE(animation.IsTransparentAt(0, 0));
    animation.Draw(IPoint(10, 10));
    animation.Update(1.0f);
    // Drawing and updating only have to return here, and the frame number stays 0 although there
    // is no frame behind it.
    EXPECT_EQ(0, animation.GetCurrentFrame());
}
