/*
 * Checks the parts of the movie player one by one and then together: channels that turn keys into
 * values, triggers, frame animations, resources, drawn objects and the Lua script. Objects are
 * built from small XML texts; an interpolator's Step works out the channel values for a progress
 * between 0 and 1, fires the triggers passed on the way and updates the object, after which Draw
 * or a getter shows the outcome. Key and trigger times are frame numbers, the last frame being
 * progress 1. The final tests run a whole MoviePlayer, which adds time and script calls.
 */
#include "effects/Interpolator.h"
#include "effects/MoviePlayer.h"
#include "effects/MoviePlayerObject.h"
#include "effects/MoviePlayerResources.h"

#include "Core/math/Vector3.h"
#include "MovieTestKit.h"
#include "render/Image.h"
#include "support/LogCapture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace
{
// The elements belong to the document, so the caller has to keep the returned pointer for as long
// as it uses the root element.
std::unique_ptr<TiXmlDocument> Parse(const std::string& text)
{
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument);
    document->Parse(text.c_str());
    return document;
}

// Wraps the keys in a root element, because a channel reads the key children of the element it is
// given; angle chooses the reader and the evaluator that go the short way round.
float EvaluateAt(const std::string& keys, int frameCount, float progress, bool angle)
{
    std::unique_ptr<TiXmlDocument> document = Parse("<c>" + keys + "</c>");
    InterpolatorChannel channel;
    if (angle)
        channel.ReadAngles(document->RootElement(), frameCount);
    else
        channel.Read(document->RootElement(), frameCount);
    return angle ? channel.EvaluateAngle(progress) : channel.Evaluate(progress);
}

TEST(MovieChannelTest, ValuesFollowTheKeyRules)
{
    // The default curve is a Hermite one. At a quarter of the way from 0 to 100, with both
    // tangents at half the difference, 50, the blend gives 15.625 from the end value and 50 *
    // (0.140625 - 0.046875) = 4.6875 from the tangents, 20.3125 in all. Keys marked const have
    // flat tangents and stop at 15.625; keys marked linear give 25.
    struct Case
    {
        const char* name;
        const char* keys;
        bool angle;
        float progress;
        float expected;
    } cases[] = {
        {"linear", R"(<key t="0" value="0" linear="true"/><key t="10" value="100" linear="true"/>)", false, 0.25f,
         25.0f},
        {"hermite", R"(<key t="0" value="0"/><key t="10" value="100"/>)", false, 0.25f, 20.3125f},
        {"const", R"(<key t="0" value="0" const="true"/><key t="10" value="100" const="true"/>)", false, 0.25f,
         15.625f},
        {"before first", R"(<key t="2" value="7"/><key t="10" value="100"/>)", false, 0.0f, 7.0f},
        {"after last", R"(<key t="0" value="7"/><key t="5" value="100"/>)", false, 0.9f, 100.0f},
        {"single key", R"(<key t="5" value="3"/>)", false, 0.5f, 3.0f},
        {"at a key", R"(<key t="0" value="0"/><key t="5" value="40"/><key t="10" value="0"/>)", false, 0.5f, 40.0f},
        {"duplicate time keeps first", R"(<key t="0" value="0" linear="true"/><key t="10" value="100" linear="true"/>
            <key t="10" value="500" linear="true"/>)", false, 1.0f, 100.0f},
        {"value carried over", R"(<key t="0" value="8"/><key t="10"/>)", false, 0.5f, 8.0f},
        {"angle short way", R"(<key t="0" value="350" linear="true"/><key t="10" value="10" linear="true"/>)", true,
         0.5f, 0.0f},
        {"angle quarter", R"(<key t="0" value="350" linear="true"/><key t="10" value="10" linear="true"/>)", true,
         0.25f, 355.0f},
        // A first key without "t" sits at the last frame; a later one takes the frame before it.
        {"first key without t", R"(<key value="100" linear="true"/><key t="0" value="0" linear="true"/>)", false,
         0.5f, 50.0f},
        {"later key without t", R"(<key t="0" value="0" linear="true"/><key value="100" linear="true"/>
            <key t="10" value="40" linear="true"/>)", false, 0.5f, 20.0f},
        // Middle key of 0, 20, 100 at frames 0, 2, 10: slope 100, out 0.8 * 100, in 0.2 * 100; the ends
        // take half their segment's difference.
        {"middle key out", R"(<key t="0" value="0"/><key t="2" value="20"/><key t="10" value="100"/>)", false, 0.6f,
         65.0f},
        {"middle key in", R"(<key t="0" value="0"/><key t="2" value="20"/><key t="10" value="100"/>)", false, 0.1f,
         8.75f},
        {"const middle key is flat", R"(<key t="0" value="0"/><key t="5" value="50" const="true"/>
            <key t="10" value="100"/>)", false, 0.25f, 28.125f},
        {"linear segment beside a curved one", R"(<key t="0" value="0" linear="true"/>
            <key t="5" value="50" linear="true"/><key t="10" value="0"/>)", false, 0.25f, 25.0f},
        {"curved segment beside a linear one", R"(<key t="0" value="0" linear="true"/>
            <key t="5" value="50" linear="true"/><key t="10" value="0"/>)", false, 0.75f, 28.125f},
        // The middle angle's tangents come from both differences taken the short way.
        {"angle middle key", R"(<key t="0" value="350"/><key t="5" value="10"/><key t="10" value="30"/>)", true,
         0.25f, 358.75f},
        {"angle past a full turn", R"(<key t="0" value="350" linear="true"/><key t="10" value="10" linear="true"/>)",
         true, 0.75f, 5.0f},
        {"single angle key as written", R"(<key t="0" value="400"/>)", true, 0.5f, 400.0f},
    };
    // With 11 frames, frame 10 is progress 1. So 0.6 lies halfway between frames 2 and 10, where
    // the middle key case gives 60 + 80 / 8 - 40 / 8 = 65. A later key without t takes frame 0
    // from the key before it and is dropped as a duplicate, which leaves a line from 0 to 40 and
    // 20 at its middle.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EvaluateAt(c.keys, 11, c.progress, c.angle), c.expected, 1e-4f);
    }
}

