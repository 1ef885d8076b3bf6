#include "Core/InputSystemImpl.h"
#include "PopupsTestKit.h"
#include "game/data/GameInfo.h"
#include "game/popups/FishipediaWidget.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "render/RenderDeviceImpl.h"
#include "render/scene/BinaryContentProvider.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ResourceRegistry.h"
#include "SourcePaths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

// The fish view's scale slider: answers "GetPos" with its position and records "SetPos".
class SliderStandIn final : public GUI::Widget
{
  public:
    explicit SliderStandIn(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element) {}
    Message QueryState(const Message& query) override
    {
        return query.is("GetPos") ? Message("ScaleSlider", Position()) : Message();
    }
    void AcceptMessage(const Message& message) override
    {
        if (message.is("SetPos"))
            Position() = message.getData();
    }
    // The position is static because the GUI layers create the widget and the test holds no
    // pointer to it. It is shared by all instances and outlives them, so a test must write it
    // before relying on it.
    static std::string& Position()
    {
        static std::string position;
        return position;
    }
    static GUI::Widget* Create(const TiXmlElement* element) { return new SliderStandIn(element); }
};

// The fish view's sizes and the slider's scale, on the recording device.
class FishipediaWidgetTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The element name has to be known to the factory before the layers are loaded, since
        // loading creates the widget from the "SliderStandIn" element.
        WidgetFactory::Register("SliderStandIn", &SliderStandIn::Create);
        Core::GetGUIManager().LoadLayers(folder.Write("layers.xml", "<Layers><Layer name=\"FishipediaLayer\"><Controls>"
                                                                    "<SliderStandIn name=\"ScaleSlider\"/></Controls>"
                                                                    "</Layer></Layers>"));
        FishDescription species;
        species.animationId = "Fish_None";
        species.size = 1.5f;
        info->fishDescriptions.assign(1, species);
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        Fixture::TearDown();
    }
};

TEST_F(FishipediaWidgetTest, AdultFryAndTheSliderScaleTheFish)
{
    FishipediaWidget view("view", Parse("<FishipediaWidget name='view'/>"));
    // Without a species the buttons and the slider change nothing.
    view.AcceptMessage(Message("AdultFishButton"));
    EXPECT_FLOAT_EQ(0.0f, view.GetSizeScale());
    view.AcceptMessage(Message("set-current-fish", 0));
    // Choosing a species starts it as an adult, drawn at three times its described size: 3 * 1.5 =
    // 4.5. The fry button below goes back to the plain 1.5.
    EXPECT_FLOAT_EQ(4.5f, view.GetSizeScale());
    view.AcceptMessage(Message("FryFishButton"));
    EXPECT_FLOAT_EQ(1.5f, view.GetSizeScale());
    view.AcceptMessage(Message("AdultFishButton"));
    EXPECT_FLOAT_EQ(4.5f, view.GetSizeScale());
    struct Case
    {
        const char* position;
        float scale;
    };
    // The expected scale is 0.5 + position / 100, so "40" gives 0.9, and text that is no number
    // counts as position 0. The "many" case comes last and leaves 0.5 behind, which the activation
    // checks after the loop start from.
    for (const Case c : {Case{"0", 0.5f}, Case{"100", 1.5f}, Case{"40", 0.9f}, Case{"many", 0.5f}})
    {
        // The message to the view carries no value. The view has to query the slider for its
        // position, so that must be set first.
        SliderStandIn::Position() = c.position;
        view.AcceptMessage(Message("ScaleSlider"));
        EXPECT_FLOAT_EQ(c.scale, view.GetUserScale()) << c.position;
        EXPECT_FLOAT_EQ(4.5f, view.GetSizeScale());
    }
    // The screen's activation puts the slider back to its middle; other activations do nothing.
    view.AcceptMessage(Message("Screen", "activate", 2));
    EXPECT_FLOAT_EQ(0.5f, view.GetUserScale());
    view.AcceptMessage(Message("Screen", "activate", 1));
    EXPECT_FLOAT_EQ(1.0f, view.GetUserScale());
    EXPECT_EQ("50", SliderStandIn::Position());
    // A species without a model shows nothing and picks nothing.
    view.PickFish();
    EXPECT_EQ(0, view.GetPickResult());
    EXPECT_FALSE(view.HasModel());
}

