/*
 * Plays the same clip through a real OpenGL window and render device, to show that drawing puts
 * visible pixels on screen and that the message order holds at 30 frames per second. The global
 * render device, the sound interface and the current folder are replaced for the run and put back
 * at the end. Without video or a window the test is skipped.
 */
#include "effects/MoviePlayerWidget.h"

#include "Core/MessageManager.h"
#include "MovieTestKit.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
class SilentSounds final : public MovieSoundsInterface
{
  public:
    void PlayTrack(const std::string&) override {}
    void FadeOutTrack(float) override {}
    int PlaySample(const std::string&) override { return -1; }
    void FadeSample(int, float, float) override {}
};

// The three-scene clip played to its end in a real window, one drawn frame per update.
TEST(MoviePlayerWindowTest, ThreeSceneClipPlaysToItsEndInAWindow)
{
    const int width = 64, height = 48;
    // Has to be set before SDL brings up OpenGL; the final 0 keeps a value the user has already
    // set.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("movie", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    std::unique_ptr<Render::RenderDeviceImpl> device(new Render::RenderDeviceImpl);
    device->SetDesignSize(width, height);
    ASSERT_TRUE(device->InitNative(window, true, width, height));
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = device.get();

    const std::string folder = GetCurrentDirectoryUtf8();
    SetCurrentDir(TestSupport::FixturePath("effects/movies"));
    SilentSounds sounds;
    SetMovieSounds(&sounds);
    Core::GetMessageManager().ClearAll();
    bool sawBoat = false;
    {
        // The inner scope destroys the widget while the device and the sounds it uses still exist.
        GUI::MoviePlayerWidget widget("Movie", nullptr);
        widget.AcceptMessage(Message("Play", "harbour"));
        int frames = 0;
        // Six seconds at 30 frames per second is about 180 frames, well below the cap.
        while (widget.GetState() != GUI::MoviePlayerWidget::STOPPED && frames < 1000)
        {
            widget.Update(1.0f / 30.0f);
            device->ResetViewport();
            device->BeginFrame();
            device->SetFullViewport();
            device->Begin2D();
            widget.Draw();
            device->End2D();
            device->EndScene();
            // The boat's orange shows somewhere along its way.
            if (frames % 10 == 0)
            {
                // Read before Present, because the back buffer's content is undefined after a
                // swap. The shift picks the red byte of each pixel.
                for (uint32_t pixel : device->GetDevice9()->ReadBackBuffer())
                    sawBoat = sawBoat || ((pixel >> 16) & 0xFF) > 150;
            }
            device->Present();
            ++frames;
        }
        EXPECT_LT(frames, 1000);
        EXPECT_EQ(widget.GetState(), GUI::MoviePlayerWidget::STOPPED);
        EXPECT_TRUE(widget.IsPhotoMode());
        widget.AcceptMessage(Message("ReleaseResource"));
    }
    EXPECT_TRUE(sawBoat);
    std::vector<std::string> names;
    while (Core::GetMessageManager().HasMessages())
        names.push_back(Core::GetMessageManager().PopMessage().getPublisher());
    EXPECT_EQ(names, (std::vector<std::string>{"NextScene", "NextScene", "Finished"}));

    SetMovieSounds(nullptr);
    SetCurrentDir(folder);
    // The global pointer is restored before the device is destroyed, and the device goes before
    // the window it draws into.
    Render::device = previous;
    device.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