// One frame would put every key at frame / 0; the frame numbers stand as the times instead.
TEST(MovieChannelTest, OneFrameMovieKeepsItsKeysApart)
{
    // The keys stand at times 0 and 1, so progress 0.5 is halfway from 0 to 10.
    EXPECT_NEAR(EvaluateAt(R"(<key t="0" value="0" linear="true"/><key t="1" value="10" linear="true"/>)", 1, 0.5f,
                           false),
                5.0f, 1e-4f);
}

// Writes down the triggers and counts the updates that reach an object, without drawing or loading
// anything.
class CommandLog final : public MoviePlayerStaticObject
{
  public:
    explicit CommandLog(const TiXmlElement* element, int frameCount) : MoviePlayerStaticObject(element)
    {
        // The picture's interpolator reads the triggers from the element, so the tests use the
        // real trigger code with no picture resource.
        interpolator.reset(new PictureInterpolator(element, this, frameCount));
    }
    void DrawContent() override {}
    void Update(float) override { ++updates; }
    // Returning false reports the command as not taken by this class; hide and show still work, as
    // the base class deals with them.
    bool Command(const std::string& trigger) override
    {
        commands += trigger + ";";
        return false;
    }
    std::string commands;
    int updates = 0;
};

TEST(MovieTriggerTest, TriggersFireOnceInTimeThenFileOrder)
{
    std::unique_ptr<TiXmlDocument> document = Parse(R"(<picture id="p"><triggers>
        <trigger t="10" command="c"/><trigger t="0" command="a"/><trigger t="10" command="d"/>
        <trigger t="5" command="b"/><trigger t="30" command="last"/></triggers></picture>)");
    // With 31 frames a trigger at t 10 is due at progress 10 / 30 and one at t 30 at progress 1.
    CommandLog object(document->RootElement(), 31);
    ObjectInterpolator& channels = *object.GetInterpolator();
    channels.Step(&object, 0.0f, 0.1f);
    EXPECT_EQ(object.commands, "a;");
    // Jumps over frame 5, whose trigger must still fire and come first; c and d share a frame and
    // keep the order of the file.
    channels.Step(&object, 10.0f / 30.0f, 0.1f);
    EXPECT_EQ(object.commands, "a;b;c;d;");
    channels.Step(&object, 10.0f / 30.0f, 0.1f);
    EXPECT_EQ(object.commands, "a;b;c;d;");
    channels.Step(&object, 1.0f, 0.1f);
    EXPECT_EQ(object.commands, "a;b;c;d;last;");
    // The movie looped: nothing fires in the step that falls back.
    channels.Step(&object, 0.2f, 0.1f);
    EXPECT_EQ(object.commands, "a;b;c;d;last;");
    // Each of the five steps so far called Update once, even the one that fell back.
    EXPECT_EQ(object.updates, 5);
    // After a reset the triggers at time 0 fire again.
    object.Reset();
    channels.Step(&object, 0.0f, 0.1f);
    EXPECT_EQ(object.commands, "a;b;c;d;last;a;");
}