// The fish view's colour pick on the GL device under the test display (Mesa's software
// renderer): the model drawn in the pick colour answers 1 under the mouse on the fish only.
class FishipediaWidgetGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The last argument 0 keeps a value that is already in the environment. The variable must
        // be set before the GL context is created to have an effect on it.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // A machine without a display skips the test instead of failing it. TearDown still runs
        // after a skip or a failed assertion here, so it has to cope with members that were never
        // filled.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("fish view", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(1024, 768);
        ASSERT_TRUE(_device->InitNative(_window, true, 1024, 768));
        Render::device = _device.get();
        _info.reset(new GameInfo());
        SceneGraph::ModelNodePtr model =
            SceneGraph::BinaryContentProvider().Load(DATA + "models/fish/Fish_Sunstripe.xml.bin");
        ASSERT_TRUE(model);
        Core::ResourceRegistry::Instance().ModelAnimations().Add(
            "Fish_Test", Render::ModelAnimationPtr(new Render::ModelAnimation(model)), "", "test");
        FishDescription species;
        species.animationId = "Fish_Test";
        species.size = 1.0f;
        // Gives the click on the fish an animation to play; the click part of the test waits for
        // this one to start and end.
        species.specificAnimations = {{"onFishClick", "laughs"}};
        _info->fishDescriptions.assign(1, species);
    }

    void TearDown() override
    {
        // The order matters: the registry drops the model while the device still exists, the
        // global device pointer is cleared before its owner deletes the device, and the window
        // goes after the device that was initialised on it.
        _info.reset();
        Core::ResourceRegistry::Instance().Clear();
        Core::GetInputSystem().Clear();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // PickFish takes no position, so the mouse is placed in the input system first. The result is
    // read back separately and is 1 for a hit.
    int PickAt(FishipediaWidget& view, const IPoint& mouse)
    {
        Core::GetInputSystem().SetMousePos(mouse.x, mouse.y);
        view.PickFish();
        return view.GetPickResult();
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    std::unique_ptr<GameInfo> _info;
};

TEST_F(FishipediaWidgetGlTest, ThePickFindsTheFishUnderTheMouseOnly)
{
    FishipediaWidget view("view", nullptr);
    view.AcceptMessage(Message("set-current-fish", 0));
    ASSERT_TRUE(view.HasModel());
    view.Update(0.02f);
    int hits = 0;
    IPoint first(-1, -1);
    // Samples the screen every 16 pixels, 64 * 48 = 3072 picks. Rows run from the top, so "first"
    // is the leftmost hit of the topmost row that has one.
    for (int y = 0; y < 768; y += 16)
        for (int x = 0; x < 1024; x += 16)
            if (PickAt(view, IPoint(x, y)) == 1)
            {
                if (hits++ == 0)
                    first = IPoint(x, y);
            }
    // The fish stands at the screen's middle, a few hundred pixels long.
    EXPECT_GT(hits, 3);
    // At most an eighth of the samples, fewer than 384, may hit. A pick that answered 1 everywhere
    // would fail here.
    EXPECT_LT(hits, 64 * 48 / 8);
    EXPECT_NEAR(512, first.x, 200);
    EXPECT_NEAR(384, first.y, 200);
    EXPECT_NE(1, PickAt(view, IPoint(2, 2)));

    // A click away from the fish only turns it; a click on it plays its click animation, which
    // keeps the mouse away until it ends.
    Core::GetInputSystem().SetMousePos(2, 2);
    // The input system's mouse and the point passed to the view are kept equal for both clicks, so
    // the outcome does not depend on which of them the view reads.
    EXPECT_TRUE(view.MouseDown(IPoint(2, 2)));
    view.MouseUp(IPoint(2, 2));
    EXPECT_FALSE(view.IsClickAnimationPlaying());
    Core::GetInputSystem().SetMousePos(first.x, first.y);
    EXPECT_TRUE(view.MouseDown(first));
    view.MouseUp(first);
    EXPECT_TRUE(view.IsClickAnimationPlaying());
    EXPECT_FALSE(view.MouseDown(first));
    // The bound stops the loop after 400 * 0.05 = 20 seconds of animation time, so an animation
    // that never ends fails the check below instead of hanging the test.
    for (int i = 0; i < 400 && view.IsClickAnimationPlaying(); ++i)
        view.Update(0.05f);
    EXPECT_FALSE(view.IsClickAnimationPlaying());
}
} // namespace
