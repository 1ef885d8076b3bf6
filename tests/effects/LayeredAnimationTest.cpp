/*
 * Takes the layered animation widget through loading, playing, drawing and destruction, and checks
 * some layer objects on their own. Messages control the widget, the controller manager's updates
 * move its player, and the player calls the Lua script that changes the layer objects. Results are
 * read from the layer set, from Lua variables and from the recorded device and factory calls.
 * Pointers into the layer set are held across frames and resets, which change the objects in
 * place. The shared caption and speed state is global, as is the controller manager, so set-up
 * resets the first and tear-down lets leftover players finish in the second.
 */
#include "effects/LayeredAnimation.h"

#include "Core/ControllerManager.h"
#include "effects/LayeredAnimationObjects.h"
#include "MovieTestKit.h"
#include "SourcePaths.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
class LayeredAnimationTest : public MovieTest::DataFolderTest
{
  protected:
    void SetUp() override
    {
        MovieTest::DataFolderTest::SetUp();
        MovieTest::EnsureAnimationScripts();
        // The widget reads its files relative to the current folder, so this chooses which cartoon
        // the tests load.
        EnterFolder(TestSupport::FixturePath("effects/movies"));
        AddPicture("Boat", "Ships", 64, 32);
        AddPicture("MultBackground", "Frame", 800, 600);
        AddPicture("ReceiversSymbols", "Symbols", 1024, 512);
        // This state outlives a test; without the reset, a scene or caption set by one test would
        // show up in the next.
        GetLayeredAnimationShared() = LayeredAnimationShared();
    }
    void TearDown() override
    {
        _widget.reset();
        // The orphaned player finishes and is deleted here.
        Core::GetControllerManager().ApplyPending();
        Core::GetControllerManager().Update(0.0f);
        MovieTest::DataFolderTest::TearDown();
    }

    void AddPicture(const std::string& id, const std::string& group, int width, int height)
    {
        TexturePtr texture = boost::make_shared<Render::Texture>(width, height, uint8_t(255));
        texture->SetName(id);
        Registry().RegisterTexture(id, texture, id + ".png", group);
    }

    // Builds a new widget and uploads it; the reference holds until the next call or tear-down, as
    // _widget owns the object.
    GUI::LayeredAnimation& Loaded()
    {
        _widget.reset(new GUI::LayeredAnimation("Cartoon"));
        _widget->AcceptMessage(Message("Upload"));
        Core::GetControllerManager().ApplyPending();
        return *_widget;
    }

    static void Frame(float dt) { Core::GetControllerManager().Update(dt); }

    std::unique_ptr<GUI::LayeredAnimation> _widget;
};

TEST_F(LayeredAnimationTest, LoadingRunsTheScriptThenResetInitReset)
{
    GUI::LayeredAnimation& widget = Loaded();
    EXPECT_TRUE(widget.IsLoaded());
    EXPECT_TRUE(widget.IsUploaded());
    // The fixture's script notes its calls in multCalls, so this string checks the order as well
    // as the number of calls.
    EXPECT_EQ(MovieTest::EvalString("table.concat(multCalls, ',')"), "Reset,Init,Reset");
    EXPECT_EQ(widget.getPosition(), IPoint(70, 520));

    const LayerSet& set = widget.GetLayerSet();
    EXPECT_EQ(set.name, "Harbour");
    ASSERT_EQ(set.layers.size(), 2u);
    // Unknown elements and objects without a name are skipped.
    ASSERT_EQ(set.layers[0]->objects.size(), 5u);
    EXPECT_EQ(set.layers[0]->objects[0]->x, 32.0f);
    EXPECT_EQ(set.layers[0]->objects[0]->y, 16.0f);

    // A second Upload only sets the flag.
    widget.AcceptMessage(Message("Release"));
    EXPECT_FALSE(widget.IsUploaded());
    widget.AcceptMessage(Message("Upload"));
    EXPECT_EQ(MovieTest::EvalString("#multCalls"), "3");
}