TEST(MovieTriggerTest, HideAndShowCoverTheMiddleThird)
{
    std::unique_ptr<TiXmlDocument> document = Parse(R"(<picture id="p"><triggers>
        <trigger t="10" command="hide"/><trigger t="20" command="show"/></triggers></picture>)");
    CommandLog object(document->RootElement(), 31);
    for (int step = 0; step <= 30; ++step)
    {
        SCOPED_TRACE(step);
        object.GetInterpolator()->Step(&object, step / 30.0f, 0.0f);
        // A trigger counts as reached on its own frame, so step 10 is already hidden and step 20
        // already shown.
        EXPECT_EQ(object.IsVisible(), step < 10 || step >= 20);
    }
    // Pictures take no start or stop.
    EXPECT_FALSE(object.ExecuteCommand("start"));
}

TEST(MovieAnimationTest, PingPongPlaysForthAndBack)
{
    MoviePlayerAnimationResource frames;
    // Null frames are enough: the animation steps through indexes and needs just the number of
    // frames.
    frames.frames.assign(4, nullptr);
    MoviePlayerVariableSpeedAnimation animation(&frames, 10.0f);
    // Mode 6 runs back and forth without end, while mode 4 below starts over at frame 0.
    animation.SetMode(6);
    std::vector<int> seen{animation.currentFrame};
    for (int i = 0; i < 8; ++i)
    {
        // Slightly more than a tenth of a second at 10 frames a second, so rounding cannot leave a
        // step just short of the next frame; the excess after eight steps is under a hundredth of
        // a frame.
        animation.Update(0.1001f, 10.0f);
        seen.push_back(animation.currentFrame);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2}));
    frames.frames.clear();

    MoviePlayerAnimationResource four;
    four.frames.assign(4, nullptr);
    MoviePlayerVariableSpeedAnimation looping(&four, 10.0f);
    looping.SetMode(4);
    std::vector<int> loop{looping.currentFrame};
    for (int i = 0; i < 5; ++i)
    {
        looping.Update(0.1001f, 10.0f);
        loop.push_back(looping.currentFrame);
    }
    EXPECT_EQ(loop, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    four.frames.clear();
}

