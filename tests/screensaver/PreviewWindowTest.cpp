/*
 * Runs the screensaver preview against a real X window and compares the window's pixels with the
 * built-in picture. The test opens its own connection and window, passes the window id to
 * ShowPreviewWindow, then reads the result back from the X server. Tests that need a server skip
 * themselves if DISPLAY is missing or empty. The last test removes DISPLAY for its duration and
 * restores it.
 */
#include "SystemScreensaverHost.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
// Xlib last: its macros (None, Status, Bool) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>

namespace
{
bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// SDL's video stays up for the whole run: SDL unloads the X libraries when the last user quits,
// and the leak checker cannot tell what those libraries still held from a leak.
class KeepVideoEnvironment final : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        if (HasDisplay())
        {
            // The hint is read during initialisation, so it has to be set first.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            SDL_InitSubSystem(SDL_INIT_VIDEO);
        }
    }
};
// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// object and deletes it.
const ::testing::Environment* const keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideoEnvironment);

// A mapped top-level window standing in for the screensaver settings' preview pane.
class PreviewPane
{
  public:
    PreviewPane(int width, int height)
    {
        _display = XOpenDisplay(nullptr);
        if (!_display)
        {
            return;
        }
        const int screen = DefaultScreen(_display);
        // The background is black, so parts the preview leaves unpainted show up as wrong pixels.
        _window = XCreateSimpleWindow(_display, RootWindow(_display, screen), 0, 0, unsigned(width), unsigned(height),
                                      0, BlackPixel(_display, screen), BlackPixel(_display, screen));
        // Events must be selected before mapping, or MapNotify could be missed and the loop below
        // would wait forever. The wait matters because XGetImage fails on a window that is not
        // viewable.
        XSelectInput(_display, _window, StructureNotifyMask);
        XMapWindow(_display, _window);
        XEvent event;
        do
        {
            XWindowEvent(_display, _window, StructureNotifyMask, &event);
        } while (event.type != MapNotify);
    }
    ~PreviewPane()
    {
        if (_display)
        {
            XDestroyWindow(_display, _window);
            XCloseDisplay(_display);
        }
    }
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    bool IsOpen() const { return _display != nullptr; }
    Window Id() const { return _window; }

    // The pane's pixels as 0xRRGGBB.
    std::vector<uint32_t> Pixels(int width, int height) const
    {
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(_display, _window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image)
        {
            // The caller's size check turns this empty result into a test failure.
            return pixels;
        }
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const unsigned long p = XGetPixel(image, x, y);
                // Assumes red, green and blue masks of 0xFF0000, 0xFF00 and 0xFF; masking drops
                // the bits outside them, so values compare equal to the picture's.
                pixels.push_back(uint32_t(((p & image->red_mask) >> 16) << 16 | ((p & image->green_mask) >> 8) << 8 |
                                          (p & image->blue_mask)));
            }
        }
        XDestroyImage(image);
        return pixels;
    }

  private:
    Display* _display = nullptr;
    Window _window = 0;
};

// The built-in picture as 0xRRGGBB, top-down.
std::vector<uint32_t> PicturePixels(int& width, int& height)
{
    std::vector<uint32_t> pixels;
    // The final 1 makes SDL close the memory stream, also when loading fails. In that case width
    // and height keep the caller's values.
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(PREVIEW_PICTURE, int(PREVIEW_PICTURE_SIZE)), 1);
    if (!loaded)
    {
        return pixels;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    width = rgb->w;
    height = rgb->h;
    for (int y = 0; y < height; ++y)
    {
        // Rows may be padded, so each one starts at a multiple of the pitch rather than of the
        // width.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < width; ++x)
        {
            // The top byte of this format carries no colour.
            pixels.push_back(row[x] & 0xFFFFFF);
        }
    }
    SDL_FreeSurface(rgb);
    return pixels;
}
} // namespace

TEST(PreviewWindowTest, PictureIsStretchedOverTheWholePane)
{
    if (!HasDisplay())
    {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    int pictureWidth = 0, pictureHeight = 0;
    const std::vector<uint32_t> picture = PicturePixels(pictureWidth, pictureHeight);
    ASSERT_EQ(152, pictureWidth);
    ASSERT_EQ(112, pictureHeight);

    const int width = pictureWidth * 2, height = pictureHeight * 2;
    PreviewPane pane(width, height);
    ASSERT_TRUE(pane.IsOpen());
    PreviewOptions options;
    // Makes the call return while the pane is still open, so its pixels can be read.
    options.stopAfterFirstPaint = true;
    EXPECT_EQ(0, ShowPreviewWindow(pane.Id(), options));

    const std::vector<uint32_t> shown = pane.Pixels(width, height);
    ASSERT_EQ(size_t(width * height), shown.size());
    int mismatches = 0;
    for (int y = 0; y < height; y += 2)
    {
        for (int x = 0; x < width; x += 2)
        {
            // At twice the size each picture pixel covers a 2 x 2 block, and the loop samples the
            // block's top-left pixel: pane (10, 4) must equal picture entry 2 * 152 + 5 = 309.
            mismatches += shown[size_t(y * width + x)] != picture[size_t((y / 2) * pictureWidth + x / 2)];
        }
    }
    EXPECT_EQ(0, mismatches);
    // The far corner is covered too, not left black.
    EXPECT_EQ(picture.back(), shown.back());
}

TEST(PreviewWindowTest, UnknownWindowIsLoggedAndEndsThePreview)
{
    if (!HasDisplay())
    {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    for (uint64_t window : {uint64_t(0), uint64_t(999999999)})
    {
        SCOPED_TRACE(window);
        TestSupport::LogCapture log;
        // A pane that does not exist is logged but still returns 0, and the call must come back
        // without stopAfterFirstPaint.
        EXPECT_EQ(0, ShowPreviewWindow(window, PreviewOptions()));
        EXPECT_TRUE(log.Contains("no X window " + std::to_string(window))) << log.All();
    }
}

TEST(PreviewWindowTest, WithoutDisplayThePreviewIsLoggedAndSkipped)
{
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, since the pointer from getenv may not survive a change to the
    // environment.
    const std::string old = display ? display : "";
    unsetenv("DISPLAY");
    TestSupport::LogCapture log;
    // The checks here are non-fatal, so the restore below is reached even if they fail.
    EXPECT_EQ(0, ShowPreviewWindow(1234, PreviewOptions()));
    EXPECT_TRUE(log.Contains("Brinemoor Screensaver: no X display; the preview is not shown")) << log.All();
    if (display)
    {
        setenv("DISPLAY", old.c_str(), 1);
    }
}
