/*
 * Paints a built-in picture over a window that belongs to another program, and shows message boxes
 * with the log as fallback. The preview uses two X connections: WindowWatch checks the foreign
 * window and hears of its destruction, while SDL wraps the same window and paints it. The error
 * handler must be in place before either touches the window. The loop then paints when needed,
 * waits briefly for SDL events and asks the watch whether the window is gone.
 */
#include "Core/Log.h"
#include "SystemScreensaverHost.h"

#include <SDL.h>

#include <X11/Xlib.h>
#include <cstdlib>

namespace
{
// X errors on a window that vanished must not end the program (Xlib's default handler exits), so
// while the preview runs they are counted and otherwise ignored. The handler is process-wide.
int xErrors = 0;

// Xlib ignores the returned value; the count is what Exists compares.
int CountXError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display.
    return display && display[0];
}

std::string Prefix()
{
    return std::string(SCREENSAVER_CAPTION) + ": ";
}

// Our own connection, to check the window and to hear when it is destroyed.
class WindowWatch
{
  public:
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;
    // A failed connection leaves _display null, so IsOpen must be true before the methods below
    // are called.
    explicit WindowWatch(Window window) : _window(window) { _display = XOpenDisplay(nullptr); }
    ~WindowWatch()
    {
        if (_display)
        {
            XCloseDisplay(_display);
        }
    }

    bool IsOpen() const { return _display != nullptr; }

    bool Exists()
    {
        const int before = xErrors;
        XWindowAttributes attributes;
        const Status found = XGetWindowAttributes(_display, _window, &attributes);
        // Errors reach the handler asynchronously; the sync makes sure that one caused by this
        // query is counted before the comparison.
        XSync(_display, False);
        return found != 0 && xErrors == before;
    }

    void Watch()
    {
        // The server reports DestroyNotify only to clients that selected structure events, so
        // IsDestroyed depends on this call.
        XSelectInput(_display, _window, StructureNotifyMask);
        XSync(_display, False);
    }

    bool IsDestroyed()
    {
        XEvent event;
        // Takes a matching event from the queue without blocking, so it can be polled.
        return XCheckTypedWindowEvent(_display, _window, DestroyNotify, &event) == True;
    }

  private:
    Display* _display = nullptr;
    Window _window;
};

bool Paint(SDL_Window* window, SDL_Surface* picture)
{
    // Fetched anew for each paint, because SDL invalidates the window surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w <= 0 || surface->h <= 0)
    {
        return false;
    }
    SDL_Rect whole = {0, 0, surface->w, surface->h};
    return SDL_BlitScaled(picture, nullptr, surface, &whole) == 0 && SDL_UpdateWindowSurface(window) == 0;
}
} // namespace

void ShowMessageBox(const std::string& text, const std::string& caption)
{
    if (HasDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
        const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (shown == 0)
        {
            return;
        }
    }
    // Reached without a display, when video does not start, and when the box itself fails, so the
    // text is not lost.
    WriteMessage(caption + ": " + text);
}

int ShowPreviewWindow(uint64_t window, const PreviewOptions& options)
{
    if (!HasDisplay())
    {
        WriteMessage(Prefix() + "no X display; the preview is not shown");
        return 0;
    }
    // Needed before Exists: asking about an id that names no window raises an X error, which the
    // default handler would answer by ending the program.
    XSetErrorHandler(CountXError);
    WindowWatch watch{Window(window)};
    if (!watch.IsOpen())
    {
        WriteMessage(Prefix() + "cannot open the X display; the preview is not shown");
        return 0;
    }
    if (window == 0 || !watch.Exists())
    {
        WriteMessage(Prefix() + "no X window " + std::to_string(window) + "; the preview is not shown");
        return 0;
    }
    watch.Watch();

    // The id names an X11 window, so SDL must use that driver; the hint has to be set before video
    // starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        WriteMessage(Prefix() + "no video: " + SDL_GetError() + "; the preview is not shown");
        return 0;
    }
    // SDL puts its own handler in place while it starts; ours goes back on top.
    XSetErrorHandler(CountXError);

    SDL_Window* sdlWindow = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(window)));
    // The final 1 lets SDL close the memory stream, also on failure; the picture bytes stay
    // untouched.
    SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(PREVIEW_PICTURE, int(PREVIEW_PICTURE_SIZE)), 1);
    if (!sdlWindow || !picture)
    {
        WriteMessage(Prefix() + "cannot show the preview: " + SDL_GetError());
    }
    else
    {
        // True at the start, so the first pass paints without waiting for an expose event.
        bool needsPaint = true;
        bool running = true;
        while (running)
        {
            if (needsPaint)
            {
                if (!Paint(sdlWindow, picture))
                {
                    WriteMessage(Prefix() + "painting the preview failed: " + SDL_GetError());
                    break;
                }
                needsPaint = false;
                if (options.stopAfterFirstPaint)
                {
                    break;
                }
            }
            SDL_Event event;
            // The timeout bounds the wait: a destroyed window is reported on the other connection,
            // and this way it is noticed after about 250 ms even if SDL stays silent.
            if (SDL_WaitEventTimeout(&event, 250))
            {
                if (event.type == SDL_QUIT)
                {
                    running = false;
                }
                else if (event.type == SDL_WINDOWEVENT)
                {
                    const Uint8 what = event.window.event;
                    needsPaint = needsPaint || what == SDL_WINDOWEVENT_EXPOSED ||
                                 what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED;
                    running = what != SDL_WINDOWEVENT_CLOSE;
                }
            }
            if (watch.IsDestroyed())
            {
                running = false;
            }
        }
    }
    // Either one may be null when the other failed; both are released before the video subsystem
    // shuts down.
    if (picture)
    {
        SDL_FreeSurface(picture);
    }
    if (sdlWindow)
    {
        SDL_DestroyWindow(sdlWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