TEST(MovieAnimationTest, ModesAndTheTrapezoidRate)
{
    // At 8 frames a second 0.125 s is exactly one frame, and both numbers are exact in binary, so
    // no drift creeps in. The expected frames of the modes that play once run past their end, to
    // show that the animation then stays at rest.
    struct Case
    {
        const char* name;
        int mode;
        float initialFps, fps, dt;
        std::vector<int> frames;
        bool playingAfter;
    } cases[] = {
        {"once stops at the last frame", 0, 8, 8, 0.125f, {0, 1, 2, 3, 3, 3}, false},
        {"ping-pong once stops back at the first", 2, 8, 8, 0.125f, {0, 1, 2, 3, 2, 1, 0, 0}, false},
        // (0 + 16) / 2 * 0.125 is one frame, then (16 + 16) / 2 * 0.125 two.
        {"rate averages the last two fps", 4, 0, 16, 0.125f, {0, 1, 3}, true},
        {"unknown mode changes nothing", 3, 8, 8, 0.125f, {2, 3, 3}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MoviePlayerAnimationResource frames;
        frames.frames.assign(4, nullptr);
        MoviePlayerVariableSpeedAnimation animation(&frames, c.initialFps);
        // The unknown mode starts at frame 2, so that a SetMode which went back to frame 0 would
        // be noticed.
        animation.currentFrame = c.mode == 3 ? 2 : 0;
        animation.SetMode(c.mode);
        std::vector<int> seen{animation.currentFrame};
        while (seen.size() < c.frames.size())
        {
            animation.Update(c.dt, c.fps);
            seen.push_back(animation.currentFrame);
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(animation.playing, c.playingAfter);
        frames.frames.clear();
    }
}

class MovieResourcesTest : public MovieTest::DataFolderTest
{
};

TEST_F(MovieResourcesTest, FrameFileNamesArePaddedToTheDigitsOfStartPlusCount)
{
    // The width is the digit count of start + count, not of the last number: 0 + 12 = 12 gives two
    // digits and 0 + 5 one. With start 8, count 3 and step 5 the sum is 11, so the numbers are 08,
    // 13 and 18.
    struct Case
    {
        int count, start, step;
        const char* first;
        const char* last;
    } cases[] = {{12, 0, 1, "anim/fish_00.png", "anim/fish_11.png"},
                 {5, 0, 1, "anim/fish_0.png", "anim/fish_4.png"},
                 {3, 8, 5, "anim/fish_08.png", "anim/fish_18.png"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        TiXmlElement element("FrameAnimation");
        element.SetAttribute("path", "anim/");
        element.SetAttribute("prefix", "fish_");
        element.SetAttribute("extension", "png");
        element.SetAttribute("count", c.count);
        element.SetAttribute("start", c.start);
        element.SetAttribute("step", c.step);
        std::vector<std::string> names = MoviePlayer::ResourceManager::FrameFileNames(&element);
        ASSERT_EQ(names.size(), size_t(c.count));
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
    }
}

TEST_F(MovieResourcesTest, CutFramesCountRowsFromTheEndOfTheImage)
{
    Render::Image image;
    image.width = 256;
    image.height = 128;
    image.bytesPerPixel = 4;
    image.pixels.resize(image.ExpectedSize());
    // Each pixel's first byte holds its stored row, the second its column / 64.
    for (int row = 0; row < 128; ++row)
        for (int column = 0; column < 256; ++column)
        {
            // Marking pixels with their origin lets one look at a cut's first pixel tell where it
            // was taken from; rows up to 127 fit in a byte.
            image.pixels[(row * 256 + column) * 4] = uint8_t(row);
            image.pixels[(row * 256 + column) * 4 + 1] = uint8_t(column / 64);
        }
    // The image holds four columns and two rows of 64 x 64 cells. Frame 5 is row 1, column 1 and
    // starts at stored row 128 - 2 * 64 = 0, while frame 0 in the first row starts at 128 - 64 =
    // 64.
    struct Case
    {
        int frame;
        int column;
        int firstStoredRow;
    } cases[] = {{5, 1, 0}, {6, 2, 0}, {0, 0, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        MoviePlayerTextureCutter cutter;
        ASSERT_TRUE(cutter.Cut(image, c.frame, 64, 64));
        EXPECT_EQ(cutter.pixels[0], c.firstStoredRow);
        EXPECT_EQ(cutter.pixels[1], c.column);
    }
    MoviePlayerTextureCutter outside;
    // Frames 0 to 7 exist, so 8 is one too many; a cell wider than the image or of width 0 is
    // refused as well.
    EXPECT_FALSE(outside.Cut(image, 8, 64, 64));
    EXPECT_FALSE(outside.Cut(image, 0, 512, 64));
    EXPECT_FALSE(outside.Cut(image, 0, 0, 64));
}

TEST_F(MovieResourcesTest, ResourcesLoadOncePerIdAndBadCutsAreLoggedAndSkipped)
{
    TestSupport::TempDir dir;
    // The folder is empty, so the image files named below cannot be found; loading has to carry on
    // without them.
    EnterFolder(dir.Path());
    std::unique_ptr<TiXmlDocument> first = Parse(R"(<Resources>
        <texture id="sea" path="sea.png"/>
        <Effect id="foam" name="Foam"><ParticleSystem/></Effect>
        <Animation id="wide" path="missing.png" width="64" height="64" first="0" last="3"/>
        <Animation id="zero" path="missing.png" width="0" height="64" first="0" last="3"/>
        <Unknown id="x"/></Resources>)");
    std::unique_ptr<TiXmlDocument> second = Parse(R"(<Resources>
        <texture id="sea" path="other.png"/><texture id="sky" path="sky.png"/></Resources>)");
    MoviePlayer::ResourceManager resources;
    TestSupport::LogCapture log;
    resources.Load(first->RootElement());
    Render::Texture* sea = resources.GetTexture("sea");
    // The second list repeats the id sea with another path; the first texture stays, and just sky
    // is new.
    resources.Load(second->RootElement());
    EXPECT_EQ(resources.GetTexture("sea"), sea);
    EXPECT_EQ(sea->GetPath(), "sea.png");
    EXPECT_EQ(resources.TextureCount(), 2u);
    EXPECT_EQ(resources.GetTexture("none"), nullptr);
    EXPECT_FALSE(resources.GetAnimation("none"));
    ASSERT_TRUE(resources.GetAnimation("wide"));
    // An animation whose frames cannot be cut is still registered, with an empty frame list.
    EXPECT_TRUE(resources.GetAnimation("wide")->frames.empty());
    EXPECT_TRUE(resources.GetAnimation("zero")->frames.empty());
    EXPECT_TRUE(log.Contains("do not fit the image"));
    // Effects keep their name and read their systems as the effects files' are.
    ParticleEffect foam = resources.GetEffect("foam");
    EXPECT_EQ(foam.name, "Foam");
    EXPECT_EQ(foam.GetSystems().size(), 1u);
    // Asking for an unknown effect adds one under that id, so foam and new make two.
    resources.GetEffect("new");
    EXPECT_EQ(resources.EffectCount(), 2u);
    resources.ReleaseAll();
    EXPECT_EQ(resources.TextureCount(), 0u);
}

TEST_F(MovieResourcesTest, PictureCoversItsChannelRectangle)
{
    TestSupport::TempDir dir;
    EnterFolder(dir.Path());
    MoviePlayer::ResourceManager resources;
    std::unique_ptr<TiXmlDocument> document = Parse(R"(<picture id="p" resId="none">
        <x><key t="0" value="100"/></x><y><key t="0" value="50"/></y>
        <centerX><key t="0" value="10"/></centerX><centerY><key t="0" value="20"/></centerY>
        <xZoom><key t="0" value="2"/></xZoom><yZoom><key t="0" value="2"/></yZoom>
        <angle><key t="0" value="0"/></angle><alpha><key t="0" value="1"/></alpha>
        <red><key t="0" value="1"/></red><green><key t="0" value="1"/></green><blue><key t="0" value="1"/></blue>
        </picture>)");
    MoviePlayerPicture picture(document->RootElement(), 11, resources);
    picture.GetInterpolator()->Step(&picture, 0.0f, 0.0f);
    // Pivot (10, 20) at (100, 50), zoom 2: a 40 x 40 picture covers (80, 10) - (160, 90).
    _device.ClearRecord();
    picture.Draw(0, 0);
    typedef TestSupport::RecordingRenderDevice Device;
    // Keeps the transform calls alone, so that colours, textures and pushes do not matter to the
    // comparison.
    std::vector<std::string> ops;
    for (const Device::Call& call : _device.Calls())
        if (call.name == "Translate" || call.name == "Scale" || call.name == "Rotate")
            ops.push_back(call.name + " " + call.args[0] + (call.args.size() > 1 ? " " + call.args[1] : ""));
    // The order is what makes the pivot work: the last transform applies to a point first, so the
    // pivot moves to the origin, is scaled and turned there, and then lands on the position.
    EXPECT_EQ(ops, (std::vector<std::string>{"Translate " + Device::Arg(math::Vector3(100, 50, 0)),
                                             "Rotate " + Device::Arg(math::Vector3(0, 0, 1)) + " " + Device::Arg(0.0f),
                                             "Scale " + Device::Arg(2.0f) + " " + Device::Arg(2.0f),
                                             "Translate " + Device::Arg(math::Vector3(-10, -20, 0))}));
    const float left = 100 + (0 - 10) * 2.0f, bottom = 50 + (0 - 20) * 2.0f;
    EXPECT_EQ(left, 80.0f);
    EXPECT_EQ(bottom, 10.0f);
}

TEST_F(MovieResourcesTest, EmitterAtThePositionLandsOnThePivot)
{
    MoviePlayer::ResourceManager resources;
    std::unique_ptr<TiXmlDocument> document = Parse(R"(<effect id="e" resId="none">
        <x><key t="0" value="300"/></x><y><key t="0" value="200"/></y>
        <emitterPosX><key t="0" value="300"/></emitterPosX><emitterPosY><key t="0" value="200"/></emitterPosY>
        <centerX><key t="0" value="7"/></centerX><centerY><key t="0" value="9"/></centerY>
        <xZoom><key t="0" value="3"/></xZoom><yZoom><key t="0" value="0.5"/></yZoom>
        <angle><key t="0" value="70"/></angle></effect>)");
    MoviePlayerEffect effect(document->RootElement(), 11, resources);
    effect.Update(0.1f);
    // The emitter's offset from the position is (0, 0), which stays zero under any turn or zoom,
    // so the centre (7, 9) alone is left.
    EXPECT_FLOAT_EQ(effect.GetEffect().x, 7.0f);
    EXPECT_FLOAT_EQ(effect.GetEffect().y, 9.0f);
}
} // namespace

TEST_F(MovieResourcesTest, ScriptLookupThatFailsMarksTheObjectInsteadOfEndingTheProcess)
{
    MoviePlayer::ResourceManager resources;
    std::unique_ptr<TiXmlDocument> document = Parse(R"(<picture id="p" resId="none" luaFunction="Missing"/>)");
    MoviePlayerPicture picture(document->RootElement(), 11, resources);
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    // A global table that refuses unknown names, as strict-mode movie scripts make it.
    ASSERT_EQ(0, luaL_dostring(state, "setmetatable(_G, {__index = function(_, n) error('unknown ' .. n) end})"));
    // The lookup of Missing itself raises the error. Outside a protected call Lua would end the
    // process, so the error must be caught and the stack left as it was.
    picture.CallScript(state, 0.5f);
    EXPECT_TRUE(picture.HasScriptError());
    EXPECT_EQ(0, lua_gettop(state));
    lua_close(state);
}

TEST_F(MovieResourcesTest, TriggersStopAndStartAnimationsAndEffects)
{
    std::unique_ptr<TiXmlDocument> resourcesXml = Parse(R"(<Resources>
        <Effect id="foam" name="Foam"><ParticleSystem numOfParticles="1" lifeInitial="1"/></Effect></Resources>)");
    MoviePlayer::ResourceManager resources;
    resources.Load(resourcesXml->RootElement());

    std::unique_ptr<TiXmlDocument> animationXml =
        Parse(R"(<animation id="a" resId="none"><fps><key t="0" value="10"/></fps></animation>)");
    MoviePlayerAnimation animation(animationXml->RootElement(), 11, resources);
    EXPECT_FALSE(animation.GetAnimation().forward);
    EXPECT_TRUE(animation.ExecuteCommand("stop"));
    EXPECT_FALSE(animation.GetAnimation().playing);
    EXPECT_TRUE(animation.ExecuteCommand("start"));
    EXPECT_TRUE(animation.GetAnimation().playing);
    EXPECT_FALSE(animation.ExecuteCommand("jump"));
    EXPECT_TRUE(animation.ExecuteCommand("hide"));
    EXPECT_FALSE(animation.IsVisible());
    // Leaves the object both hidden and stopped, so the reset has two things to undo.
    animation.ExecuteCommand("stop");
    // A reset shows the object and restarts its frames forwards.
    animation.Reset();
    EXPECT_TRUE(animation.IsVisible());
    EXPECT_TRUE(animation.GetAnimation().playing);
    EXPECT_TRUE(animation.GetAnimation().forward);

    std::unique_ptr<TiXmlDocument> effectXml = Parse(R"(<effect id="e" resId="foam"/>)");
    MoviePlayerEffect effect(effectXml->RootElement(), 11, resources);
    ASSERT_EQ(effect.GetEffect().GetSystems().size(), 1u);
    // The endless effect runs on until told to stop; then its one particle lives out its life.
    effect.Update(0.6f);
    // Two updates make 1.2 s, longer than the particle's life of 1 s, yet an effect that has not
    // been stopped goes on. After the stop, 0.6 s is still within that life and 1.2 s is past it.
    effect.Update(0.6f);
    EXPECT_FALSE(effect.GetEffect().IsFinished());
    EXPECT_TRUE(effect.ExecuteCommand("stop"));
    effect.Update(0.6f);
    EXPECT_FALSE(effect.GetEffect().IsFinished());
    effect.Update(0.6f);
    EXPECT_TRUE(effect.GetEffect().IsFinished());
    EXPECT_TRUE(effect.ExecuteCommand("start"));
    effect.Update(0.6f);
    EXPECT_FALSE(effect.GetEffect().IsFinished());
    EXPECT_FALSE(effect.ExecuteCommand("jump"));
}

TEST_F(MovieResourcesTest, PictureColourIsRoundedAndLimitedAndHiddenPicturesDrawNothing)
{
    MoviePlayer::ResourceManager resources;
    std::unique_ptr<TiXmlDocument> document = Parse(R"(<picture id="p" resId="none">
        <red><key t="0" value="0.5"/></red><green><key t="0" value="2"/></green><blue><key t="0" value="-1"/></blue>
        <alpha><key t="0" value="0.25"/></alpha></picture>)");
    MoviePlayerPicture picture(document->RootElement(), 11, resources);
    typedef TestSupport::RecordingRenderDevice Device;
    _device.ClearRecord();
    // No Step comes first: the channels' values at the start show without one.
    picture.Draw(0, 0);
    std::vector<std::string> colours;
    for (const Device::Call& call : _device.Calls())
        if (call.name == "SetCurrentColor")
            colours.push_back(call.args[0]);
    ASSERT_GE(colours.size(), 2u);
    // 0.5 * 255 = 127.5 rounds up to 128, 2 and -1 are limited to 255 and 0, and 0.25 * 255 =
    // 63.75 gives alpha 64. The first colour goes out opaque, the second with the channel's alpha.
    EXPECT_EQ(colours[0], Device::Arg(Color(128, 255, 0, 255)));
    EXPECT_EQ(colours[1], Device::Arg(Color(128, 255, 0, 64)));

    picture.ExecuteCommand("hide");
    _device.ClearRecord();
    picture.Draw(0, 0);
    EXPECT_TRUE(_device.Calls().empty());
}

TEST_F(MovieResourcesTest, ScriptOffsetsLastOneFrameAndAFailedFunctionWaitsForTheReset)
{
    TestSupport::TempDir dir;
    // Once writes its offset just while progress is below 0.3; Broken writes first and fails
    // afterwards, so its value shows whether it was called.
    const std::string script = dir.Write("movie.lua", R"(
        function Init() end
        function Once(o, p) if p < 0.3 then o.x = 5 end end
        function Broken(o, p) o.x = p * 100; error("broken") end)");
    std::unique_ptr<TiXmlDocument> document = Parse(R"(<movie duration="1" frameCount="11" bindedLua=")" + script +
                                                    R"("><objects>
        <picture id="once" resId="none" luaFunction="Once"/>
        <picture id="broken" resId="none" luaFunction="Broken"/></objects></movie>)");
    MoviePlayer movie(boost::make_shared<MoviePlayer::ResourceManager>());
    movie.Load(document->RootElement());
    ASSERT_TRUE(movie.IsScriptReady());
    TestSupport::LogCapture log;
    // The movie lasts 1 s, so a quarter of a second is progress 0.25 and Broken sets 25 before it
    // fails.
    movie.Update(0.25f);
    EXPECT_FLOAT_EQ(movie.GetObjectPosition("once").x, 5.0f);
    EXPECT_FLOAT_EQ(movie.GetObjectPosition("broken").x, 25.0f);
    movie.Update(0.25f);
    // Progress is now 0.5 and Once writes nothing, so the 0 shows that the offset of the frame
    // before was cleared.
    EXPECT_FLOAT_EQ(movie.GetObjectPosition("once").x, 0.0f);
    // Not called again: the value of the failed call stays, and the failure is told once.
    EXPECT_FLOAT_EQ(movie.GetObjectPosition("broken").x, 25.0f);
    EXPECT_EQ(log.Count("Movie object \"broken\": script function \"Broken\" failed: "), 1u) << log.All();
    EXPECT_EQ(log.Count("\"once\""), 0u);
    movie.Reset();
    // The reset put the time back to 0 and lifted the mark of failure, so Broken is called once
    // more, at 0.5.
    movie.Update(0.5f);
    EXPECT_FLOAT_EQ(movie.GetObjectPosition("broken").x, 50.0f);
}

// A bound script that cannot run, or whose Init fails or is missing, leaves the movie playing
// without the objects' functions, and the log tells why once.
TEST_F(MovieResourcesTest, AScriptThatFailsBeforeItIsReadyCallsNoObjectAndIsToldOnce)
{
    struct Case
    {
        const char* name;
        const char* script; // nullptr: no such file
        const char* told;
    };
    const Case cases[] = {
        {"missing file", nullptr, "could not be run"},
        {"syntax error", "function Init( end", "could not be run"},
        {"error while the file runs", "error('no water')", "could not be run: "},
        {"error in Init", "function Init() error('cold') end function Move(o, p) o.x = 9 end", "failed in Init: "},
        {"no Init", "function Move(o, p) o.x = 9 end", "failed in Init"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string script = c.script ? dir.Write("movie.lua", c.script) : dir.Path() + "/absent.lua";
        std::unique_ptr<TiXmlDocument> document = Parse(R"(<movie duration="1" frameCount="11" bindedLua=")" +
                                                        script + R"("><objects>
            <picture id="moved" resId="none" luaFunction="Move"/></objects></movie>)");
        // Opened before Load, where the script is run, and counted after an Update, so a message
        // repeated while playing would show.
        TestSupport::LogCapture log;
        MoviePlayer movie(boost::make_shared<MoviePlayer::ResourceManager>());
        movie.Load(document->RootElement());
        EXPECT_FALSE(movie.IsScriptReady());
        movie.Update(0.5f);
        // Move would set 9, so 0 shows that it was not called, even where the file defines it.
        EXPECT_FLOAT_EQ(movie.GetObjectPosition("moved").x, 0.0f);
        EXPECT_EQ(log.Count("Movie script \"" + script + "\" " + c.told), 1u) << log.All();
    }
}