TEST_F(LayeredAnimationTest, NothingMovesUntilPlayAndStopFreezes)
{
    GUI::LayeredAnimation& widget = Loaded();
    LayerObject* box = widget.GetLayerSet().getLayer("Sea")->getObject("Box");
    // Half a second passes before Play; neither the box nor the script's own time may move.
    Frame(0.5f);
    EXPECT_EQ(box->x, 20.0f);
    EXPECT_EQ(MovieTest::EvalString("multTime"), "0");

    widget.AcceptMessage(Message("Play"));
    EXPECT_TRUE(widget.IsPlaying());
    Frame(0.5f);
    // Half a second adds 5 to the starting 20; the same step after Stop has to leave 25 standing.
    EXPECT_FLOAT_EQ(box->x, 25.0f);

    widget.AcceptMessage(Message("Stop"));
    Frame(0.5f);
    EXPECT_FLOAT_EQ(box->x, 25.0f);

    // Reset while stopped calls the script's reset without starting.
    widget.AcceptMessage(Message("Reset"));
    // The box pointer from before is still good here, as the reset writes the start value into the
    // same object.
    EXPECT_EQ(box->x, 20.0f);
    EXPECT_FALSE(widget.IsPlaying());
    EXPECT_EQ(MovieTest::EvalString("multCalls[#multCalls]"), "Reset");
}

TEST_F(LayeredAnimationTest, MessagesBeforeUploadFindNoPlayer)
{
    GUI::LayeredAnimation widget("Early");
    widget.AcceptMessage(Message("Play"));
    widget.AcceptMessage(Message("Reset"));
    EXPECT_FALSE(widget.IsLoaded());
    EXPECT_FALSE(widget.IsPlaying());
}

