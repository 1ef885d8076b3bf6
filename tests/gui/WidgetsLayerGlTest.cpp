#include "Core/InputSystemImpl.h"
#include "gui/EngineWidgetRegistration.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/DrawFunctions.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempDir.h"
#include "WidgetTestKit.h"

#include <SDL.h>

#include <cstdlib>

using WidgetTest::Lines;

// libdbus keeps a buffer for the life of the process once SDL's video has touched the session bus.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace
{
// The layer fixture with one widget of each kind, drawn by the GL device on a hidden window
// (Mesa's software renderer) whose screen units are pixels. Skips without a display.
class WidgetsLayerGlTest : public WidgetTest::WidgetFixture
{
  protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override
    {
        WidgetFixture::SetUp();
        RegisterEngineWidgets();
        GUI::SetWidgetSamplePlayer([this](const std::string& sample) { samples.push_back(sample); });
        Core::GetInputSystem().Clear();
        AddTexture("w2_red", 16, 16);
        AddTexture("w2_green", 16, 16);
        AddTexture("w2_track", 32, 8);
        AddTexture("w2_knob", 8, 8);
        Core::GetGUIManager().ClearLayers();
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("gui/widgets2/widgets.xml"));
        layer = Core::GetGUIManager().getLayer("Widgets");
        ASSERT_NE(nullptr, layer);
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        Core::ResourceRegistry::Instance().Clear();
        Render::device = &device;
        _gl.reset();
        // The window and SDL's video stay for the runner's life: unloading Mesa's driver would
        // strand the blocks it keeps, which the leak checker then reports.
        WidgetFixture::TearDown();
    }
    bool OpenDevice()
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        static SDL_Window* window = SDL_CreateWindow("widgets", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        _window = window;
        if (!_window)
            return false;
        _gl.reset(new Render::RenderDeviceImpl);
        _gl->SetDesignSize(WIDTH, HEIGHT);
        if (!_gl->InitNative(_window, true, WIDTH, HEIGHT))
            return false;
        Render::device = _gl.get();
        return true;
    }
    // 0xAARRGGBB at x from the left, y from the bottom.
    uint32_t PixelUp(int x, int y) const
    {
        const std::vector<uint32_t> pixels = _gl->GetDevice9()->ReadBackBuffer();
        return pixels[size_t(HEIGHT - 1 - y) * WIDTH + size_t(x)];
    }
    void Click(const IPoint& at)
    {
        layer->MouseMove(at);
        layer->MouseDown(at);
        layer->MouseUp(at);
    }

    Layer* layer = nullptr;
    SDL_Window* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _gl;
};

bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8)
            return false;
    return true;
}
} // namespace

TEST_F(WidgetsLayerGlTest, ScriptedClicksAndKeysGiveTheMessageQueue)
{
    Click(IPoint(20, 12));   // smooth button
    Click(IPoint(36, 12));   // old button, signal "both"
    Click(IPoint(56, 16));   // check box
    Click(IPoint(28, 26));   // slider track beside the knob: a jump
    Click(IPoint(8, 32));    // round button
    Click(IPoint(56, 16));   // check box again
    layer->KeyPress('h');
    layer->KeyPress('i');
    EXPECT_EQ((Lines{"ok down", "ok press", "old down", "old up", "old press @Widgets", "check Change", "check On",
                     "volume  37", "round down", "round press", "check Change", "check Off"}),
              TakeMessages());
    EXPECT_EQ("hi", layer->getWidget("edit")->QueryState(Message("Text")).getData());
    EXPECT_EQ((Lines{"ButtonOnMouse", "ButtonClick", "RoundButtonOnMouse", "RoundButtonClick"}), samples);
}

TEST_F(WidgetsLayerGlTest, LayerWithEachWidgetKindRenders)
{
    if (!OpenDevice())
        GTEST_SKIP() << "no display: " << SDL_GetError();
    _gl->ResetViewport();
    _gl->BeginFrame();
    _gl->SetFullViewport();
    _gl->Begin2D();
    layer->Update(0.1f);
    layer->Draw();
    _gl->End2D();
    _gl->EndScene();
    _gl->Present();
    EXPECT_PRED2(Near, 0xFF0000FFu, PixelUp(5, 3)) << "solid rectangle";
    EXPECT_PRED2(Near, 0xFFFFFFFFu, PixelUp(20, 12)) << "button face";
    EXPECT_PRED2(Near, 0xFFFFFFFFu, PixelUp(5, 12)) << "panel";
    EXPECT_PRED2(Near, 0xFFFFFFFFu, PixelUp(40, 28)) << "slider track";
    EXPECT_PRED2(Near, 0xFF000000u, PixelUp(30, 40)) << "nothing drawn here";
    EXPECT_EQ(0u, Render::GetColorStackDepth());
}