TEST_F(LayeredAnimationTest, SceneNamesKeepEightAndNineCrossed)
{
    // Scene 8 gives the text of Scene_9 and scene 9 that of Scene_8, which the test pins down; 30
    // gives Scene_3a, and the numbers 0 and 11 give an empty id.
    struct Case
    {
        int scene;
        const char* textId;
    } cases[] = {{1, "Scene_1"}, {7, "Scene_7"}, {8, "Scene_9"}, {9, "Scene_8"},
                 {10, "Scene_10"}, {30, "Scene_3a"}, {11, ""}, {0, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(GUI::LayeredAnimation::SceneTextId(c.scene), c.textId);
    }

    GUI::LayeredAnimation& widget = Loaded();
    // The Lua functions write into the shared state and the widget's answer reads it back: the
    // scene stays 8, since the crossing applies to the text id alone.
    LuaDoString("SetIdTextScene(8, 100, 50) SetAlpha(128) SetSpeed(7)");
    Message answer = widget.QueryState(Message("GetCurrentScene"));
    EXPECT_TRUE(answer.is("SceneNumber"));
    EXPECT_EQ(answer.getIntegerParam(), 8);
    EXPECT_EQ(GetLayeredAnimationShared().captionX, 100);
    EXPECT_EQ(GetLayeredAnimationShared().captionY, 50);
    EXPECT_EQ(GetLayeredAnimationShared().captionAlpha, 128);
    EXPECT_EQ(GetLayeredAnimationShared().speed, 7);
    EXPECT_TRUE(widget.QueryState(Message("Other")).is(""));
}

TEST_F(LayeredAnimationTest, SymbolCellsFollowTheSheet)
{
    // The sheet holds 52-pixel cells, 19 to a row, so frame 20 is row 1, column 1. Frames pass at
    // 28 a second: 20.5 / 28 s gives frame 20, the half keeping clear of a rounding edge. The last
    // case lies just past 1 / 0.7 s, which is 40 frames, and is back at its start frame 19.
    struct Case
    {
        int startFrame;
        float time;
        int frame;
        float u0, v0;
    } cases[] = {
        {0, 0.0f, 0, 0.0f, 0.0f},
        {19, 0.0f, 19, 0.0f, 52.0f / 512.0f},
        {0, 1.5f / 28.0f, 1, 52.0f / 1024.0f, 0.0f},
        {0, 20.5f / 28.0f, 20, 52.0f / 1024.0f, 52.0f / 512.0f},
        {19, 1.0f / 0.7f + 0.001f, 19, 0.0f, 52.0f / 512.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        TiXmlElement element("Symbol");
        element.SetAttribute("name", "s");
        element.SetAttribute("startFrame", c.startFrame);
        LoSymbol symbol(element);
        symbol.Update(c.time);
        EXPECT_EQ(symbol.CurrentFrame(), c.frame);
        float u0, u1, v0, v1;
        LoSymbol::CellUv(symbol.CurrentFrame(), u0, u1, v0, v1);
        EXPECT_FLOAT_EQ(u0, c.u0);
        EXPECT_FLOAT_EQ(v0, c.v0);
        EXPECT_FLOAT_EQ(u1 - u0, 52.0f / 1024.0f);
        EXPECT_FLOAT_EQ(v1 - v0, 52.0f / 512.0f);
    }
}

TEST_F(LayeredAnimationTest, HiddenLayerReleasesItsGroupsOnTheNextDraw)
{
    GUI::LayeredAnimation& widget = Loaded();
    factory.calls.clear();
    widget.Draw();
    EXPECT_NE(std::find(factory.calls.begin(), factory.calls.end(), "upload Boat"), factory.calls.end());
    // The first call in the whole record, so nothing reached the device before the widget opened
    // its viewport.
    EXPECT_EQ(_device.Calls().front().name, "Begin2DViewport");
    EXPECT_EQ(_device.Calls().front().args,
              (std::vector<std::string>{"150", "28", "500", "340"}));

    factory.calls.clear();
    // Hiding just marks the layer; the group is let go in the next Draw, and the draw after that
    // has nothing left to release.
    LuaDoString("Harbour.Sea.layer.isVisible = false");
    EXPECT_TRUE(factory.calls.empty());
    widget.Draw();
    EXPECT_NE(std::find(factory.calls.begin(), factory.calls.end(), "release Boat"), factory.calls.end());
    factory.calls.clear();
    widget.Draw();
    EXPECT_TRUE(factory.calls.empty());

    LuaDoString("Harbour.Sea.layer.isVisible = true");
    widget.Draw();
    EXPECT_NE(std::find(factory.calls.begin(), factory.calls.end(), "upload Boat"), factory.calls.end());
}

TEST_F(LayeredAnimationTest, ScriptTablesAndLookups)
{
    Loaded();
    // getObject gives the first of two equal names, the table the last.
    EXPECT_EQ(MovieTest::EvalString("Harbour.Sea.layer:getObject('Twin').x"), "5");
    EXPECT_EQ(MovieTest::EvalString("Harbour.Sea.Twin.x"), "15");
    EXPECT_EQ(MovieTest::EvalString("Harbour.Sea.layer:getObject('Nobody')"), "nil");
    // An object named "layer" replaces the layer entry.
    EXPECT_EQ(MovieTest::EvalString("Harbour.Sky.layer.x"), "4");
    LuaDoString("local c = Harbour.Sea.Box.color c.alpha = 10");
    // The script changed the colour through a local variable, so color has to hand out the
    // object's own colour; a copy would leave alpha untouched here.
    EXPECT_EQ(_widget->GetLayerSet().getLayer("Sea")->getObject("Box")->color.alpha, 10);
}

TEST_F(LayeredAnimationTest, WrapHMirrorsInPlaceAndAlphaEndsAdditive)
{
    TiXmlElement element("Texture");
    element.SetAttribute("name", "t");
    element.SetAttribute("texture", "#Boat");
    LoTexture picture(element);
    picture.Draw();
    ASSERT_EQ(_device.Draws().size(), 1u);
    std::vector<float> plain;
    for (const Render::Vertex& v : _device.Draws()[0].vertices)
        plain.push_back(v.x);

    picture.Do("WrapH");
    picture.Do("Additive");
    _device.ClearRecord();
    picture.Draw();
    ASSERT_EQ(_device.Draws().size(), 1u);
    EXPECT_EQ(_device.Draws()[0].blendMode, 2);
    std::vector<float> mirrored;
    for (const Render::Vertex& v : _device.Draws()[0].vertices)
        mirrored.push_back(v.x);
    // Mirroring may change the order of the vertices, so both lists are sorted: equal lists mean
    // the picture still covers the same span.
    std::sort(plain.begin(), plain.end());
    std::sort(mirrored.begin(), mirrored.end());
    EXPECT_EQ(plain, mirrored);

    picture.Do("Alpha");
    _device.ClearRecord();
    picture.Draw();
    // After Alpha the draw goes out in whatever mode the device is set to, no longer in mode 2.
    EXPECT_EQ(_device.Draws()[0].blendMode, _device.GetBlendMode());
    EXPECT_FALSE(picture.IsAdditive());
}

TEST_F(LayeredAnimationTest, DestroyedWidgetLeavesAFinishingPlayer)
{
    Loaded();
    _widget->AcceptMessage(Message("Play"));
    const size_t count = Core::GetControllerManager().GetControllerCount();
    _widget.reset();
    Frame(0.1f);
    EXPECT_EQ(Core::GetControllerManager().GetControllerCount(), count - 1);
}

TEST_F(LayeredAnimationTest, MissingFilesGiveAnEmptySet)
{
    TestSupport::TempDir empty;
    // An empty folder makes the upload find no files, yet the widget must still draw and the log
    // must name mults.xml.
    SetCurrentDir(empty.Path());
    TestSupport::LogCapture log;
    GUI::LayeredAnimation widget("Empty");
    widget.AcceptMessage(Message("Upload"));
    EXPECT_TRUE(widget.GetLayerSet().layers.empty());
    widget.Draw();
    EXPECT_TRUE(log.Contains("mults.xml"));
}

// The data set's own cartoon: its layer set and script load and play on the engine's bindings
// without a script error, and the script moves its objects.
TEST_F(LayeredAnimationTest, TheDataSetsReefPlaysWithoutAScriptError)
{
    // Leaves the fixture folder chosen in SetUp for the real data, whose cartoon needs two more
    // pictures.
    SetCurrentDir(std::string(BRINEMOOR_SOURCE_DIR) + "/data");
    AddPicture("MultSea", "Mult", 500, 340);
    AddPicture("MultFish", "Mult", 96, 56);
    // Starts before the load, so errors from loading are caught as well as those from playing.
    TestSupport::LogCapture log;
    GUI::LayeredAnimation& widget = Loaded();
    const LayerSet& set = widget.GetLayerSet();
    EXPECT_EQ(set.name, "Reef");
    ASSERT_EQ(set.layers.size(), 4u);
    ASSERT_NE(set.getLayer("Fish"), nullptr);
    const LayerObject* fish = set.getLayer("Fish")->getObject("Swimmer");
    const LayerObject* bubble = set.getLayer("Symbols")->getObject("Bubble1");
    ASSERT_NE(fish, nullptr);
    ASSERT_NE(bubble, nullptr);
    const float fishX = fish->x, bubbleY = bubble->y;

    widget.AcceptMessage(Message("Play"));
    for (int frame = 0; frame < 60; ++frame)
        Frame(1.0f / 30.0f);
    widget.Draw();
    EXPECT_NE(fish->x, fishX);
    EXPECT_GT(bubble->y, bubbleY); // bubbles rise: y grows upward
    EXPECT_FALSE(log.Contains("LUA Error"));
    EXPECT_FALSE(log.Contains("Lua error"));
    EXPECT_FALSE(log.Contains("not found"));

    // Reset brings the fish back to where it started.
    widget.AcceptMessage(Message("Reset"));
    EXPECT_FLOAT_EQ(fish->x, fishX);
}
} // namespace

TEST_F(LayeredAnimationTest, StrictGlobalsMakeAMissingScriptFunctionAReportedError)
{
    GUI::LayeredAnimation& widget = Loaded();
    widget.AcceptMessage(Message("Play"));
    // A global table that refuses unknown names, as strict-mode scripts make it.
    MovieTest::EvalString("(function() AnimationDoSaved = AnimationDo AnimationDo = nil setmetatable(_G, "
                          "{__index = function(_, name) error('unknown global ' .. name) end}) return 0 end)()");
    TestSupport::LogCapture log;
    // The player looks up AnimationDo, the global table's handler raises an error, and the update
    // has to survive it and log it.
    Frame(0.5f);
    // Restores the globals before the checks and tear-down, which would otherwise run against a
    // table that raises errors for unknown names.
    MovieTest::EvalString("(function() setmetatable(_G, nil) AnimationDo = AnimationDoSaved return 0 end)()");
    EXPECT_TRUE(log.Contains("LUA Error calling [", Log::LEVEL_DEBUG));
    EXPECT_NE(std::string::npos, log.All().find("unknown global AnimationDo"));
}
